// The steps of the twisting slash.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_twisting_slash(FxFrame&, FxStep&) {}

}  // namespace orv::effects
