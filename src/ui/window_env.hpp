#pragma once
// The primary window and the process-wide layout values as the canvas placement reads them.
#include "engine/core/world.hpp"
#include "engine/window/window.hpp"
#include "ui/canvas_placement.hpp"

#include <optional>

namespace orv::ui {

WindowMetrics window_metrics(const engine::Window& window);
// The primary window's metrics; nothing while there is no primary window.
std::optional<WindowMetrics> primary_window_metrics(engine::World& world);

// The touch, upright, bar-slide, pad-layout, safe-area and keyboard values as they stand now.
PlacementEnv placement_env();

// The placement of the main canvas in the primary window (scale 1 at the origin without one).
CanvasPlacement primary_canvas_fit(engine::World& world);
// The pointer in canvas units over the primary window.
std::optional<CanvasPoint> pointer_canvas_pos(engine::World& world);

}  // namespace orv::ui
