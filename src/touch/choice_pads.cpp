#include "touch/choice_pads.hpp"

namespace orv::touch {

PadCentres choice_pad_centres(float scale, float left, float pointed_x, float width, float height) {
  const float right = 640.0f * scale + left;
  const float x = width - right >= 64.0f ? (right + width) / 2.0f : left + pointed_x * scale - 26.0f - 8.0f;
  const float y1 = 0.2f * height + 26.0f;
  return {{x, y1}, {x, y1 + 52.0f + 10.0f}};
}

}  // namespace orv::touch
