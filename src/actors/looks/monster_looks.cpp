/*
 * Derives small facts about how an actor is drawn from its class number or model file: held items
 * as gear, the head bone and a look kind. The three functions share no state, and a number outside
 * their lists gives an empty result or 255.
 */
#include "actors/looks/monster_looks.hpp"

#include "monsters/monster_gear.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <charconv>

namespace orv::actors {

std::optional<GearLook> monster_gear(std::uint16_t class_number) {
  constexpr std::uint16_t kGeared[] = {15, 29, 47, 52, 54, 151};
  if (std::find(std::begin(kGeared), std::end(kGeared), class_number) == std::end(kGeared)) return std::nullopt;
  const monsters::HeldItems held = monsters::monster_held_items(class_number);
  GearLook gear;
  auto hold = [&](const std::optional<monsters::HeldItem>& item, GearSlot& slot) {
    // State 0 marks the slot as filled; without an item it keeps its default state 2, empty.
    if (item) slot = GearSlot{item->index, item->group, item->level, 0, 0};
  };
  hold(held.first, gear[kRightHand]);
  hold(held.second, gear[kLeftHand]);
  return gear;
}

std::optional<std::size_t> model_bone_by_path(std::string_view path) {
  if (path == "Player/player.bmd") return 20;
  const std::size_t slash = path.rfind('/');
  const std::string name = shell::ascii_lower(slash == std::string_view::npos ? path : path.substr(slash + 1));
  constexpr std::string_view kStem = "monster";
  if (!name.starts_with(kStem)) return std::nullopt;
  std::string_view rest = std::string_view(name).substr(kStem.size());
  // The name is lower case by now, so one suffix test is enough: "Monster+12.BMD" has become
  // "monster+12.bmd", leaves "+12" and then "12", and the table gives bone 20.
  if (rest.ends_with(".bmd")) rest.remove_suffix(4);
  if (rest.starts_with('+')) rest.remove_prefix(1);
  unsigned n = 0;
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  // The whole remainder must be a number, so "monster12b" is refused. A number in range can still
  // have no row, as 7 does, and ends in nullopt.
  if (rest.empty() || ec != std::errc{} || end != rest.data() + rest.size() || n < 1 || n > 73) return std::nullopt;
  struct BoneRow {
    std::size_t bone;
    std::initializer_list<unsigned> models;
  };
  static const BoneRow kRows[] = {
      {20, {1, 5, 6, 8, 11, 12, 13, 14, 15, 30, 31, 35, 43, 48, 49, 71, 72, 73}},
      {5, {2, 22, 26, 29}},
      {7, {3, 44, 47}},
      {16, {4, 9, 19, 25}},
      {19, {16, 36, 37, 40}},
      {6, {20, 23, 24, 27, 28, 33, 41, 45, 46}},
      {3, {42}},
  };
  for (const BoneRow& row : kRows) {
    if (std::find(row.models.begin(), row.models.end(), n) != row.models.end()) return row.bone;
  }
  return std::nullopt;
}

std::uint8_t monster_look_kind(const Actor& actor) {
  if (!actor.is_monster() || actor.body != 0) return 255;  // a character class: drawn as one
  switch (actor.class_number) {
    case 14: case 15: case 16: case 45: case 46: case 55: case 56: return 0;
    case 32: return 1;
    case 706: case 732: return 2;
    default: return 255;
  }
}

}  // namespace orv::actors
