#pragma once
// Where each skill's and raven command's 60x84 icon is cut from: three sheets of 8 cells a row,
// each with a greyed ("non") twin, and two whole brand icons when the data folder holds them.
#include "orv/tables/data_statics.hpp"

#include <cstdint>
#include <string_view>

namespace orv::skills {

struct IconCell {
  std::string_view file;  // inside the game data's "Interface" folder
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const IconCell&) const = default;
};

// With the brand icons given (for tests and callers that know them).
IconCell skill_icon_cell_with(std::uint16_t number, bool greyed, tables::BrandSkillIcons brands);
// With the brand icons the run's data statics found (tables::brand_skill_icons).
IconCell skill_icon_cell(std::uint16_t number, bool greyed);

}  // namespace orv::skills
