#pragma once
// Small motion helpers the ambience's flyers share.
#include "assets/models/animated.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstddef>

namespace orv::ambience {

// Plays `action` at `speed` frames per second; a new action starts at frame 0, blending from the
// old one.
inline void play(assets::Animated& model, std::size_t action, float speed) {
  if (model.action != action) {
    model.blend = assets::ActionBlend{model.action, model.frame};
    model.action = action;
    model.frame = 0.0f;
    model.hold_frame = 0.0f;
  }
  model.speed = speed;
  model.looping = true;
}

// The difference target - current in degrees, brought into -180..180.
inline float degrees_between(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// `current` turned toward `target` (degrees) by at most `most` degrees.
inline float turn_degrees(float current, float target, float most) {
  const float d = degrees_between(current, target);
  return current + std::fmax(-most, std::fmin(most, d));
}

// Yaw about the vertical, then pitch about x (degrees); a yaw of 0 faces -y.
inline glm::quat yaw_pitch(float yaw, float pitch) {
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 0, 1)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

// The heading (degrees) from a point toward another: atan2(dx, -dy).
inline float yaw_toward(glm::vec2 from, glm::vec2 to) {
  return glm::degrees(std::atan2(to.x - from.x, -(to.y - from.y)));
}

}  // namespace orv::ambience
