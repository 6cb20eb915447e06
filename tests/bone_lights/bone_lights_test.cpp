/*
 * Runs the bone light systems over actors spawned by hand and reads back the sprites that appear
 * as their children. The fixture points ORV_DATA at a folder of its own, so a test decides which
 * textures exist by writing them before the system runs. From there a test spawns actors, calls
 * bone_lights_for_new_actors and collects the BoneLight components by parent. The flicker test
 * then also moves the clock and runs bone_light_flicker. The last test leaves the fixture aside
 * and lets BoneLightsPlugin order the work inside an App.
 */
#include "bone_lights/bone_lights.hpp"

#include "actors/actor.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/bone_lights.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "fixtures/ozj_writer.hpp"
#include "orv/models/bmd_model.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace orv::bone_lights {
namespace {

namespace fs = std::filesystem;
using engine::Entity;

// A skeleton of `count` bones, each at (0, 0, 10 x its number).
bmd::SharedBmd skeleton(std::size_t count) {
  auto model = std::make_shared<bmd::BmdModel>();
  model->actions.push_back({1, false, 0});
  for (std::size_t i = 0; i < count; ++i) {
    bmd::BmdBone bone;
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation. With a single key the bone has one
    // place to be: bone 3 sits at z = 30.
    bone.keys.push_back({glm::vec3(0, 0, 10.0f * static_cast<float>(i)), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(std::move(bone));
  }
  return model;
}

// Gives each test an empty data folder and a bare world. ORV_DATA belongs to the whole process, so
// TearDown has to unset it or a later test would look into a folder that is gone.
class BoneLightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs out of each other's folder. The
    // remove_all below clears what a crashed run with the same id may have left.
    root = fs::path(::testing::TempDir()) / ("orv_bone_lights_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "Data" / "Effect");
    setenv("ORV_DATA", (root / "Data").c_str(), 1);
    // No plugin is added to this world, so the asset stores and the cache must be put in by hand
    // before a system runs.
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Assets<engine::StandardMaterial>{});
    w.insert_resource(engine::Assets<engine::Image>{});
    w.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    w.insert_resource(assets::Cache{});
  }
  void TearDown() override {
    unsetenv("ORV_DATA");
    fs::remove_all(root);
  }

  void write_texture(const char* name, std::uint32_t width, std::uint32_t height) {
    // size_t{width} widens the product before it is multiplied out. Every byte is 200, because the
    // tests look at a texture's size and not at its picture.
    const std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4, 200);
    const std::vector<std::uint8_t> bytes = fixtures::ozj_file(rgba, width, height, false);
    std::ofstream(root / "Data" / "Effect" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // All actors get the same 70 bones, enough for the highest bone checked here, number 39.
  Entity actor(actors::ActorKind kind, std::uint16_t monster_class) {
    actors::Actor record;
    record.kind = kind;
    record.class_number = monster_class;
    return w.spawn(std::move(record), assets::Animated{.model = skeleton(70)}, engine::Transform{},
                   engine::GlobalTransform{});
  }

  // The sprites hung under an actor.
  std::vector<const BoneLight*> sprites(Entity owner) {
    // The pointers lead into the world's own storage, so collect them again after anything that
    // adds or removes sprites.
    std::vector<const BoneLight*> out;
    for (auto [e, light, child_of] : w.query<const BoneLight, const engine::ChildOf>()) {
      // Checked for every sprite in the world, not just the wanted owner's: the owner field and
      // the parent link must agree.
      EXPECT_EQ(light.owner, child_of.parent);
      if (child_of.parent == owner) out.push_back(&light);
    }
    return out;
  }

  fs::path root;
  engine::World w;
};

TEST_F(BoneLightsTest, EachActorIsLookedAtOnceAndOnlyListedMonstersGetTheirRows) {
  // Class number 4 does bring sprites when the actor is a monster, as the flicker test shows.
  // Using it for a player proves that the kind is looked at as well as the number.
  const Entity player4 = actor(actors::ActorKind::Player, 4);
  const Entity plain = actor(actors::ActorKind::Monster, 2);
  const Entity hands = actor(actors::ActorKind::Monster, 46);
  const Entity horns = actor(actors::ActorKind::Monster, 237);
  orv::test::LogCapture log;
  // The filter is opened to debug so that even a low-level "lights on" line would be caught. The
  // second init puts the default settings back before the checks.
  engine::log::init({.filter = "debug", .to_stderr = false});
  w.run_system(bone_lights_for_new_actors);
  w.run_system(bone_lights_for_new_actors);  // a second look adds nothing
  engine::log::init({});
  EXPECT_EQ(log.count("lights on"), 0) << "the sprites come without a line";

  // Lit is also set on the two actors that get no sprites. It marks an actor as looked at, not as
  // carrying lights.
  for (const Entity e : {player4, plain, hands, horns}) EXPECT_TRUE(w.has<Lit>(e));
  EXPECT_TRUE(sprites(player4).empty());
  EXPECT_TRUE(sprites(plain).empty());

  const auto six = sprites(hands);
  ASSERT_EQ(six.size(), 6u);
  // Counting by bone shows the split, three on bone 30 and three on bone 39. A second run that
  // added sprites would show here as six and six.
  std::map<std::size_t, int> per_bone;
  for (const BoneLight* l : six) ++per_bone[l->bone];
  EXPECT_EQ(per_bone, (std::map<std::size_t, int>{{30, 3}, {39, 3}}));
  // The first and last entries are checked by position, so this relies on the sprites coming back
  // in the order of their rows.
  EXPECT_EQ(six[0]->texture, "lightning2.OZJ");
  EXPECT_EQ(six[5]->texture, "Shiny03.OZJ");

  const auto two = sprites(horns);
  ASSERT_EQ(two.size(), 2u);
  std::vector<float> spins;
  for (const BoneLight* l : two) {
    EXPECT_EQ(l->bone, 20u);
    EXPECT_EQ(l->texture, "lightning2.OZJ");
    spins.push_back(l->spin);
  }
  // Sorted because the order of the two does not matter here, only that they turn in opposite
  // directions at the same rate.
  std::sort(spins.begin(), spins.end());
  EXPECT_EQ(spins, (std::vector<float>{-20.0f, 20.0f}));
}

TEST_F(BoneLightsTest, SpritesShareOneQuadAndSizeByTheirTexture) {
  write_texture("eye01.OZJ", 32, 16);  // the sparks and shines are missing
  const Entity a = actor(actors::ActorKind::Monster, 48);
  const Entity b = actor(actors::ActorKind::Monster, 48);
  w.run_system(bone_lights_for_new_actors);

  const auto first = sprites(a);
  const auto second = sprites(b);
  ASSERT_EQ(first.size(), 10u);
  ASSERT_EQ(second.size(), 10u);
  // One handle is compared with all twenty sprites, so the quad must be shared between actors and
  // not just within one.
  const engine::Handle<engine::Mesh> quad = first[0]->mesh;
  for (const auto& list : {first, second}) {
    for (const BoneLight* l : list) EXPECT_EQ(l->mesh, quad);
  }
  const engine::Mesh* mesh = w.resource<engine::Assets<engine::Mesh>>().get(quad);
  ASSERT_NE(mesh, nullptr);
  // Corners at plus and minus 0.5 make a square of side 1. Scaling it by the drawn width and
  // height therefore gives exactly that size, centred on the sprite's place.
  for (const glm::vec3& p : mesh->positions) {
    EXPECT_FLOAT_EQ(std::fabs(p.x), 0.5f);
    EXPECT_FLOAT_EQ(std::fabs(p.y), 0.5f);
  }
  // Eye (size 1) of a loaded 32 x 16 texture; spark (size 2) of a missing one counts 64 x 64.
  EXPECT_EQ(first[0]->texture, "eye01.OZJ");
  EXPECT_FLOAT_EQ(first[0]->drawn_width, 32.0f);
  EXPECT_FLOAT_EQ(first[0]->drawn_height, 16.0f);
  EXPECT_EQ(first[2]->texture, "Spark02.OZJ");
  EXPECT_FLOAT_EQ(first[2]->drawn_width, 128.0f);
  EXPECT_FLOAT_EQ(first[2]->drawn_height, 128.0f);
}

TEST_F(BoneLightsTest, EyeLightsPulseBetweenHalfAndOnePointOneEachInItsOwnMaterial) {
  w.insert_resource(engine::Time{});
  w.spawn(engine::Camera{}, engine::Camera3d{}, engine::GlobalTransform{});
  const Entity eyes = actor(actors::ActorKind::Monster, 4);
  const Entity ice = actor(actors::ActorKind::Monster, 706);  // eye01 too, in another colour
  w.run_system(bone_lights_for_new_actors);
  ASSERT_EQ(sprites(eyes).size(), 2u);
  ASSERT_EQ(sprites(ice).size(), 5u);
  // The handles are kept and looked up again after each flicker run, so the pulse has to change
  // the stored material in place. A new material per frame would leave these values still.
  const assets::StandardMaterialHandle eye_material = sprites(eyes)[0]->material;
  const assets::StandardMaterialHandle ice_material = sprites(ice)[0]->material;
  // Both monsters use the same texture. If they shared a material too, the pulse of one would
  // overwrite the colour of the other.
  ASSERT_NE(eye_material, ice_material);

  // Sets the clock to an absolute time instead of stepping it, so the calls do not depend on each
  // other or on their order.
  auto red_at = [&](float ms) {
    w.resource_mut<engine::Time>().elapsed_secs = ms / 1000.0f;
    w.run_system(assets::bone_light_flicker);
    return w.resource<engine::Assets<engine::StandardMaterial>>().get(eye_material)->base_color.r;
  };
  // The three values fit red = 0.8 + 0.3 x sin(0.002 x ms). 785.398 ms gives sin 1 and 1.1,
  // 2356.194 ms gives sin -1 and 0.5, and 3141.593 ms more is a full turn.
  EXPECT_NEAR(red_at(785.398f), 1.1f, 1e-3f);   // sin(pi / 2)
  EXPECT_NEAR(red_at(2356.194f), 0.5f, 1e-3f);  // sin(3 pi / 2)
  EXPECT_NEAR(red_at(785.398f + 3141.593f), 1.1f, 1e-3f);  // one period later
  // The ice eyes pulse in their own colour: red 0.4 x (0.7 + 0.15).
  EXPECT_NEAR(w.resource<engine::Assets<engine::StandardMaterial>>().get(ice_material)->base_color.r, 0.4f * 0.85f,
              1e-3f);
}

// The plugin's frame: a new monster's sprites are made and, in the same run of the frame schedule,
// placed at their bones and sized against the model.
TEST(BoneLightsPlugin, TheFrameMakesTheSpritesAndPlacesThemAtTheirBones) {
  engine::App app;
  engine::World& w = app.world();
  w.insert_resource(engine::Assets<engine::Mesh>{});
  w.insert_resource(engine::Assets<engine::StandardMaterial>{});
  w.insert_resource(engine::Assets<engine::Image>{});
  w.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
  w.insert_resource(assets::Cache{});
  w.insert_resource(engine::Time{});
  w.spawn(engine::Camera{}, engine::Camera3d{}, engine::GlobalTransform{});
  actors::Actor record;
  record.kind = actors::ActorKind::Monster;
  record.class_number = 4;
  const Entity eyes = w.spawn(std::move(record), assets::Animated{.model = skeleton(70)}, engine::Transform{},
                              engine::GlobalTransform{});
  app.add_plugins(BoneLightsPlugin{});
  ASSERT_TRUE(app.finish()) << (app.errors().empty() ? "" : app.errors().front());
  // The schedule runs just once. If the placing step came before the making step, the new sprites
  // would still have their starting transforms and the checks below would fail.
  ASSERT_TRUE(w.run_schedule(engine::Update));

  // Counted so that a query that finds no sprites cannot pass as success.
  std::size_t placed = 0;
  for (auto [e, light, child_of, transform] : w.query<const BoneLight, const engine::ChildOf, const engine::Transform>()) {
    ASSERT_EQ(child_of.parent, eyes);
    // Bone k of the skeleton stands at (0, 0, 10 k); the model is not scaled.
    EXPECT_EQ(transform.translation, light.offset + glm::vec3(0, 0, 10.0f * static_cast<float>(light.bone)));
    // Compared with the light's own drawn size, so the test holds whether or not a texture was
    // found.
    EXPECT_EQ(transform.scale, glm::vec3(light.drawn_width, light.drawn_height, 1.0f));
    ++placed;
  }
  EXPECT_EQ(placed, 2u);
}

}  // namespace
}  // namespace orv::bone_lights
