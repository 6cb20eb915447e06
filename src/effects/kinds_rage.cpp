// The steps of the rage blow.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_rage_blow(FxFrame&, FxStep&) {}

}  // namespace orv::effects
