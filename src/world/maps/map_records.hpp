#pragma once
// The static record of every map the client knows, by the map number the server uses, and the
// look-up that also asks whether the map's data folder is installed.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::world {

// A distance fog band of the record (start and end distances, colour bytes).
struct FogBand {
  float start = 0.0f;
  float end = 0.0f;
  std::array<std::uint8_t, 3> colour{};
};

struct MapRecord {
  std::optional<FogBand> fog_band;
  std::string_view display_name;
  std::span<const std::string_view> tile_textures;  // the 14 tile stems of the map's layers
  std::uint32_t folder = 0;                          // N of "World{N}" and "Object{N}"
  std::uint16_t map = 0;                             // the number asked for
  std::uint8_t grass = 1;                            // 0 on map 10 and the sea maps
  std::array<std::uint8_t, 3> fog_colour{};          // background colour bytes
};

inline constexpr std::size_t kTileStemCount = 14;
inline constexpr std::size_t kMapRecordCount = 27;

// The record of a known map number with its map field set to that number; nothing for any other
// number. Pure: the data folder is not looked at.
std::optional<MapRecord> map_record(std::uint16_t map);

// The folder number the map's files are read from: the map number itself for maps 82 and 83,
// the record's folder number for the others.
std::uint32_t data_folder_number(const MapRecord& record);
// "World{N}" for that folder number.
std::string world_folder_name(std::uint32_t folder);

// The record, when its data folder "World{F}" (F from data_folder_number) is available by the
// given test.
std::optional<MapRecord> map_name_where(std::uint16_t map, const std::function<bool(std::string_view folder)>& available);

// The record, when "World{F}" exists in the game-data folder, else in the overlay folder
// (case-insensitive).
std::optional<MapRecord> map_name(std::uint16_t map);

// Whether the content gates let the client show a map: map 64 only with "duel_arena" or "all"
// in the content list; every other map always.
bool map_content_allowed(std::uint16_t map, const std::vector<std::string>& content_list);
bool map_content_allowed(std::uint16_t map);

}  // namespace orv::world
