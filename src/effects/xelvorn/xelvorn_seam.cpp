#include "effects/xelvorn/xelvorn_seam.hpp"

namespace orv::effects {

// Least form until the boss-fight effects exist: a Xelvorn effect has nothing to show and ends.
bool animate_xelvorn_effects(FxFrame&, Fx&, const std::array<std::uint8_t, 40>&, glm::vec3, glm::vec3, Quake&) {
  return true;
}

}  // namespace orv::effects
