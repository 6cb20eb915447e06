#pragma once
// Points of a posed Xelvorn model: a point in a bone's space carried to the world, the model's
// origin when it lacks the bone.
#include "engine/core/transform.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>

namespace orv::effects::xelvorn {

inline constexpr glm::vec3 kUp{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kSide{1.0f, 0.0f, 0.0f};

inline glm::vec3 pose_point(std::span<const glm::mat4> bones, const engine::Transform& place, std::uint64_t bone,
                            glm::vec3 offset) {
  if (bone >= bones.size()) return place.translation;
  return glm::vec3(place.matrix() * bones[bone] * glm::vec4(offset, 1.0f));
}

}  // namespace orv::effects::xelvorn
