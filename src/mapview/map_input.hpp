#pragma once
// The open full map under the mouse: drag to pan, wheel to zoom (all the way out: the whole map),
// double-click to reset, Ctrl+click a ping, Shift+click a pin (near one's own pin: removed),
// right-click one's own pin to remove it, and a game master's click on a listed player traces
// them. While the map is closed the view goes back to hero-centred at zoom 1.
#include "engine/core/world.hpp"

#include <string_view>

namespace orv::mapview {

// A name fit for "/trace {name}": printable, no blanks, no "/", no control characters.
bool traceable_name(std::string_view name);

// Whether a finger has touched the open map in this run (the legend then explains the touches).
bool map_touch_seen();

void map_view_input(engine::World& world);

}  // namespace orv::mapview
