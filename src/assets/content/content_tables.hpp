#pragma once
// Internal: the rows of the game's content that live in content.inc (look recipes and monster
// levels), for the lookups that read them.
#include "orv/models/look_spec.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::assets::content {

// Which of a key's recipes applies.
struct RecipeWhen {
  std::uint8_t min_level = 0;  // glow level range, inclusive
  std::uint8_t max_level = 255;
  std::optional<ItemKind> item;  // only for this item kind
};

struct RecipeRow {
  std::string_view key;
  RecipeWhen when;
  LookRecipe recipe;
  bool placeholder = false;  // the game's values are not known yet: a neutral recipe
};

struct MonsterLevelRow {
  std::uint16_t class_number = 0;
  std::uint16_t level = 0;
  std::uint32_t max_life = 0;
};

std::span<const RecipeRow> recipe_rows();
// The fixed recipe of item (14, 11) at level 13.
const LookRecipe& fixed_recipe_14_11();
// Sorted by class number.
std::span<const MonsterLevelRow> monster_level_rows();

}  // namespace orv::assets::content
