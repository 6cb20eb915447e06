#pragma once
// Two small hero rules read every frame: where the head looks toward the cursor, and when the
// right-hand weapon is hidden during skill 41.
#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>

namespace orv::player {

// The arc cosine by a cubic polynomial (error under 7e-5 rad), clamped to -1..1 first.
float polynomial_acos(float x);

// The ground direction a heading (degrees about the vertical axis) faces: heading 0 faces -y.
glm::vec2 heading_forward(float heading_degrees);

struct HeadTarget {
  float yaw = 0.0f;   // degrees, -60..60
  float tilt = 0.0f;  // degrees
};
// The head's target for the cursor's ground offset from the canvas point (320, 180) and its canvas
// y; straight ahead with an attack target or a zero offset.
HeadTarget head_look_target(glm::vec2 forward, glm::vec2 offset, float canvas_y, bool has_attack_target);

// The fraction of the way the head moves toward its target in `dt` seconds.
float head_ease(float dt);

// The weapon hiding of skill 41, counted in animation passes.
struct WeaponHideState {
  std::uint32_t countdown = 0;
  bool armed = false;
  bool hidden = false;
};
// One frame: `skill` is the hero's last skill message of the frame, if any. Returns whether the
// hidden state changed.
bool weapon_hide_step(WeaponHideState& state, std::uint32_t passes, std::optional<std::uint16_t> skill,
                      std::uint64_t action, float frame);

}  // namespace orv::player
