/*
 * Answers, for a folder and type, which model file, look and lights an object has, mostly from
 * constant tables, and computes the offset that seats a model's vertices. Both model functions
 * settle the special types first, then translate borrowed types through borrowed_folder_type, then
 * build a file name; object_model_file also checks the type against the lists of existing models.
 * Looks and lights are searched with the pair exactly as passed, without that translation. The
 * light index is built on the first request and not changed afterwards, so the spans handed out
 * keep pointing at valid rows.
 */
#include "world/objects/object_tables.hpp"

#include "worlds/gate_objects.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

namespace orv::world {
namespace {

// ---- model files -------------------------------------------------------------------------------

struct KindRange {
  std::string_view name;
  // Both ends are inclusive, and file numbering restarts at 1 from first.
  std::uint16_t first, last;
};

// Ranges must not overlap, since folder1_model takes the first match. Types in the gaps, such as
// 13 to 19, have no model.
constexpr KindRange kFolder1Kinds[] = {
    {"Tree", 0, 12},           {"Grass", 20, 27},         {"Stone", 30, 34},        {"StoneStatue", 40, 42},
    {"SteelStatue", 43, 43},   {"Tomb", 44, 46},          {"FireLight", 50, 51},    {"Bonfire", 52, 52},
    {"DoungeonGate", 55, 55},  {"MerchantAnimal", 56, 57}, {"TreasureDrum", 58, 58}, {"TreasureChest", 59, 59},
    {"Ship", 60, 60},          {"SteelWall", 65, 67},     {"SteelDoor", 68, 68},    {"StoneWall", 69, 74},
    {"StoneOrvWall", 75, 78},  {"Bridge", 80, 80},        {"Fence", 81, 84},        {"BridgeStone", 85, 85},
    {"StreetLight", 90, 90},   {"Cannon", 91, 93},        {"Curtain", 95, 95},      {"Sign", 96, 97},
    {"Carriage", 98, 101},     {"Straw", 102, 103},       {"Waterspout", 105, 105}, {"Well", 106, 109},
    {"Hanging", 110, 110},     {"Stair", 111, 111},       {"House", 115, 119},      {"Tent", 120, 120},
    {"HouseWall", 121, 126},   {"HouseEtc", 127, 129},    {"Furniture", 140, 146},  {"Candle", 150, 150},
    {"Beer", 151, 153},
};

// Position is the mapping: entry i belongs to type 24000 + i, so inserting or reordering entries
// changes the model of existing types. The letter case of the names is passed on unchanged.
constexpr std::string_view kItemModels[] = {
    "Item/Sword02.bmd",      "Item/Sword08.bmd",       "Item/Sword09.bmd",     "Item/Sword03.bmd",
    "Item/Spear06.bmd",      "Item/Spear04.bmd",       "Item/Shield03.bmd",    "Item/Shield06.bmd",
    "Item/Jewel01.bmd",      "Item/Jewel02.bmd",       "Item/Jewel15.bmd",     "Item/Jewel03.bmd",
    "Item/Potion04.bmd",     "Item/Potion07.bmd",      "Item/Sword04.bmd",     "Item/Spear03.bmd",
    "Item/Spear10.bmd",      "Item/Sword18.bmd",       "Item/Sword17.bmd",     "Item/sword21.bmd",
    "Item/Sword15.bmd",      "Item/Bow18.bmd",         "Item/Mace13.bmd",      "Item/Staff10.bmd",
    "Item/Ring01.bmd",       "Item/Ring02.bmd",        "Item/firering.bmd",    "Item/groundring.bmd",
    "Item/windring.bmd",     "Item/manaring.bmd",      "Item/Necklace01.bmd",  "Item/Necklace02.bmd",
    "Item/icenecklace.bmd",  "Item/windnecklace.bmd",  "Item/waternecklace.bmd", "Item/agnecklace.bmd",
    "Item/Quest04.bmd",      "Item/OstRaneSleeve.bmd", "Item/MagicBox06.bmd",
};
// 39 entries cover 24000 to 24038. A longer table also needs a wider is_item_model_type, which
// guards the indexing.
static_assert(std::size(kItemModels) == 39);

struct CheckedFolder {
  std::uint32_t folder;
  // Exclusive: a bound of 43 admits types 0 to 42.
  std::uint16_t bound;
  // Types below the bound that have no model. The list does not own its elements; they live as
  // long as the table row it was initialised in, so a row should not be built from a temporary
  // list and kept.
  std::initializer_list<std::uint16_t> without;
};

// A folder absent from this table has no models as far as object_model_file is concerned, apart
// from folders 1 and 75, which it handles before searching here. Give each folder one row, because
// the search ends at the first one found.
const CheckedFolder kCheckedFolders[] = {
    {2, 60, {39, 40, 51, 52, 59, 60}},
    {3, 120, {91, 100}},
    {4, 43, {38}},
    {5, 40, {24, 25}},
    {7, 41, {38}},
    {8, 41, {22, 39}},
    {9, 88, {0, 3, 4, 35, 38, 60, 63, 64, 70, 76, 83}},
    {10, 200, {}},
    {11, 16, {0, 1, 2, 3, 4, 5}},
    {12, 200, {37}},
    {19, 200, {6, 7, 8, 9, 10, 11, 12}},
    {25, 200, {35, 36, 37, 38, 39, 40}},
    {31, 200, {0, 4, 11, 35, 37, 39, 41, 42, 43, 44, 45, 46, 47, 48, 52, 53, 54, 66, 67, 68, 69, 71, 72, 73, 74, 75, 76, 88}},
    {32, 200, {1, 3, 42, 44, 45, 53}},
    {34, 200, {56, 57, 58, 59, 60, 62, 63, 67, 70}},
    {35, 85, {57, 71, 72, 73, 74, 77, 78, 79, 80, 81, 82, 83, 84}},
    {38, 200, {37, 59, 60, 61, 62, 81, 82, 83, 97, 107, 108}},
    {39, 200, {21, 22, 25, 28, 39, 40, 42, 43, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 65, 69, 84}},
    {40, 200, {1, 11, 32, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 57, 58, 70, 74}},
    {42, 200, {2, 3, 5, 6, 58, 59, 60, 85, 86, 87, 88, 89, 90, 91, 92, 93}},
    {43, 200, {2, 3, 5, 6, 58, 59, 60, 85, 86, 87, 88, 89, 90, 91, 92, 93}},
    {47, 200, {70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 81}},
    {65, 200, {34, 35, 36}},
};

// An allow list, the reverse of the without lists above: a type not named here has no model.
constexpr std::uint16_t kFolder75Types[] = {5, 14, 29, 34, 38, 49, 64, 96, 97, 98, 102, 103, 106, 110, 111, 121};

bool is_item_model_type(std::uint16_t type) { return type >= 24000 && type <= 24038; }
bool is_own_model_type(std::uint16_t type) { return type >= 24100 && type <= 24108; }

std::optional<std::string> special_model(std::uint16_t type) {
  if (is_item_model_type(type)) return std::string(kItemModels[type - 24000]);
  if (is_own_model_type(type)) {
    // The lookup can come back empty even inside the range, in which case the result is empty as
    // well.
    if (auto file = orv::worlds::own_object_model_file(type)) return std::string(*file);
  }
  return std::nullopt;
}

// Type 22 falls in Grass, 20 to 27, and gives 22 - 20 + 1 = 3, hence "Object1/Grass03.bmd".
std::optional<std::string> folder1_model(std::uint16_t type) {
  for (const KindRange& k : kFolder1Kinds)
    if (type >= k.first && type <= k.last) return fmt::format("Object1/{}{:02}.bmd", k.name, type - k.first + 1);
  return std::nullopt;
}

std::string numbered_model(std::uint32_t folder, std::uint16_t type) {
  // From type 118 on, folder 3 uses a lower-case prefix, as in "Object3/object119.bmd"; the
  // difference matters on a case-sensitive file system.
  const char* prefix = (folder == 3 && type >= 118) ? "object" : "Object";
  // File numbers are one above the type, padded to at least two digits: type 4 gives 05 and type
  // 120 gives 121.
  return fmt::format("Object{}/{}{:02}.bmd", folder, prefix, type + 1);
}

// Covers two adjacent blocks of 8000 types, which borrowed_folder_type folds onto the same
// folders.
bool borrowed(std::uint16_t type) { return type >= 8000 && type <= 23999; }

// ---- looks -------------------------------------------------------------------------------------

// Selection bytes as written in the table, s0 first.
constexpr std::array<std::uint8_t, 8> sel(std::uint64_t bytes) {
  std::array<std::uint8_t, 8> s{};
  // Byte 0 comes from the top of the number, so the hex literal reads left to right as s0 to s7:
  // 0x0102000000000002 gives s0 = 1, s1 = 2 and s7 = 2.
  for (int i = 0; i < 8; ++i) s[i] = static_cast<std::uint8_t>(bytes >> (8 * (7 - i)));
  return s;
}

// The two slide speeds are fixed at zero. period, light_add and curtain come after select, so a
// row that sets light_add must also spell out period.
ObjectLook blend(Pulse pulse, float p1, float p2, float p3, float p4, std::uint64_t select,
                           float period = 0.0f, float light_add = 0.0f, bool curtain = false) {
  return ObjectLook{LookKind::blend_light, period, 0.0f, 0.0f, pulse, p1, p2, p3, p4, light_add, sel(select), curtain};
}

// Defaults to a steady pulse with p1 = 1. Such a look cannot carry a light addition or the curtain
// flag.
ObjectLook slide(float period, float u, float v, std::uint64_t select, Pulse pulse = Pulse::steady,
                           float p1 = 1.0f, float p2 = 0.0f, float p3 = 0.0f, float p4 = 0.0f) {
  return ObjectLook{LookKind::texture_slide, period, u, v, pulse, p1, p2, p3, p4, 0.0f, sel(select), false};
}

struct LookRow {
  // Matched against the folder exactly as the caller passes it.
  std::uint32_t folder;
  std::initializer_list<std::uint16_t> types;
  ObjectLook look;
};

constexpr auto S = Pulse::steady;
constexpr auto W = Pulse::sine;
constexpr auto R = Pulse::random;

// The select bytes are read by texture_alpha_rule. For folder 2, type 22, 0x0016010100000002 has
// s0 = 0, so s1 is idle, while s2 = 1 and s3 = 1 make mesh 1 unshaded; as the look is a slide,
// that mesh also moves. In 0x0100000001000002, s0 and s1 make mesh number 0 flat, and s4 = 1 with
// s5 = 0 leaves just mesh 0 drawn. The first matching row wins.
const LookRow kLooks[] = {
    {1, {52}, blend(R, 0.4f, 0.9f, 0, 0, 0x0101000000000002)},
    {1, {90, 150}, blend(S, 1, 0, 0, 0, 0x0101000000000002)},
    {1, {98}, blend(S, 1, 0, 0, 0, 0x0102000000000002)},
    {1, {105}, slide(1000, 0, -0.001f, 0x0103000000000002)},
    {1, {117, 122}, blend(R, 0.4f, 0.7f, 0, 0, 0x0104000000000002)},
    {1, {118}, slide(1000, 0, -0.001f, 0x0108000000000002)},
    {1, {119}, slide(1000, 0, -0.001f, 0x0102000000000002)},
    {2, {22}, slide(1000, 0, -0.001f, 0x0016010100000002)},
    {2, {23}, slide(1000, 0, -0.001f, 0x0017010100000002)},
    {2, {24}, slide(1000, 0, -0.001f, 0x0018010100000002)},
    {3, {19}, blend(W, 0.001f, 0.25f, 1.25f, 20, 0x0100000000000002, 0, 0, true)},
    {3, {54, 56}, blend(S, 1, 0, 0, 0, 0x0101000000000002)},
    {3, {78}, blend(R, 0.4f, 0.7f, 0, 0, 0x0103000000000002)},
    {3, {92, 93}, blend(S, 1, 0, 0, 0, 0x0100000000000002)},
    {4, {1, 39}, blend(S, 1, 0, 0, 0, 0x0101000000000002)},
    {4, {9}, blend(S, 1, 0, 0, 0, 0x0103000000000002)},
    {4, {17, 19, 37}, blend(S, 1, 0, 0, 0, 0x0100000000000002)},
    {4, {18}, slide(1000, 0, 0.001f, 0x0102000000000002)},
    {4, {41}, slide(2000, 0, 0.0005f, 0x0100000000000002)},
    {4, {42}, slide(500, -0.002f, 0, 0x0000010000000002)},
    {4, {43}, slide(500, 0.002f, 0, 0x0000010000000002)},
    {5, {3, 4}, slide(1000, -0.001f, 0, 0x0000000000000002)},
    {5, {18, 23}, blend(S, 1, 0, 0, 0, 0x0101000000000002)},
    {5, {19, 20}, slide(1000, -0.001f, 0, 0x0104000000000002)},
    {7, {21}, slide(1000, 0, -0.001f, 0x0103000000000002)},
    {8, {23}, blend(W, 0.002f, 0.3f, 0.5f, 0, 0x0100000000000002)},
    {8, {32, 34}, blend(W, 0.004f, 0.5f, 0.5f, 0, 0x0101000000000002)},
    {8, {38}, blend(S, 1, 0, 0, 0, 0x0100000000000002)},
    {8, {40}, blend(W, 0.004f, 0.3f, 0.5f, 0, 0x0100000000000002)},
    {9, {2}, slide(1000, -0.001f, 0, 0x0100000000000002)},
    {9, {4}, slide(10000, 0, -0.0001f, 0x0100000000000002, W, 0.002f, 0.35f, 0.65f, 0)},
    {9, {7}, blend(W, 0.002f, 0.35f, 0.65f, 100, 0x0100000000000002, 1000)},
    {9, {11, 13, 73, 75, 79}, slide(10000, 0, -0.0002f, 0x00d8010000000002)},
    {9, {12}, slide(50000, -5e-05f, -5e-05f, 0x00d8010000000002)},
    {9, {61, 65, 66}, slide(1000, 0, -0.001f, 0x0101000000000002)},
    {9, {72}, slide(10000, 0, -0.0002f, 0x0100000000000002)},
    {9, {82}, blend(S, 1, 0, 0, 0, 0x0100000000000002, 1000, 1)},
    {31, {17}, slide(10000, 0, 0.0002f, 0x0000010000000002)},
    {31, {51}, slide(10000, -0.0002f, 0, 0x01fe010000000002)},
    {31, {81}, slide(5000, 0, 0.0002f, 0x0101000000000002)},
    {31, {83}, slide(2500, 0, -0.0004f, 0x0101000000000002)},
    {32, {27}, blend(W, 0.0012f, 0.5f, 0.9f, 14.5f, 0x001b000000000002)},
    {32, {52}, blend(W, 0.0009f, 1, 1.8f, 0, 0x0034000000000002)},
    {32, {54}, blend(W, 0.0012f, 0.5f, 0.9f, 14.5f, 0x0036000000000002)},
    {34, {25, 28}, slide(2666.67f, 0, -0.000375f, 0x009a000000000002)},
    {34, {65, 66}, slide(100000, -5e-05f, 0, 0x009a010000000002)},
    {34, {77, 78}, slide(100000, 0.0002f, 0, 0x009a010000000002)},
    {38, {46}, blend(W, 0.0015f, 0.8f, 1, 0, 0x0000000000000002)},
    {38, {76}, slide(100000, -1e-05f, 0, 0x0100000001000002, S, 0.52f)},
    {38, {77}, slide(10000, 0, -0.0002f, 0x0000000000000002)},
    {38, {96}, slide(20000, 0, -5e-05f, 0x0000010000000002)},
    {38, {102}, blend(W, 0.001f, 1, 1, 0, 0x0000000000000002)},
    {38, {103}, blend(W, 0.002f, 0.5f, 0.5f, 0, 0x0101000000000002)},
    {39, {1, 2}, blend(W, 0.002f, 0.5f, 0.5f, 0, 0x0101000000000002)},
    {39, {10}, blend(W, 0.0015f, 0.4f, 0.5f, 0, 0x000a000000000102)},
    {39, {12}, slide(2000, 0, -0.0005f, 0x0100010100000002)},
    {39, {13, 14}, slide(2000, 0, -0.0005f, 0x0000010100000002)},
    {39, {15, 16}, slide(2000, 0, -0.0005f, 0x0000010300000002)},
    {39, {27}, slide(2000, 0, -0.0005f, 0x0102010400000002)},
    {39, {31}, blend(S, 1, 0, 0, 0, 0x0100000000000002)},
    {39, {35, 36}, blend(S, 1, 0, 0, 0, 0x0101000000000002)},
    {39, {38}, blend(W, 0.001f, 1, 1, 0, 0x0026000000000002)},
    {39, {42}, slide(10000, -0.0002f, -0.0002f, 0x002a000000000002)},
    {39, {76}, blend(S, 0.4f, 0, 0, 0, 0x0100000001000002)},
    {40, {8, 10, 21}, blend(S, 1, 0, 0, 0, 0x0100000000000002)},
    {40, {15, 16, 17}, slide(10000, 0, -0.0005f, 0x0101000000000002)},
    {40, {19}, slide(10000, 0, -0.0001f, 0x0107000000000002)},
    {40, {20}, slide(10000, 0, -0.0001f, 0x0106000000000002)},
    {40, {24, 25}, blend(S, 1, 0, 0, 0, 0x0101000000000002)},
    {40, {33}, slide(2000, 0, -0.0005f, 0x0101000000000002)},
    {40, {40, 41, 42}, slide(200000, 0, -1e-05f, 0x0100000000000002)},
    {42, {57}, slide(10000, 0, -0.0002f, 0x0039000000000002)},
    {42, {78}, slide(100000, -1e-05f, 0, 0x0100000001000002, S, 0.52f)},
    {42, {79}, slide(10000, 0, -0.0001f, 0x004f010000000002)},
    {42, {81}, blend(W, 0.002f, 0.5f, 0.8f, 0, 0x0100000000000002)},
    {42, {82, 83}, blend(W, 0.0005f, 10, 0, 0, 0x0101000000000002)},
    {43, {57}, slide(10000, 0, -0.0002f, 0x0039000000000002)},
    {43, {78}, slide(100000, -1e-05f, 0, 0x0100000001000002, S, 0.52f)},
    {43, {79}, slide(10000, 0, -0.0001f, 0x004f010000000002)},
    {43, {81}, blend(W, 0.002f, 0.5f, 0.8f, 0, 0x0100000000000002)},
    {43, {82, 83}, blend(W, 0.0005f, 10, 0, 0, 0x0101000000000002)},
    {47, {39, 41}, blend(S, 1, 0, 0, 0, 0x0100000000000002)},
    {47, {46, 54}, blend(S, 1, 0, 0, 0, 0x0102000000000002)},
    {47, {64, 65, 66, 80}, blend(S, 1, 0, 0, 0, 0x01fe000000000002)},
};

// ---- lights ------------------------------------------------------------------------------------

struct LightRow {
  std::uint32_t folder;
  std::uint16_t type;
  ObjectLight light;
};

// A torch-type light (kind 2, yes torch) and the other common shapes of the table.
ObjectLight torch(glm::vec3 offset) {
  // Rows built this way differ only in offset. For kind 2, flicker_swing takes the second
  // strength, here 1.1, as the upper end.
  return {2, 0.6f, 1.1f, 0.0f, 0.0f, offset, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false};
}
ObjectLight row(std::uint32_t kind, float a, float b, float c, float param, glm::vec3 colour, float radius,
                          float per_scale = 0.0f, bool is_torch = false, bool animated_only = false) {
  // The offset is fixed at zero, so a light that sits away from the object's origin needs another
  // builder.
  return {kind, a, b, c, param, glm::vec3(0.0f), colour, radius, per_scale, is_torch, animated_only};
}

// Rows for the same folder and type must stand next to each other, like the two for folder 1, type
// 55. If they were separated, light_index would open a second range and object_lights_for would
// return just the first one.
const LightRow kLights[] = {
    {1, 50, torch({0, 0, 200})},
    {1, 51, torch({0, -30, 60})},
    {1, 52, torch({0, 0, 60})},
    {1, 55, torch({-150, -150, 140})},
    {1, 55, torch({150, -150, 140})},
    {1, 80, torch({90, -200, 30})},
    {1, 80, torch({90, 200, 30})},
    {1, 90, row(2, 0.6f, 0.7f, 0, 0, {1, 0.8f, 0.6f}, 3)},
    {1, 130, torch({0, 0, 0})},
    {1, 150, row(2, 0.3f, 0.6f, 0, 0, {1, 0.6f, 0.2f}, 3)},
    {2, 41, torch({0, -30, 240})},
    {2, 42, torch({0, 0, 190})},
    {3, 19, row(1, 0.001f, 0.35f, 1, 20, {0.04f, 0.02f, 0.08f}, 3, 0, false, true)},
    {3, 66, torch({0, 0, 50})},
    {9, 4, row(1, 0.002f, 0.35f, 0.65f, 0, {1, 1, 1}, 3)},
    {9, 7, row(1, 0.002f, 0.35f, 0.65f, 100, {1, 0.6f, 0.2f}, 3)},
    {9, 61, row(1, 0.002f, 0.35f, 0.65f, 0, {1, 0.6f, 0.2f}, 2)},
    {9, 65, row(1, 0.002f, 0.35f, 0.65f, 0, {1, 0.6f, 0.2f}, 2)},
    {9, 66, row(1, 0.002f, 0.35f, 0.65f, 0, {1, 0.6f, 0.2f}, 2)},
    {31, 0, row(2, 0.3f, 0.6f, 0, 0, {1, 0.6f, 0.2f}, 3, 0, true)},
    {32, 42, row(2, 0.3f, 0.6f, 0, 0, {0.9f, 0.2f, 0.1f}, 3)},
    {34, 30, row(0, 1, 0, 0, 0, {0.42f, 0.62f, 0.42f}, 2)},
    {34, 71, row(0, 1, 0, 0, 0, {0.92f, 0.22f, 0.22f}, 2)},
    {35, 41, row(0, 1, 0, 0, 0, {0.2f, 0.7f, 0.5f}, 2)},
    {35, 57, row(2, 0.3f, 0.6f, 0, 0, {1, 0.6f, 0.2f}, 3)},
    {35, 71, row(2, 0.3f, 0.6f, 0, 0, {1, 0.6f, 0.2f}, 3)},
    {38, 60, row(2, 0.3f, 0.6f, 0, 0, {0.9f, 0.2f, 0.1f}, 3)},
    {38, 61, row(2, 0.3f, 0.6f, 0, 0, {1, 0.6f, 0.2f}, 3)},
    {38, 70, row(1, 0.002f, 0.45f, 0.55f, 0, {1.4f, 0.7f, 0.4f}, 4)},
    {40, 45, row(3, 3, 0.9f, 1.8f, 0, {1, 1, 1}, 1, 0.5f)},
    {40, 50, row(3, 3, 0, 1.8f, 0, {1, 1, 1}, 1, 1)},
    {40, 54, row(3, 3, 0.9f, 1.8f, 0, {1, 1, 1}, 1, 0.5f)},
    {42, 3, row(2, 0.3f, 0.6f, 0, 0, {1, 0.6f, 0.2f}, 3)},
    {43, 3, row(2, 0.3f, 0.6f, 0, 0, {1, 0.6f, 0.2f}, 3)},
    {65, 34, row(2, 0.5f, 0.7f, 0, 0, {0.9f, 0.2f, 0.1f}, 3)},
};

// The light rows kept contiguous per (folder, type), in table order, for span look-ups.
struct LightIndex {
  std::vector<ObjectLight> rows;
  struct Range {
    std::uint32_t folder;
    std::uint16_t type;
    // Held as an index and a length, not as pointers, because rows may reallocate while the index
    // is being filled.
    std::size_t first, count;
  };
  std::vector<Range> ranges;
};

const LightIndex& light_index() {
  // A function-local static is initialised once, on the first call, even when several threads
  // arrive together.
  static const LightIndex index = [] {
    LightIndex ix;
    for (const LightRow& r : kLights) {
      // Compared with the last range alone, which suffices while equal keys are adjacent. The two
      // rows of folder 1, type 55 are at positions 3 and 4 and end up as one range with first 3
      // and count 2.
      if (ix.ranges.empty() || ix.ranges.back().folder != r.folder || ix.ranges.back().type != r.type)
        ix.ranges.push_back({r.folder, r.type, ix.rows.size(), 0});
      ix.rows.push_back(r.light);
      ++ix.ranges.back().count;
    }
    return ix;
  }();
  return index;
}

}  // namespace

FolderType borrowed_folder_type(std::uint32_t folder, std::uint16_t type) {
  if (!borrowed(type)) return {folder, type};
  // 8450 and 16450 both leave 450, which is folder 2, type 50. The result always lies in folders 0
  // to 39 and types 0 to 199, and the folder passed in is ignored.
  const std::uint16_t t = type % 8000;
  return {static_cast<std::uint32_t>(t / 200), static_cast<std::uint16_t>(t % 200)};
}

// Spells out a path without checking the type against the lists of models, so a result does not
// mean the model exists; object_model_file is the stricter form.
std::optional<std::string> object_model_path(std::uint32_t folder, std::uint16_t type) {
  // Returns even when special_model finds nothing, so a special type never falls through to a
  // numbered name.
  if (is_item_model_type(type) || is_own_model_type(type)) return special_model(type);
  const FolderType ft = borrowed_folder_type(folder, type);
  if (ft.folder == 1) return folder1_model(ft.type);
  // Tested after translation, so it concerns only types outside the borrowed blocks.
  if (ft.type >= 32768) return std::nullopt;
  return numbered_model(ft.folder, ft.type);
}

// Shares its first steps with object_model_path but gives nothing for a type the tables do not
// accept. Type 8000 shows the difference: it becomes folder 0, type 0, for which the other
// function builds "Object0/Object01.bmd" and this one returns nothing.
std::optional<std::string> object_model_file(std::uint32_t folder, std::uint16_t type) {
  if (is_item_model_type(type) || is_own_model_type(type)) return special_model(type);
  if (type >= 24039) return std::nullopt;  // 24039..24099 and above 24108 (the own models came first)
  const FolderType ft = borrowed_folder_type(folder, type);
  if (ft.folder == 1) return folder1_model(ft.type);
  // Reached only when the caller passes folder 75 itself, since borrowed types stop at folder 39.
  if (ft.folder == 75) {
    if (std::find(std::begin(kFolder75Types), std::end(kFolder75Types), ft.type) == std::end(kFolder75Types))
      return std::nullopt;
    return numbered_model(75, ft.type);
  }
  for (const CheckedFolder& f : kCheckedFolders) {
    if (f.folder != ft.folder) continue;
    // In folder 4, type 42 gives "Object4/Object43.bmd", type 38 is on the without list, and type
    // 43 has reached the bound.
    if (ft.type >= f.bound || std::find(f.without.begin(), f.without.end(), ft.type) != f.without.end())
      return std::nullopt;
    return numbered_model(ft.folder, ft.type);
  }
  return std::nullopt;
}

// Returns a copy of the row's look. No row has a type of 8000 or more, so a borrowed type finds
// nothing unless the caller first translates it with borrowed_folder_type.
std::optional<ObjectLook> object_look(std::uint32_t folder, std::uint16_t type) {
  for (const LookRow& r : kLooks)
    if (r.folder == folder && std::find(r.types.begin(), r.types.end(), type) != r.types.end()) return r.look;
  return std::nullopt;
}

// An object can have several lights, returned in table order; no match gives an empty span. Here
// too a borrowed type must be translated beforehand.
std::span<const ObjectLight> object_lights_for(std::uint32_t folder, std::uint16_t type) {
  const LightIndex& ix = light_index();
  for (const auto& r : ix.ranges)
    if (r.folder == folder && r.type == type) return std::span<const ObjectLight>(ix.rows).subspan(r.first, r.count);
  return {};
}

// Gives the translation to add to the vertices. Without a wall it lifts or lowers the model so
// that its lowest vertex is at base_height; with one it puts the model's foremost side at the
// origin along the wall direction. base_height and centre have no effect when a wall is given.
glm::vec3 footprint_offset(std::span<const glm::vec3> vertices, std::optional<WallDirection> wall, float base_height,
                           bool centre) {
  // With no vertices the limits below would stay infinite and the sums would yield infinities or
  // NaN.
  if (vertices.empty()) return glm::vec3(0.0f);
  constexpr float inf = std::numeric_limits<float>::infinity();
  float low_z = inf, min_x = inf, max_x = -inf, min_y = inf, max_y = -inf;
  for (const glm::vec3& v : vertices) {
    low_z = std::min(low_z, v.z);
    min_x = std::min(min_x, v.x);
    max_x = std::max(max_x, v.x);
    min_y = std::min(min_y, v.y);
    max_y = std::max(max_y, v.y);
  }
  if (!wall) {
    if (!centre) return {0.0f, 0.0f, base_height - low_z};
    // Moves the middle of the bounding box to the origin: an x range of -10 to 30 gives an x
    // offset of -10.
    return {-(min_x + max_x) / 2.0f, -(min_y + max_y) / 2.0f, base_height - low_z};
  }
  const float g = wall->g, h = wall->h;
  float r = -inf, u = -inf, t = inf;
  for (const glm::vec3& v : vertices) {
    // r is the farthest reach along (g, h). across is measured along the perpendicular (-h, g),
    // and u and t are its two extremes.
    r = std::max(r, v.x * g + v.y * h);
    const float across = v.y * g - v.x * h;
    u = std::max(u, across);
    t = std::min(t, across);
  }
  const float m = (u + t) / 2.0f;
  // This is -r times (g, h) minus m times (-h, g), written out per axis. It brings the farthest
  // vertex to zero along the direction and centres the model sideways, which holds only if (g, h)
  // has length 1. With g = 1, h = 0, x from -10 to 30 and y from 0 to 20, r is 30 and m is 10, so
  // the offset is (-30, -10, -low_z).
  return {h * m - r * g, -h * r - m * g, -low_z};
}

}  // namespace orv::world
