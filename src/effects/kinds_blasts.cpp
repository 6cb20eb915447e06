// The steps of falling blast balls.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_meteor_blast(FxFrame&, FxStep&) {}
void step_poison_blast(FxFrame&, FxStep&) {}
void step_frost_blast(FxFrame&, FxStep&) {}
void step_frost_mist(FxFrame&, FxStep&) {}

}  // namespace orv::effects
