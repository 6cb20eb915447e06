#pragma once
// Effect kind 85, the Xelvorn fight: one kind with seven sub-kinds (byte 8 of the kind part), their
// fields from byte 12 on. The boss system spawns them; the animator steps them once a tick.
#include "effects/machinery/context.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/quake.hpp"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace orv::effects::xelvorn {

enum class Sub : std::uint8_t { Spirit = 0, Piece = 1, GhostWalk = 2, Phoenix = 3, WaterJet = 4, DragonCall = 5, DragonHead = 6 };

// Byte places of the kind part.
inline constexpr std::size_t kSub = 8;
// Spirit: yaw, pitch, pitch rate, yaw wobble, two ribbon ids, target.
inline constexpr std::size_t kSpiritYaw = 12, kSpiritPitch = 16, kSpiritPitchRate = 20, kSpiritWobble = 24,
                             kSpiritRibbonA = 28, kSpiritRibbonB = 32, kSpiritTarget = 40;
// Piece: mode, order, rocking, landed (bytes), yaw, pitch, velocity, ground height, alpha.
inline constexpr std::size_t kPieceMode = 9, kPieceOrder = 10, kPieceRock = 11, kPieceLanded = 12, kPieceYaw = 16,
                             kPiecePitch = 20, kPieceVel = 24, kPieceGround = 36, kPieceAlpha = 40;
// GhostWalk: wait, walk speed, rise speed, animation frame, turn, scale.
inline constexpr std::size_t kGhostWait = 12, kGhostWalkSpeed = 16, kGhostRiseSpeed = 20, kGhostFrame = 24,
                             kGhostTurn = 28, kGhostScale = 32;
// Phoenix: yaw, distance term. WaterJet: direction, rise. DragonCall: counter.
inline constexpr std::size_t kPhoenixYaw = 12, kPhoenixTerm = 16, kJetDir = 12, kJetRise = 16, kCallCounter = 12;
// DragonHead: spin, turn, zig-zag, speed, ribbon id.
inline constexpr std::size_t kHeadSpin = 12, kHeadTurn = 16, kHeadZig = 20, kHeadSpeed = 24, kHeadRibbon = 28;

inline KindPart part_of(Sub sub) {
  KindPart p = KindPart::of(FxKind::Xelvorn);
  p.set_u8(kSub, static_cast<std::uint8_t>(sub));
  return p;
}

// The kind parts of the spawned sub-kinds.
KindPart water_jet_part(float direction, float rise = 20.0f);
KindPart piece_part(std::uint8_t mode, std::uint8_t order, std::uint8_t rock, float yaw, float ground);
KindPart ghost_walk_part(float turn);

// Steps one Xelvorn effect for one tick: `anchor` is the owner's position while the owner lives,
// else the effect's own. True when the effect is finished.
bool animate_xelvorn_effects(FxFrame& frame, engine::Entity self, Fx& fx, glm::vec3 anchor, Quake& quake);

// One dragon head around `centre`, starting at `turn` degrees.
void spawn_dragon_head(FxContext& ctx, glm::vec3 centre, float turn);

}  // namespace orv::effects::xelvorn
