/*
 * Turns the two_frames flag into what the toolkit's button takes: a frame size equal to the
 * button's rectangle, or none.
 */
#include "trade/picture_button.hpp"

#include "ui/components.hpp"

#include <optional>

namespace orv::trade {

engine::Entity picture_button(ui::Painter& p, std::string_view file, ui::Rect rect, ui::Source source, std::int32_t z,
                              bool two_frames) {
  return p.picture_button(file, rect, source, z, two_frames ? std::optional(ui::Frames{rect.w, rect.h}) : std::nullopt);
}

}  // namespace orv::trade
