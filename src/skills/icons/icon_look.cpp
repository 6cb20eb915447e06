/*
 * Puts pictures on UI nodes by giving them an ImageNode with a loaded sheet and a rectangle of its
 * texels. The helpers narrow down to show_image: show_skill_icon picks a cell, show_picture_share
 * turns a share of the width into texels, and both go through show_picture, which returns before
 * writing when the sheet fails to load.
 */
#include "skills/icons/icon_look.hpp"

#include "canvas/canvas.hpp"
#include "engine/core/commands.hpp"
#include "engine/ui/image_node.hpp"
#include "engine/ui/node.hpp"
#include "skills/bar/bar_layout.hpp"
#include "skills_core/icon_cells.hpp"
#include "ui/art.hpp"

namespace orv::skills {

engine::Entity spawn_icon_node(engine::Commands& cmd, std::int32_t z) {
  engine::Node node;
  node.display = engine::Display::None;
  node.position_type = engine::PositionType::Absolute;
  node.overflow = engine::Overflow::clip();
  return cmd.spawn(node, canvas::HudPart{}, canvas::OnBar{}, canvas::Virt{}, engine::ImageNode{}, engine::GlobalZIndex{z}).id();
}

// Equal values are not written again, so repeating the call with the same picture does not count
// as a change.
void show_image(engine::World& world, engine::Entity node, const engine::ImageNode& image) { world.set_if_neq(node, image); }

bool show_picture(engine::World& world, engine::Entity node, std::string_view file, float x0, float y0, float x1, float y1) {
  const std::optional<ui::ArtTexture> art = ui::interface_art(world, file);
  if (!art) return false;
  show_image(world, node, engine::ImageNode{.image = art->image, .rect = engine::ImageRect{{x0, y0}, {x1, y1}}});
  return true;
}

bool show_picture_share(engine::World& world, engine::Entity node, std::string_view file, float u0, float u1) {
  const std::optional<ui::ArtTexture> art = ui::interface_art(world, file);
  if (!art) return false;
  // The art's size is scaled to texels as held: at three texels a unit, a width of 100 with the
  // share 0.5 to 1 cuts x 150 to 300.
  const float w = ui::kTexelsPerUnit * static_cast<float>(art->width);
  const float h = ui::kTexelsPerUnit * static_cast<float>(art->height);
  return show_picture(world, node, file, w * u0, 0.0f, w * u1, h);
}

void show_skill_icon(engine::World& world, engine::Entity node, std::uint16_t skill, bool greyed, float u0, float u1) {
  const IconCell cell = skill_icon_cell(skill, greyed);
  const TexelRect t = cell_texels(cell, u0, u1);
  show_picture(world, node, cell.file, t.x0, t.y0, t.x1, t.y1);
}

}  // namespace orv::skills
