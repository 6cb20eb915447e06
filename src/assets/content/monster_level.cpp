/*
 * Finds a class's row by bisection, which relies on the table being sorted by class number.
 */
#include "assets/content/monster_level.hpp"

#include "assets/content/content_tables.hpp"

#include <algorithm>

namespace orv::assets {

std::optional<MonsterLevel> monster_level(std::uint16_t class_number) {
  const auto rows = content::monster_level_rows();
  const auto before = [](const content::MonsterLevelRow& row, std::uint16_t c) { return row.class_number < c; };
  const auto it = std::lower_bound(rows.begin(), rows.end(), class_number, before);
  // The search stops at the first row not below the class: with rows 3 and 7, asking for 5 lands
  // on 7, hence the equality test.
  if (it == rows.end() || it->class_number != class_number) return std::nullopt;
  return MonsterLevel{it->level, it->max_life};
}

}  // namespace orv::assets
