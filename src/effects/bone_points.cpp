/*
 * Returns no weapon trail for any input, places every bone at the transform's translation, and
 * rotates vectors by a quaternion.
 */
#include "effects/bone_points.hpp"

namespace orv::effects {

// Filled in with the weapon trails.
std::optional<TrailChoice> weapon_trail_texture(std::uint64_t, const std::array<HandRecord, 2>&, float) { return std::nullopt; }
glm::vec3 bone_world_point(const assets::Animated&, const engine::Transform& transform, std::uint64_t, glm::vec3) {
  return transform.translation;
}
glm::vec3 rotate_by_quat(const glm::quat& q, glm::vec3 v) { return q * v; }

}  // namespace orv::effects
