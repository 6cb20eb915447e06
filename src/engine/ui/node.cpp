/*
 * Maps viewport pixels into a node's own centred coordinates and hit-tests them against its clip,
 * its box and its rounded corners.
 */
#include "engine/ui/node.hpp"

#include <cmath>

namespace engine {

glm::vec2 ComputedNode::to_local(glm::vec2 viewport_point) const {
  const float det = glm::determinant(glm::mat2(transform));
  // Negated so that a NaN determinant also lands here; the infinite point then fails the bounds
  // test in contains().
  if (!(std::abs(det) > 1e-12f)) return glm::vec2(std::numeric_limits<float>::infinity());
  return glm::vec2(glm::inverse(transform) * glm::vec3(viewport_point, 1.0f));
}

bool ComputedNode::contains(glm::vec2 viewport_point) const {
  if (!clip.contains(viewport_point)) return false;
  const glm::vec2 local = to_local(viewport_point);
  const glm::vec2 half = size * 0.5f;
  if (!(local.x >= -half.x && local.x < half.x && local.y >= -half.y && local.y < half.y)) return false;
  const float r = local.x < 0.0f ? (local.y < 0.0f ? border_radius.top_left : border_radius.bottom_left)
                                 : (local.y < 0.0f ? border_radius.top_right : border_radius.bottom_right);
  if (r <= 0.0f) return true;
  const glm::vec2 inner = half - glm::vec2(r);
  // With half (50, 20) and radius 10, local (48, 18) gives d (8, 8): 128 > 100, a miss.
  const glm::vec2 d = glm::abs(local) - inner;
  if (d.x <= 0.0f || d.y <= 0.0f) return true;
  return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace engine
