// The steps of ribbon screams, spirit rings and fireworks.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_fire_scream(FxFrame&, FxStep&) {}
void step_scream_strike(FxFrame&, FxStep&) {}
void step_spirit_ring(FxFrame&, FxStep&) {}
void step_firework_launcher(FxFrame&, FxStep&) {}
void step_firework_rocket(FxFrame&, FxStep&) {}
void step_firework_burst(FxFrame&, FxStep&) {}

}  // namespace orv::effects
