#pragma once
// Carried by every entity of the current click-to-move marker, so the next marker can take the
// old one away (always 0).
#include <cstdint>

namespace orv::effects {

struct MarkerPart {
  std::uint8_t value = 0;
};

}  // namespace orv::effects
