// The steps of the homing fire trail.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_fire_burst_trail(FxFrame&, FxStep&) {}

}  // namespace orv::effects
