/*
 * Compiles the content rows into the program and hands out read-only views of them, after checking
 * their order and count at build time.
 */
#include "assets/content/content_tables.hpp"

#include <algorithm>

namespace orv::assets::content {

namespace {
#include "assets/content/content.inc"

// The order must be strictly rising, so a repeated class number stops the build too: 3, 7, 7 fails
// at the second 7.
constexpr bool sorted_by_class() {
  for (std::size_t i = 1; i < std::size(kMonsterLevels); ++i)
    if (kMonsterLevels[i - 1].class_number >= kMonsterLevels[i].class_number) return false;
  return true;
}
static_assert(sorted_by_class(), "the monster level table is searched by bisection");
static_assert(std::size(kRecipeRows) == 57, "57 recipes under 48 keys");
}  // namespace

std::span<const RecipeRow> recipe_rows() { return kRecipeRows; }
const LookRecipe& fixed_recipe_14_11() { return kRecipe14_11Level13; }
std::span<const MonsterLevelRow> monster_level_rows() { return kMonsterLevels; }

}  // namespace orv::assets::content
