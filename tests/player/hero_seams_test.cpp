// The hero's seams that read other modules: the worn items' map rule, the developer's gear
// override and the cursor's heading on the ground.
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "hero_fixture.hpp"
#include "inventory/inventory.hpp"
#include "player/hero_seams.hpp"
#include "player_core/screen_geometry.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdlib>
#include <numbers>

namespace {

using namespace orv::player;

orv::items::Item item(std::uint8_t group, std::uint16_t index, std::uint8_t durability = 255) {
  orv::items::Item i;
  i.group = group;
  i.index = index;
  i.durability = durability;
  return i;
}

TEST(HeroSeams, TheWornItemsDecideTheEquipmentRuleOfMaps7And10) {
  struct Case {
    const char* what;
    std::uint16_t map;
    std::optional<orv::items::Item> wings, mount, ring2;
    std::optional<std::uint32_t> refusal;
  };
  const Case cases[] = {
      {"map 7 riding 13/3", 7, std::nullopt, item(13, 3), std::nullopt, 261},
      {"map 7 riding 13/4", 7, std::nullopt, item(13, 4), std::nullopt, std::nullopt},
      {"map 10 on foot", 10, std::nullopt, std::nullopt, std::nullopt, 263},
      {"map 10 with worn-out wings", 10, item(12, 5, 0), std::nullopt, std::nullopt, 263},
      {"map 10 with wings", 10, item(12, 5, 1), std::nullopt, std::nullopt, std::nullopt},
      {"map 10 with wings and a ring 13/40", 10, item(12, 5, 1), std::nullopt, item(13, 40), 263},
      {"another map", 3, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    engine::World world;
    orv::inventory::Inventory inventory;
    for (const auto& [slot, worn] : {std::pair{7, c.wings}, std::pair{8, c.mount}, std::pair{11, c.ring2}})
      if (worn) inventory.items[static_cast<std::uint8_t>(slot)] = *worn;
    world.insert_resource(std::move(inventory));
    EXPECT_EQ(map_entry_refusal_now(world, c.map), c.refusal) << c.what;
  }
  engine::World bare;  // no equipment known: nothing flies
  EXPECT_EQ(map_entry_refusal_now(bare, 10), std::optional<std::uint32_t>(263));
}

TEST(HeroSeams, TheGearOverrideRewritesTheNamedSlotsAndEmptiesTheWings) {
  Worn worn{};
  worn[2] = WornItem{7, 3, 9, 0};
  worn[7] = WornItem{12, 5, 0, 0};
  worn[8] = WornItem{13, 37, 0, 3};  // a pet's option bits
  Worn untouched = worn;
  apply_wear_override(untouched, std::nullopt);
  EXPECT_EQ(untouched, worn) << "unset, or not valid text";
  apply_wear_override(worn, "0:4,18,11;3:8,5,x;2:7,abc");
  EXPECT_EQ(worn[0], (WornItem{4, 18, 11, 0}));
  EXPECT_EQ(worn[3], (WornItem{8, 5, 0, 1}));  // "x": state 1
  EXPECT_FALSE(worn[2].has_value());            // an index that does not read empties the slot
  EXPECT_FALSE(worn[7].has_value());
  EXPECT_EQ(worn[8], (WornItem{13, 37, 0, 3}));  // not named: kept, option bits and all
}

// ORV_WEAR is read once per run, at its first use: a later change of the environment changes
// nothing, and a value that is not valid text is no override. Each run in a process of its own.
TEST(HeroSeams, TheGearOverrideReadsItsSwitchOncePerRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto read_once = [] {
    ::setenv("ORV_WEAR", "0:4,18", 1);
    Worn first{};
    apply_wear_override(first);
    ::setenv("ORV_WEAR", "0:5,1", 1);
    Worn second{};
    apply_wear_override(second);
    return first[0] == WornItem{4, 18, 0, 0} && second[0] == WornItem{4, 18, 0, 0};
  };
  EXPECT_EXIT(std::exit(read_once() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  const auto garbled = [] {
    ::setenv("ORV_WEAR", "2:7,\xff", 1);
    Worn worn{};
    worn[2] = WornItem{7, 3, 9, 0};
    worn[7] = WornItem{12, 5, 0, 0};
    const Worn before = worn;
    apply_wear_override(worn);
    return worn == before;
  };
  EXPECT_EXIT(std::exit(garbled() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// The orbit camera at yaw 0 looks along -x (map frame): screen right is +y on the ground, screen
// up is -x. The answer is the same with or without a turned map root.
// The windows' item camera: an active overlay camera at the origin, made before the world's camera
// so that a lookup taking the first 3D camera would take it.
void spawn_item_camera(engine::World& world) {
  engine::Camera camera;
  camera.order = 50;
  engine::ComputedCamera computed;
  computed.valid = true;
  computed.target_size = {640, 480};
  computed.viewport_size = {640, 480};
  computed.clip_from_view = engine::projection_matrix(engine::Projection::from(engine::PerspectiveProjection{}));
  world.spawn(camera, engine::Camera3d{}, computed, engine::GlobalTransform{}, engine::OverlayCamera{});
}

// The cursor heading and ray come from the world's camera, never from the item camera over it.
TEST(HeroSeams, TheCursorHeadingLaysTheCanvasOffsetOnTheGround) {
  const glm::quat to_world = glm::angleAxis(-std::numbers::pi_v<float> / 2.0f, glm::vec3(1.0f, 0.0f, 0.0f));
  for (bool rooted : {false, true}) {
    orv::player::test::HeroApp app;
    engine::World& world = app.world();
    glm::quat root = to_world;
    if (rooted) {
      root = to_world * glm::angleAxis(0.7f, glm::vec3(0.0f, 0.0f, 1.0f));
      world.resource_mut<orv::world::TerrainMap>().root = world.spawn(engine::Transform{glm::vec3(0.0f), root, glm::vec3(1.0f)});
    }
    const engine::Transform in_map = orbit_camera_transform({5000.0f, 5000.0f, 0.0f}, 0.0f, 1300.0f);
    spawn_item_camera(world);
    world.spawn(engine::Camera3d{}, engine::GlobalTransform{glm::mat4_cast(root) * in_map.matrix()});
    auto heading_at = [&](float x, float y) {
      world.get_mut<engine::Window>(app.window)->cursor_position = glm::vec2(x, y);
      return cursor_heading_now(world);
    };
    const auto right = heading_at(420.0f, 180.0f);
    ASSERT_TRUE(right.has_value());
    EXPECT_NEAR(right->offset.x, 0.0f, 1e-3f);
    EXPECT_NEAR(right->offset.y, 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(right->canvas_y, 180.0f);
    const auto up = heading_at(320.0f, 80.0f);
    ASSERT_TRUE(up.has_value());
    EXPECT_NEAR(up->offset.x, -100.0f, 1e-3f);
    EXPECT_NEAR(up->offset.y, 0.0f, 1e-3f);
    world.get_mut<engine::Window>(app.window)->cursor_position.reset();
    EXPECT_FALSE(cursor_heading_now(world).has_value());
  }
}

// The ray through the window's centre leaves the orbit camera along its view, in the map frame,
// whether the map root is the plain turn of the frames or moved and turned further.
TEST(HeroSeams, TheCursorRayComesBackIntoTheMapFrame) {
  const glm::quat to_world = glm::angleAxis(-std::numbers::pi_v<float> / 2.0f, glm::vec3(1.0f, 0.0f, 0.0f));
  for (bool rooted : {false, true}) {
    orv::player::test::HeroApp app;
    engine::World& world = app.world();
    engine::Transform root = engine::Transform::from_rotation(to_world);
    if (rooted) {
      root = engine::Transform{{100.0f, 0.0f, -200.0f}, to_world * glm::angleAxis(0.7f, glm::vec3(0.0f, 0.0f, 1.0f)),
                               glm::vec3(1.0f)};
      world.resource_mut<orv::world::TerrainMap>().root = world.spawn(root);
    }
    const engine::Transform in_map = orbit_camera_transform({5000.0f, 5000.0f, 0.0f}, 0.0f, 1300.0f);
    engine::PerspectiveProjection lens;
    lens.fov = 0.5f;
    lens.aspect_ratio = 640.0f / 480.0f;
    lens.near = 20.0f;
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.target_size = {640, 480};
    computed.viewport_size = {640, 480};
    computed.clip_from_view = engine::projection_matrix(engine::Projection::from(lens));
    spawn_item_camera(world);
    world.spawn(engine::Camera3d{}, engine::Camera{}, computed, engine::GlobalTransform{root.matrix() * in_map.matrix()});
    world.get_mut<engine::Window>(app.window)->cursor_position = glm::vec2(320.0f, 240.0f);
    const auto ray = cursor_map_ray(world);
    ASSERT_TRUE(ray.has_value()) << rooted;
    EXPECT_NEAR(ray->direction.x, -0.7489557f, 1e-3f) << rooted;
    EXPECT_NEAR(ray->direction.y, 0.0f, 1e-3f) << rooted;
    EXPECT_NEAR(ray->direction.z, -0.6626201f, 1e-3f) << rooted;
    // The origin lies on the camera's line of sight.
    const glm::vec3 off = ray->origin - in_map.translation;
    EXPECT_LT(glm::length(glm::cross(off, ray->direction)), 0.5f) << rooted;
  }
}

}  // namespace
