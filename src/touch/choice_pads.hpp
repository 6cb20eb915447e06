#pragma once
// Where the touch layout's two round choice pads stand: in the middle of the free strip right of
// the 640x480 canvas when the strip is at least 64 wide, else just left of the pointed part; the
// second pad under the first. Window logical pixels.
#include <glm/vec2.hpp>

namespace orv::touch {

struct PadCentres {
  glm::vec2 first, second;
  friend bool operator==(const PadCentres&, const PadCentres&) = default;
};

// scale and left: the canvas placement; pointed_x: the pointed part's canvas x; width, height:
// the window's logical size.
PadCentres choice_pad_centres(float scale, float left, float pointed_x, float width, float height);

}  // namespace orv::touch
