// The steps of model-driving kinds.
#include "effects/kind_steps.hpp"

namespace orv::effects {

// The bodies from here to the end of the namespace are empty: calling one changes neither the
// frame nor the effect, so a tick that calls it consists only of what run_effect_tick does before
// and after the step.
void step_side_grow_model(FxFrame&, FxStep&) {}
void step_follow_fade_model(FxFrame&, FxStep&) {}
void step_swelling_glow_model(FxFrame&, FxStep&) {}
void step_puff_model(FxFrame&, FxStep&) {}
void step_pose_table_model(FxFrame&, FxStep&) {}
void step_steady_grow_model(FxFrame&, FxStep&) {}
void step_drift_grow_model(FxFrame&, FxStep&) {}
void step_drop_model(FxFrame&, FxStep&) {}
void step_lance_flight(FxFrame&, FxStep&) {}
void step_buff_aura(FxFrame&, FxStep&) {}
void step_fade_out_model(FxFrame&, FxStep&) {}
void step_fade_in_out_model(FxFrame&, FxStep&) {}
void step_rising_spin_model(FxFrame&, FxStep&) {}
void step_swell_fade_model(FxFrame&, FxStep&) {}
void step_spinning_fall(FxFrame&, FxStep&) {}
void step_xelvorn(FxFrame&, FxStep&) {}

}  // namespace orv::effects
