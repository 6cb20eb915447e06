#pragma once
// What lies under the cursor for aiming a skill: the cursor's ray in map axes (x, y on the ground,
// z up), the actor it meets, the ground it meets, actors by network index, whether a tile can take
// a teleport, and the attack rule with the Control keys.
#include "actors/actor.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "skills_core/skills.hpp"
#include "skills_core/target_rule.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace engine {
class World;
}

namespace orv::skills {

// A ray in map axes; one tile is 100 units.
struct MapAxesRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f};
};

// The camera's y-up ray taken into map axes: (x, y, z) becomes (x, -z, y).
MapAxesRay to_map_axes(const engine::Ray3d& camera_ray);

// The camera's ray through the cursor (logical pixels of the window), in map axes.
std::optional<MapAxesRay> cursor_ray(const engine::ActiveCamera3d& camera, glm::vec2 cursor);

// The cursor of the window in logical pixels while it lies inside the window.
std::optional<glm::vec2> cursor_logical(const engine::Window& window);

// Monsters of types 100..110 and 204 (and 216 while the siege war is off) are neither picked by
// the cursor nor in the way of a teleport.
bool harmless_monster(const actors::Actor& actor, bool siege_war_on);

// Slab test of the ray against the box [p.x-60, p.x+40] x [p.y-60, p.y+40] x [p.z, p.z+120]: it
// enters every range before it leaves any, and leaves at or after its origin.
bool ray_enters_pick_box(const MapAxesRay& ray, glm::vec3 position);

struct PickCandidate {
  engine::Entity entity;
  const actors::Actor* actor = nullptr;
  glm::vec3 position{0.0f};  // map axes
};
struct PickedActor {
  engine::Entity entity;
  float distance = 0.0f;  // from the ray's origin to the actor's position
};
// The nearest candidate (by squared distance from the ray's origin; the lower network index on a
// tie) whose pick box the ray enters; dying, quiet and harmless actors are skipped.
std::optional<PickedActor> pick_among(std::span<const PickCandidate> candidates, const MapAxesRay& ray,
                                      bool siege_war_on);

// The entity's actor record, when it has one.
const actors::Actor* actor_component(const engine::World& world, engine::Entity entity);

// Ground height at a map point (x, y).
using GroundHeight = std::function<float(float, float)>;

// Marches the ray in 20-unit steps, at most 1,000: the first point whose ground is at or above it.
std::optional<glm::vec3> march_to_ground(const MapAxesRay& ray, const GroundHeight& height);

// The ground tile under the cursor as a Ground aim; none outside the window, without a ray, or
// when the ray never meets the ground.
std::optional<CastAim> cursor_ground_tile(const engine::Window& window, const engine::ActiveCamera3d& camera,
                                          const GroundHeight& height);
// The map point under the cursor.
std::optional<glm::vec3> ray_ground_point(const engine::Window& window, const engine::ActiveCamera3d& camera,
                                          const GroundHeight& height);

// The living actor with that network index, with its entity and transform.
struct IndexedActor {
  engine::Entity entity;
  const actors::Actor* actor = nullptr;
  engine::Transform transform;
};
std::optional<IndexedActor> actor_by_index(engine::World& world, std::uint16_t index);

// Whether the hero may land a teleport on tile (x, y).
struct LandingGround {
  std::span<const std::uint8_t> attributes;  // x + 256 y
  std::uint16_t map = 0;
};
bool teleport_landing_ok(LandingGround ground, std::pair<std::int32_t, std::int32_t> hero_tile,
                         std::span<const actors::Actor* const> actors, bool wears_wings, bool siege_war_on,
                         std::int64_t x, std::int64_t y);
// The same with the world's actors and the process-wide siege flag.
bool teleport_landing_ok(engine::World& world, LandingGround ground, std::pair<std::int32_t, std::int32_t> hero_tile,
                         bool wears_wings, std::int64_t x, std::int64_t y);

// Byte-wise equality of the two names.
bool same_name_as_hero(std::string_view name, std::string_view hero_name);

// What the attack rule reads besides the actor and the keys.
struct AttackContext {
  const combat::PkStates& pk;
  TargetGround ground;
  std::int32_t hero_x = 0, hero_y = 0;
};
// can_attack_target with Control held when either Control key is down.
bool attack_rule_ctrl(const engine::ButtonInput<engine::KeyCode>& keys, const actors::Actor& actor,
                      const AttackContext& context);

}  // namespace orv::skills
