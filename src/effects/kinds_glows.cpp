// The steps of ground glows, light lines, wave rings, creeping flames and flashes.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_glow_circle(FxFrame&, FxStep&) {}
void step_light_line(FxFrame&, FxStep&) {}
void step_wave_emitter(FxFrame&, FxStep&) {}
void step_wave_ring(FxFrame&, FxStep&) {}
void step_creeping_flame(FxFrame&, FxStep&) {}
void step_flash_model(FxFrame&, FxStep&) {}
void step_lightning_mark(FxFrame&, FxStep&) {}

}  // namespace orv::effects
