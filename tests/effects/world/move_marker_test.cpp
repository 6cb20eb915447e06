// The click-to-move marker: built once per new walk target on walkable ground, replacing the last
// marker's pieces and flares, with four flares circling above the tile on their own seeds.
#include "assets/shading/model_lighting.hpp"
#include "effects/kinds/marker_part.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects/world/move_marker.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player/records.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace orv::effects {
namespace {

// Drives the walk-target marker one frame at a time and inspects what it leaves in the world:
// piece entities tagged MarkerPart, and flares kept as joints in the shared Scene. A test sets the
// goal with target(), calls frame() to run mark_move_target and flush its changes, then compares
// marker_parts() and flares() with what stood before. The marker code remembers the last target
// between frames, so the order of target() and frame() calls decides whether a marker is built,
// replaced or left alone. The last test calls build_move_marker directly, to supply asset stores
// and a facing.
class MoveMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flares draw their seeds from the shared generator, so resetting it keeps one test's
    // draws from changing the next test's.
    shared_rng_reset();
    world.insert_resource(Scene{});
    world.insert_resource(player::MoveMarker{});
    world::TerrainMap map;
    map.terrain.heights.assign(65536, 30.0f);
    map.terrain.attributes.assign(65536, 0);
    // Attributes are indexed y * 256 + x, so these two entries are tiles (12, 20) and (13, 20),
    // which the table of cases further down relies on.
    map.terrain.attributes[20 * 256 + 12] = 1;  // walkable, with something on it
    map.terrain.attributes[20 * 256 + 13] = 4;  // a wall
    map.root = world.spawn_empty();
    world.insert_resource(std::move(map));
    hero = world.spawn(player::Player{}, engine::Transform::from_xyz(1000.0f, 2000.0f, 30.0f));
  }

  void target(bool shown, std::int32_t x, std::int32_t y) {
    auto& m = world.resource_mut<player::MoveMarker>();
    m.shown = shown;
    m.goal = {x, y};
  }
  void frame() {
    mark_move_target(world);
    // Spawns and despawns are applied here, so a query made after frame() sees the finished state.
    world.flush();
  }
  std::vector<engine::Entity> marker_parts() {
    std::vector<engine::Entity> out;
    for (auto [e, part] : world.query<const MarkerPart>()) out.push_back(e);
    // Sorting makes two results comparable with ==, whatever order the query visits the entities
    // in.
    std::sort(out.begin(), out.end());
    return out;
  }
  // The pointers lead into the scene's joint list and may dangle once that list changes, so fetch
  // them again after each frame().
  std::vector<const Joint*> flares() {
    std::vector<const Joint*> out;
    for (const Joint& j : world.resource<Scene>().joints) {
      if (j.marker_tag == 1) out.push_back(&j);
    }
    return out;
  }

  engine::World world;
  engine::Entity hero;
};

TEST_F(MoveMarkerTest, OneTargetBuildsOneMarkerOfThreePiecesAndFourFlares) {
  world.resource_mut<Scene>().joints.push_back(Joint{.life = 9, .id = 77});  // someone else's ribbon
  target(true, 10, 20);
  // The goal stays the same over four frames, so the counts below also prove that only the first
  // frame builds.
  for (int i = 0; i < 4; ++i) frame();

  ASSERT_EQ(marker_parts().size(), 3u);  // no model without the asset stores
  std::vector<std::pair<FxKind, std::int32_t>> kinds;
  for (const engine::Entity e : marker_parts()) {
    const Fx& fx = *world.get<Fx>(e);
    kinds.emplace_back(fx.kind(), fx.life);
    // Tile (10, 20) is 100 units wide, which puts its centre at (1050, 2050), and the ground there
    // is 30.
    EXPECT_EQ(fx.pos, glm::vec3(1050.0f, 2050.0f, 30.0f));
    EXPECT_EQ(fx.dir, glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_FALSE(fx.owner);
    if (fx.kind() == FxKind::MarkerPin) EXPECT_FLOAT_EQ(fx.part.f32(4), 1.8f);
    if (fx.kind() == FxKind::MarkerImpact) {
      EXPECT_FLOAT_EQ(fx.part.f32(4), 1.0f);
      EXPECT_FLOAT_EQ(fx.part.f32(8), 1.0f);
    }
    const auto* parent = world.get<engine::ChildOf>(e);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->parent, world.resource<world::TerrainMap>().root);
  }
  // Pairs sort by kind first, so the expected list has to follow the order of the FxKind values.
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<std::pair<FxKind, std::int32_t>>{
                       {FxKind::MarkerModel, 30}, {FxKind::MarkerPin, 30}, {FxKind::MarkerImpact, 24}}));

  const auto& joints = world.resource<Scene>().joints;
  ASSERT_EQ(joints.size(), 5u);
  EXPECT_EQ(joints[0].id, 77u);  // left alone
  std::set<float> seeds;
  for (const Joint* j : flares()) {
    EXPECT_EQ(j->kind, JointKind::BuffOrbit);
    EXPECT_EQ(j->head, glm::vec3(1050.0f, 2050.0f, 140.0f));
    // The orbit's base is 10 above the ground of 30, and the head starts another 100 higher, at
    // 140.
    EXPECT_EQ((glm::vec3{j->params[0], j->params[1], j->params[2]}), glm::vec3(1050.0f, 2050.0f, 40.0f));
    EXPECT_EQ(j->params[3], 20.0f);
    EXPECT_EQ(j->params[4], 40.0f);
    EXPECT_EQ(j->params[5], 100.0f);
    EXPECT_GE(j->params[6], 0.0f);
    EXPECT_LE(j->params[6], 999.0f);
    EXPECT_EQ(j->params[8], 0.0f);  // no buffs to watch
    EXPECT_FALSE(j->target);
    EXPECT_EQ(j->texture, "Effect/flare01.OZJ");
    EXPECT_EQ(j->life, 30);
    EXPECT_EQ(j->width, 5.0f);
    EXPECT_EQ(j->colour, glm::vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(j->max_points, 30u);
    seeds.insert(j->params[6]);
  }
  EXPECT_EQ(seeds.size(), 4u) << "each flare has its own seed";
}

TEST_F(MoveMarkerTest, FlaresCircleAboveTheTileOnTheirOwnOrbits) {
  target(true, 10, 20);
  frame();
  Scene& scene = world.resource_mut<Scene>();
  std::vector<std::vector<glm::vec3>> heads(4);
  // Twenty-nine steps stay below the flares' starting life of 30, and the scene holds no other
  // joints, so indices 0 to 3 keep meaning the same four flares.
  for (std::uint32_t tick = 1; tick <= 29; ++tick) {
    step_ribbons(scene, tick, {});
    for (std::size_t i = 0; i < 4; ++i) {
      const Joint& j = scene.joints[i];
      heads[i].push_back(j.head);
      EXPECT_LE(glm::length(glm::vec2(j.head) - glm::vec2(1050.0f, 2050.0f)), 20.0f + 1e-3f);
      // The limits follow from the flare's parameters: base 40 plus 100, give or take 40, runs
      // from 100 to 180, and the distance from the centre stays within 20.
      EXPECT_GE(j.head.z, 30.0f + 70.0f - 1e-3f);
      EXPECT_LE(j.head.z, 30.0f + 150.0f + 1e-3f);
    }
  }
  EXPECT_NE(heads[0], heads[1]);
  EXPECT_NE(heads[2], heads[3]);
}

TEST_F(MoveMarkerTest, ANewTileReplacesTheMarkerInTheSameFrame) {
  target(true, 10, 20);
  frame();
  const std::vector<engine::Entity> first = marker_parts();
  target(true, 11, 20);
  frame();
  const std::vector<engine::Entity> second = marker_parts();
  ASSERT_EQ(second.size(), 3u);
  for (const engine::Entity e : first) EXPECT_FALSE(world.alive(e));
  // Four rather than eight: the old flares have to leave the joint list in the frame that adds the
  // new ones.
  ASSERT_EQ(flares().size(), 4u);
  for (const Joint* j : flares()) EXPECT_EQ(j->params[0], 1150.0f);
}

TEST_F(MoveMarkerTest, TilesOffTheMapOrNotWalkableBuildNothingAndLeaveTheLastMarker) {
  struct Case {
    std::int32_t x, y;
    bool built;
  };
  // The x cases need a range check of their own, since their table index is still valid: (-1, 5)
  // gives 1279, which is tile (255, 4), and (256, 5) gives 1536, which is tile (0, 6). For (5, -1)
  // the index would be -251.
  for (const Case c : {Case{-1, 5, false}, Case{256, 5, false}, Case{5, -1, false}, Case{13, 20, false},
                       Case{12, 20, true}, Case{255, 255, true}}) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    // Hiding the target makes the marker code forget the last goal, so (10, 20) is built afresh
    // for each case and no case depends on the one before.
    target(false, 0, 0);
    frame();
    target(true, 10, 20);
    frame();
    const std::vector<engine::Entity> before = marker_parts();
    target(true, c.x, c.y);
    frame();
    if (c.built) {
      EXPECT_NE(marker_parts(), before);
      EXPECT_EQ(flares().at(0)->params[0], (static_cast<float>(c.x) + 0.5f) * 100.0f);
    } else {
      EXPECT_EQ(marker_parts(), before);
      // A refused tile leaves the flares of (10, 20) in place, centred on x 1050.
      EXPECT_EQ(flares().at(0)->params[0], 1050.0f);
    }
    EXPECT_EQ(marker_parts().size(), 3u);
    EXPECT_EQ(flares().size(), 4u);
  }
  // A refused tile is not tried again, but the next valid one builds.
  target(true, 13, 20);
  frame();
  const std::vector<engine::Entity> kept = marker_parts();
  target(true, 14, 20);
  frame();
  EXPECT_NE(marker_parts(), kept);
}

TEST_F(MoveMarkerTest, AClearedTargetSetAgainBuildsAnewAndNoHeroMeansNoMarker) {
  target(true, 10, 20);
  frame();
  const std::vector<engine::Entity> first = marker_parts();
  // A second frame with an unchanged goal must not rebuild, so the same entities are still there.
  frame();
  EXPECT_EQ(marker_parts(), first);
  target(false, 10, 20);
  frame();
  EXPECT_EQ(marker_parts(), first) << "hiding the target leaves the parts to run out";
  target(true, 10, 20);
  frame();
  EXPECT_NE(marker_parts(), first);

  world.despawn(hero);
  target(true, 30, 30);
  frame();
  // Tile (30, 30) would centre the flares on 3050; 1050 means the old marker was left as it was.
  for (const Joint* j : flares()) EXPECT_EQ(j->params[0], 1050.0f);
  world.spawn(player::Player{}, engine::Transform{});
  world.spawn(player::Player{}, engine::Transform{});
  frame();
  for (const Joint* j : flares()) EXPECT_EQ(j->params[0], 1050.0f) << "two heroes: none is the hero";
}

TEST_F(MoveMarkerTest, TheMarkerModelStandsOnTheTileTurnedLikeTheHeroAndLit) {
  // Declared before the stores, the folder is destroyed after them, so it exists for as long as
  // they do.
  effects_test::DataFolder files;
  files.model("Effect/MoveTargetPosEffect.bmd",
              effects_test::model_of({effects_test::square("pin.jpg", {0, 0, 0}, 40)}));
  files.texture("Effect/pin.OZJ", 255, 200, 0);
  effects_test::Stores stores;
  FxContext ctx = fx_context(world, &stores.assets);
  const glm::quat facing = glm::angleAxis(0.7f, glm::vec3(0.0f, 0.0f, 1.0f));
  ASSERT_TRUE(build_move_marker(ctx, 10, 20, facing));
  world.flush();
  // With the model file available the marker has a fourth part, against three when there are no
  // asset stores.
  ASSERT_EQ(marker_parts().size(), 4u);
  std::optional<engine::Entity> model;
  for (auto [e, fx] : world.query<const Fx>()) {
    if (fx.kind() == FxKind::MarkerModel) model = fx.second;
  }
  ASSERT_TRUE(model);
  EXPECT_TRUE(world.has<MarkerPart>(*model));
  const auto* light = world.get<assets::GroundLight>(*model);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->colour[0], 1.0f);
  EXPECT_EQ(light->colour[1], 0.7f);
  EXPECT_EQ(light->colour[2], 0.3f);
  const auto& place = *world.get<engine::Transform>(*model);
  EXPECT_EQ(place.translation, glm::vec3(1050.0f, 2050.0f, 30.0f));
  EXPECT_EQ(place.scale, glm::vec3(0.6f));
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(place.rotation, facing)), 1.0f, 1e-5f);

  // The next marker takes the model away with the rest.
  ASSERT_TRUE(build_move_marker(ctx, 11, 20, facing));
  world.flush();
  EXPECT_FALSE(world.alive(*model));
}

}  // namespace
}  // namespace orv::effects
