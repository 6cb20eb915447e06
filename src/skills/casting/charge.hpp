#pragma once
// The charged skill: skill 58 starts a charge the hero holds in a charging pose, skill 40 lets it
// go at a target. A charge is started by a slot (the cast flow) or by the right mouse button,
// and ends by the mouse's release (a charge the mouse started), the server's release, or the
// hero's death.
//
// States: Idle (nova_charging clear), Charging by slot (nova_charging, nova_by_slot), Charging by
// mouse (nova_charging, nova_by_slot clear).
#include "assets/models/animated.hpp"
#include "skills_core/skills.hpp"

#include <cstdint>
#include <optional>

namespace engine {
class World;
}

namespace orv::player {
struct Player;
}

namespace orv::skills {

inline constexpr std::uint16_t kChargeStartSkill = 58;
inline constexpr std::uint16_t kChargeReleaseSkill = 40;
inline constexpr std::uint64_t kChargingAction = 72;
inline constexpr std::uint64_t kReleaseAction = 73;
inline constexpr std::uint32_t kChargeMana = 50;
inline constexpr float kReleaseHold = 0.5f;

enum class ChargeState : std::uint8_t { Idle, BySlot, ByMouse };
ChargeState charge_state(const Skills& skills);

// The start rules both starts share: alive, off the safe tiles, not within 2.0 s after a Teleport,
// at least 50 mana.
struct ChargeStartFacts {
  bool alive = true;
  bool on_safe_tile = false;
  std::optional<double> teleport_at;
  double now = 0.0;
  std::uint32_t mana = 0;
};
bool charge_start_allowed(const ChargeStartFacts& facts);

// The poses: action 72 at frame 0 at half its speed (6.25 without one), or action 73 at its speed
// (7.5000005 without one); the previous action and frame kept for the blend.
void take_charging_pose(assets::Animated& model, std::uint16_t attack_speed, std::uint16_t magic_speed);
void take_release_pose(assets::Animated& model, std::uint16_t attack_speed, std::uint16_t magic_speed);

// The charge's start facts of the world as it stands.
ChargeStartFacts charge_start_facts(engine::World& world);

// ---- what the right-button input calls, in this order each frame

// Charging and the hero is dead: the charge is dropped without a packet ("skills: nova dropped,
// we died"). True when it was dropped.
bool drop_charge_on_death(engine::World& world);
// Charging by mouse and the right button is no longer held: the charge goes at the hovered actor
// when the target rule allows attacking it, else at the hero (512): 40 is sent, the release pose
// taken, cast_hold 0.5 s. True when it was let go (the input does nothing else this frame).
bool release_charge_by_mouse(engine::World& world, bool right_held);
// The right button was just pressed with a charge skill current (the input checked the pointer is
// not over the interface): when Idle and the start rules hold, 58 is sent to 512, the charging
// pose taken and the state becomes Charging by mouse. A failed rule is silent. True when started.
bool start_charge_by_mouse(engine::World& world);

// ---- the cast flow's and the echoes' halves

// The slot start (its checks are the cast flow's): sends 58 to 512, takes the pose, Charging by slot.
void start_charge_by_slot(engine::World& world);
// The server's release (skill 40 from the hero while charging): the release pose, Idle.
void release_charge_by_server(engine::World& world);

}  // namespace orv::skills
