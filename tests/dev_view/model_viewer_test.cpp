// The model file viewer on a generated model: its one camera frames the posed bounds from the
// direction asked for, at least four units away.
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "dev_view/model_viewer.hpp"
#include "dev_view/view_cam.hpp"
#include "effects/model_files.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cstdlib>
#include <optional>

namespace orv::dev {
namespace {

// The viewer's camera after a start-up run with the model and ORV_VIEW_FROM; none without one.
std::optional<engine::Transform> viewer_camera(const char* from) {
  effects_test::DataFolder data;
  // A square of side 0.5 at (0, 0, 2): its bounds' half diagonal is under 1.
  data.model("Item/Tiny.bmd", effects_test::model_of({effects_test::square("tiny.jpg", {0.0f, 0.0f, 2.0f}, 0.5f)}));
  data.texture("Item/tiny.OZJ", 200, 200, 200);
  ::setenv("ORV_VIEW", "Item/Tiny.bmd", 1);
  if (from) ::setenv("ORV_VIEW_FROM", from, 1);
  engine::World world;
  world.init_resource<engine::Assets<engine::Mesh>>();
  world.init_resource<engine::Assets<engine::StandardMaterial>>();
  world.init_resource<engine::Assets<engine::Image>>();
  world.init_resource<engine::Assets<assets::AlphaTestMaterial>>();
  world.init_resource<assets::Cache>();
  world.run_system(spawn_model_viewer);
  ::unsetenv("ORV_VIEW");
  ::unsetenv("ORV_VIEW_FROM");
  std::optional<engine::Transform> out;
  for (auto [e, mark, place] : world.query<const ViewCam, const engine::Transform>()) out = place;
  return out;
}

TEST(ModelViewer, TheCameraFramesTheBoundsFromTheAskedDirection) {
  const glm::vec3 centre(0.0f, 0.0f, 2.0f - 60000.0f);  // the viewer's models stand far below the world
  const auto down = viewer_camera("0,0,1");
  ASSERT_TRUE(down);
  EXPECT_NEAR(glm::distance(down->translation, centre + glm::vec3(0.0f, 0.0f, 4.0f)), 0.0f, 1e-2f)
      << "a tiny model is still seen from four units";
  EXPECT_NEAR(glm::distance(down->forward(), glm::vec3(0.0f, 0.0f, -1.0f)), 0.0f, 1e-4f) << "straight down";
  const auto steep = viewer_camera("0.03,0,1");
  ASSERT_TRUE(steep);
  const glm::vec3 up = steep->rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_GT(up.z, 0.01f) << "a look just off the vertical keeps +Z up";
  EXPECT_NEAR(up.y, 0.0f, 1e-3f);
  const auto fallback = viewer_camera("0,1");
  ASSERT_TRUE(fallback);
  EXPECT_NEAR(glm::distance(fallback->translation, centre + glm::normalize(glm::vec3(1.0f, -1.0f, 0.7f)) * 4.0f), 0.0f, 1e-2f)
      << "two numbers keep the default direction";
}

}  // namespace
}  // namespace orv::dev
