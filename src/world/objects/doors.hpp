#pragma once
// The doors of data folder 3: hinged doors swing open and the castle door slides aside while the
// hero is within 200 units, and turn or glide back when the hero leaves, in 25 Hz ticks.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace orv::world {

inline constexpr float kDoorReach = 200.0f;
inline constexpr std::uint16_t kCastleDoor = 86;

bool is_door_type(std::uint16_t type);  // 20, 65, 86, 88
std::string_view door_sound(std::uint16_t type);

// Adds the frame's 25 Hz ticks to the accumulator and takes out the whole ones.
std::uint32_t door_ticks(float& accumulator, float delta_seconds);

// E: the placement's z angle truncated (saturating) and taken modulo 360, keeping its sign.
std::int32_t door_rest_angle(float angle_z);

// The door's current yaw (degrees) from its rotation: the placement's x and y turns removed, the
// rest's angle signed by its axis' z; 0 when the axis is shorter than 1e-8.
float door_yaw(glm::quat rotation, glm::vec3 placement_angles);

// The rotation with the placement's x and y angles and the yaw about z, applied last.
glm::quat door_rotation(glm::vec3 placement_angles, float yaw);

struct DoorPose {
  glm::vec3 translation{0.0f};
  float yaw = 0.0f;
};

// The pose while the hero is near (dist < 200): the castle door slides 2 (200 - dist) along its
// rest direction; a hinged door opens to a yaw set by E; other angles leave it as it is.
DoorPose door_near(std::uint16_t type, std::int32_t rest_angle, glm::vec3 rest, DoorPose current, float dist);

// One tick of closing: the yaw turns towards E by at most 10 degrees the shorter way, the
// translation moves 20 % of the way back to the rest position.
DoorPose door_close_tick(std::int32_t rest_angle, glm::vec3 rest, DoorPose current);

}  // namespace orv::world
