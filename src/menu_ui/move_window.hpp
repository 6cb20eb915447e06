#pragma once
// The Move window: the lands of the Move list with the level and the price each asks, greyed or
// reddened where the hero cannot go; a click on an open row sends the warp request.
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::menu_ui {

struct MoveForm {
  float panel_height = 427.0f;
  std::uint32_t rows = 26;
  float row_height = 14.0f;
  float text_offset = 0.0f;
};
MoveForm move_form(bool compact);

// What the hero brings to a row.
struct MoveHero {
  std::uint16_t level = 0;
  std::uint32_t pelk = 0;
  bool barred = false;  // a murderer, or the worn gear bars the land's map
};
struct MoveRowLook {
  engine::Color name, level, price;
  bool clickable = false;
};
MoveRowLook move_row_look(bool map_known, std::uint16_t need, std::uint32_t price, const MoveHero& hero);

// The first row shown: the scroll, kept within the list.
std::uint64_t first_move_row(std::uint64_t scroll, std::size_t count, std::uint32_t visible);

void draw_move_window(engine::World& world);
// Leaving the world takes the window's nodes with it.
void forget_move_window(engine::World& world);
// The wheel over the open window scrolls the list.
void scroll_move_list(engine::World& world);

}  // namespace orv::menu_ui
