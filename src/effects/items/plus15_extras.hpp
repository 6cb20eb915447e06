#pragma once
// Lights of level-15 gear: each hand weapon of level 15 or more carries orange flares along its
// hand bone, a red core and crackling sparks; each such armour piece small blue lights at fixed
// points of the body. One-tick sprites made again every tick, for the hero and every character
// drawn as a player.
#include "actors/looks/gear_look.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
class App;
class World;
}  // namespace engine
namespace orv::assets {
struct Animated;
}

namespace orv::effects {

inline constexpr std::uint8_t kShiningLevel = 15;

// Whether any of the hand and armour slots (0 to 6) holds an item of level 15 or more.
bool wears_shining_gear(const actors::GearLook& gear);

// The bone pairs of the shining hand weapons (group below 7): (27, 28) for the right hand,
// (36, 37) for the left, but a bow or crossbow always (27, 28).
std::vector<std::pair<std::uint64_t, std::uint64_t>> weapon_bone_pairs(const actors::GearLook& gear);
void weapon_bone_pairs_into(std::vector<std::pair<std::uint64_t, std::uint64_t>>& out, const actors::GearLook& gear);

// The lit points of the shining armour pieces: per piece its bones, each with the point where the
// first visible body part hung on that bone has its own bone 0 (the bone's origin without one).
std::vector<std::pair<std::uint64_t, glm::vec3>> blade_points(const assets::Animated& model,
                                                              const actors::GearLook& gear);
// The same into the caller's lists (emptied first), `scratch` reused for the posing.
void blade_points_into(std::vector<std::pair<std::uint64_t, glm::vec3>>& out, const assets::Animated& model,
                       const actors::GearLook& gear, std::vector<glm::mat4>& scratch);

// System (main effect set): every effect tick due, the lights of every character's level-15 gear.
void plus15_extras(engine::World& world);
void add_plus15_systems(engine::App& app);

}  // namespace orv::effects
