#pragma once
// The world's small messages and resources that other modules read or write.
#include <cstdint>
#include <string_view>

namespace orv::world {

// Any feature may ask for a map; the last request of a frame counts.
struct ShowMap {
  std::uint16_t map = 0;
};

// Written once each time a new map is built, and when the hero re-enters the loaded map.
struct MapSwitched {};

// The two war states the servers announce, both read by the world's war-light system: the castle
// siege (map 30's siege light, C1 B2 17) and the Brennisk occupation (map 34, C1 BD 00: 0 normal,
// 1 and 2 the two alternative lights).
struct WarLight {
  bool siege = false;
  std::uint8_t occupation = 0;
};

// The map the server put the hero on while the client cannot draw it.
struct Undrawn {
  std::uint16_t flag = 0;
  std::uint16_t map = 0;
};

inline constexpr std::string_view kLightStem = "TerrainLight";
inline constexpr std::string_view kLightStem1 = "TerrainLight1";
inline constexpr std::string_view kLightStem2 = "TerrainLight2";

// The light map a map is drawn with: the siege light on map 30, the occupation states on map 34,
// the plain light everywhere else.
constexpr std::string_view light_stem_for(std::uint16_t map, WarLight war) {
  if (map == 30 && war.siege) return kLightStem2;
  if (map == 34 && war.occupation == 1) return kLightStem1;
  if (map == 34 && war.occupation == 2) return kLightStem2;
  return kLightStem;
}

}  // namespace orv::world
