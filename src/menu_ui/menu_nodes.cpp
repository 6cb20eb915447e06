/*
 * Creates nodes through the painter, then inserts the component that links each to its use: a
 * MenuClick for clicking, or a LabelOf naming the button whose hover colours the text. A button
 * must therefore exist before its label.
 */
#include "menu_ui/menu_nodes.hpp"

#include "engine/ui/interaction.hpp"
#include "ui/art.hpp"

namespace orv::menu_ui {

std::optional<engine::Entity> menu_image(ui::Painter& p, std::string_view file, ui::Rect rect, std::int32_t z) {
  const std::optional<ui::ArtTexture> art = ui::interface_art(*p.world, file);
  if (!art) return std::nullopt;
  // For a picture 15 units wide, a rectangle of 15.4 keeps its own size and one of 15.6 stretches
  // it.
  if (rect.w > static_cast<float>(art->width) + 0.5f || rect.h > static_cast<float>(art->height) + 0.5f)
    return p.image_stretched(file, rect, z);
  return p.image(file, rect, z);
}

engine::Entity click_art(ui::Painter& p, std::string_view file, ui::Rect rect, ui::Source source, std::int32_t z,
                         MenuClick click) {
  const engine::Entity e = p.picture_button(file, rect, source, z);
  p.commands.entity(e).insert(click);
  return e;
}

engine::Entity click_fill(ui::Painter& p, ui::Rect rect, engine::Color colour, std::int32_t z, MenuClick click) {
  const engine::Entity e = p.fill(rect, colour, z);
  // Button is inserted together with the click; click_art leaves that part to picture_button.
  p.commands.entity(e).insert(engine::Button{}, click);
  return e;
}

engine::Entity button_label(ui::Painter& p, engine::Entity button, std::string_view text, ui::At at,
                            engine::Color colour, ui::Justify justify, std::int32_t z) {
  const engine::Entity e = p.label(text, at, colour, justify, z);
  p.commands.entity(e).insert(LabelOf{button, colour});
  return e;
}

}  // namespace orv::menu_ui
