/*
 * Finds the pads' centres and tests fingers against them; pad_tapped trusts the centres stored in
 * the offer.
 */
#include "touch_core/choice_pads.hpp"

#include <glm/geometric.hpp>

namespace orv::touch {

PadCentres choice_pad_centres(float scale, float left, float pointed_x, float width, float height) {
  const float right = 640.0f * scale + left;
  // With scale 0.8 and left 100 the canvas ends at 612; a window 700 wide leaves 88, so x is 656.
  const float x = width - right >= 64.0f ? (right + width) / 2.0f : left + pointed_x * scale - 26.0f - 8.0f;
  const float y1 = 0.2f * height + 26.0f;
  return {{x, y1}, {x, y1 + 52.0f + 10.0f}};
}

std::optional<PadTap> pad_tapped(const PadOffer& offer, glm::vec2 p) {
  constexpr float kReach = 30.0f;
  if (offer.first && glm::distance(p, offer.at.first) <= kReach) return PadTap{*offer.first, false};
  if (offer.second && glm::distance(p, offer.at.second) <= kReach) return PadTap{*offer.second, true};
  return std::nullopt;
}

}  // namespace orv::touch
