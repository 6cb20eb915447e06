#pragma once
// Present while ORV_MAP shows a map locally: the hero's walking then only finishes the move onto
// its current tile and sends no steps, since the server never heard of this map.
#include <cstdint>

namespace orv::dev {

struct DevMap {
  std::uint16_t map = 0;
};

}  // namespace orv::dev
