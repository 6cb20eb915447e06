// The drag ghost is the bar display's node; the input side gives it the dragged skill's normal
// icon cell when a drag begins, places it on the canvas and shows or hides it.
#include "assets/asset_context.hpp"
#include "assets/shading/effect_textures.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "paths/folders.hpp"
#include "skills/bar/bar_input.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills_core/icon_cells.hpp"
#include "ui/window_env.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv::skills {
namespace {

// Gathers the ghost entities into a vector first, so callers can write components to them with no
// query still running.
std::vector<::engine::Entity> ghost_nodes(::engine::World& world) {
  std::vector<::engine::Entity> out;
  for (auto [e, g] : world.query<const Ghost>()) out.push_back(e);
  return out;
}

}  // namespace

// Gives each ghost node the skill's icon. With no ghost it returns before loading anything, and
// when the icon cannot be loaded the nodes keep their former picture.
void ghost_picture(::engine::World& world, std::uint16_t skill) {
  const auto nodes = ghost_nodes(world);
  if (nodes.empty()) return;
  std::optional<std::pair<::engine::Handle<::engine::Image>, assets::IconCell>> icon;
  if (auto ctx = assets::asset_context(world, "ghost_picture"))
    icon = assets::load_icon_texture(*ctx, paths::data_dir() / "Interface", skill, 0);
  if (!icon) {
    ORV_LOG(info, "orv_client::skills", "skills: no icon {} for the drag", skill_icon_cell(skill, false).file);
    return;
  }
  const assets::IconCell& cell = icon->second;
  for (const ::engine::Entity e : nodes) {
    ::engine::ImageNode image;
    // Starting from the present ImageNode keeps its other fields; only the image and the cell's
    // rect are replaced.
    if (const auto* old = world.get<::engine::ImageNode>(e)) image = *old;
    image.image = icon->first;
    image.rect = ::engine::ImageRect{{cell.min_x, cell.min_y}, {cell.max_x, cell.max_y}};
    world.set_if_neq(e, std::move(image));
  }
}

// Takes a window position and puts the ghost's top left corner there, in canvas units. Without
// window metrics the ghost stays as it was.
void ghost_place(::engine::World& world, float x, float y) {
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return;
  // The HUD lays Virt nodes out on the main canvas placement.
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*metrics, ui::placement_env());
  // The scale is a divisor below. Written as a negated comparison, the test also turns away NaN.
  if (!(fit.scale > 0.0f)) return;
  for (const ::engine::Entity e : ghost_nodes(world)) {
    canvas::Virt rect{0.0f, 0.0f, 20.0f, 28.0f};
    // A ghost that already has a rect keeps its size; 20 by 28 serves only when it has none.
    if (const auto* old = world.get<canvas::Virt>(e)) rect = *old;
    // Undoes the canvas placement: with fit.x 100 and scale 2, a window x of 300 becomes canvas x
    // 100, and a ghost 20 wide then ends at 120.
    const float u = (x - fit.x) / fit.scale, v = (y - fit.y) / fit.scale;
    world.set_if_neq(e, canvas::Virt{u, v, u + rect.width(), v + rect.height()});
    world.set_if_neq(e, ::engine::Visibility::Visible);
  }
}

// Only the visibility changes; picture and rect stay, and the next ghost_place shows the node
// again.
void ghost_hide(::engine::World& world) {
  for (const ::engine::Entity e : ghost_nodes(world)) world.set_if_neq(e, ::engine::Visibility::Hidden);
}

}  // namespace orv::skills
