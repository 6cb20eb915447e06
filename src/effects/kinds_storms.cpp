// The steps of storms, quakes, lightning fields and spark columns.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_storm_sweep(FxFrame&, FxStep&) {}
void step_quake_field(FxFrame&, FxStep&) {}
void step_energy_gather(FxFrame&, FxStep&) {}
void step_lightning_field(FxFrame&, FxStep&) {}
void step_spark_column(FxFrame&, FxStep&) {}

}  // namespace orv::effects
