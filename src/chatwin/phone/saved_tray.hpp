#pragma once
// The phone sheet's tray of saved messages over its lower part: a title, one row per saved
// message (of the first five) with its post, change and delete spots, a hint when nothing is
// saved, and the save button; redrawn only when the sheet, the texts or the slot being changed
// differ.
#include "engine/core/world.hpp"

#include <array>
#include <string>
#include <vector>

namespace orv::chatwin {

// The slots in [from, to) that hold a text, in order.
std::vector<std::size_t> saved_slots_shown(const std::array<std::string, 10>& slots, std::size_t from, std::size_t to);

void draw_saved_tray(engine::World& world);

}  // namespace orv::chatwin
