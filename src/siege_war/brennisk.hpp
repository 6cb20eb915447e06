#pragma once
// The Brennisk fortress event as the talk system meets it: the event's state byte and the click
// on an altar that the fortress event reads.
// Least form: the fortress event itself joins this module and keeps the state current.
#include <cstdint>

namespace orv::brennisk {

struct Brennisk {
  std::uint8_t state = 0;  // 3 and 4 let the hero walk onto an altar
};

struct AltarClick {
  std::int32_t x = 0, y = 0;  // the altar's tile
  std::uint16_t index = 0;
  std::uint16_t class_number = 0;
};

}  // namespace orv::brennisk
