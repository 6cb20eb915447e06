/*
 * Turns headings, gesture actions and seat kinds into direction numbers, playback settings and
 * packet bytes. Everything here is free of state, so a caller combines the pieces itself: a
 * rotation becomes degrees, then a direction, then a packet byte.
 */
#include "player_core/gestures.hpp"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::player {

std::uint8_t direction_8_of_degrees(float degrees) {
  float angle = std::fmod(degrees, 360.0f);
  if (angle < 0.0f) angle += 360.0f;
  float x = (angle + 22.5f) / 45.0f + 1.0f;
  // Written as a negated comparison because NaN fails every comparison; converting NaN to an
  // integer would be undefined.
  if (!(x >= 0.0f)) x = 0.0f;  // NaN too
  x = std::min(x, 255.0f);
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(x) & 7u);
}

float heading_degrees(const glm::quat& q) {
  // Takes the yaw out of a full quaternion, so a rotation that also tilts still yields its
  // heading.
  const float yaw = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
  return glm::degrees(yaw);
}

std::uint8_t direction_8_of(const glm::quat& rotation) { return direction_8_of_degrees(heading_degrees(rotation)); }

glm::quat heading_rotation(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

GesturePlayback gesture_playback(std::uint64_t action) {
  if (action == 237 || action == 238) return {5.0f, true};
  if ((action >= 233 && action <= 236) || action == 239 || action == 240) return {10.0f, true};
  if (action == 205 || action == 206) return {7.0f, false};
  return {8.0f, false};
}

Pose pose_for(SeatKind kind, std::int32_t class_number) {
  const bool third = class_number == 3;
  switch (kind) {
    case SeatKind::Sit:
    case SeatKind::Throne: return {third ? 235u : 233u, 128, true};
    case SeatKind::Lean: return {third ? 240u : 239u, 129, true};
    case SeatKind::Heal: return {heal_pose_action(class_number), 130, false};
  }
  // Reached only by a value outside the named kinds, which then sits like a class other than 3.
  return {233, 128, true};
}

std::array<std::uint8_t, 5> gesture_packet(std::uint8_t direction, std::uint8_t code) {
  return {0xC1, 0x05, 0x18, direction, code};
}

std::array<std::uint8_t, 6> seat_packet(std::int32_t tile_x, std::int32_t tile_y, std::uint8_t direction) {
  // Coordinates keep their low byte, so 256 would be sent as 0. The direction fills the high half
  // of the last byte: 3 becomes 0x30.
  return {0xC1, 0x06, 0xD4, static_cast<std::uint8_t>(tile_x & 0xFF), static_cast<std::uint8_t>(tile_y & 0xFF),
          static_cast<std::uint8_t>((direction & 7u) << 4)};
}

}  // namespace orv::player
