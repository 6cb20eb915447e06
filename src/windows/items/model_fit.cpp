/*
 * Measures item models as posed by their bones, to learn how large they come out on the canvas and
 * to shrink those that spill out of their cells. fit_into_cells first asks posed_extent where the
 * normal pose would draw the model, and calls fit_model_in_rect only when that goes too far.
 * Nothing is kept between calls, so each result depends on its arguments alone.
 */
#include "windows/items/model_fit.hpp"

#include "windows_core/grid_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv::windows {
namespace {

glm::vec3 posed_vertex(const bmd::BmdVertex& v, const std::vector<glm::mat4>& bones) {
  // A set high bit or an index past the matrices leaves the vertex as stored, which also keeps the
  // lookup inside the vector.
  if ((v.bone & 0x8000) != 0 || v.bone >= bones.size()) return v.position;
  return glm::vec3(bones[v.bone] * glm::vec4(v.position, 1.0f));
}

}  // namespace

std::optional<ModelFit> fit_model_in_rect(const bmd::BmdModel& model, const std::vector<glm::mat4>& bones,
                                          const PanelRect& rect, glm::quat rotation, float scale) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Reversed infinities let the first vertex set both ends. Without vertices the extent comes out
  // negative and is rejected below.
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
  if (!(extent.x > 0.0f) || !(extent.y > 0.0f)) return std::nullopt;
  const float fx = (rect.x1 - rect.x0) / extent.x, fy = (rect.y1 - rect.y0) / extent.y;
  // The tighter side wins: a turned model of 0.4 by 0.1 units measures 55 by 13.75, so a 64 by 32
  // box gives about 1.16, not 2.33. A NaN side is passed over.
  const float fit = std::isnan(fx) ? fy : std::isnan(fy) ? fx : std::min(fx, fy);
  return ModelFit{fit, (lo + hi) * 0.5f};
}

std::optional<PanelRect> posed_extent(const bmd::BmdModel& model, const std::vector<glm::mat4>& bones, const PanelRect& cell,
                                      const items::CellPose& pose, glm::quat rotation, float cell_scale) {
  // Canvas y runs down, the camera's y up; the placement's origin point, offsets and shift.
  const float unit = kCanvasPerModelUnit * cell_scale;
  // The shift runs along the model's own z axis, so it is turned with the model and scaled by
  // pose[2].
  const glm::vec3 shift = rotation * glm::vec3(0.0f, 0.0f, pose[9]) * pose[2];
  const float ox = cell.x0 + pose[0] * (cell.x1 - cell.x0) + unit * (pose[3] + shift.x);
  const float oy = cell.y0 + pose[1] * (cell.y1 - cell.y0) - unit * (pose[4] + shift.y);
  std::optional<PanelRect> out;
  for (const bmd::BmdMesh& mesh : model.meshes) {
    for (const bmd::BmdVertex& vertex : mesh.vertices) {
      const glm::vec3 t = rotation * (posed_vertex(vertex, bones) * pose[2]);
      const float x = ox + unit * t.x, y = oy - unit * t.y;
      if (!out) out = PanelRect{x, y, x, y};
      out = PanelRect{std::min(out->x0, x), std::min(out->y0, y), std::max(out->x1, x), std::max(out->y1, y)};
    }
  }
  return out;
}

std::optional<CellFit> fit_into_cells(const bmd::BmdModel& model, const std::vector<glm::mat4>& bones, const PanelRect& cell,
                                      const items::CellPose& pose, glm::quat rotation, float cell_scale) {
  const std::optional<PanelRect> drawn = posed_extent(model, bones, cell, pose, rotation, cell_scale);
  if (!drawn || !(cell_scale > 0.0f)) return std::nullopt;
  const float slack = 0.25f * kCell * cell_scale;
  if (drawn->x0 >= cell.x0 - slack && drawn->x1 <= cell.x1 + slack && drawn->y0 >= cell.y0 - slack && drawn->y1 <= cell.y1 + slack)
    return std::nullopt;
  std::optional<CellFit> best;
  const glm::quat quarter = glm::angleAxis(1.5707964f, glm::vec3(0.0f, 0.0f, 1.0f));
  for (const glm::quat turn : {rotation, glm::normalize(quarter * rotation)}) {
    const std::optional<ModelFit> fit = fit_model_in_rect(model, bones, cell, turn, pose[2]);
    // The unturned pose is tried first and wins near ties, so a model turns only for a real gain.
    if (fit && (!best || fit->scale > best->fit.scale + 1e-4f)) best = CellFit{*fit, turn};
  }
  // The fit was measured in canvas units, so the cell scale is divided out: 0.6 at cell scale 0.8
  // becomes 0.75.
  if (best) best->fit.scale = std::min(1.0f, best->fit.scale / cell_scale);
  return best;
}

}  // namespace orv::windows
