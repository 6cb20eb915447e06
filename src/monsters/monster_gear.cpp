/*
 * Looks up what a monster holds and how its model moves. Held items are found by class number in a
 * table built at compile time, while hand bones and action speeds are found by the model's file
 * name, with the folder cut off and the case ignored for the monster prefix. Numbers and names
 * without a row fall back to defaults rather than failing. The last function picks a variant for
 * two classes from a random fraction passed in by the caller, so nothing here keeps state.
 */
#include "monsters/monster_gear.hpp"

#include "monsters/monster_info.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace orv::monsters {
namespace {


struct HeldRow {
  std::uint16_t class_number;
  HeldItems items;
};

// Shorthands for the rows of kHeld; none leaves that slot of HeldItems empty.
constexpr std::optional<HeldItem> none = std::nullopt;
constexpr HeldItem item(std::uint8_t g, std::uint16_t i, std::uint8_t l) { return HeldItem{g, i, l}; }

// Rows for several classes at once.
template <std::size_t N>
constexpr void put(std::array<HeldItems, kMonsterClassLimit>& table, std::array<bool, kMonsterClassLimit>& set,
                   const std::uint16_t (&classes)[N], HeldItems items) {
  // Gives the same items to each class in the list. It is run while kHeld is being built, so
  // mistakes in the rows stop the build instead of showing up in play.
  for (std::uint16_t c : classes) {
    // A throw cannot be part of a constant expression, so listing a class twice fails to compile.
    // An index at or past kMonsterClassLimit fails in the same way, as it would read outside the
    // array.
    if (set[c]) throw "class listed twice";
    table[c] = items;
    set[c] = true;
  }
}

// The lambda is run by the compiler and only the finished table remains; the array s serves the
// duplicate check and is dropped. Classes without a row keep an empty HeldItems. Because no class
// may appear twice, the order of the rows has no effect.
constexpr auto kHeld = [] {
  std::array<HeldItems, kMonsterClassLimit> t{};
  std::array<bool, kMonsterClassLimit> s{};
  put(t, s, {0}, {item(1, 6, 0), none});
  put(t, s, {1}, {item(0, 4, 0), none});
  put(t, s, {4}, {item(3, 7, 0), none});
  // The two values fill the slots of HeldItems in order, so class 5 has item(0, 7, 0) in the first
  // and item(6, 9, 0) in the second.
  put(t, s, {5}, {item(0, 7, 0), item(6, 9, 0)});
  put(t, s, {6, 13}, {item(5, 2, 0), none});
  put(t, s, {7}, {item(1, 2, 0), item(1, 2, 0)});
  put(t, s, {8}, {item(3, 8, 0), none});
  put(t, s, {9}, {item(5, 3, 0), none});
  put(t, s, {10}, {item(0, 13, 0), none});
  put(t, s, {14}, {item(0, 6, 0), item(6, 4, 0)});
  // Only the second slot is filled here; putting the item first would move it to the other slot.
  put(t, s, {15}, {none, item(4, 2, 0)});
  put(t, s, {16}, {item(1, 3, 0), item(6, 6, 0)});
  put(t, s, {17}, {item(1, 8, 0), none});
  put(t, s, {18}, {item(5, 4, 0), none});
  put(t, s, {23}, {item(1, 7, 0), item(6, 10, 0)});
  put(t, s, {25}, {item(5, 1, 0), none});
  put(t, s, {26}, {item(1, 0, 0), none});
  put(t, s, {28}, {item(3, 1, 0), none});
  put(t, s, {29}, {item(4, 10, 0), none});
  put(t, s, {31}, {item(0, 8, 0), item(0, 8, 0)});
  put(t, s, {33}, {item(2, 1, 0), item(6, 1, 0)});
  put(t, s, {34}, {item(5, 5, 0), item(6, 14, 0)});
  // One row serves eight classes. To change a single one, take its number out of this list and
  // give it a row of its own, or the duplicate check stops the build.
  put(t, s, {35, 86, 92, 98, 115, 121, 127, 140}, {item(1, 8, 0), item(1, 8, 0)});
  put(t, s, {38, 67}, {item(3, 9, 9), none});
  put(t, s, {40}, {item(0, 14, 0), none});
  put(t, s, {41}, {item(2, 3, 0), none});
  put(t, s, {47, 52}, {item(4, 13, 0), none});
  put(t, s, {48}, {item(5, 6, 0), none});
  put(t, s, {54, 151}, {none, item(4, 14, 0)});
  put(t, s, {57}, {item(4, 14, 0), none});
  put(t, s, {58}, {item(0, 16, 0), none});
  put(t, s, {59}, {item(5, 8, 0), none});
  put(t, s, {64}, {none, item(4, 3, 3)});
  put(t, s, {71}, {item(0, 18, 5), item(6, 14, 0)});
  put(t, s, {72}, {item(0, 17, 5), none});
  put(t, s, {74}, {item(0, 18, 9), item(6, 14, 9)});
  put(t, s, {78}, {item(1, 0, 9), none});
  // This row and the next two set the third member of HeldItems as well; the other rows leave it
  // at its default.
  put(t, s, {80}, {item(5, 7, 0), none, true});
  put(t, s, {82}, {item(0, 16, 0), none, true});
  put(t, s, {83}, {item(4, 14, 0), none, true});
  put(t, s, {85, 91, 97, 114, 120, 126, 139}, {none, item(4, 3, 1)});
  put(t, s, {88, 94}, {item(2, 6, 8), none});
  put(t, s, {89, 95, 112, 118, 124, 130, 143}, {item(5, 0, 11), none});
  put(t, s, {111, 117, 123, 129, 142}, {item(2, 6, 0), none});
  put(t, s, {137}, {none, item(4, 3, 5)});
  put(t, s, {145, 148, 175, 178, 183, 186, 191, 194, 261, 264, 269, 272, 332, 336}, {item(3, 10, 7), none});
  put(t, s, {160, 161, 180, 181, 188, 189, 196, 197, 266, 267, 274, 337, 338}, {item(0, 13, 0), item(0, 13, 0)});
  put(t, s, {162, 164, 166, 168, 170, 172}, {item(0, 16, 0), item(0, 16, 0)});
  // These are the classes for which look_class may answer with class + 1000. This row covers the
  // plain numbers, and the row at the end of the table covers the raised ones, with a different
  // item.
  put(t, s, {163, 165, 167, 169, 171, 173}, {item(4, 19, 0), none});
  put(t, s, {275}, {none, item(5, 11, 0)});
  put(t, s, {700}, {item(2, 5, 11), none});
  put(t, s, {701}, {item(0, 19, 13), none});
  put(t, s, {702}, {item(5, 1, 9), none});
  // The highest class in the table is 1173, so kMonsterClassLimit has to stay above it for this
  // row to compile.
  put(t, s, {1163, 1165, 1167, 1169, 1171, 1173}, {item(5, 5, 0), none});
  return t;
}();

// The number is kept as text and compared as text, so a leading zero matters: \"01\" matches
// monster01 but not monster1.
struct BoneRow {
  std::string_view number;  // the two characters after "monster"
  HandBones bones;
};

// A model missing here gets a default HandBones from monster_hand_bones. The order of the rows
// does not matter as long as no number is repeated.
constexpr BoneRow kHandBones[] = {
    {"01", {42, 33}}, {"02", {19, 14}}, {"04", {26, 36}}, {"05", {41, 32}}, {"06", {41, 32}}, {"09", {29, 38}},
    {"11", {41, 32}}, {"12", {30, 39}}, {"17", {30, 39}}, {"19", {26, 35}}, {"20", {31, 22}}, {"22", {24, 19}},
    {"23", {25, 16}}, {"25", {39, 30}}, {"27", {16, 25}}, {"28", {17, 28}}, {"30", {30, 39}}, {"31", {42, 33}},
    {"35", {30, 39}}, {"36", {30, 39}}, {"37", {52, 65}}, {"41", {20, 33}}, {"42", {23, 23}}, {"43", {43, 43}},
    {"45", {55, 70}}, {"47", {39, 39}}, {"48", {27, 38}}, {"49", {32, 43}}, {"53", {36, 45}}, {"54", {30, 39}},
    {"56", {27, 18}}, {"58", {30, 39}}, {"60", {33, 20}}, {"61", {1, 1}},   {"65", {29, 49}}, {"67", {13, 14}},
    {"68", {56, 42}}, {"69", {60, 60}}, {"70", {41, 51}},
};

// The number here is an integer, unlike in BoneRow, so the row for 3 is found from the digits 03.
// The speeds are complete sets: a row replaces all the defaults, not just the entries that differ.
struct SpeedRow {
  std::uint32_t number;
  ActionSpeeds speeds;
};

// The numbered models whose speeds differ from the default, as they result (factor and
// single-action overrides applied).
constexpr SpeedRow kSpeeds[] = {
    {3, {0.25f, 0.2f, 0.7f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {9, {0.25f, 0.2f, 0.7f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {4, {0.3f, 0.24f, 0.408f, 0.396f, 0.396f, 0.6f, 0.55f}},
    {6, {0.175f, 0.14f, 0.238f, 0.231f, 0.231f, 0.35f, 0.55f}},
    {26, {0.175f, 0.14f, 0.238f, 0.231f, 0.231f, 0.35f, 0.55f}},
    {7, {0.25f, 0.2f, 0.6f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {20, {0.25f, 0.2f, 0.6f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {10, {0.25f, 0.2f, 1.2f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {11, {0.25f, 0.2f, 0.28f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {14, {0.25f, 0.2f, 0.28f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {13, {0.25f, 0.2f, 0.3f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {29, {0.25f, 0.2f, 0.3f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {15, {0.25f, 0.35f, 0.34f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {18, {0.25f, 0.2f, 0.5f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {22, {0.25f, 0.2f, 0.5f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {21, {0.25f, 0.2f, 0.4f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {32, {0.25f, 0.8f, 0.34f, 0.5f, 0.7f, 0.5f, 0.55f}},
    {35, {0.25f, 0.2f, 0.34f, 0.5f, 0.5f, 0.5f, 0.55f}},
    {38, {0.1f, 0.08f, 0.136f, 0.15f, 0.15f, 0.2f, 0.2f}},
    {40, {0.25f, 0.2f, 0.22f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {42, {0.25f, 0.2f, 0.18f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {43, {0.1f, 0.08f, 0.136f, 0.35f, 0.35f, 0.2f, 0.55f}},
    {45, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.3f}},
    {50, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.22f}},
    {51, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.22f}},
    {52, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.22f}},
    {53, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.22f}},
    {54, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.22f}},
    {55, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.22f}},
    {57, {0.25f, 0.2f, 0.34f, 0.01f, 0.01f, 0.5f, 0.22f}},
    {64, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.1f}},
    {67, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.1f}},
    {70, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.1f}},
    {65, {0.25f, 0.2f, 0.34f, 0.3f, 0.25f, 0.15f, 0.25f}},
    {68, {0.25f, 0.2f, 0.34f, 0.2f, 0.3f, 0.5f, 0.55f}},
    {71, {0.25f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f, 0.55f}},
    {72, {0.25f, 0.2f, 0.3f, 0.5f, 0.5f, 0.5f, 0.55f}},
    {73, {0.25f, 0.2f, 0.3f, 0.4f, 0.4f, 0.5f, 0.55f}},
    {87, {0.05f, 0.05f, 0.1f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {95, {0.25f, 0.2f, 0.2f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {100, {0.25f, 0.2f, 0.34f, 0.37f, 0.37f, 0.5f, 0.15f}},
    {101, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.2f}},
    {105, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.2f}},
    {102, {0.15f, 0.15f, 0.3f, 0.23f, 0.23f, 0.5f, 0.2f}},
    {103, {0.15f, 0.15f, 0.3f, 0.23f, 0.23f, 0.5f, 0.15f}},
    {106, {0.25f, 0.2f, 0.15f, 0.33f, 0.33f, 0.5f, 0.55f}},
    {107, {0.25f, 0.25f, 0.23f, 0.28f, 0.28f, 0.5f, 0.19f}},
    {108, {0.25f, 0.25f, 0.27f, 0.3f, 0.3f, 0.5f, 0.3f}},
    {110, {0.25f, 0.25f, 0.27f, 0.3f, 0.3f, 0.5f, 0.3f}},
    {109, {0.25f, 0.25f, 0.27f, 0.25f, 0.25f, 0.5f, 0.25f}},
    {111, {0.25f, 0.2f, 0.34f, 0.23f, 0.23f, 0.5f, 0.2f}},
    {112, {0.25f, 0.25f, 0.27f, 0.27f, 0.27f, 0.5f, 0.25f}},
    {113, {0.25f, 0.2f, 0.34f, 0.26f, 0.26f, 0.5f, 0.21f}},
    {114, {0.25f, 0.25f, 0.25f, 0.3f, 0.3f, 0.5f, 0.3f}},
    {115, {0.25f, 0.25f, 0.34f, 0.33f, 0.33f, 0.5f, 0.23f}},
    {116, {0.25f, 0.25f, 0.34f, 0.23f, 0.23f, 0.5f, 0.23f}},
    {117, {0.25f, 0.25f, 0.34f, 0.25f, 0.25f, 0.5f, 0.25f}},
    {119, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.12f}},
    {120, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.5f, 0.12f}},
    {122, {0.22f, 0.22f, 0.25f, 0.25f, 0.25f, 0.5f, 0.12f}},
    {123, {0.25f, 0.2f, 0.34f, 0.33f, 0.33f, 0.3f, 0.22f}},
    {128, {0.4f, 0.4f, 0.4f, 0.33f, 0.33f, 0.4f, 0.5f}},
};

// The first matching row wins, so a second row for the same number would never be reached. The
// result is a copy, which lets monster_action_speeds change an entry without touching the table.
ActionSpeeds numbered_model_speeds(std::uint32_t n) {
  for (const SpeedRow& row : kSpeeds)
    if (row.number == n) return row.speeds;
  return kDefaultActionSpeeds;
}

// \"Monster/Monster05.bmd\" gives \"Monster05.bmd\", and a path without a slash comes back whole.
// The result points into the caller's text and is valid only as long as that is.
std::string_view file_name(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The check guards the array read: a class at or beyond the limit holds nothing.
HeldItems monster_held_items(std::uint16_t c) { return c < kMonsterClassLimit ? kHeld[c] : HeldItems{}; }

// For \"Monster/Monster05.bmd\" the folder and the ending are removed, the remaining nine
// characters are lowered to \"monster05\", and \"05\" finds the bones {41, 32}. A name of another
// shape gets the default.
HandBones monster_hand_bones(std::string_view model_path) {
  std::string_view name = file_name(model_path);
  if (name.size() >= 4 && name.substr(name.size() - 4) == ".bmd") name.remove_suffix(4);
  // Seven letters of the prefix and two digits make nine. A three-digit model such as monster100
  // therefore leaves here with the default, before any text is copied.
  if (name.size() != 9) return {};
  // Kept in a named string because the view number below points into it; a temporary would be gone
  // before the search.
  const std::string lower = shell::ascii_lower(name);
  if (std::string_view(lower).substr(0, 7) != "monster") return {};
  const std::string_view number = std::string_view(lower).substr(7);
  for (const BoneRow& row : kHandBones)
    if (row.number == number) return row.bones;
  return {};
}

// Three models are matched by full name before the numbered ones, since their names carry no
// number. For the rest, the text between the prefix and the ending is read as a number and looked
// up in kSpeeds. Names without the prefix, text that does not parse and numbers without a row all
// give kDefaultActionSpeeds.
ActionSpeeds monster_action_speeds(std::string_view model_path) {
  const std::string name = shell::ascii_lower(file_name(model_path));
  if (name == "yetiking.bmd") return {0.25f, 0.2f, 0.12f, 0.23f, 0.23f, 0.5f, 0.55f};
  if (name == "sandgolem.bmd") {
    // Starts from the speeds of model 14 and lowers the entry at index 2 from 0.28 to 0.18, so a
    // change to row 14 also reaches this model.
    ActionSpeeds speeds = numbered_model_speeds(14);
    speeds[2] = 0.18f;
    return speeds;
  }
  if (name == "glaciergiant.bmd") {
    // Built on model 26 in the same way, with 0.238 at index 2 becoming 0.19.
    ActionSpeeds speeds = numbered_model_speeds(26);
    speeds[2] = 0.19f;
    return speeds;
  }
  constexpr std::string_view kPrefix = "monster";
  if (std::string_view(name).substr(0, kPrefix.size()) != kPrefix) return kDefaultActionSpeeds;
  std::string_view rest = std::string_view(name).substr(kPrefix.size());
  // The ending is removed only if present, so \"monster03\" and \"monster03.bmd\" both leave
  // \"03\" to parse.
  if (rest.size() >= 4 && rest.substr(rest.size() - 4) == ".bmd") rest.remove_suffix(4);
  const auto number = shell::parse_unsigned<std::uint32_t>(rest);
  return number ? numbered_model_speeds(*number) : kDefaultActionSpeeds;
}

// Picks a variant other than the current one, for classes 760 and 761 only; other classes get no
// value. For class 760 with count 12, current 4 and r 0.5, the choices left are 3 and 8, and 0.5 *
// 2 = 1 selects 8.
std::optional<std::uint32_t> monster_variant_pick(std::uint16_t c, std::uint32_t current, std::uint32_t count,
                                                  float r) {
  if (c != 760 && c != 761) return std::nullopt;
  std::uint32_t candidates[3] = {3, 4, c == 760 ? 8u : 9u};
  // The third candidate, 8 or 9, is offered only from a count of 10 upwards; below that the choice
  // is between 3 and 4.
  const std::size_t offered = count <= 9 ? 2 : 3;
  std::uint32_t left[3];
  std::size_t n = 0;
  // Dropping the current variant removes at most one candidate, as they all differ. With two or
  // three offered, n is therefore at least 1, which the n - 1 below depends on.
  for (std::size_t i = 0; i < offered; ++i)
    if (candidates[i] != current) left[n++] = candidates[i];
  // Holding the fraction under 1 keeps an r of 1.0 inside the list: 0.999 * 3 = 2.997 gives index
  // 2. NaN is replaced first, because the clamp would let it through to the cast.
  const float fraction = std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, 0.999f);
  const auto pick = static_cast<std::size_t>(fraction * static_cast<float>(n));
  return left[std::min(pick, n - 1)];
}

}  // namespace orv::monsters
