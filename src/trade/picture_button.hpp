#pragma once
// A clickable picture: the toolkit's picture button (the picture's source frame on the canvas, or
// its stand-in box, which takes the clicks too).
#include "engine/core/entity.hpp"
#include "ui/painter.hpp"

#include <string_view>

namespace orv::trade {

// `two_frames`: the picture's normal and pressed frames stand one above the other.
engine::Entity picture_button(ui::Painter& p, std::string_view file, ui::Rect rect, ui::Source source, std::int32_t z,
                              bool two_frames = true);

}  // namespace orv::trade
