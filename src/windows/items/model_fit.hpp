#pragma once
// The scale and centre that fit a posed item model into a canvas rectangle, for the models drawn
// in window cells (137.5 canvas units to a model unit).
#include "items/item_models.hpp"
#include "orv/models/bmd_model.hpp"
#include "windows_core/open.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace orv::windows {

// Canvas units to one model unit for the models drawn in window cells.
inline constexpr float kCanvasPerModelUnit = 137.5f;

struct ModelFit {
  float scale = 1.0f;
  glm::vec3 centre{0.0f};  // the middle of the scaled, unturned model
  friend bool operator==(const ModelFit&, const ModelFit&) = default;
};

// Every vertex posed by its bone's matrix (a vertex of no bone stays as it is), scaled by `scale`,
// then turned by `rotation`; nothing when the turned model has no width or no height.
std::optional<ModelFit> fit_model_in_rect(const bmd::BmdModel& model, const std::vector<glm::mat4>& bones,
                                          const PanelRect& rect, glm::quat rotation, float scale);

// The canvas rectangle a model covers when its cell pose places it in `cell` (the pose's point of
// the cell, its offsets and its shift along the turned model, at `cell_scale`); nothing for a
// model without vertices.
std::optional<PanelRect> posed_extent(const bmd::BmdModel& model, const std::vector<glm::mat4>& bones, const PanelRect& cell,
                                      const items::CellPose& pose, glm::quat rotation, float cell_scale);

// A model whose pose would draw it beyond its cells by more than a quarter of a cell (a model
// made along another axis than its kind's pose expects) is drawn centred in them instead, fitted
// (scale at most 1, against the cell's scale), and turned a quarter about the view when that lets
// it lie along the cells' longer side. Nothing while the pose keeps it in its cells.
struct CellFit {
  ModelFit fit;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};
std::optional<CellFit> fit_into_cells(const bmd::BmdModel& model, const std::vector<glm::mat4>& bones, const PanelRect& cell,
                                      const items::CellPose& pose, glm::quat rotation, float cell_scale);

}  // namespace orv::windows
