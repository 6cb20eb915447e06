#pragma once
// Weapon trail choices, points in a bone's space carried to the world, and quaternion rotation.
#include "engine/core/transform.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::assets {
struct Animated;
}

namespace orv::effects {

// One hand of a character: its item and whether it holds one (presence 2 = empty).
struct HandRecord {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  std::uint8_t unused = 0;
  std::uint8_t presence = 2;
};

struct TrailChoice {
  std::string_view texture;
  std::uint64_t bone_a = 0;
  std::uint64_t bone_b = 0;
  float start = 0.0f;
  float end = 0.0f;
  std::uint64_t segments = 0;
  glm::vec3 colour{1.0f};
};

// The trail a swing of `action` leaves at animation `speed`, by the two hands (right first).
std::optional<TrailChoice> weapon_trail_texture(std::uint64_t action, const std::array<HandRecord, 2>& hands, float speed);
// A point in bone `bone`'s space of the model as posed now, in the world.
glm::vec3 bone_world_point(const assets::Animated& model, const engine::Transform& transform, std::uint64_t bone,
                           glm::vec3 offset);
glm::vec3 rotate_by_quat(const glm::quat& q, glm::vec3 v);

}  // namespace orv::effects
