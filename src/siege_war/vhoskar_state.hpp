#pragma once
// The Vhoskar event's state as the map ambience meets it: only its first byte, a flag whose
// lowest bit holds back the bolts of one object type while it is set.
// Least form: the Vhoskar event module takes this resource over and keeps it current.
#include <cstdint>

namespace orv::vhoskar {

struct VhoskarState {
  std::uint8_t flag = 0;  // the event's first byte
};

}  // namespace orv::vhoskar
