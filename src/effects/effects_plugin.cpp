#include "effects/effects_plugin.hpp"

#include "assets/model_inputs.hpp"
#include "effects/quake.hpp"
#include "effects/scene.hpp"
#include "effects_core/bomb.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/part_frames.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace orv::effects {
namespace {

// Filled in with the schedule: the clock advances before the effect systems read it.
void advance_effect_clock(engine::World& world) {
  Clock& clock = world.resource_mut<Clock>();
  advance_clock(clock, world.resource<engine::Time>().delta_secs);
  if (clock.ticks_due > 0) {
    Scene& scene = world.resource_mut<Scene>();
    scene.current_tick = clock.tick_count;
    scene.rings.clear();
    scene.bands.clear();
    scene.ground_lights.clear();
  }
}

}  // namespace

void EffectsPlugin::build(engine::App& app) {
  app.init_resource<Clock>();
  app.add_message<Bomb>();
  app.init_resource<Buffs>();
  app.init_resource<Scene>();
  app.init_resource<Quake>();
  app.add_systems(engine::PreUpdate, advance_effect_clock);
  app.insert_resource(assets::PartFrames{&next_anim_frame});
}

}  // namespace orv::effects
