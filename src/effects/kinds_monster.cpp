// The steps of monster attack effects.
#include "effects/kind_steps.hpp"

namespace orv::effects {

void step_monster_attack(FxFrame&, FxStep&) {}

}  // namespace orv::effects
