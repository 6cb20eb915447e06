#pragma once
// Where the touch layout's two round choice pads stand: in the middle of the free strip right of
// the 640x480 canvas when the strip is at least 64 wide, else just left of the pointed part; the
// second pad under the first. Window logical pixels.
#include <glm/vec2.hpp>

#include <optional>
#include <string>

namespace orv::touch {

struct PadCentres {
  glm::vec2 first, second;
  friend bool operator==(const PadCentres&, const PadCentres&) = default;
};

// scale and left: the canvas placement; pointed_x: the pointed part's canvas x; width, height:
// the window's logical size.
PadCentres choice_pad_centres(float scale, float left, float pointed_x, float width, float height);

// The pads on offer, as the pads' system last placed them: a pad stands where it has a caption.
struct PadOffer {
  std::optional<std::string> first, second;
  PadCentres at{};
  friend bool operator==(const PadOffer&, const PadOffer&) = default;
};

// A finger on a pad carries out its choice with a click where the pointer stands: the first pad's
// is the left button's, the second's the right's.
struct PadTap {
  std::string caption;
  bool right = false;
};
// The pad within 30 px of p; the first pad before the second.
std::optional<PadTap> pad_tapped(const PadOffer& offer, glm::vec2 p);

}  // namespace orv::touch
