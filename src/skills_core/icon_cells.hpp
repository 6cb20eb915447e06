#pragma once
// Where each skill's and raven command's icon is cut from: three sheets of 8 cells a row, each
// with a greyed ("non") twin, and two whole brand icons when the data folder holds them. The one
// cut every user of the sheets asks for: the skill bar, its box, list and drag ghost, the touch
// slots, the helper's settings window, the raven's command icon and the pet window.
#include "orv/tables/data_statics.hpp"

#include <cstdint>
#include <string_view>

namespace orv::skills {

// A cell is 60 x 84 pixels of the sheet as the interface holds it (three per canvas unit, as
// every interface picture is cut), that is 20 x 28 canvas units: 20 x 28 pixels of the file.
inline constexpr int kIconCellWidth = 60, kIconCellHeight = 84;

struct IconCell {
  std::string_view file;  // inside the game data's "Interface" folder
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the sheet's pixels as held
  bool operator==(const IconCell&) const = default;
};

// With the brand icons given (for tests and callers that know them).
IconCell skill_icon_cell_with(std::uint16_t number, bool greyed, tables::BrandSkillIcons brands);
// With the brand icons the run's data statics found (tables::brand_skill_icons).
IconCell skill_icon_cell(std::uint16_t number, bool greyed);

}  // namespace orv::skills
