#pragma once
// Whether a touch lands on the open world rather than on the interface: the automatic helper's
// touch handling asks this (a finger on the world pauses the helper, as a click on it does).
#include "ui/panes.hpp"

#include <glm/vec2.hpp>

#include <optional>

namespace orv::select_forest {

// `point` in window pixels; the canvas drawn from `origin` at `scale` pixels per unit. Below
// canvas row 429 (the bottom bar) is never the world; neither is any open pane (its finger
// rectangle) nor anything right of the docked windows' edge.
bool select_forest_touch_layout(glm::vec2 origin, float scale, glm::vec2 point, const ui::Panes& panes,
                                std::optional<float> docked_edge);

}  // namespace orv::select_forest
