// The steps of ribbon kinds.
#include "effects/kind_steps.hpp"

namespace orv::effects {

// With nothing done in these bodies, the pass returns to run_effect_tick with its end flag as
// begin_effect_tick set it.
void step_hand_thunder(FxFrame&, FxStep&) {}
void step_lance_volley(FxFrame&, FxStep&) {}
void step_spark_sphere(FxFrame&, FxStep&) {}
void step_pierce_bolt(FxFrame&, FxStep&) {}
void step_hand_bone_effect(FxFrame&, FxStep&) {}
void step_thunder_storm(FxFrame&, FxStep&) {}
void step_sky_bolt(FxFrame&, FxStep&) {}

}  // namespace orv::effects
