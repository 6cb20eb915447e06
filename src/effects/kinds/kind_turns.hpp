#pragma once
// Directions and turns the kind steps share: the heading effects start with, turns about an axis,
// the shortest turn between two directions, the side across a direction and the spread of a
// spark direction.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace orv::effects {

// The heading effects start with, and straight up.
inline constexpr glm::vec3 kDefaultHeading{0.0f, -1.0f, 0.0f};
inline constexpr glm::vec3 kVertical{0.0f, 0.0f, 1.0f};

// A turn of `degrees` about an axis (normalised here).
glm::quat turn(glm::vec3 axis, float degrees);
// The shortest turn taking unit `from` onto `to`: identity when they agree, a half turn about an
// axis across `from` when they are opposite (about z for (0, -1, 0)); identity for a zero `to`.
glm::quat shortest_arc(glm::vec3 from, glm::vec3 to);
// The shortest turn taking (0, -1, 0) onto `dir`.
glm::quat facing(glm::vec3 dir);
// The shortest rotation taking the unit vector `from` onto the unit vector `to`: the identity when
// they agree, a half turn about an axis across `from` when they are opposite.
glm::quat turn_onto(glm::vec3 from, glm::vec3 to);

// (v.y, -v.x, 0) normalised, or `fallback` when that cannot be normalised.
glm::vec3 across(glm::vec3 v, glm::vec3 fallback = {1.0f, 0.0f, 0.0f});
// v / |v| when 1 / |v| is a finite positive number, else the fallback.
glm::vec3 unit_or(glm::vec3 v, glm::vec3 fallback);

// The spark direction's spread with its two angles given: the axis turned about the vertical by
// `a`, then about its side (axis.y, -axis.x, 0) by `b`, normalised.
glm::vec3 spread_about(glm::vec3 axis, float a, float b);

}  // namespace orv::effects
