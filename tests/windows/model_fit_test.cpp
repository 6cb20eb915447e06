// Fitting a posed item model into a cell.
#include "orv/bmd_model.hpp"
#include "windows/model_fit.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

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

}  // namespace
