#pragma once
// The items of the window cells as they are drawn: a 3D model per item seen through the item
// camera (ItemView), or a framed stand-in with the item's short name when its model is missing,
// over the cell's tint, with the stack count on top. Rebuilt only when what they show changed.
#include "engine/core/world.hpp"
#include "items/item_models.hpp"
#include "orv/models/bmd_model.hpp"
#include "windows_core/open.hpp"

#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string_view>

namespace orv::windows {

// A window cell's turn from the pose's angles in degrees: about X first, then Y, then Z, all
// about fixed axes.
glm::quat cell_rotation(float about_x, float about_y, float about_z);

// How a picture of a pane is fitted into its rectangle: the target box, the size factor and
// whether the model is centred on its fit; nothing for panes whose pictures are not fitted.
struct PictureFit {
  PanelRect box;
  float size_factor = 1.0f;
  bool centred = false;
};
std::optional<PictureFit> picture_fit(std::string_view pane, const PanelRect& rect);
// The stored fit scale of a picture from the measured one.
float picture_fit_scale(std::string_view pane, float measured, float size_factor);

// Each frame in the world screen: rebuilds the cells' models, stand-ins, tints and counts when
// the windows, the inventory, the pictures or the hero's level and stats changed; the item camera
// draws only while some cell shows a model.
void spawn_item_views(engine::World& world);

}  // namespace orv::windows
