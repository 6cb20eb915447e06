#pragma once
// Event effects: the answers to the one-shot effect messages of other subsystems (mist clouds,
// flare glows, medal landings), the thunder under the sky map, Nyrathe's storm, stone rain and
// bursting, the fortress monsters' strikes and the bubbles on the underwater map.
#include "effects/machinery/context.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

struct Mist;
struct Flare;

// Systems answering one message each, in the order the messages came.
void drift_mist_clouds(engine::World& world);
void spin_flare_glows(engine::World& world);
void mark_medal_landings(engine::World& world);

// One slowly turning cloud 1 to 20 units below the mist's point (seven draws, also when the sprite
// list is full and the cloud is dropped).
void lay_mist_cloud(Scene& scene, const Mist& mist);
// One white glow circling the flare's point (two draws).
void circle_flare_glow(Scene& scene, const Flare& flare);
// Two ground-shock models where a medal lands at (x, y), on the terrain.
void stamp_medal_landing(FxContext& ctx, glm::vec2 at);
// A Vec2 as "Vec2(x, y)", each coordinate keeping a fractional part ("12850.0").
std::string medal_point_text(glm::vec2 at);

// On the sky map: now and then a dim flash under the hero and, sometimes, a pair of bolts below.
void strike_velisse_thunder(engine::World& world);
// One effect tick of the thunder with the hero at `hero`.
void velisse_thunder_tick(Scene& scene, glm::vec3 hero);
// The centre of bolt preset `row` (0..3) and its two ends, with the hero at `hero`.
struct ThunderEnds {
  glm::vec3 centre{0.0f};
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
};
ThunderEnds velisse_thunder_ends(std::uint32_t row, glm::vec3 hero);

// Registers the event effect systems with the effects plugin's sets and orderings.
void add_event_effect_systems(engine::App& app);

}  // namespace orv::effects
