#include "effects/effects_plugin.hpp"

#include "assets/model_inputs.hpp"
#include "effects/bomb.hpp"
#include "effects/buffs.hpp"
#include "effects/clock.hpp"
#include "effects/part_frames.hpp"
#include "engine/core/app.hpp"

namespace orv::effects {

void EffectsPlugin::build(engine::App& app) {
  app.init_resource<Clock>();
  app.init_resource<Buffs>();
  app.add_message<Bomb>();
  app.add_systems(engine::PreUpdate, tick_effect_clock);
  app.insert_resource(assets::PartFrames{&next_anim_frame});
}

}  // namespace orv::effects
