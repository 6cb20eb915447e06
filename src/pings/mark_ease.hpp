#pragma once
// How each layer of a ping's world mark moves with the mark's age: pure curves of the age in
// seconds (0 when the mark is placed). The marks' drawing picks a layer's curve by its texture.
#include <string_view>

namespace orv::pings {

struct MarkEase {
  float scale = 0.0f;    // factor on the layer's size (the standing light layers: their height)
  float turn = 0.0f;     // about the vertical axis, radians
  float opacity = 0.0f;  // factor on the layer's own opacity
  float lift = 0.0f;     // world units above the ground under the mark
  friend bool operator==(const MarkEase&, const MarkEase&) = default;
};

MarkEase ease_ground_ring(float t);
MarkEase ease_impact(float t);
MarkEase ease_cursor_pin(float t);
MarkEase ease_gradation_ring(float t);
MarkEase ease_light_marks(float t);
MarkEase ease_shine(float t);

using MarkCurve = MarkEase (*)(float);

// The curve of a layer texture ("Effect/Magic_Ground1.OZJ" and the others of the mark), compared
// without regard to letter case; nothing for a texture no layer uses.
MarkCurve mark_curve_for(std::string_view texture);

}  // namespace orv::pings
