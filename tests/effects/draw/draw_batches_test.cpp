// The batch draw as a system, without a GPU: batches per (texture, mode), their emptying, the
// tick's records only, ground lights, anchors and the hero it needs.
#include "effects/draw/draw_batches.hpp"

#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "effects/draw/draw_geometry.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects_core/clock.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "fixtures/ozt_writer.hpp"
#include "orv/models/bmd_model.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/frame_lights.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace orv::effects {
namespace {

// Holds a world with the stores the draw needs, a clock standing at tick 7 and one hero at (1000,
// 2000, 0), the point that mesh positions are relative to.
class DrawBatches : public testing::Test {
 protected:
  // The data folder is pointed at a path that should not exist, so textures count as missing
  // unless a test supplies its own.
  void SetUp() override {
    ::setenv("ORV_DATA", "/nonexistent-orv-draw-test", 1);
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    world.insert_resource(Clock{.carry = 0.0f, .ticks_due = 1, .tick_count = 7});
    world.insert_resource(Scene{});
    hero = world.spawn(player::Player{}, engine::Transform::from_xyz(1000, 2000, 0));
  }
  // The environment belongs to the whole process, so the variable is removed again for the tests
  // that follow.
  void TearDown() override { ::unsetenv("ORV_DATA"); }

  Scene& scene() { return world.resource_mut<Scene>(); }
  // The flush applies whatever the draw left queued, so the checks see the finished batch
  // entities.
  void draw() {
    draw_effect_batches(world);
    world.flush();
  }
  // Keys are the texture path, '#' and the blend mode. A key without a batch makes at() throw,
  // which fails the test.
  const engine::Mesh& mesh_of(const std::string& key) {
    const engine::Entity e = world.resource<Scene>().batches.at(key);
    return *world.resource<engine::Assets<engine::Mesh>>().get(world.get<engine::Mesh3d>(e)->mesh);
  }
  engine::AlphaMode mode_of(const std::string& key) {
    const engine::Entity e = world.resource<Scene>().batches.at(key);
    const auto* m = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(e);
    return world.resource<engine::Assets<engine::StandardMaterial>>().get(m->material)->alpha_mode;
  }

  engine::World world;
  engine::Entity hero;
};

// Stands 100 along x from the hero and 50 up, so its quad is centred on (100, 0, 50) in the batch
// mesh.
Sprite sprite(std::uint8_t blend) {
  Sprite s;
  s.texture = "Effect/flare01.OZJ";
  s.life = 10;
  s.blend = blend;
  s.pos = {1100, 2000, 50};
  return s;
}

TEST_F(DrawBatches, OneBatchPerTextureAndModeWithItsBlendAndEmptiedWhenUnused) {
  // Mode 1 comes twice: six sprites share five batches, and batch #1 holds two quads, which is 12
  // indices.
  for (std::uint8_t mode : {0, 1, 2, 3, 4, 1}) scene().sprites.push_back(sprite(mode));
  draw();
  const auto& batches = world.resource<Scene>().batches;
  ASSERT_EQ(batches.size(), 5u);
  EXPECT_EQ(mode_of("Effect/flare01.OZJ#0"), engine::AlphaMode::Add);
  EXPECT_EQ(mode_of("Effect/flare01.OZJ#1"), engine::AlphaMode::Multiply);
  EXPECT_EQ(mode_of("Effect/flare01.OZJ#2"), engine::AlphaMode::Mask);
  EXPECT_EQ(mode_of("Effect/flare01.OZJ#3"), engine::AlphaMode::Add);
  EXPECT_EQ(mode_of("Effect/flare01.OZJ#4"), engine::AlphaMode::Blend);
  EXPECT_EQ(mesh_of("Effect/flare01.OZJ#1").indices.size(), 12u);
  // Relative to the hero; the batch entity stands at the hero, under no root without a map.
  const engine::Mesh& m = mesh_of("Effect/flare01.OZJ#0");
  ASSERT_EQ(m.positions.size(), 4u);
  // Corners 0 and 2 lie diagonally opposite, so their mean is the quad's centre: 1100 - 1000 =
  // 100.
  EXPECT_FLOAT_EQ((m.positions[0].x + m.positions[2].x) / 2, 100.0f);
  EXPECT_FLOAT_EQ((m.positions[0].z + m.positions[2].z) / 2, 50.0f);
  const engine::Entity e = batches.at("Effect/flare01.OZJ#0");
  EXPECT_EQ(world.get<engine::Transform>(e)->translation, glm::vec3(1000, 2000, 0));
  EXPECT_TRUE(world.has<engine::NoFrustumCulling>(e));
  EXPECT_TRUE(world.has<Batch>(e));
  for (const Sprite& s : world.resource<Scene>().sprites) {
    EXPECT_TRUE(s.drawn);
    EXPECT_EQ(*s.tex_size, (std::array<float, 2>{64.0f, 64.0f}));  // missing texture
  }

  // The next frame only mode 0 draws: the others hold the empty mesh; entities are kept.
  scene().sprites.resize(1);
  world.get_mut<engine::Transform>(hero)->translation = {500, 500, 0};
  draw();
  EXPECT_EQ(world.resource<Scene>().batches.size(), 5u);
  EXPECT_EQ(mesh_of("Effect/flare01.OZJ#0").positions.size(), 4u);
  // The empty mesh is one triangle with all three corners at the origin: it covers nothing, yet
  // its lists are not empty.
  EXPECT_EQ(mesh_of("Effect/flare01.OZJ#1").positions, std::vector<glm::vec3>(3, glm::vec3(0.0f)));
  EXPECT_EQ(mesh_of("Effect/flare01.OZJ#1").indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(world.get<engine::Transform>(e)->translation, glm::vec3(500, 500, 0));

  // After a clear-out (entities despawned, table emptied) the batch is made anew.
  for (const auto& [key, entity] : world.resource<Scene>().batches) world.despawn(entity);
  // The table must be emptied along with the entities, or its keys would still lead to despawned
  // ones.
  scene().batches.clear();
  draw();
  ASSERT_EQ(world.resource<Scene>().batches.size(), 1u);
  EXPECT_EQ(mesh_of("Effect/flare01.OZJ#0").positions.size(), 4u);
}

// A sprite takes its texture's size; a frame without the asset stores looks nothing up and
// remembers nothing, so the size comes with the first frame that has them.
TEST_F(DrawBatches, ASpriteTakesItsTexturesSizeOnceTheAssetsAreThere) {
  effects_test::DataFolder data;
  data.write("Effect/wide.OZT", fixtures::ozt_file(effects_test::solid_rgba(32, 16, 255, 255, 255), 32, 16));
  Sprite s = sprite(0);
  s.texture = "Effect/wide.OZT";
  scene().sprites.push_back(s);
  world.remove_resource<assets::Cache>();
  draw();
  // The size stays unset instead of taking the 64 x 64 of a missing texture, so a later frame can
  // still look it up.
  EXPECT_FALSE(world.resource<Scene>().sprites[0].tex_size);
  world.insert_resource(assets::Cache{});
  // A second copy joins the first, so the loop below checks both a sprite that has waited and a
  // new one.
  scene().sprites.push_back(s);
  draw();
  for (const Sprite& drawn : world.resource<Scene>().sprites)
    EXPECT_EQ(drawn.tex_size, (std::array<float, 2>{32.0f, 16.0f}));
}

TEST_F(DrawBatches, OnlyTheClocksTickIsDrawnAndLit) {
  scene().rings.push_back(GroundRing{"Effect/ring.OZJ", 7, {1000, 2000, 0}, 100.0f, glm::vec3(1.0f), 0.0f});
  // Same texture and place as the ring above but from tick 6. If it were drawn, the shared batch
  // would hold 128 quads instead of 64.
  scene().rings.push_back(GroundRing{"Effect/ring.OZJ", 6, {1000, 2000, 0}, 100.0f, glm::vec3(1.0f), 0.0f});
  scene().bands.push_back(Band{"Effect/ring.OZJ", 6, {}, 1.0f, 1.0f, 1.0f, 0.0f});
  scene().ground_lights.push_back(GroundLightRec{10, 20, 7, {0.5f, -1, 0}, 3});
  scene().ground_lights.push_back(GroundLightRec{30, 40, 6, {1, 1, 1}, 3});
  draw();
  EXPECT_EQ(mesh_of("Effect/ring.OZJ#0").positions.size(), 64u * 4);
  const auto& lights = world.resource<world::TerrainLights>().lights;
  // The light of tick 6 is left out. The one that stays keeps its negative green, so colours are
  // passed on without clamping.
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0].x, 10.0f);
  EXPECT_EQ(lights[0].colour, glm::vec3(0.5f, -1, 0));
  EXPECT_EQ(lights[0].range, 3.0f);
}

TEST_F(DrawBatches, AnchorsAreResolvedEveryFrameAndGoneOnesSkipped) {
  // 300 along y from the hero, which is the offset expected in the meshes below.
  const engine::Entity carrier = world.spawn(engine::Transform::from_xyz(1000, 2300, 0));
  Sprite s = sprite(0);
  s.anchor = Anchor::of_entity(carrier);
  s.pos = {0, 0, 100};
  scene().sprites.push_back(s);
  Joint j;
  j.texture = "Effect/joint.OZJ";
  j.anchor = Anchor::of_entity(carrier);
  j.tail = {TailPoint{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, TailPoint{{0, 0, 50}, {1, 0, 0}, {0, 1, 0}}};
  scene().joints.push_back(j);
  Sprite bone = sprite(0);
  bone.anchor = Anchor::of_bone(carrier, 2, glm::vec3(0.0f));  // no animated model: skipped
  bone.texture = "Effect/bone.OZJ";
  scene().sprites.push_back(bone);
  draw();
  const engine::Mesh& m = mesh_of("Effect/flare01.OZJ#0");
  EXPECT_FLOAT_EQ((m.positions[0].y + m.positions[2].y) / 2, 300.0f);
  EXPECT_FLOAT_EQ((m.positions[0].z + m.positions[2].z) / 2, 100.0f);
  // The first corner is the head point minus its side vector: (0, 300, 0) - (1, 0, 0).
  EXPECT_EQ(mesh_of("Effect/joint.OZJ#0").positions[0], glm::vec3(-1, 300, 0));
  EXPECT_FALSE(world.resource<Scene>().batches.contains("Effect/bone.OZJ#0"));

  world.despawn(carrier);
  draw();
  EXPECT_EQ(mesh_of("Effect/flare01.OZJ#0").positions.size(), 3u);  // skipped: the empty mesh
  EXPECT_EQ(world.resource<Scene>().sprites.size(), 2u);            // not removed by the draw
  // The mark stays set although the carrier is gone.
  EXPECT_TRUE(world.resource<Scene>().joints[0].drawn);
}

// A ribbon of `points` points in a row along y at x = `at`, its tail laid newest first.
Joint row_ribbon(float at, std::size_t points, std::uint8_t flat, std::uint8_t tail_fade) {
  Joint j;
  j.texture = "Effect/joint.OZJ";
  // Above the 2 to 6 points that the test below gives a ribbon, so none of them is full.
  j.max_points = 12;
  j.flat = flat;
  j.tail_fade = tail_fade;
  j.colour = {0.25f * at, 0.5f, 1.5f};
  for (std::size_t k = 0; k < points; ++k) {
    j.tail.push_back(TailPoint{{at, 10.0f * static_cast<float>(k), 5.0f}, {1.5f, 0, 0}, {0, 0, 2.5f}});
  }
  return j;
}

// Each frame the batch is laid over the lists it drew the frame before: whether the frame has
// fewer quads, more, none or some again, its mesh holds exactly this frame's quads (what a fresh
// geometry lays), with indices for those quads only.
TEST_F(DrawBatches, ABatchHoldsExactlyEachFramesQuadsAsItsListsAreLaidOver) {
  // Each row gives the number of crossed, flat and tail-fading ribbons in one frame. The sizes go
  // up and down, with an empty frame between, so leftovers from a longer frame would show.
  const std::size_t frames[][3] = {{4, 6, 3}, {2, 0, 0}, {7, 9, 5}, {0, 0, 0}, {3, 2, 2}, {8, 8, 8}};
  const std::string key = "Effect/joint.OZJ#0";
  for (const auto& ribbons : frames) {
    scene().joints.clear();
    for (std::size_t r = 0; r < 3; ++r) {
      for (std::size_t k = 0; k < ribbons[r]; ++k) {
        // Point counts run from 2 to 6. The first frame makes 20 crossed, 17 flat and 24 fading
        // quads, 61 in all; the second makes just 6, laid over those lists.
        scene().joints.push_back(row_ribbon(1100.0f + 10.0f * static_cast<float>(k), 2 + (k + r) % 5,
                                            static_cast<std::uint8_t>(r == 1), static_cast<std::uint8_t>(r == 2)));
      }
    }
    draw();
    BatchGeometry fresh;
    // The offset is the hero's position negated, and the ribbons go in the same order as in the
    // scene, so the lists can be compared element by element.
    for (const Joint& j : world.resource<Scene>().joints) push_ribbon(fresh, j, glm::vec3(-1000, -2000, 0), 0.0f);
    const engine::Mesh& m = mesh_of(key);
    // With no ribbons the fresh geometry has no vertices, while the batch holds the empty mesh, so
    // this case is compared apart.
    if (fresh.empty()) {
      EXPECT_EQ(m.positions, std::vector<glm::vec3>(3, glm::vec3(0.0f)));
      EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{0, 1, 2}));
      continue;
    }
    ASSERT_EQ(m.positions.size(), fresh.quads() * 4) << ribbons[0];
    EXPECT_EQ(m.positions, fresh.positions);
    EXPECT_EQ(m.uv0, fresh.uvs);
    EXPECT_EQ(m.colors, fresh.colours);
    EXPECT_EQ(m.indices, fresh.indices);
    EXPECT_TRUE(m.normals.empty());
    EXPECT_TRUE(m.uv1.empty());
  }
}

TEST(AnchorPoint, BonesArePosedThenScaledTurnedAndMoved) {
  engine::World world;
  // Two bones: the child one unit along x from its parent.
  auto model = std::make_shared<bmd::BmdModel>();
  // One action with one key, matching the single key given to each bone below.
  model->actions.push_back({1, false, 0});
  bmd::BmdBone parent, child;
  parent.keys.push_back({glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
  child.parent = 0;
  child.keys.push_back({glm::vec3(1.0f, 0, 0), glm::quat(1, 0, 0, 0)});
  model->bones = {parent, child};
  assets::Animated animated;
  animated.model = model;
  // The turn and the scale make the order of steps visible. Bone 1 with its offset is (1, 0, 5);
  // scaled by 10 it is (10, 0, 50), turned 90 degrees about z it is (0, 10, 50), and moved it is
  // (1000, 2310, 50).
  engine::Transform tf = engine::Transform::from_xyz(1000, 2300, 0);
  tf.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  tf.scale = glm::vec3(10.0f);
  const engine::Entity posed = world.spawn(tf, animated);
  const engine::Entity plain = world.spawn(tf);
  const engine::Entity gone = world.spawn(tf);
  world.despawn(gone);

  struct Case {
    Anchor anchor;
    std::optional<glm::vec3> want;
  };
  // A bone index past the model's end falls back to the entity's own position and drops the
  // offset, whereas a missing model or entity gives no point at all.
  const Case cases[] = {
      {Anchor::of_bone(posed, 1, {0, 0, 5}), glm::vec3(1000, 2310, 50)},
      {Anchor::of_bone(posed, 5, {0, 0, 5}), glm::vec3(1000, 2300, 0)},  // past the bones
      {Anchor::of_entity(posed), glm::vec3(1000, 2300, 0)},
      {Anchor::of_bone(plain, 1, {}), std::nullopt},                     // no animated model
      {Anchor::of_entity(gone), std::nullopt},
      {Anchor::world(), glm::vec3(0.0f)},
  };
  // Shared by all the cases, so the second bone anchor on the same entity finds the pose already
  // there.
  BonePoses poses;
  for (const Case& c : cases) {
    const auto got = anchor_point(world, c.anchor, poses);
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (got) {
      EXPECT_NEAR(got->x, c.want->x, 1e-3f);
      EXPECT_NEAR(got->y, c.want->y, 1e-3f);
      EXPECT_NEAR(got->z, c.want->z, 1e-3f);
    }
  }
  EXPECT_EQ(poses.size(), 1u);  // posed once for the frame
}

TEST_F(DrawBatches, WithoutOneHeroNothingIsDrawnOrMarked) {
  world.despawn(hero);
  scene().sprites.push_back(sprite(0));
  // This light has the clock's tick and would be passed on if there were a hero.
  scene().ground_lights.push_back(GroundLightRec{10, 20, 7, {1, 1, 1}, 3});
  draw();
  EXPECT_FALSE(world.resource<Scene>().sprites[0].drawn);
  EXPECT_TRUE(world.resource<Scene>().batches.empty());
  // The fixture does not insert this resource, so its absence shows that the draw stopped before
  // handing over any lights.
  EXPECT_FALSE(world.has_resource<world::TerrainLights>());
}

}  // namespace
}  // namespace orv::effects
