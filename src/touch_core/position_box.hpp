#pragma once
// The two tap areas over the HUD's position box in the touch layout, on the 640x480 canvas: the
// box itself (it opens and closes the Move list) and its right end, which takes a finger aimed
// at the helper's buttons just right of it so that finger opens nothing.
#include "canvas/canvas.hpp"

#include <optional>

namespace orv::touch {

struct PositionBoxTaps {
  canvas::Virt box;
  canvas::Virt end;
  friend bool operator==(const PositionBoxTaps&, const PositionBoxTaps&) = default;
};

// k: the small touch screen's corner factor, none on larger screens.
PositionBoxTaps position_box_taps(std::optional<float> k);

}  // namespace orv::touch
