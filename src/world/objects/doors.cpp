/*
 * Computes door poses from the hero's distance and from elapsed ticks, without keeping state of
 * its own. The caller holds the tick accumulator and the current pose and passes them in. door_yaw
 * and door_rotation convert between a full rotation and the single yaw that door_near and
 * door_close_tick change.
 */
#include "world/objects/doors.hpp"

#include "world/objects/placement.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace orv::world {
namespace {

glm::vec2 slide_direction(std::int32_t e) {
  switch (e) {
    case 0: return {1.0f, 0.0f};
    case 90: return {0.0f, 1.0f};
    case 180: return {-1.0f, 0.0f};
    case 270: return {0.0f, -1.0f};
    default: return {0.0f, 0.0f};
  }
}

}  // namespace

bool is_door_type(std::uint16_t type) { return type == 20 || type == 65 || type == kCastleDoor || type == 88; }

std::string_view door_sound(std::uint16_t type) {
  return type == kCastleDoor ? "Sound/aCastleDoor.wav" : "Sound/aDoor.wav";
}

// At 60 frames a second each frame adds about 0.417, so the third frame reaches 1.25, returns one
// tick and keeps 0.25.
std::uint32_t door_ticks(float& accumulator, float delta_seconds) {
  accumulator += delta_seconds * 25.0f;
  const float whole = std::floor(accumulator);
  if (!(whole > 0.0f)) return 0;  // also NaN
  accumulator -= whole;
  return whole >= 4294967295.0f ? 4294967295u : static_cast<std::uint32_t>(whole);
}

std::int32_t door_rest_angle(float angle_z) {
  std::int64_t whole = 0;
  // NaN and out-of-range values are handled before the cast, which would be undefined for them. An
  // angle of 450.5 gives 90, and -90.5 gives -90.
  if (std::isnan(angle_z)) whole = 0;
  else if (angle_z >= 2147483647.0f) whole = 2147483647;
  else if (angle_z <= -2147483648.0f) whole = -2147483648LL;
  else whole = static_cast<std::int64_t>(angle_z);
  return static_cast<std::int32_t>(whole % 360);
}

float door_yaw(glm::quat rotation, glm::vec3 placement_angles) {
  // The yaw is applied last, so multiplying by the inverse tilt on the right leaves the turn about
  // z alone.
  const glm::quat tilt = placement_rotation({placement_angles.x, placement_angles.y, 0.0f});
  const glm::quat rest = rotation * glm::inverse(tilt);
  const glm::vec3 axis(rest.x, rest.y, rest.z);
  const float len = glm::length(axis);
  if (!(len >= 1e-8f)) return 0.0f;
  const float angle = 2.0f * std::acos(std::clamp(rest.w, -1.0f, 1.0f));
  const float degrees = angle * 57.29578f;
  return rest.z < 0.0f ? -degrees : degrees;
}

glm::quat door_rotation(glm::vec3 placement_angles, float yaw) {
  return glm::normalize(placement_rotation({placement_angles.x, placement_angles.y, yaw}));
}

DoorPose door_near(std::uint16_t type, std::int32_t e, glm::vec3 rest, DoorPose current, float dist) {
  // The gap is 0 at the edge of reach and 200 at the door itself. For E = 0 the yaw runs from 300
  // down to 200.
  const float g = kDoorReach - dist;
  if (type == kCastleDoor) {
    const glm::vec2 dir = slide_direction(e);
    // The slide is measured from the rest position, so repeated calls do not add up. At distance
    // 150 the door stands 100 units aside.
    current.translation = {rest.x + 2.0f * g * dir.x, rest.y + 2.0f * g * dir.y, rest.z};
    return current;
  }
  switch (e) {
    case 0: current.yaw = 300.0f - 0.5f * g; break;
    case 90: current.yaw = 30.0f - 0.5f * g; break;
    case 180: current.yaw = 240.0f + 0.5f * g; break;
    case 270: current.yaw = 330.0f + 0.5f * g; break;
    default: break;
  }
  return current;
}

DoorPose door_close_tick(std::int32_t e, glm::vec3 rest, DoorPose current) {
  // For E = 0 and yaw 300 this gives 240, then 60 after subtracting 180, clamped to 10: the door
  // turns up to 310 instead of back through 180.
  float w = std::fmod(static_cast<float>(e) - current.yaw + 540.0f, 360.0f);
  if (w < 0.0f) w += 360.0f;
  w = std::clamp(w - 180.0f, -10.0f, 10.0f);
  current.yaw += w;
  // A gap of 100 shrinks to 80, then 64, so the door slows as it nears its rest position.
  current.translation += (rest - current.translation) * 0.2f;
  return current;
}

}  // namespace orv::world
