#pragma once
// The message by which the ambience's ravens tell the effects what to draw of them (the effects
// plugin registers it and draws every one). One definition for both sides: each kind carries
// everything the raven sends, the effects read what they draw by.
//
// Angles are (pitch, 0, yaw) in degrees: about x (positive noses down), about y (always 0), then
// about the vertical; a yaw of 0 faces -y.
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <variant>
#include <vector>

namespace orv::ambience {

// Kind 0: a puff at a diving raven in the first three whole frames of its dive; `first` on frame
// 0. Drawn as flare ribbons from the point, and on the first frame the dive's own model.
struct RavenDive {
  bool first = false;
  glm::vec3 point{0.0f};
  glm::vec3 angles{0.0f};
};

// Kind 1: a spark at the diving raven's wing (a point on its wing bone), turned as the raven
// flies. Drawn as the wind model's strike, turned by the angles.
struct RavenWingSpark {
  glm::vec3 point{0.0f};
  glm::vec3 angles{0.0f};
};

// Kind 2: an afterimage of the bursting raven, one point per bone it shows. Drawn as a flare on
// each point.
struct RavenAfterimage {
  glm::vec3 angles{0.0f};
  std::vector<glm::vec3> points;
};

// Kind 3: the raven bursts into spirits that start from the points and fly at the target, heading
// about `yaw` degrees.
struct RavenBurst {
  float yaw = 0.0f;
  engine::Entity target{};
  std::vector<glm::vec3> points;
};

// The variant's index is the kind.
struct RavenFx {
  std::variant<RavenDive, RavenWingSpark, RavenAfterimage, RavenBurst> what;
};

}  // namespace orv::ambience
