// The steps of orbs, particles and smoking debris.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_thunder_orb(FxFrame&, FxStep&) {}
void step_fire_orb(FxFrame&, FxStep&) {}
void step_particle(FxFrame&, FxStep&) {}
void step_smoke_scorch(FxFrame&, FxStep&) {}
void step_smoking_debris(FxFrame&, FxStep&) {}

}  // namespace orv::effects
