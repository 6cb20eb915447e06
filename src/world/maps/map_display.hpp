#pragma once
// The short display name of a map, as the heads-up display, the arrival notice and the lists of
// players name it: event maps by their event's name, the others by their record's name.
#include <cstdint>
#include <optional>
#include <string>

namespace orv::world {

// The short name of a map number: one name per group of maps, else the record's name, else
// "Unknown map".
std::string map_display_name(std::uint16_t map);
// The first map of the number's group (the number itself for a map of its own), nothing when the
// number is in no group.
std::optional<std::uint16_t> map_group(std::uint16_t map);

}  // namespace orv::world
