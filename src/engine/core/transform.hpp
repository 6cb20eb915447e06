#pragma once
// Position, rotation and scale of an entity relative to its parent, and the resulting world
// matrix, propagated down the hierarchy in PostUpdate (TransformSystems::Propagate).
#include "engine/core/world.hpp"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Transform {
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  static Transform from_xyz(float x, float y, float z) { return Transform{{x, y, z}}; }
  static Transform from_translation(glm::vec3 t) { return Transform{t}; }
  static Transform from_rotation(glm::quat r) { return Transform{glm::vec3(0.0f), r}; }
  static Transform from_scale(glm::vec3 s) { return Transform{glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), s}; }
  glm::mat4 matrix() const;
  // Turns the entity so its forward (-Z) looks at `target`, with `up` as the up direction.
  Transform looking_at(glm::vec3 target, glm::vec3 up) const;
  glm::vec3 forward() const { return rotation * glm::vec3(0.0f, 0.0f, -1.0f); }
  friend bool operator==(const Transform&, const Transform&) = default;
};

struct GlobalTransform {
  glm::mat4 matrix{1.0f};
  glm::vec3 translation() const { return glm::vec3(matrix[3]); }
  friend bool operator==(const GlobalTransform&, const GlobalTransform&) = default;
};

template <>
struct RequiredComponents<Transform> {
  static void add(World& world, Entity e) {
    if (!world.has<GlobalTransform>(e)) world.insert(e, GlobalTransform{});
  }
};

enum class TransformSystems { Propagate };

// PostUpdate: recomputes GlobalTransform where a Transform, a parent or the hierarchy changed.
void propagate_transforms(World& world);

}  // namespace engine
