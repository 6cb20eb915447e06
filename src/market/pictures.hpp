#pragma once
// The market's item pictures (drawn by the windows' picture renderer from windows::Pictures) and
// its one tooltip node, both placed by the window's hover geometry.
#include "engine/core/world.hpp"
#include "market/window.hpp"
#include "windows_core/records.hpp"

#include <vector>

namespace orv::market {

struct Tip {};

// The item squares as picture entries: centres kept, the square 55% of the picture's width and
// 45% of its height.
std::vector<windows::Picture> cell_rects_from_spans(const std::vector<HoverRow>& rows);

void market_pictures(engine::World& world);
void market_tooltip(engine::World& world);

}  // namespace orv::market
