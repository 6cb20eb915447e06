/*
 * Works out the head's yaw and tilt toward the cursor, the share of that turn to make in one
 * frame, and a countdown that hides the weapon, whose state the caller keeps between frames.
 */
#include "player_core/hero_senses.hpp"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::player {

float polynomial_acos(float x) {
  x = std::clamp(x, -1.0f, 1.0f);
  const float a = std::fabs(x);
  const float r = std::sqrt(1.0f - a) * (1.5707288f + a * (-0.2121144f + a * (0.0742610f - 0.0187293f * a)));
  return x >= 0.0f ? r : 3.14159265f - r;
}

glm::vec2 heading_forward(float heading_degrees) {
  const float r = glm::radians(heading_degrees);
  return {std::sin(r), -std::cos(r)};
}

HeadTarget head_look_target(glm::vec2 forward, glm::vec2 offset, float canvas_y, bool has_attack_target) {
  const float lf = glm::length(forward), lo = glm::length(offset);
  if (has_attack_target || !(lo > 0.0f) || !(lf > 0.0f)) return {};
  const glm::vec2 f = forward / lf, o = offset / lo;
  float angle = glm::degrees(polynomial_acos(glm::dot(f, o)));
  // The arc cosine gives 0 to 180 without a side, so the sign of the cross product decides between
  // left and right.
  if (f.x * o.y - f.y * o.x < 0.0f) angle = -angle;
  const float y = std::min(canvas_y, 480.0f);
  return {-std::clamp(angle, -60.0f, 60.0f), (180.0f - y) * 0.05f};
}

// Independent of frame rate: 0.04 s leaves 0.8 of the gap, and two such steps leave 0.64, as one
// step of 0.08 s does.
float head_ease(float dt) { return 1.0f - std::pow(0.8f, 25.0f * dt); }

bool weapon_hide_step(WeaponHideState& state, std::uint32_t passes, std::optional<std::uint16_t> skill,
                      std::uint64_t action, float frame) {
  if (skill) state.armed = *skill == 41;
  std::uint32_t before = state.countdown;
  if (action == 65 && state.armed && frame >= 5.0f) {
    state.armed = false;
    before = 15;
  }
  // Tested before the passes are taken off: 15 with 4 passes hides the weapon and leaves 11.
  const bool hidden = before > passes || (action == 66 && frame <= 4.0f);
  state.countdown = before > passes ? before - passes : 0;
  const bool changed = hidden != state.hidden;
  state.hidden = hidden;
  return changed;
}

}  // namespace orv::player
