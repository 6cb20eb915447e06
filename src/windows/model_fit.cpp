/*
 * Finds the uniform factor that fits a posed model, after scaling and rotation, into a canvas
 * rectangle. It also returns the centre of the model's box, measured before the rotation.
 */
#include "windows/model_fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::windows {
namespace {

glm::vec3 posed_vertex(const bmd::BmdVertex& v, const std::vector<glm::mat4>& bones) {
  // Vertices with the high bit set or a bone index out of range keep their raw position.
  if ((v.bone & 0x8000) != 0 || v.bone >= bones.size()) return v.position;
  return glm::vec3(bones[v.bone] * glm::vec4(v.position, 1.0f));
}

}  // namespace

std::optional<ModelFit> fit_model_in_rect(const bmd::BmdModel& model, const std::vector<glm::mat4>& bones,
                                          const PanelRect& rect, glm::quat rotation, float scale) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  glm::vec3 lo(kInf), hi(-kInf);
  glm::vec2 turned_lo(kInf), turned_hi(-kInf);
  for (const bmd::BmdMesh& mesh : model.meshes) {
    for (const bmd::BmdVertex& vertex : mesh.vertices) {
      const glm::vec3 v = posed_vertex(vertex, bones) * scale;
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
      const glm::vec3 t = rotation * v;
      turned_lo = glm::min(turned_lo, glm::vec2(t));
      turned_hi = glm::max(turned_hi, glm::vec2(t));
    }
  }
  const glm::vec2 extent = (turned_hi - turned_lo) * kCanvasPerModelUnit;
  // A model without vertices leaves the extent at minus infinity and is rejected here, as is one
  // with no width or height.
  if (!(extent.x > 0.0f) || !(extent.y > 0.0f)) return std::nullopt;
  const float fx = (rect.x1 - rect.x0) / extent.x, fy = (rect.y1 - rect.y0) / extent.y;
  const float fit = std::isnan(fx) ? fy : std::isnan(fy) ? fx : std::min(fx, fy);
  return ModelFit{fit, (lo + hi) * 0.5f};
}

}  // namespace orv::windows
