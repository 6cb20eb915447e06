// The actor under the pointer: the camera's ray against each actor's pick box, or in the test
// mode the actor drawn nearest the window's centre.
#include "actors/actor.hpp"
#include "combat/hover.hpp"
#include "combat_core/hovered.hpp"
#include "dev_core/hover_centre.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "siege_war/siege_war.hpp"
#include "upright_core/upright.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <limits>
#include <unordered_set>

namespace orv::combat {
namespace {

// Finds the one actor under the pointer each time pick_hovered runs and stores it in Hovered. The
// normal path takes the camera's ray through the cursor into the map frame and tests it against
// each candidate's box; the centre mode projects actors to the screen instead. Both paths feed
// Best, which keeps the nearest offer. Trap-class and dying actors are left out of both.
constexpr const char* kPickLog = "orv_client::combat";


// The world's camera as every pick and placement sees it, once its matrices are known.
std::optional<engine::ActiveCamera3d> world_camera(engine::World& world) {
  std::optional<engine::ActiveCamera3d> found = engine::sole_active_camera_3d(world);
  if (!found || !found->computed.valid) return std::nullopt;
  return found;
}

// Map frame to engine world: the map root's global matrix (identity without a map).
glm::mat4 map_to_world(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  if (map == nullptr || !world.alive(map->root)) return glm::mat4(1.0f);
  const auto* global = world.get<engine::GlobalTransform>(map->root);
  return global != nullptr ? global->matrix : glm::mat4(1.0f);
}

// Equal distances go to the lower actor index, so the winner does not depend on query order:
// offers of 9 (index 7), 4 (index 12) and 4 (index 5) end with index 5. A NaN or infinite distance
// never wins.
struct Best {
  std::optional<engine::Entity> entity;
  float distance = std::numeric_limits<float>::infinity();
  std::uint16_t index = 0;
  void offer(engine::Entity e, float d, std::uint16_t i) {
    if (d < distance || (d == distance && entity && i < index)) {
      entity = e;
      distance = d;
      index = i;
    }
  }
};

}  // namespace

// The box reaches further to the low side than to the high side. A player look at (1000, 1000, 0)
// gets (940, 940, 0) to (1040, 1040, 120).
PickBox pick_box(glm::vec3 at, bool player_look) {
  const float side = player_look ? 40.0f : 50.0f;
  const float top = player_look ? 120.0f : 150.0f;
  return {{at.x - 60.0f, at.y - 60.0f, at.z}, {at.x + side, at.y + side, at.z + top}};
}

bool ray_hits_box(glm::vec3 origin, glm::vec3 direction, const PickBox& box) {
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis], d = direction[axis];
    const float lo = box.low[axis], hi = box.high[axis];
    // A parallel ray is settled here, since dividing by zero would give NaN when the origin lies
    // exactly on a face.
    if (d == 0.0f) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float t1 = (lo - o) / d, t2 = (hi - o) / d;
    // A negative direction meets the high face first: from 12 with step -2, the range 4 to 10
    // gives 4 and 1, swapped to 1 and 4.
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
  }
  // An origin inside the box still hits, with enter negative; a box wholly behind the ray has a
  // negative leave and misses.
  return enter <= leave && leave >= 0.0f;
}

void pick_hovered(engine::World& world) {
  auto& hovered = world.init_resource<Hovered>();
  // Cleared before the checks, so every early return below leaves nothing hovered rather than last
  // frame's actor.
  hovered.entity.reset();
  if (const auto* over = world.get_resource<windows::PointerOverUi>(); over != nullptr && over->value) return;

  const bool siege = siege_war::crown_open();
  // Kept between frames, so each trap index is logged once and not every frame.
  auto& logged = world.local<std::unordered_set<std::uint16_t>>();
  for (auto [e, actor] : world.query<const actors::Actor>()) {
    if (actor.dying || !actors::is_trap_class(actor, siege)) continue;
    if (logged.insert(actor.index).second) {
      ORV_LOG(info, kPickLog, "combat: trap {} ({}) left out of the pick", actor.index, actor.name);
    }
  }

  const auto window_entity = engine::primary_window(world);
  const auto* window = window_entity ? world.get<engine::Window>(*window_entity) : nullptr;
  const auto camera = world_camera(world);
  if (window == nullptr || !camera) return;
  const glm::mat4 to_world = map_to_world(world);
  Best best;
  const auto offer = [&](engine::Entity e, float d, const actors::Actor& actor) { best.offer(e, d, actor.index); };

  if (world.get_resource<dev::HoverAtCentre>() == nullptr) {
    if (!window->cursor_position) return;
    const auto ray = engine::viewport_to_world(camera->computed, camera->transform, *window->cursor_position);
    if (!ray) return;
    // The pick boxes stand in the map frame: the ray is taken there.
    const glm::mat4 to_map = glm::inverse(to_world);
    // The point takes w = 1 and the direction w = 0, so the map root's offset moves only the
    // origin. The direction need not be unit length, as the box test only compares ray parameters.
    const glm::vec3 origin = glm::vec3(to_map * glm::vec4(ray->origin, 1.0f));
    const glm::vec3 direction = glm::vec3(to_map * glm::vec4(ray->direction, 0.0f));
    for (auto [e, actor, t] : world.query<const actors::Actor, const engine::Transform>()) {
      if (actor.dying || actor.quiet || actors::is_trap_class(actor, siege)) continue;
      if (!ray_hits_box(origin, direction, pick_box(t.translation, actor.player_look))) continue;
      const glm::vec3 d = t.translation - origin;
      // Ranked by squared distance from the ray's origin to the actor's own position, not to the
      // point where the box is hit; squaring keeps the order.
      offer(e, glm::dot(d, d), actor);
    }
  } else {
    // The window's logical area, its height capped from the width in the portrait layout; each
    // actor's world point lifted 100 units up (the world frame's y).
    const glm::vec2 centre = upright::logical_size(window->resolution.physical_width, window->resolution.physical_height,
                                                   window->resolution.effective_scale()) *
                             0.5f;
    for (auto [e, actor, t] : world.query<const actors::Actor, const engine::Transform>()) {
      if (actor.dying || actors::is_trap_class(actor, siege)) continue;
      const glm::vec3 at = glm::vec3(to_world * glm::vec4(t.translation, 1.0f)) + glm::vec3(0.0f, 100.0f, 0.0f);
      const auto on_screen = engine::world_to_viewport(camera->computed, camera->transform, at);
      if (!on_screen) continue;
      const float distance = glm::length(*on_screen - centre);
      // With no actor within 400 units of the centre nothing is offered, and Hovered stays empty.
      if (distance <= 400.0f) offer(e, distance, actor);
    }
  }
  hovered.entity = best.entity;
}

}  // namespace orv::combat
