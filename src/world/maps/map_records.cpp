/*
 * Builds a map's record from constant tables and decides whether the map can be shown. A map
 * number is first reduced to the key of the record it shares, and the key's row position then
 * selects both the folder and the name, so the two tables must keep the same order. Availability
 * is a separate step that tests for the folder on disk, and the content gate is separate again, so
 * a caller that needs both must ask both.
 */
#include "world/maps/map_records.hpp"

#include "paths/folders.hpp"
#include "paths/resolve.hpp"
#include "shell/content.hpp"

#include <fmt/format.h>

namespace orv::world {
namespace {

// Records hold spans into these arrays, which live as long as the program, so copying a record is
// cheap and its stems stay valid.
constexpr std::string_view kTileStems[kTileStemCount] = {
    "TileGrass01", "TileGrass02", "TileGround01", "TileGround02", "TileGround03", "TileWater01", "TileWood01",
    "TileRock01",  "TileRock02",  "TileRock03",   "TileRock04",   "TileRock05",   "TileRock06",  "TileRock07"};
// Map 7 lies under water: its water slot stays empty.
constexpr std::string_view kUnderwaterTileStems[kTileStemCount] = {
    "TileGrass01", "TileGrass02", "TileGround01", "TileGround02", "TileGround03", "",           "TileWood01",
    "TileRock01",  "TileRock02",  "TileRock03",   "TileRock04",   "TileRock05",   "TileRock06", "TileRock07"};

struct NameRow {
  std::uint16_t key;
  std::string_view name;
  bool placeholder;
};

// The included rows expand through the two macros; a placeholder row for key 31 becomes {31, "Map
// 31", true}. The key must be written as a plain number there, because its text becomes part of
// the name.
constexpr NameRow kNames[] = {
#define ORV_MAP_NAME(key, name) {key, name, false},
#define ORV_MAP_NAME_PLACEHOLDER(key) {key, "Map " #key, true},
#include "world/maps/map_names.inc"
#undef ORV_MAP_NAME
#undef ORV_MAP_NAME_PLACEHOLDER
};
static_assert(std::size(kNames) == kMapRecordCount, "map_names.inc needs one row per map record");

struct RecordRow {
  std::uint16_t key;
  std::uint32_t folder;
};

// The folder is usually the key plus one, but not for 45, 82 and 83, so it cannot be computed. A
// new map needs a row here, a row at the same position in map_names.inc and a higher
// kMapRecordCount.
constexpr RecordRow kRecords[kMapRecordCount] = {
    {0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 5},   {6, 7},   {7, 8},   {8, 9},   {9, 10},
    {10, 11}, {11, 12}, {18, 19}, {24, 25}, {30, 31}, {31, 32}, {33, 34}, {34, 35}, {37, 38},
    {38, 39}, {39, 40}, {41, 42}, {42, 43}, {45, 47}, {64, 65}, {74, 75}, {82, 3},  {83, 1}};

// The record a map number shares (ranges share the record of their first number).
std::optional<std::uint16_t> record_key(std::uint16_t map) {
  // The shared numbers come first because they have no row of their own: 14 gives 11 and 36 gives
  // 24. Maps 37 to 39 keep separate records here, although map_group puts them under one name.
  if (map == 32) return 9;
  if (map >= 11 && map <= 17) return 11;
  if (map >= 18 && map <= 23) return 18;
  if ((map >= 24 && map <= 29) || map == 36) return 24;
  if (map >= 45 && map <= 50) return 45;
  for (const RecordRow& row : kRecords)
    if (row.key == map) return map;
  return std::nullopt;
}

// Evaluated at compile time, so rows in a different order stop the build instead of giving maps
// each other's names.
constexpr bool keys_match() {
  for (std::size_t i = 0; i < kMapRecordCount; ++i)
    if (kNames[i].key != kRecords[i].key) return false;
  return true;
}
static_assert(keys_match(), "map_names.inc rows must follow the record order");

// Takes the shared key, not the map number, so map 27 gets the colour of 24. Keys without a case
// get black.
std::array<std::uint8_t, 3> fog_colour_of(std::uint16_t key) {
  switch (key) {
    case 0: return {10, 20, 14};
    case 2: case 82: return {0, 0, 10};
    case 10: return {3, 25, 44};
    case 24: return {30, 40, 40};
    case 83: return {12, 28, 32};
    default: return {0, 0, 0};
  }
}

}  // namespace

std::optional<MapRecord> map_record(std::uint16_t map) {
  const auto key = record_key(map);
  if (!key) return std::nullopt;
  // The search needs no bound because record_key returns nothing but keys that have a row. Map 27
  // has key 24, so it gets folder 25, no grass and the fog band, while its map field stays 27.
  std::size_t i = 0;
  while (kRecords[i].key != *key) ++i;
  MapRecord record;
  if (*key == 24) record.fog_band = FogBand{150.0f, 1150.0f, {30, 40, 40}};
  record.display_name = kNames[i].name;
  record.tile_textures = *key == 7 ? std::span<const std::string_view>(kUnderwaterTileStems)
                                   : std::span<const std::string_view>(kTileStems);
  record.folder = kRecords[i].folder;
  record.map = map;
  record.grass = (*key == 10 || *key == 24) ? 0 : 1;
  record.fog_colour = fog_colour_of(*key);
  return record;
}

// The rows of 82 and 83 hold folders 3 and 1, yet their files are read from "World82" and
// "World83". Code that builds a path to the map's folder must use this number and not
// record.folder.
std::uint32_t data_folder_number(const MapRecord& record) {
  return (record.map == 82 || record.map == 83) ? record.map : record.folder;
}

std::string world_folder_name(std::uint32_t folder) { return fmt::format("World{}", folder); }

// The test is not called for an unknown number. The folder name it receives is a temporary, so it
// must not keep the view after returning.
std::optional<MapRecord> map_name_where(std::uint16_t map,
                                        const std::function<bool(std::string_view folder)>& available) {
  auto record = map_record(map);
  if (!record) return std::nullopt;
  if (!available(world_folder_name(data_folder_number(*record)))) return std::nullopt;
  return record;
}

// Existence of the folder is all that is tested; loading the terrain from it can still fail.
std::optional<MapRecord> map_name(std::uint16_t map) {
  return map_name_where(map, [](std::string_view folder) {
    return paths::data_file_exists(paths::data_dir() / folder) || paths::data_file_exists(paths::overlay_dir() / folder);
  });
}

// An unknown map number also passes, since the gate does not look at the records.
bool map_content_allowed(std::uint16_t map, const std::vector<std::string>& content_list) {
  // Map 64 is the duel arena, content tier 10.
  return map != 64 || shell::content_enabled_in(content_list, 10);
}

bool map_content_allowed(std::uint16_t map) { return map_content_allowed(map, shell::content_list()); }

}  // namespace orv::world
