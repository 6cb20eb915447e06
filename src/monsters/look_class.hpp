#pragma once
// The class whose model, bones, swing and voice a monster takes.
#include <cstdint>

namespace orv::monsters {

// The event-castle fighters (163 to 173, odd) come in two variants: class + 1000 when the low 16
// bits of the object index x -25033 have their top bit set, so one index always shows one variant.
// Classes 721, 722 and 723 take 19, 23 and 20; every other class is its own.
std::uint16_t look_class(std::uint16_t class_number, std::uint32_t index);

}  // namespace orv::monsters
