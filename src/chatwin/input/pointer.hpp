#pragma once
// The window's pointer feel: on the desktop the wheel scrolls the line list (two lines a notch)
// and the view column, a drag with the left button scrolls the list a line per 13 units; the
// tooltips show while the pointer rests on their button; and every box that answers the same
// click as the one pressed takes its pressed colour.
#include "engine/core/world.hpp"

namespace orv::chatwin {

void scroll_chat_by_pointer(engine::World& world);
void show_chat_tips(engine::World& world);
void tint_pressed_parts(engine::World& world);

}  // namespace orv::chatwin
