// The drag ghost is the bar display's node; until its own icon drawing is joined here, the input
// side cuts the icon from its sheet, places the node on the canvas and shows or hides it.
#include "canvas/canvas.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/image_node.hpp"
#include "skills/bar/bar_input.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills/bar/bar_nodes.hpp"
#include "skills_core/icon_cells.hpp"
#include "ui/art.hpp"
#include "ui/window_env.hpp"

#include <string>
#include <vector>

namespace orv::skills {
namespace {

std::vector<::engine::Entity> ghost_nodes(::engine::World& world) {
  std::vector<::engine::Entity> out;
  for (auto [e, g] : world.query<const Ghost>()) out.push_back(e);
  return out;
}

}  // namespace

void ghost_picture(::engine::World& world, std::uint16_t skill) {
  const auto nodes = ghost_nodes(world);
  if (nodes.empty()) return;
  const IconCell cell = skill_icon_cell(skill, false);
  const auto art = ui::interface_art(world, cell.file);
  if (!art) {
    ORV_LOG(info, "orv_client::skills", "skills: no icon {} for the drag", cell.file);
    return;
  }
  const TexelRect t = cell_texels(cell);
  for (const ::engine::Entity e : nodes) {
    ::engine::ImageNode image;
    if (const auto* old = world.get<::engine::ImageNode>(e)) image = *old;
    image.image = art->image;
    image.rect = ::engine::ImageRect{{t.x0, t.y0}, {t.x1, t.y1}};
    world.set_if_neq(e, std::move(image));
  }
}

void ghost_place(::engine::World& world, float x, float y) {
  const auto metrics = ui::primary_window_metrics(world);
  if (!metrics) return;
  // The HUD lays Virt nodes out on the main canvas placement.
  const ui::CanvasPlacement fit = ui::ui_canvas_fit(*metrics, ui::placement_env());
  if (!(fit.scale > 0.0f)) return;
  for (const ::engine::Entity e : ghost_nodes(world)) {
    canvas::Virt rect{0.0f, 0.0f, 20.0f, 28.0f};
    if (const auto* old = world.get<canvas::Virt>(e)) rect = *old;
    const float u = (x - fit.x) / fit.scale, v = (y - fit.y) / fit.scale;
    world.set_if_neq(e, canvas::Virt{u, v, u + rect.width(), v + rect.height()});
    world.set_if_neq(e, ::engine::Visibility::Visible);
  }
}

void ghost_hide(::engine::World& world) {
  for (const ::engine::Entity e : ghost_nodes(world)) world.set_if_neq(e, ::engine::Visibility::Hidden);
}

}  // namespace orv::skills
