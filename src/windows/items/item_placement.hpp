#pragma once
// Where the cells' item models stand each frame, seen through the item camera (its origin at the
// window's centre, x to the right, y up): sized to their cells, the held item on the pointer in
// front of everything at 10/7 of its cell size, the held and the hovered item turning.
#include "engine/core/world.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "windows_core/item_view.hpp"
#include "windows_core/open.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace orv::windows {

// What the placement reads of the frame.
struct PlacementFrame {
  float width = 0.0f, height = 0.0f;  // logical; the height is the upright layout's view height
  std::optional<glm::vec2> pointer;   // logical pixels, inside the window only
  ui::CanvasPlacement main, bar;      // the main canvas and the sliding bottom bar
  std::optional<ui::CanvasPoint> hover;  // where a model may be hovered: a point off the floating panes, no item held
  double elapsed = 0.0;               // seconds
  HeldItem held;
};
PlacementFrame placement_frame(const ui::WindowMetrics& window, const ui::PlacementEnv& env, const ui::Panes& panes,
                               const HeldItem& held, double elapsed);

struct ViewPlace {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float scale = 1.0f;
};
ViewPlace place_item_view(const ItemView& view, const PlacementFrame& frame);

// A stand-in's canvas rectangle: its cell, or while it is held 10/7 of it centred on the pointer.
PanelRect place_stand_in(const ItemStandIn& stand_in, const PlacementFrame& frame);

// Each frame in the world screen: every item model's transform and every stand-in's rectangle.
void place_item_views(engine::World& world);

}  // namespace orv::windows
