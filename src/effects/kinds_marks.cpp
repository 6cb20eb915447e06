// The steps of ground marks, rings and fading models.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_fading_model(FxFrame&, FxStep&) {}
void step_flare_scorch(FxFrame&, FxStep&) {}
void step_flame_patch(FxFrame&, FxStep&) {}
void step_glow_model(FxFrame&, FxStep&) {}
void step_pulsing_model(FxFrame&, FxStep&) {}
void step_shockwave(FxFrame&, FxStep&) {}
void step_crater(FxFrame&, FxStep&) {}
void step_magic_circle(FxFrame&, FxStep&) {}

}  // namespace orv::effects
