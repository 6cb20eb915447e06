// The steps of smoke bolts, meteors, falling rocks and sky fireballs.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_smoke_bolt(FxFrame&, FxStep&) {}
void step_slant_meteor(FxFrame&, FxStep&) {}
void step_falling_rock(FxFrame&, FxStep&) {}
void step_sky_fireball(FxFrame&, FxStep&) {}

}  // namespace orv::effects
