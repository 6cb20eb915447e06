#pragma once
// The items the windows show in their cells: the model of an item in a cell (its cell, pose and
// fit, placed every frame), the stand-in drawn when the item has no model to show, the tint and
// count nodes drawn with them, and the squares of the placement preview.
#include "items/item_models.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace orv::windows {

// An item model in a window cell; the meshes are the entity's children.
struct ItemView {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // the cell on the 640x480 canvas
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};        // from the pose's turns
  items::CellPose pose{};
  float cell_scale = 1.0f;  // the cell's size against a 20-unit cell
  bool fitted = false;      // fit_scale and centre hold a fit into a rectangle
  float fit_scale = 1.0f;
  glm::vec3 centre{0.0f};
  bool centred = false;     // a picture centred on its fit
  float size_factor = 1.0f;
  std::uint8_t kind = 0;    // 0 the inventory, a grid kind, 252 a picture, 254 a potion quick slot
  std::uint8_t slot = 0;
  std::string_view pane;    // a picture's pane (a static name)
  bool contains(float x, float y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
};

// The framed box with the item's short name that stands for an item without a model (the cell
// of a canvas node, which the placement moves with the pointer while the item is held).
struct ItemStandIn {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  std::uint8_t kind = 0;
  std::uint8_t slot = 0;
};

// A node drawn with the cells' items: a tint quad, a stack-count digit, a stand-in's parts.
struct CellTint {};

// A square of the placement preview.
struct PlaceSquare {};

}  // namespace orv::windows
