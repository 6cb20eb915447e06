#pragma once
// The pointer on the canvas as the game windows read it: off the floating panes, whose touch hit
// rectangles a touch screen enlarges.
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"

#include <optional>

namespace orv::ui {

// The pointer's canvas point (the bottom bar's placement from row 429, else the main canvas), or
// nothing outside the window, in the gap between the two, or over a floating pane.
std::optional<CanvasPoint> panel_under_pointer(const WindowMetrics& window, const PlacementEnv& env, const Panes& panes);
std::optional<CanvasPoint> panel_under_pointer(engine::World& world);

}  // namespace orv::ui
