// The worn-wing glows as a system, without a GPU: a model wearing a shining wing gets its glow
// meshes under it, posed with the wing; they hide while the model is faded out and go when the
// wing does.
#include "effects/wing_effects.hpp"

#include "assets/cache.hpp"
#include "effects_core/clock.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "wing_rig.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace orv::effects {
namespace {

class WornWings : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("ORV_DATA", "/nonexistent-orv-wing-test", 1);
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    world.insert_resource(Clock{.carry = 0.0f, .ticks_due = 1, .tick_count = 0});
  }
  void TearDown() override { ::unsetenv("ORV_DATA"); }

  void run() {
    show_worn_wing_glows(world);
    world.flush();
  }
  std::vector<engine::Entity> glow_entities() {
    std::vector<engine::Entity> out;
    for (auto [e, marker] : world.query<const WingGlowMesh>()) out.push_back(e);
    return out;
  }
  const engine::Mesh& mesh_of(engine::Entity e) {
    return *world.resource<engine::Assets<engine::Mesh>>().get(world.get<engine::Mesh3d>(e)->mesh);
  }

  engine::World world;
};

// Bone b of the wing stands at (10 b, 0, 0); the wing hangs on the body's only bone.
glm::vec3 along_x(std::size_t b) { return {10.0f * static_cast<float>(b), 0.0f, 0.0f}; }

TEST_F(WornWings, AShiningWingShowsItsGlowsUnderTheWearerPosedWithTheWing) {
  // The wing hangs on a body bone 100 units up: its glow entities stand there, the glows in the
  // wing's own space.
  assets::Animated body = wing_test::winged_body("wingsOfShade", 31, along_x);
  body.model = wing_test::model_with_bones(1, [](std::size_t) { return glm::vec3(0, 0, 100); });
  const engine::Entity wearer = world.spawn(engine::Transform::from_xyz(500, 0, 0), std::move(body));
  const engine::Entity plain =
      world.spawn(engine::Transform{}, wing_test::winged_body("wingsOfShade", 31, along_x, 7));  // not a wing item
  const engine::Entity dull = world.spawn(engine::Transform{}, wing_test::winged_body("wingOfSilk", 31, along_x));
  run();
  run();  // a second frame keeps what the first made
  const auto glows = glow_entities();
  ASSERT_EQ(glows.size(), 3u);  // the glows, the thunder and the spirit ribbons
  EXPECT_FALSE(world.has<WornWingGlows>(plain));
  EXPECT_FALSE(world.has<WornWingGlows>(dull));
  std::size_t quads = 0;
  for (engine::Entity e : glows) {
    EXPECT_EQ(world.get<engine::ChildOf>(e)->parent, wearer);
    EXPECT_EQ(world.get<engine::Transform>(e)->translation, glm::vec3(0, 0, 100));  // in the wearer's space
    EXPECT_NE(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(e), nullptr);
    const engine::Mesh& m = mesh_of(e);
    quads += m.positions.size() / 4;
    if (m.positions.size() == 40) {
      // The first glow on bone 22: the centre of its quad is the bone's point.
      const glm::vec3 centre = (m.positions[0] + m.positions[2]) * 0.5f;
      EXPECT_NEAR(centre.x, 220.0f, 1e-3f);
      EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    }
  }
  EXPECT_EQ(quads, 10u + 2u * 10u * 16u);

  // A second wearer of the look draws with the same materials.
  world.spawn(engine::Transform{}, wing_test::winged_body("wingsOfShade", 31, along_x));
  run();
  std::set<engine::Handle<engine::StandardMaterial>> materials;
  for (engine::Entity e : glow_entities()) {
    materials.insert(world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(e)->material);
  }
  EXPECT_EQ(glow_entities().size(), 6u);
  EXPECT_EQ(materials.size(), 3u);
}

TEST_F(WornWings, FadedOutTheGlowsHideAndWithoutTheWingTheyGo) {
  const engine::Entity wearer =
      world.spawn(engine::Transform{}, wing_test::winged_body("wingOfAges", 59, along_x), assets::Fade{0.5f, 1.0f, 1.0f});
  run();
  auto glows = glow_entities();
  ASSERT_EQ(glows.size(), 1u);  // every glow of this look is one texture and mode
  EXPECT_EQ(*world.get<engine::Visibility>(glows[0]), engine::Visibility::Inherited);
  EXPECT_EQ(mesh_of(glows[0]).positions.size(), 28u * 4);
  world.get_mut<assets::Fade>(wearer)->current = 0.005f;
  run();
  EXPECT_EQ(*world.get<engine::Visibility>(glows[0]), engine::Visibility::Hidden);
  world.get_mut<assets::Fade>(wearer)->current = 1.0f;
  run();
  EXPECT_EQ(*world.get<engine::Visibility>(glows[0]), engine::Visibility::Inherited);

  // A look change to another shining wing makes the new glows; a dull one removes them.
  world.get_mut<assets::Animated>(wearer)->parts[0].look.rule->look_id = "wingsOfShade";
  run();
  EXPECT_EQ(glow_entities().size(), 3u);
  EXPECT_FALSE(world.alive(glows[0]));
  world.get_mut<assets::Animated>(wearer)->parts[0].look.rule->look_id = "wingOfSilk";
  run();
  EXPECT_TRUE(glow_entities().empty());
  EXPECT_FALSE(world.has<WornWingGlows>(wearer));
}

}  // namespace
}  // namespace orv::effects
