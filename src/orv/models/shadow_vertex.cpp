#include "orv/models/shadow_vertex.hpp"

#include "orv/terrain/terrain.hpp"

#include <cmath>

namespace orv::terrain {
namespace {

glm::vec3 to_world(const ModelTransform& m, glm::vec3 v) { return m.rotation * (v * m.scale) + m.translation; }

// The projection has a pole at a rise of 4000; rises within one unit of it use 3999, which keeps
// the point finite (far away, as the rise just below the pole would put it).
float guarded_rise(float rise) { return std::fabs(rise - 4000.0f) < 1.0f ? 3999.0f : rise; }

}  // namespace

glm::vec3 shadow_vertex(const ModelTransform& model, float stretch, std::optional<float> floor,
                        std::span<const float> heights, const glm::mat4& shadow_space, glm::vec3 vertex,
                        glm::vec3 base) {
  const glm::vec3 a = to_world(model, vertex);
  const glm::vec3 b = to_world(model, base);
  const glm::vec3 d = a - b;
  const float rise = guarded_rise(d.z);
  const float x = d.x + (2000.0f + d.x) * rise / (rise - 4000.0f);
  const float y = d.y;
  const float px = b.x + stretch * x, py = b.y + stretch * y;
  const float ground = floor ? *floor : grid_height_triangle(heights, px, py);
  const glm::vec4 p = shadow_space * glm::vec4(px, py, ground + 5.0f, 1.0f);
  return glm::vec3(p);
}

}  // namespace orv::terrain
