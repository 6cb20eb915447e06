#pragma once
// The character window's static parts: a header block (name, class, level, points, experience and
// the fruit lines) and one section per stat (four, five for the class with the command stat), each
// with its value line, its figure rows and a plus button; the quest, pet and master buttons below.
// In the original layout a 190-wide column window; docked, stretched over the slot that shows the
// stats. Its lines are empty and tagged with CharLine; the text refresh fills them.
#include "windows/panels/panel_parts.hpp"
#include "windows_core/open.hpp"

#include <cstdint>

namespace orv::windows {

void build_character_window(WinBuild& b, float x, std::uint32_t class_number);
void build_docked_character_window(WinBuild& b, PanelRect slot, std::uint32_t class_number);

// The number of stat sections of a class number.
inline std::uint32_t stat_sections(std::uint32_t class_number) { return class_number == 5 ? 5 : 4; }

}  // namespace orv::windows
