#pragma once
// A clickable picture: the picture's source frame on the canvas, or, where the picture cannot be
// loaded, the painter's stand-in box made clickable, so a missing file never leaves a window
// without its buttons.
#include "engine/core/entity.hpp"
#include "ui/painter.hpp"

#include <string_view>

namespace orv::trade {

// `two_frames`: the picture's normal and pressed frames stand one above the other.
engine::Entity picture_button(ui::Painter& p, std::string_view file, ui::Rect rect, ui::Source source, std::int32_t z,
                              bool two_frames = true);

}  // namespace orv::trade
