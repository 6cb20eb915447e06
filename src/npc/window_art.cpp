/*
 * Wraps the painter's calls with the art names, offsets and depths the windows share, so that a
 * window passes little more than its position and text.
 */
#include "npc/window_art.hpp"

#include "canvas/canvas.hpp"
#include "engine/ui/interaction.hpp"
#include "ui/components.hpp"

namespace orv::npc {

engine::text::FontId bold_font(const engine::World& world) {
  const canvas::BoldFont* bold = world.get_resource<canvas::BoldFont>();
  // Text is still drawn while the bold font resource is absent, in the default font.
  return bold ? bold->font : engine::text::kDefaultFont;
}

void message_back(ui::Painter& p, ui::Rect rect, std::string_view title) {
  p.image_stretched("newui_msgbox_back.OZJ", rect, 4);
  // The title's depth is above the back's 4, so the stretched picture does not cover it.
  if (!title.empty()) p.label(title, {rect.x, rect.y + 12.0f, rect.w}, engine::colors::white, ui::Justify::Centre, 6);
}

engine::Entity labelled_button(ui::Painter& p, std::string_view label, ui::At at, std::int32_t z) {
  return p.text_button(label, at, z);
}

engine::Entity picture_button(ui::Painter& p, std::string_view file, ui::Rect rect, std::optional<ui::Source> source,
                              std::int32_t z) {
  return p.picture_button(file, rect, source, z);
}

void exit_button(ui::Painter& p, float x, std::string_view pane, std::int32_t z) {
  const engine::Entity node = picture_button(p, "newui_exit_00.OZT", {x + 13.0f, 392.0f, 36.0f, 29.0f}, std::nullopt, z);
  // The click is not handled here: the Close component on the node names the pane to close.
  p.commands.entity(node).insert(ui::Close{pane});
}

}  // namespace orv::npc
