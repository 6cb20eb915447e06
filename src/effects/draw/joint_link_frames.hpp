#pragma once
// The cross-sections along one straight link of a ribbon: where each sits and the two
// perpendicular half-width vectors that span it, evenly spaced at tenths of the link.
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace orv::effects {

struct LinkFrame {
  glm::vec3 centre{0.0f};
  glm::vec3 side{0.0f};  // unit side vector times half the width
  glm::vec3 up{0.0f};    // unit up vector times half the width
};

// Appends one frame for each step k in [first, end) to `out`: centre start + link·(k + 1)/10,
// side and up (the same for every step) across the link's direction. A link that has no
// direction (zero or not finite) counts as pointing up.
void joint_link_frames(glm::vec3 start, glm::vec3 link, float width, std::uint32_t first, std::uint32_t end,
                       std::vector<LinkFrame>& out);

}  // namespace orv::effects
