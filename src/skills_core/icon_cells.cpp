/*
 * Maps a skill or command number to a picture file and a pixel rectangle. skill_icon_cell supplies
 * the run's brand icons to skill_icon_cell_with, which picks the sheet and the cell index, and
 * sheet_cell turns that index into corners. Greying changes the file but not the rectangle.
 */
#include "skills_core/icon_cells.hpp"

namespace orv::skills {
namespace {

constexpr int kCellW = kIconCellWidth, kCellH = kIconCellHeight, kPerRow = 8;

IconCell sheet_cell(std::string_view normal, std::string_view greyed_file, bool greyed, int n) {
  // Cells run left to right, then down: index 34 is column 2, row 4, so its corners are (120, 336)
  // and (180, 420).
  const int col = n % kPerRow, row = n / kPerRow;
  return {greyed ? greyed_file : normal, kCellW * col, kCellH * row, kCellW * col + kCellW, kCellH * row + kCellH};
}

IconCell first_sheet(int n, bool g) { return sheet_cell("newui_skill.OZJ", "newui_non_skill.OZJ", g, n); }
IconCell second_sheet(int n, bool g) { return sheet_cell("newui_skill2.OZJ", "newui_non_skill2.OZJ", g, n); }
IconCell command_sheet(int n, bool g) { return sheet_cell("newui_command.OZJ", "newui_non_command.OZJ", g, n); }

IconCell brand(std::string_view normal, std::string_view greyed_file, bool greyed) {
  return {greyed ? greyed_file : normal, 0, 0, kCellW, kCellH};
}

}  // namespace

IconCell skill_icon_cell_with(std::uint16_t n, bool greyed, tables::BrandSkillIcons brands) {
  if (n == 29) return brands.skill29 ? brand("TarnSkill29.OZT", "TarnSkill29_non.OZT", greyed) : first_sheet(34, greyed);
  if (n == 37) return brands.skill37 ? brand("TarnSkill37.OZT", "TarnSkill37_non.OZT", greyed) : first_sheet(38, greyed);
  // This and the command numbers are tested before the general n >= 57 rule, which would put 66 in
  // cell 9.
  if (n == 66) return second_sheet(3, greyed);
  if (n == 76) return command_sheet(4, greyed);
  if (n >= 120 && n <= 123) return command_sheet(n - 120, greyed);
  if (n >= 57) return second_sheet(n - 57, greyed);
  // Numbers 0 and 1 share the first cell; the test keeps 0 from giving index -1.
  return first_sheet(n == 0 ? 0 : n - 1, greyed);
}

IconCell skill_icon_cell(std::uint16_t number, bool greyed) {
  return skill_icon_cell_with(number, greyed, tables::brand_skill_icons());
}

}  // namespace orv::skills
