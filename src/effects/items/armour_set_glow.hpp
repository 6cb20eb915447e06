#pragma once
// The shine of a complete armour set upgraded to +9 or more: flares on six body points in the
// set's colour every tick, sparkles and glows breaking away from +10 on, and at +15 two pulsing
// pin-lights on the head that trail laser ribbons. The glow dims with a wearer that fades out.
#include "effects/ribbons/ribbon_spawn.hpp"
#include "engine/core/entity.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// One worn armour piece as the set test reads it (presence 2: the slot is empty).
struct ArmourPiece {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  std::uint8_t presence = 2;
};

// A character's class and its five armour pieces: helm, armour, pants, gloves, boots.
struct ArmourLook {
  std::int32_t class_number = 0;
  std::array<ArmourPiece, 5> pieces{};
};

// A full set: its level (the lowest piece's, 9..15) and the reference piece (the boots).
struct FullArmourSet {
  std::uint8_t level = 0;
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  friend bool operator==(const FullArmourSet&, const FullArmourSet&) = default;
};

// Every piece present, of the boots' item index and at +9 or more; class 4 wears no helm, so its
// helm slot is not part of the set.
std::optional<FullArmourSet> full_armour_set(const ArmourLook& look);

// What the glow keeps between frames: the (wearer, level) pairs of the last frame (for the log),
// the wearers logged as dimmed, and the laser ribbons following the pin-lights.
struct ArmourGlowState {
  std::set<std::pair<engine::Entity, std::uint8_t>> shown;
  std::unordered_set<engine::Entity> dimmed;
  std::vector<HeadFollow> lasers;
};

// System: on frames with ticks due, the glow of every full set worn by the hero or a character
// in view.
void glow_full_armour_sets(engine::World& world);

void add_armour_glow_systems(engine::App& app);

}  // namespace orv::effects
