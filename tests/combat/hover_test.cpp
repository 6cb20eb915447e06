// The hovered actor: the slab test, the pick boxes and the pick through a camera's ray.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/edge_shells.hpp"
#include "combat/hover.hpp"
#include "combat_core/hovered.hpp"
#include "dev_core/hover_centre.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/window/window.hpp"
#include "safe/safe_area.hpp"
#include "siege_war/siege_war.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"
#include "support/log_capture.hpp"
#include "support/top_camera.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace orv::combat {
namespace {

TEST(PickBoxes, SlabTestHitsAndMisses) {
  const PickBox box{{0, 0, 0}, {10, 10, 10}};
  struct Case {
    glm::vec3 origin, direction;
    bool hits;
    const char* what;
  };
  const Case cases[] = {
      {{-5, 5, 5}, {1, 0, 0}, true, "straight through along x"},
      {{5, 5, 50}, {0, 0, -1}, true, "from above"},
      {{-5, -5, -5}, glm::normalize(glm::vec3(1, 1, 1)), true, "diagonal through two corners"},
      {{20, 5, 5}, {1, 0, 0}, false, "box behind the origin"},
      {{5, 5, 5}, {1, 0, 0}, true, "origin inside"},
      {{-5, 15, 5}, {1, 0, 0}, false, "parallel to y, outside its range"},
      {{-5, 10, 5}, {1, 0, 0}, true, "grazing the face"},
      {{-10, 0, 5}, glm::normalize(glm::vec3(1, -1, 0)), false, "leaves y before entering x"},
      {{-5, 12, 5}, glm::normalize(glm::vec3(1, -1, 0)), true, "enters x, then y, leaves later"},
  };
  for (const Case& c : cases) EXPECT_EQ(ray_hits_box(c.origin, c.direction, box), c.hits) << c.what;
}

TEST(PickBoxes, PlayersAreNarrowerAndLowerThanMonsters) {
  const PickBox player = pick_box({100, 200, 10}, true);
  EXPECT_EQ(player.low, glm::vec3(40, 140, 10));
  EXPECT_EQ(player.high, glm::vec3(140, 240, 130));
  const PickBox monster = pick_box({100, 200, 10}, false);
  EXPECT_EQ(monster.low, glm::vec3(40, 140, 10));
  EXPECT_EQ(monster.high, glm::vec3(150, 250, 160));
}

// A camera 1000 units above the ground looking straight down, the pointer at the window's centre.
struct PickWorld : ::testing::Test {
  engine::World world;
  engine::Entity window;
  void SetUp() override {
    engine::Window w;
    w.resolution.physical_width = 800;
    w.resolution.physical_height = 600;
    w.cursor_position = glm::vec2(400, 300);
    window = world.spawn(std::move(w), engine::PrimaryWindow{});
    test_support::spawn_top_camera(world, 800, 600);
    siege_war::set_crown_open(false);
  }
  engine::Entity actor(std::uint16_t index, glm::vec3 at, std::uint16_t class_number = 1) {
    actors::Actor a;
    a.index = index;
    a.class_number = class_number;
    a.name = "m" + std::to_string(index);
    return world.spawn(engine::Transform::from_translation(at), std::move(a));
  }
  std::optional<engine::Entity> pick() {
    world.run_system(pick_hovered);
    return world.resource<Hovered>().entity;
  }
};

TEST_F(PickWorld, EqualDistancesGoToTheLowerIndex) {
  const engine::Entity high = actor(9, {10, 0, 0});
  const engine::Entity low = actor(4, {-10, 0, 0});
  EXPECT_EQ(pick(), low);
  world.get_mut<actors::Actor>(low)->dying = true;
  EXPECT_EQ(pick(), high) << "a dying actor is passed over";
  world.get_mut<actors::Actor>(high)->quiet = true;
  EXPECT_EQ(pick(), std::nullopt) << "and so is a quiet one";
}

TEST_F(PickWorld, NearestToTheCameraWins) {
  actor(1, {0, 0, 0});
  const engine::Entity raised = actor(2, {20, 0, 300});
  actor(3, {500, 500, 0});  // off the ray
  EXPECT_EQ(pick(), raised);
}

// A monster nearer the camera covers a player on the same ray: the monster is the hovered actor,
// whatever the player behind it is.
TEST_F(PickWorld, AMonsterNearerTheCameraCoversAPlayer) {
  const engine::Entity player = actor(7, {0, 0, 0});
  world.get_mut<actors::Actor>(player)->kind = actors::ActorKind::Player;
  const engine::Entity monster = actor(3, {10, 0, 100});
  EXPECT_EQ(pick(), monster);
}

// A trap is never hovered, and its line is written once however often the pick meets it.
TEST_F(PickWorld, TrapsAreNeverHoveredAndAWindowBlocksThePick) {
  orv::test::LogCapture log;
  const engine::Entity trap = actor(5, {0, 0, 0}, 104);
  EXPECT_EQ(pick(), std::nullopt);
  EXPECT_EQ(pick(), std::nullopt);
  EXPECT_EQ(log.count("combat: trap 5 (m5) left out of the pick"), 1);
  world.get_mut<actors::Actor>(trap)->class_number = 216;
  EXPECT_EQ(pick(), std::nullopt) << "216 is a trap while the siege war is off";
  siege_war::set_crown_open(true);
  EXPECT_EQ(pick(), trap);
  world.insert_resource(windows::PointerOverUi{true});
  EXPECT_EQ(pick(), std::nullopt);
  siege_war::set_crown_open(false);
}

// The windows' item camera draws the items in their cells (the bag, the potion slots of the bar)
// as a 3D camera of its own, active while any cell shows a model: the world's pick passes it by.
TEST_F(PickWorld, AnActiveItemCameraDoesNotStopThePick) {
  const engine::Entity monster = actor(1, {0, 0, 0});
  engine::Camera item_camera;
  item_camera.order = 50;
  engine::ComputedCamera computed;
  computed.valid = true;
  world.spawn(item_camera, engine::Camera3d{}, computed, engine::GlobalTransform{}, engine::OverlayCamera{});
  EXPECT_EQ(pick(), monster);
}

TEST_F(PickWorld, NoPointerInTheWindowNothingHovered) {
  actor(1, {0, 0, 0});
  world.get_mut<engine::Window>(window)->cursor_position.reset();
  EXPECT_EQ(pick(), std::nullopt);
}

// The test mode (ORV_HOVER): the actor drawn nearest the window's centre, its world point lifted
// 100 units up; the map root turns the map frame (z up) into the world's (y up).
TEST_F(PickWorld, TestModeTakesTheActorDrawnNearestTheCentreLiftedUp) {
  world.insert_resource(dev::HoverAtCentre{});
  world::TerrainMap map;
  map.root = world.spawn(engine::GlobalTransform{
      engine::Transform::from_rotation(glm::angleAxis(-glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f))).matrix()});
  world.insert_resource(std::move(map));
  // Lifted 100 up, this one stands on the camera's axis; one lifted 100 along the map's y would.
  const engine::Entity lifted = actor(1, {0, 0, -100});
  actor(2, {0, 0, 0});
  actor(3, {900, 0, 0});  // more than 400 pixels off
  EXPECT_EQ(pick(), lifted);
}

// In the portrait layout the centre is that of the window's top view: the height capped at the
// width times 0.5625.
TEST(PickTestMode, PortraitLayoutCapsTheHeightFromTheWidth) {
  engine::World world;
  engine::Window w;
  w.resolution.physical_width = 600;
  w.resolution.physical_height = 1000;
  world.spawn(std::move(w), engine::PrimaryWindow{});
  const test_support::TopCamera camera = test_support::spawn_top_camera(world, 600, 1000);
  world.insert_resource(dev::HoverAtCentre{});
  siege_war::set_crown_open(false);
  // A point on the ground under a screen point, lowered by the test mode's lift.
  const auto under = [&](glm::vec2 screen) {
    const auto ray = engine::viewport_to_world(camera.computed, camera.eye, screen);
    const glm::vec3 ground = ray->point_at(ray->origin.z / -ray->direction.z);
    return ground - glm::vec3(0.0f, 100.0f, 0.0f);
  };
  const auto spawn = [&](std::uint16_t index, glm::vec3 at) {
    actors::Actor a;
    a.index = index;
    a.class_number = 1;
    return world.spawn(engine::Transform::from_translation(at), std::move(a));
  };
  const engine::Entity window_centre = spawn(1, under({300, 500}));
  const engine::Entity view_centre = spawn(2, under({300, 169}));
  const auto pick = [&] {
    world.run_system(pick_hovered);
    return world.resource<Hovered>().entity;
  };
  EXPECT_EQ(pick(), window_centre);
  safe::set_portrait_layout(true);
  const auto upright = pick();
  safe::set_portrait_layout(false);
  EXPECT_EQ(upright, view_centre) << "round(600 x 0.5625) = 338 high: its centre at 169";
}

// The outline follows the hovered actor, and an actor hovered before its body is built gets its
// outline as soon as the body is there.
TEST(Outline, FollowsTheHoveredActorAndWaitsForItsBody) {
  engine::World world;
  world.insert_resource(engine::Assets<engine::Mesh>{});
  world.insert_resource(engine::Assets<engine::StandardMaterial>{});
  world.insert_resource(engine::Assets<engine::Image>{});
  world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
  world.insert_resource(assets::Cache{});
  const engine::Entity first = world.spawn(engine::Transform{}, actors::Actor{}, assets::Animated{});
  const engine::Entity bodiless = world.spawn(engine::Transform{}, actors::Actor{});
  world.insert_resource(Hovered{first});
  world.run_system(outline_hovered);
  EXPECT_TRUE(world.has<assets::Edge>(first));

  world.resource_mut<Hovered>().entity = bodiless;
  world.run_system(outline_hovered);
  EXPECT_FALSE(world.has<assets::Edge>(first)) << "the old outline goes";
  EXPECT_FALSE(world.has<assets::Edge>(bodiless));
  world.insert(bodiless, assets::Animated{});
  world.run_system(outline_hovered);
  EXPECT_TRUE(world.has<assets::Edge>(bodiless));

  world.resource_mut<Hovered>().entity.reset();
  world.run_system(outline_hovered);
  EXPECT_FALSE(world.has<assets::Edge>(bodiless));
}

TEST(Outline, KindByLookUpAndActor) {
  EXPECT_EQ(outline_kind(true, false, false), 2);
  EXPECT_EQ(outline_kind(false, true, false), 0);
  EXPECT_EQ(outline_kind(false, false, true), 0);
  EXPECT_EQ(outline_kind(false, false, false), 1);
}

}  // namespace
}  // namespace orv::combat
