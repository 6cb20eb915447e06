#pragma once
// The pointer on the canvas as the game windows read it: off the floating panes, whose touch hit
// rectangles a touch screen enlarges, and off the message boxes and menus drawn over the windows.
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"

#include <optional>

namespace orv::ui {

struct WindowStack;

// The pointer's canvas point (the bottom bar's placement from row 429, else the main canvas), or
// nothing outside the window, in the gap between the two, over a floating pane, or over a box or
// menu of the drawing order that has no pane (the message box, the system menu) when `stack` is
// given.
std::optional<CanvasPoint> panel_under_pointer(const WindowMetrics& window, const PlacementEnv& env, const Panes& panes,
                                               const WindowStack* stack = nullptr);
std::optional<CanvasPoint> panel_under_pointer(engine::World& world);

}  // namespace orv::ui
