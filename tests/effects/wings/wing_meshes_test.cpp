// The still wing's glow meshes without a GPU: which glows and ribbons a wing's bones carry, one
// mesh per key, the frame of a sheet, clamped ribbon colours and the scrolling texture.
#include "effects/wings/wing_meshes.hpp"

#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "effects/draw/draw_geometry.hpp"
#include "effects/draw/joint_link_frames.hpp"
#include "effects/wings/still_wing_meshes.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace orv::effects {
namespace {

class WingMeshes : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ORV_DATA", "/nonexistent-orv-wing-test", 1);
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
  }
  void TearDown() override { ::unsetenv("ORV_DATA"); }

  assets::AssetContext ctx() { return *assets::asset_context(world, "wing_meshes_test"); }
  // A shade wing whose bone b stands at (10 b, 0, 0).
  StillWing shade(std::size_t bones) {
    StillWing w;
    w.look_id = "wingsOfShade";
    for (std::size_t b = 0; b < bones; ++b) {
      w.bones.push_back(glm::translate(glm::mat4(1.0f), glm::vec3(10.0f * static_cast<float>(b), 0, 0)));
    }
    return w;
  }
  const engine::Mesh& mesh(const StillWing& w, std::string_view texture, std::uint8_t mode = 0) {
    return *world.resource<engine::Assets<engine::Mesh>>().get(w.meshes.at(WingBatchKey{texture, mode}));
  }

  engine::World world;
};

TEST_F(WingMeshes, BonesTheWingLacksSkipTheirGlowsAndRibbons) {
  StillWing small = shade(5);
  auto c = ctx();
  build_wing_glow_meshes(small, c, glm::quat(1, 0, 0, 0), 0.0f);
  // Only the glows on bones 4 and 3 stand; every ribbon needs a bone of 5 or more.
  ASSERT_EQ(small.meshes.size(), 1u);
  const engine::Mesh& glows = mesh(small, "Effect/flareBlue.OZJ");
  EXPECT_EQ(glows.positions.size(), 8u);
  EXPECT_EQ(glows.indices.size(), 12u);

  StillWing full = shade(31);
  build_wing_glow_meshes(full, c, glm::quat(1, 0, 0, 0), 0.0f);
  ASSERT_EQ(full.meshes.size(), 3u);
  EXPECT_EQ(mesh(full, "Effect/flareBlue.OZJ").positions.size(), 10u * 4);  // ten glows share one mesh
  // Ten ribbons of eight segments, two crossed quads each.
  EXPECT_EQ(mesh(full, "Effect/JointThunder01.OZJ").positions.size(), 10u * 8 * 2 * 4);
  EXPECT_EQ(mesh(full, "Effect/JointSpirit01.OZJ").indices.size(), 10u * 8 * 2 * 6);

  // A second build reuses the meshes and replaces their lists.
  const auto handle = full.meshes.at(WingBatchKey{"Effect/flareBlue.OZJ", 0});
  build_wing_glow_meshes(full, c, glm::quat(1, 0, 0, 0), 40.0f);
  EXPECT_EQ(full.meshes.at(WingBatchKey{"Effect/flareBlue.OZJ", 0}), handle);
  EXPECT_EQ(mesh(full, "Effect/flareBlue.OZJ").positions.size(), 10u * 4);
}

TEST_F(WingMeshes, GlowsFaceTheViewAndAMissingTextureIs64Texels) {
  StillWing w = shade(5);
  auto c = ctx();
  // The view turned a quarter about z: the glow's right axis is +y.
  build_wing_glow_meshes(w, c, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), 0.0f);
  const engine::Mesh& m = mesh(w, "Effect/flareBlue.OZJ");
  // The first glow is bone 4 at (40, 0, 0), size 23/28 of 64 texels.
  const float half = 23.0f / 28.0f * 64.0f / 2.0f;
  const glm::vec3 first = m.positions[0];  // P - A + B: A along +y, B along -x
  EXPECT_NEAR(first.x, 40.0f - half, 1e-3f);
  EXPECT_NEAR(first.y, -half, 1e-3f);
  EXPECT_NEAR(first.z, 0.0f, 1e-3f);
  EXPECT_EQ(m.colors[0], glm::vec4(0.6f, 0.3f, 0.8f, 1.0f));
}

TEST_F(WingMeshes, AStillWingEntityShowsEachMeshOnOneChildRebuiltEveryFrame) {
  engine::Time time;
  time.elapsed_secs_f64 = 0.25;
  world.insert_resource(time);
  // The wing turned a quarter about the vertical: its glows face a view turned back by as much.
  engine::Transform place;
  place.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  const engine::Entity wing = world.spawn(shade(31), place);
  world.run_system(refresh_still_wing_meshes);
  world.flush();

  const StillWing& built = *world.get<StillWing>(wing);
  ASSERT_EQ(built.meshes.size(), 3u);
  std::vector<WingBatchKey> keys;
  for (auto [e, mark, parent, shown] : world.query<const StillWingMesh, const engine::ChildOf, const engine::Mesh3d>()) {
    EXPECT_EQ(parent.parent, wing);
    EXPECT_EQ(shown.mesh, built.meshes.at(mark.key));
    EXPECT_TRUE(world.has<engine::MeshMaterial3d<engine::StandardMaterial>>(e));
    keys.push_back(mark.key);
  }
  EXPECT_EQ(keys.size(), 3u);

  // The same glows as a direct build with the inverse rotation and the clock's 250 ms.
  StillWing direct = shade(31);
  auto c = ctx();
  build_wing_glow_meshes(direct, c, glm::conjugate(place.rotation), 250.0f);
  const auto key = WingBatchKey{"Effect/JointThunder01.OZJ", 0};
  const auto& meshes = world.resource<engine::Assets<engine::Mesh>>();
  EXPECT_EQ(meshes.get(built.meshes.at(key))->positions, meshes.get(direct.meshes.at(key))->positions);
  EXPECT_EQ(meshes.get(built.meshes.at(key))->uv0, meshes.get(direct.meshes.at(key))->uv0);
  EXPECT_EQ(mesh(built, "Effect/flareBlue.OZJ").positions, mesh(direct, "Effect/flareBlue.OZJ").positions);
  // Each ribbon is a band through the cross-sections at tenths of its link: the first spirit
  // ribbon runs from bone 22 (220, 0, 0) to bone 30 (300, 0, 0), so its band starts at 228.
  const glm::vec3 start = mesh(built, "Effect/JointSpirit01.OZJ").positions[0];
  EXPECT_NEAR(start.x, 228.0f, 1e-3f);

  // A later frame rewrites the meshes in place and adds no children.
  world.resource_mut<engine::Time>().elapsed_secs_f64 = 0.5;
  const auto before = meshes.get(built.meshes.at(key))->uv0;
  world.run_system(refresh_still_wing_meshes);
  world.flush();
  EXPECT_EQ(world.count<StillWingMesh>(), 3u);
  EXPECT_NE(meshes.get(world.get<StillWing>(wing)->meshes.at(key))->uv0, before) << "the texture scrolls";
}

// The glows face the camera that shows the wing: a turned camera turns them, and of two cameras
// the one on the wing's render layer counts, its glows on that layer too.
TEST_F(WingMeshes, GlowsFaceTheCameraThatShowsTheWing) {
  world.insert_resource(engine::Time{});
  engine::Transform place;
  place.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  engine::Transform eye;
  eye.rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                 glm::angleAxis(glm::radians(-40.0f), glm::vec3(0, 1, 0));
  world.spawn(engine::Camera{}, engine::Camera3d{}, eye);
  const engine::Entity wing = world.spawn(shade(31), place);
  // A camera of the item view: its own layer, drawn later, looking straight down -z.
  world.spawn(engine::Camera{.order = 20}, engine::Camera3d{}, engine::Transform{}, engine::RenderLayers::layer(6));
  const engine::Entity viewed = world.spawn(shade(31), place, engine::RenderLayers::layer(6));
  world.run_system(refresh_still_wing_meshes);
  world.flush();

  auto c = ctx();
  StillWing seen_by_eye = shade(31);
  build_wing_glow_meshes(seen_by_eye, c, glm::conjugate(place.rotation) * eye.rotation, 0.0f);
  StillWing seen_by_view = shade(31);
  build_wing_glow_meshes(seen_by_view, c, glm::conjugate(place.rotation), 0.0f);
  const std::string_view glow = "Effect/flareBlue.OZJ";
  const auto& near = [](const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_LT(glm::length(a[i] - b[i]), 1e-3f) << i;
  };
  near(mesh(*world.get<StillWing>(wing), glow).positions, mesh(seen_by_eye, glow).positions);
  near(mesh(*world.get<StillWing>(viewed), glow).positions, mesh(seen_by_view, glow).positions);
  for (auto [e, mark, parent] : world.query<const StillWingMesh, const engine::ChildOf>()) {
    const engine::RenderLayers* layers = world.get<engine::RenderLayers>(e);
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(*layers, parent.parent == viewed ? engine::RenderLayers::layer(6) : engine::RenderLayers{});
  }
}

TEST(WingGlowQuad, ASheetShowsTheFrameOfItsLastTick) {
  WingGlow g;
  g.sprite.texture = "Effect/sheet.OZJ";
  g.sprite.life = 2;
  g.sprite.sheet = Sheet{4, 4, 20, 2};
  BatchGeometry out;
  push_wing_glow(out, g, glm::vec3(0.0f), {1, 0, 0}, {0, 1, 0}, {64.0f, 64.0f});
  ASSERT_EQ(out.quads(), 1u);
  // Frame 9 = (20 - 1) div 2: column 1, row 2 of the 4 x 4 sheet, shrunk by half a texel.
  EXPECT_NEAR(out.uvs[0].x, 0.25f + 0.5f / 64.0f, 1e-6f);
  EXPECT_NEAR(out.uvs[0].y, 0.5f + 0.5f / 64.0f, 1e-6f);
  // A frame is 16 texels wide.
  EXPECT_NEAR(out.positions[1].x - out.positions[0].x, 16.0f, 1e-4f);
}

TEST(WingRibbonStrip, ABandAtTenthsOfTheLinkClampedAndScrollingWithTime) {
  const WingRibbon r{"Effect/JointThunder01.OZJ", 0, 1, 10.0f, {2.0f, 0.5f, -1.0f}, true};
  std::vector<LinkFrame> scratch;
  BatchGeometry at0, at250;
  push_wing_ribbon(at0, r, {0, 0, 0}, {80, 0, 0}, 0.0f, scratch);
  push_wing_ribbon(at250, r, {0, 0, 0}, {80, 0, 0}, 0.25f, scratch);
  ASSERT_EQ(at0.quads(), 16u);
  for (const glm::vec4& c : at0.colours) EXPECT_EQ(c, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f));
  // The band runs through the link's cross-sections from 1/10 (8, 0, 0) to 9/10 (72, 0, 0).
  EXPECT_NEAR(at0.positions[0].x, 8.0f, 1e-4f);
  EXPECT_NEAR(at0.positions[at0.positions.size() - 2].x, 72.0f, 1e-4f);
  // The first section has u = 2 * 9/8 - t; a quarter second later it has moved a quarter texture.
  EXPECT_FLOAT_EQ(at0.uvs[0].x, 2.25f);
  EXPECT_FLOAT_EQ(at250.uvs[0].x, 2.0f);
  // The last one has u = 2 * 1/8.
  EXPECT_FLOAT_EQ(at0.uvs[at0.uvs.size() - 2].x, 0.25f);
  // Half the width across.
  EXPECT_NEAR(glm::length(at0.positions[1] - at0.positions[0]), 10.0f, 1e-4f);

  BatchGeometry still;
  push_wing_ribbon(still, WingRibbon{r.texture, 0, 1, 10.0f, {0.3f, 0.3f, 1.0f}, false}, {0, 0, 0}, {80, 0, 0}, 0.25f,
                   scratch);
  EXPECT_FLOAT_EQ(still.uvs[0].x, 9.0f / 8.0f);
  EXPECT_FLOAT_EQ(still.uvs[still.uvs.size() - 2].x, 1.0f / 8.0f);
}

}  // namespace
}  // namespace orv::effects
