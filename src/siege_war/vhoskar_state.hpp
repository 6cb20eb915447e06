#pragma once
// A read-only mirror of the Vhoskar tower event's state for the effects: written by the tower
// event's state system on every current or changed state the server sends.
#include <cstdint>

namespace orv::vhoskar {

struct VhoskarState {
  bool tower_open = false;  // the tower's walk map is open; holds back the bolts of one object type
  std::uint8_t state = 0;
  std::uint8_t detail = 0;
};

}  // namespace orv::vhoskar
