/*
 * Builds the meteor fire and explosion sprites on the sheets from kind_helpers_b, sizes the magic
 * mark, and spreads a direction with the turn helpers found there.
 */
#include "effects/kinds/kind_helpers_a.hpp"

#include "effects/kinds/kind_helpers_b.hpp"
#include "effects/machinery/spawn.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace orv::effects {

// Life 18 gives 15 * 2 = 30; from life 20 up the product is zero or negative and the floor of 1
// holds.
float magic_mark_size(std::int32_t life) { return std::max(15.0f * (20.0f - static_cast<float>(life)), 1.0f); }

Sprite meteor_fire(glm::vec3 pos, glm::vec3 colour) {
  Sprite s = fire_strip("Effect/Fire01.OZJ", pos);
  s.damping = 1.0f;
  s.rise = 0.0f;
  s.rise_accel = 0.04f;
  s.size = 1.28f + 0.63f * fx_rand_unit();
  s.grow = -0.04f;
  s.angle = 360.0f * fx_rand_unit();
  s.spin = 5.0f;
  s.colour = colour;
  return s;
}

void push_explosion_sheet(Scene& scene, glm::vec3 at, float size) {
  scene.blast_points.push_back(at);
  push_sprite(scene, explosion_sheet("Effect/Explotion01.OZJ", 20, at, size));
}

// The right-hand turn applies first: `a` about the vertical, then `b` about the side of the
// unturned axis. If the result cannot be normalised, the axis comes back as it was passed.
glm::vec3 spread_about(glm::vec3 axis, float a, float b) {
  const glm::vec3 d = turn(across(axis), b) * (turn(kVertical, a) * axis);
  const float inv = 1.0f / glm::length(d);
  return (std::isfinite(inv) && inv > 0.0f) ? d * inv : axis;
}

}  // namespace orv::effects
