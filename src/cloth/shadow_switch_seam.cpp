#include "assets/model_update.hpp"
#include "cloth/seams.hpp"

#include <cstdlib>

namespace orv::cloth {

// Read as the model shadows read it, until the world's render switches offer one accessor.
std::optional<float> shadow_off_at() {
  static const std::optional<float> value = assets::parse_shadow_off_at(std::getenv("ORV_SHADOW_OFF_AT"));
  return value;
}

}  // namespace orv::cloth
