#pragma once
// The docked layout's two panels side by side at the right edge: each one's frame, its row of
// tabs choosing what it shows, its close button, and its content (the equipment slots, the bag
// with the pelk bar, a pair of expansion packs, or a grid of the side window with its money bar,
// buttons and scroll bar). The stats panel's content is the character window's.
#include "windows/items/item_panels.hpp"
#include "windows/panels/panel_parts.hpp"

#include <string>

namespace orv::windows {

void draw_two_panels(WinBuild& b, const PanelInputs& in);

// A tab's label for a Spot in a tab `width` units wide, with the side window's trading kind.
std::string tab_label(Spot spot, std::uint8_t trading_kind, float width);

}  // namespace orv::windows
