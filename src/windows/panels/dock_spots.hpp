#pragma once
// The look-up's hot spots of the columns the inventory and the NPC-side window dock in: their
// buttons and pelk rows, key "dock".
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"
#include "web/under.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <optional>

namespace orv::windows {

// The spot under the canvas point for the windows as `open` stands; the inventory's rows win.
std::optional<web::Spot> dock_spot_at(const Open& open, std::uint16_t hero_level, ui::CanvasPoint p);

// While the look-up is armed, each frame.
void dock_spots(engine::World& world);

}  // namespace orv::windows
