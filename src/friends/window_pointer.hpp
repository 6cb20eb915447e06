#pragma once
// The messenger windows under the pointer: the keyboard handed to the field an action asked for
// (once the left button is up), dragging a pane by its title strip within the canvas above the
// bar, and raising a chat-room window that is pressed.
#include "ui/canvas_placement.hpp"

#include "engine/core/world.hpp"

#include <optional>

namespace orv::friends {

// The pointer on the canvas: the bottom bar's placement from row 429, else the main canvas;
// nothing outside the window.
std::optional<ui::CanvasPoint> friends_pointer_on_canvas(const ui::WindowMetrics& window, const ui::PlacementEnv& env);

// Each frame in the world.
void friends_window_pointer(engine::World& world);

}  // namespace orv::friends
