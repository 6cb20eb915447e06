/*
 * Builds the frames of one link from two perpendicular unit vectors worked out once, then steps
 * the centre along the link for each k.
 */
#include "effects/draw/joint_link_frames.hpp"

#include <glm/geometric.hpp>

#include <cmath>

namespace orv::effects {
namespace {

// v / |v| when 1/|v| is a finite positive number, else the fallback.
glm::vec3 link_unit_or(glm::vec3 v, glm::vec3 fallback) {
  const float inverse = 1.0f / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A zero vector gives an infinite inverse and an overflowing length gives 0; both take the
  // fallback, as does NaN.
  if (!std::isfinite(inverse) || !(inverse > 0.0f)) return fallback;
  return v * inverse;
}

}  // namespace

void joint_link_frames(glm::vec3 start, glm::vec3 link, float width, std::uint32_t first, std::uint32_t end,
                       std::vector<LinkFrame>& out) {
  if (first >= end) return;
  const glm::vec3 n = link_unit_or(link, glm::vec3(0.0f, 0.0f, 1.0f));
  // A vertical link has no horizontal part, so side falls back to the x axis.
  const glm::vec3 side = link_unit_or(glm::vec3(n.y, -n.x, 0.0f), glm::vec3(1.0f, 0.0f, 0.0f));
  const glm::vec3 up = link_unit_or(glm::cross(side, n), glm::vec3(0.0f, 0.0f, 1.0f));
  const float half = width * 0.5f;
  // With k = 0 the centre is one tenth along, with k = 9 at the link's end.
  const glm::vec3 tenth = link / 10.0f;
  out.reserve(out.size() + (end - first));
  for (std::uint32_t k = first; k < end; ++k) {
    out.push_back({start + tenth + static_cast<float>(k) * tenth, side * half, up * half});
  }
}

}  // namespace orv::effects
