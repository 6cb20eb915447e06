/*
 * Frame time goes into the shared Clock, and the ticks it yields decide whether the Scene's lists
 * are emptied for refilling. Systems that add to those lists must therefore run after the clock
 * advances, or their entries are wiped. The Quake resource turns the camera and fades by elapsed
 * time, independent of ticks.
 */
#include "effects/machinery/schedule.hpp"

#include "effects/machinery/clear.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/orbit_cam.hpp"
#include "screen/screen.hpp"
#include "showcase/showcase.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace orv::effects {
namespace {

// Zeroes only the ticks due; the running tick count is kept, and a missing clock is accepted.
void stop_clock(engine::World& world) {
  if (Clock* clock = world.get_resource_mut<Clock>()) clock->ticks_due = 0;
}

}  // namespace

bool world_or_showcase(engine::World& world) {
  if (screen::current_screen(world) == screen::Screen::World) return true;
  return showcase::showcase_active(world) && world.has_resource<world::TerrainMap>();
}

void advance_effect_clock(engine::World& world) {
  Clock& clock = world.resource_mut<Clock>();
  advance_clock(clock, world.resource<engine::Time>().delta_secs);
  // With no tick due, the lists keep the last tick's entries.
  if (clock.ticks_due > 0) {
    Scene& scene = world.resource_mut<Scene>();
    scene.current_tick = clock.tick_count;
    scene.rings.clear();
    scene.bands.clear();
    scene.ground_lights.clear();
  }
}

void decay_quake(Quake& quake, float frame_secs) { quake.angle *= std::pow(0.2f, frame_secs * 25.0f); }

void shake_camera(engine::World& world) {
  Quake* quake = world.get_resource_mut<Quake>();
  if (!quake) return;
  std::vector<engine::Entity> cameras;
  for (auto [e, cam] : world.query<const player::OrbitCam>()) cameras.push_back(e);
  if (cameras.size() == 1 && quake->angle != 0.0f) {
    if (engine::Transform* tf = world.get_mut<engine::Transform>(cameras.front())) {
      tf->rotation = tf->rotation * glm::angleAxis(glm::radians(quake->angle), glm::vec3(1.0f, 0.0f, 0.0f));
    }
  }
  // Runs even when no camera was turned, so a quake never waits.
  decay_quake(*quake, world.resource<engine::Time>().delta_secs);
}

void clear_effects_on_map_switch(engine::World& world) {
  for ([[maybe_unused]] const world::MapSwitched& m : world.read<world::MapSwitched>()) {
  }
  clear_effects_keep_hero_buffs(world);
}

void clear_effects_after_showcase(engine::World& world) {
  clear_effects(world);
  stop_clock(world);
}

void leave_effects(engine::World& world) {
  clear_effects(world);
  stop_clock(world);
}

}  // namespace orv::effects
