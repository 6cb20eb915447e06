/*
 * Both paths end in an entity carrying engine::Button, so a caller gets a clickable node whether
 * or not image_part produced the picture.
 */
#include "trade_play/picture_button.hpp"

#include "engine/ui/interaction.hpp"
#include "ui/components.hpp"

namespace orv::trade {

engine::Entity picture_button(ui::Painter& p, std::string_view file, ui::Rect rect, ui::Source source, std::int32_t z,
                              bool two_frames) {
  if (auto e = p.image_part(file, rect, source, z)) {
    p.commands.entity(*e).insert(engine::Button{});
    if (two_frames) p.commands.entity(*e).insert(ui::Frames{rect.w, rect.h});
    return *e;
  }
  // Fully transparent; it gets no Frames, having no picture to switch.
  const engine::Entity stand_in = p.fill(rect, engine::Color::linear_rgba(0, 0, 0, 0), z);
  p.commands.entity(stand_in).insert(engine::Button{});
  return stand_in;
}

}  // namespace orv::trade
