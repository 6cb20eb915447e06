#pragma once
// A mounted figure on the selection stage: the mount item its character wears, for the riders
// system of the ambience, which stands the mount's model under the figure.
#include <cstdint>

namespace orv::login {

struct Rides {
  std::uint16_t index = 0;  // the mount item's index in group 13 (2, 3, 4 or 37)
  std::uint8_t kind = 0;    // its variant byte (the Stormwolf's colour)
};

}  // namespace orv::login
