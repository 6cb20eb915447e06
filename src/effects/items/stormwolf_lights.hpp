#pragma once
// The Stormwolf mount alight: flares on two of its bones every tick, small lightning bolts around
// the beast and along its body, thunder ribbons between its bones or down to the ground (with the
// enhanced looks), and a puff at each foot as it lands. Colours follow the mount's colour type.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <unordered_set>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// The colours of one colour type: the bolts' and ribbons' base, the spark lights', and the three
// values of the footfall puffs.
struct StormwolfColours {
  glm::vec3 bolt{0.0f};
  glm::vec3 spark{0.0f};
  glm::vec3 puff{0.0f};
};

// Types 0 to 3 have their own colours; any other type takes type 1's bolts and puffs with a
// yellow spark light.
StormwolfColours stormwolf_colours(std::uint8_t type);

// The Stormwolves already announced in the log; each frame it keeps only those seen that frame.
struct StormwolfState {
  std::unordered_set<engine::Entity> announced;
};

// System: on frames with ticks due, the lights of every Stormwolf ridden by the hero or a
// character in view.
void light_stormwolves(engine::World& world);

void add_stormwolf_systems(engine::App& app);

}  // namespace orv::effects
