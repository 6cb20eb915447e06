#pragma once
// Least form of the ambience's raven: the message by which a raven's behaviour tells the effects
// what to draw of it (the effects plugin registers it and draws every one).
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <variant>
#include <vector>

namespace orv::ambience {

// The raven dives at a point; `first` on the dive's first frame.
struct RavenDive {
  glm::vec3 point{0.0f};
  bool first = false;
};

// The raven's wind strikes at a point, turned by three angles in degrees (about x, y, then z).
struct RavenStrike {
  glm::vec3 point{0.0f};
  glm::vec3 angles{0.0f};
};

// The raven's trail: a flare at each point.
struct RavenTrail {
  std::vector<glm::vec3> points;
};

// The raven bursts into spirits that start from the points and fly at the target, heading about
// `yaw` degrees.
struct RavenBurst {
  float yaw = 0.0f;
  engine::Entity target{};
  std::vector<glm::vec3> points;
};

struct RavenFx {
  std::variant<RavenDive, RavenStrike, RavenTrail, RavenBurst> what;
};

}  // namespace orv::ambience
