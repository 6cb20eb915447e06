// The steps of quake cracks, snowballs, falling and flying rocks.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_quake_crack(FxFrame&, FxStep&) {}
void step_falling_snowball(FxFrame&, FxStep&) {}
void step_falling_staff(FxFrame&, FxStep&) {}
void step_piercing_shot(FxFrame&, FxStep&) {}
void step_bouncing_fire_rock(FxFrame&, FxStep&) {}

}  // namespace orv::effects
