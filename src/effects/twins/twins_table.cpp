/*
 * Holds the fixed per-class data of the twins and reads the mode setting; nothing here changes at
 * run time.
 */
#include "effects/twins/twins_fx.hpp"

#include <cstring>

namespace orv::effects::twins {

bool is_twin(std::uint16_t cls) { return cls == kFirstTwin || cls == kSecondTwin; }

const Twin& twin_of(std::uint16_t cls) {
  static const Twin kHeavy{};
  // Positional values must follow the field order of Twin; kHeavy takes that struct's defaults.
  static const Twin kLight{kSecondTwin, 16, 44, 4, 7, {66, 67, 68}, {0.6f, 0.22f, 1.0f}, {0.3f, 0.08f, 0.6f}, 92, false};
  return cls == kSecondTwin ? kLight : kHeavy;
}

float strike_frame(std::uint16_t cls, std::uint64_t action) {
  const bool light = cls == kSecondTwin;
  switch (action) {
    case 3: return light ? 7.3f : 4.5f;
    case 4: return light ? 6.6f : 4.5f;
    case 8: return light ? 10.3f : 5.2f;
    case 9: return light ? 6.5f : 5.3f;
    // Negative, so draw_swing_trails leaves before testing its frame window.
    default: return -1.0f;
  }
}

Mode mode_of(const char* value) {
  if (value == nullptr || std::strlen(value) != 1) return Mode::Ours;
  return value[0] == '0' ? Mode::None : Mode::Ours;
}

}  // namespace orv::effects::twins
