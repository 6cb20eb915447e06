// The steps of sprite, light and ground-mark kinds.
#include "effects/kind_steps.hpp"

namespace orv::effects {

// These steps return at once and leave position, age and life as the tick's bookkeeping put them;
// the visual is then placed from that unchanged position unless places_own_visual excludes the
// kind.
void step_firecracker_flash(FxFrame&, FxStep&) {}
void step_fire_bolt(FxFrame&, FxStep&) {}
void step_explosion_barrage(FxFrame&, FxStep&) {}
void step_smoke_shell(FxFrame&, FxStep&) {}
void step_glow_smoke(FxFrame&, FxStep&) {}
void step_shockwave_ring(FxFrame&, FxStep&) {}
void step_firefly(FxFrame&, FxStep&) {}
void step_water_jet(FxFrame&, FxStep&) {}
void step_flame_ring(FxFrame&, FxStep&) {}
void step_fire_jet(FxFrame&, FxStep&) {}
void step_homing_flame(FxFrame&, FxStep&) {}

}  // namespace orv::effects
