#include "effects/effects_plugin.hpp"

#include "assets/model_inputs.hpp"
#include "effects/part_frames.hpp"
#include "engine/core/app.hpp"

namespace orv::effects {

void EffectsPlugin::build(engine::App& app) { app.insert_resource(assets::PartFrames{&next_anim_frame}); }

}  // namespace orv::effects
