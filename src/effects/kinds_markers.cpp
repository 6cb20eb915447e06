// The steps of the click-to-move marker kinds.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_marker_model(FxFrame&, FxStep&) {}
void step_marker_ring(FxFrame&, FxStep&) {}
void step_marker_pin(FxFrame&, FxStep&) {}
void step_marker_impact(FxFrame&, FxStep&) {}

}  // namespace orv::effects
