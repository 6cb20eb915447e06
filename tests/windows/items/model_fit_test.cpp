// Fitting a posed item model into a cell.
#include "orv/models/bmd_model.hpp"
#include "windows/items/item_placement.hpp"
#include "windows/items/item_views.hpp"
#include "windows/items/model_fit.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

using namespace orv;

bmd::BmdModel box(std::initializer_list<glm::vec3> points, std::uint16_t bone = 0) {
  bmd::BmdModel m;
  m.meshes.emplace_back();
  for (const glm::vec3& p : points) m.meshes[0].vertices.push_back({bone, p});
  return m;
}

TEST(ModelFit, PosedScaledTurnedAndMeasured) {
  // A 2 x 1 model unit rectangle, scale 1: 275 x 137.5 canvas units into a 55 x 55 cell.
  const bmd::BmdModel m = box({{0, 0, 0}, {2, 1, 0}, {2, 0, 4}});
  const glm::quat none(1, 0, 0, 0);
  const auto fit = windows::fit_model_in_rect(m, {glm::mat4(1.0f)}, {0, 0, 55, 55}, none, 1.0f);
  ASSERT_TRUE(fit);
  EXPECT_FLOAT_EQ(fit->scale, 55.0f / 275.0f);
  EXPECT_EQ(fit->centre, glm::vec3(1, 0.5f, 2));

  // The bone moves the model; the centre follows, the size does not.
  const auto moved = windows::fit_model_in_rect(m, {glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0))},
                                                {0, 0, 55, 55}, none, 1.0f);
  EXPECT_FLOAT_EQ(moved->scale, fit->scale);
  EXPECT_EQ(moved->centre, glm::vec3(11, 0.5f, 2));

  // Turned a quarter about y, the 4-unit depth becomes the width.
  const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const auto turned = windows::fit_model_in_rect(m, {glm::mat4(1.0f)}, {0, 0, 55, 55}, quarter, 1.0f);
  EXPECT_NEAR(turned->scale, 55.0f / (4 * 137.5f), 1e-5f);
}

TEST(ModelFit, AFlatModelHasNoFit) {
  const bmd::BmdModel flat = box({{1, 0, 0}, {1, 5, 2}});
  EXPECT_FALSE(windows::fit_model_in_rect(flat, {}, {0, 0, 20, 20}, glm::quat(1, 0, 0, 0), 1.0f));
  EXPECT_FALSE(windows::fit_model_in_rect(bmd::BmdModel{}, {}, {0, 0, 20, 20}, glm::quat(1, 0, 0, 0), 1.0f));
}

// Fault mended: a sword whose model runs along another axis than its kind's pose expects was drawn
// over the empty cells beside its own. A model the pose takes beyond its cells is fitted into them,
// along their longer side; one the pose keeps inside is left to the pose. Checked on the placed
// model's corners.
TEST(ModelFit, AModelThePoseTakesOutOfItsCellsIsDrawnInsideThem) {
  const items::CellPose sword_pose = {0.8f, 0.85f, 0.0025f, 0, 0, 0, 180, 270, 15, 0};
  // A blade 80 units long with a 24-unit guard at its foot, standing along +z or along -y.
  const bmd::BmdModel upright = box({{-2, -1, 0}, {2, 1, 80}, {-12, -2, -1.5f}, {12, 2, 1.5f}});
  const bmd::BmdModel lying = box({{-2, 0, -1}, {2, -80, 1}, {-12, 1.5f, -2}, {12, -1.5f, 2}});
  struct Case {
    const char* what;
    const bmd::BmdModel* model;
    windows::PanelRect cell;
    bool fitted;
  };
  const Case cases[] = {
      {"upright in 1 x 3", &upright, {465, 200, 485, 260}, true},
      {"upright in 2 x 3", &upright, {465, 200, 505, 260}, true},
      {"along -y in 1 x 3", &lying, {465, 200, 485, 260}, false},
  };
  const glm::quat turn = windows::cell_rotation(sword_pose[6], sword_pose[7], sword_pose[8]);
  for (const Case& c : cases) {
    const auto fit = windows::fit_into_cells(*c.model, {glm::mat4(1.0f)}, c.cell, sword_pose, turn, 1.0f);
    EXPECT_EQ(fit.has_value(), c.fitted) << c.what;
    windows::ItemView v;
    v.x0 = c.cell.x0, v.y0 = c.cell.y0, v.x1 = c.cell.x1, v.y1 = c.cell.y1;
    v.pose = sword_pose;
    v.rotation = turn;
    v.slot = 12;
    if (fit) v.fitted = true, v.fit_scale = fit->fit.scale, v.centre = fit->fit.centre, v.rotation = fit->rotation;
    windows::PlacementFrame f;
    f.width = 640, f.height = 480;
    f.main = {1, 0, 0};
    f.bar = {1, 0, 0};
    const windows::ViewPlace place = windows::place_item_view(v, f);
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const bmd::BmdVertex& vertex : c.model->meshes[0].vertices) {
      const glm::vec3 at = place.translation + place.scale * (place.rotation * vertex.position);
      const float x = at.x + 320.0f, y = 240.0f - at.y;  // the camera's space on the 640 x 480 canvas
      EXPECT_TRUE(x >= c.cell.x0 - 5 && x <= c.cell.x1 + 5 && y >= c.cell.y0 - 5 && y <= c.cell.y1 + 5)
          << c.what << ": a corner at " << x << "," << y;
      top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
    }
    EXPECT_GT(bottom - top, 2.0f * (right - left)) << c.what << ": it stands along its cells";
    EXPECT_GT(bottom - top, 20.0f) << c.what << ": not shrunk to a dot";
  }
}

}  // namespace
