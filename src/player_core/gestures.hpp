#pragma once
// The hero's gestures and poses as numbers and bytes: the direction number of a heading, the
// playback of a gesture action, the pose of each seat kind, and the two packets that tell the
// server.
#include "player_core/seat_intent.hpp"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

namespace orv::player {

// The direction number 0..7 (0 = (-1, -1), 1 = (0, -1), 2 = (+1, -1), 3 = (+1, 0) ... in tile
// steps) of a heading in degrees about the vertical axis; heading 0 faces direction 1.
std::uint8_t direction_8_of_degrees(float degrees);
// The same for a rotation: its angle about the vertical axis (z up).
std::uint8_t direction_8_of(const glm::quat& rotation);
// The angle about the vertical axis of a rotation, in degrees.
float heading_degrees(const glm::quat& rotation);
// The rotation about the vertical axis by `degrees`.
glm::quat heading_rotation(float degrees);

struct GesturePlayback {
  float speed = 8.0f;
  bool held = false;  // stays on its last frame until another action replaces it
};
GesturePlayback gesture_playback(std::uint64_t action);

struct Pose {
  std::uint64_t action = 0;
  std::uint8_t code = 0;       // the gesture code sent with it
  bool on_seat_tile = false;  // the hero is placed on the seat's tile
};
Pose pose_for(SeatKind kind, std::int32_t class_number);
// The kneeling-to-heal action of a class.
inline std::uint64_t heal_pose_action(std::int32_t class_number) { return class_number == 3 ? 238 : 237; }

// C1 05 18 direction code.
std::array<std::uint8_t, 5> gesture_packet(std::uint8_t direction, std::uint8_t code);
// The walk packet with no steps: C1 06 D4 x y (direction << 4).
std::array<std::uint8_t, 6> seat_packet(std::int32_t tile_x, std::int32_t tile_y, std::uint8_t direction);

}  // namespace orv::player
