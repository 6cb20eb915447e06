#pragma once
// One vertex of a model's flat ground shadow: the vertex pushed down onto the terrain and
// sideways by its height above the point it hangs from.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <span>

namespace orv::terrain {

struct ModelTransform {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 translation{0.0f};
  glm::vec3 scale{1.0f};
};

// vertex and base are in the model's own space; heights is the map's 256 x 256 grid; the result
// is in the space that shadow_space maps world points into. The sideways push divides by
// (rise - 4000); a vertex within one unit of 4000 above its base is treated as 3999 above it so
// the point stays finite.
glm::vec3 shadow_vertex(const ModelTransform& model, float stretch, std::optional<float> floor,
                        std::span<const float> heights, const glm::mat4& shadow_space, glm::vec3 vertex,
                        glm::vec3 base);

}  // namespace orv::terrain
