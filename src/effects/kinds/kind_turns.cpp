/*
 * Computes the rotations and unit directions that orient effects. facing goes through
 * shortest_arc, which normalises its inputs, while turn_onto relies on the caller for unit
 * vectors. spread_about combines turn and across.
 */
#include "effects/kinds/kind_turns.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace orv::effects {

glm::quat turn(glm::vec3 axis, float degrees) {
  const float len = glm::length(axis);
  // Written as a negated test so that a NaN length, which fails every comparison, also gives the
  // identity.
  if (!(len > 0.0f) || !std::isfinite(len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

glm::quat shortest_arc(glm::vec3 from, glm::vec3 to) {
  const float to_len = glm::length(to);
  const float from_len = glm::length(from);
  if (!(to_len > 0.0f) || !(from_len > 0.0f) || !std::isfinite(to_len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 a = from / from_len;
  const glm::vec3 b = to / to_len;
  const float d = glm::dot(a, b);
  if (d >= 1.0f - 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (d <= -1.0f + 1e-6f) {
    // Any axis across `from` will do; x first gives z for the usual (0, -1, 0).
    glm::vec3 axis = glm::cross(a, glm::vec3(1.0f, 0.0f, 0.0f));
    if (glm::length(axis) < 1e-6f) axis = glm::cross(a, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const glm::vec3 c = glm::cross(a, b);
  // Normalising (1 + d, cross) gives the half angle without trigonometry: at 90 degrees d is 0 and
  // the cross has length 1, so w becomes 0.707. Near opposite vectors all four parts approach
  // zero, hence the branch above.
  return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

glm::quat facing(glm::vec3 dir) { return shortest_arc(glm::vec3(0.0f, -1.0f, 0.0f), dir); }

glm::quat turn_onto(glm::vec3 from, glm::vec3 to) {
  const float d = glm::dot(from, to);
  if (d >= 1.0f - 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (d <= -1.0f + 1e-6f) {
    glm::vec3 axis = glm::cross(from, glm::vec3(1.0f, 0.0f, 0.0f));
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(from, glm::vec3(0.0f, 1.0f, 0.0f));
    axis = glm::normalize(axis);
    // With w at 0 and a unit axis this is a half turn.
    return glm::quat(0.0f, axis.x, axis.y, axis.z);
  }
  const glm::vec3 axis = glm::cross(from, to);
  return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

glm::vec3 across(glm::vec3 v, glm::vec3 fallback) {
  const glm::vec3 s(v.y, -v.x, 0.0f);
  const float inv = 1.0f / glm::length(s);
  // A vertical v has no side: the length is 0, inv is infinite and the fallback is returned. By
  // contrast (3, 4, 9) gives (0.8, -0.6, 0).
  if (!std::isfinite(inv) || !(inv > 0.0f)) return fallback;
  return s * inv;
}

glm::vec3 unit_or(glm::vec3 v, glm::vec3 fallback) {
  const float inv = 1.0f / std::sqrt(glm::dot(v, v));
  if (!std::isfinite(inv) || inv <= 0.0f) return fallback;
  return v * inv;
}

glm::vec3 spread_about(glm::vec3 axis, float a, float b) {
  // Applied right to left. The second turn uses the side of the original axis, not of the one
  // already turned.
  const glm::vec3 d = turn(across(axis), b) * (turn(kVertical, a) * axis);
  const float inv = 1.0f / glm::length(d);
  return (std::isfinite(inv) && inv > 0.0f) ? d * inv : axis;
}

}  // namespace orv::effects
