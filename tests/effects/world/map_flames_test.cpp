// Map flames and tanker shots: one effect per message, where it starts and where it points.
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/world/map_flames.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

// Runs the two spawning systems over hand-written messages to show that a flame keeps the point
// and angle its message gives, while a tanker shot works out its start and direction from a tile,
// its ground height and a side. FlameWorld holds the scene, terrain and message queues. A test
// writes messages, runs one system, then reads the spawned effects back through effects(),
// expecting them in the order they were written.
void expect_vec3_near(glm::vec3 got, glm::vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

struct FlameWorld {
  engine::World world;
  engine::Entity root;

  // The root is spawned before the map is moved into the world, because the map carries its handle
  // and effects() compares parents with it.
  FlameWorld() {
    world.insert_resource(Scene{});
    world.add_message<MapFlame>();
    world.add_message<TankerShot>();
    root = world.spawn(engine::Transform{});
    world::TerrainMap map;
    map.root = root;
    map.terrain.heights.assign(65536, 0.0f);
    // Heights are stored 256 to a row, so corner (x, y) is at y * 256 + x and tile (0, 0) lies
    // between entries 0, 1, 256 and 257.
    map.terrain.heights[0] = 120.0f;  // tile (0, 0): the height at its centre is 120
    map.terrain.heights[1] = 120.0f;
    map.terrain.heights[256] = 120.0f;
    map.terrain.heights[257] = 120.0f;
    world.insert_resource(std::move(map));
  }
  std::vector<Fx> effects() {
    std::vector<Fx> out;
    // Asking for ChildOf as well leaves out an effect without a parent, so an unattached spawn
    // shows up as a wrong count in the caller.
    for (auto [e, fx, parent] : world.query<const Fx, const engine::ChildOf>()) {
      EXPECT_EQ(parent.parent, root);
      out.push_back(fx);
    }
    return out;
  }
};

TEST(MapFlames, FlameAimsByItsAngleFromItsOwnPoint) {
  // The aim is (sin a, -cos a, 0): it starts at -y and turns towards +x as the angle grows.
  expect_vec3_near(map_flame_aim(0.0f), {0.0f, -1.0f, 0.0f});
  expect_vec3_near(map_flame_aim(90.0f), {1.0f, 0.0f, 0.0f});
  expect_vec3_near(map_flame_aim(180.0f), {0.0f, 1.0f, 0.0f});

  FlameWorld w;
  w.world.write(MapFlame{{50.0f, 60.0f, 7.0f}, 180.0f});
  w.world.write(MapFlame{{300.0f, 10.0f, 0.0f}, 90.0f});
  w.world.run_system(spawn_map_flames);
  const auto fx = w.effects();
  ASSERT_EQ(fx.size(), 2u);
  EXPECT_EQ(fx[0].kind(), FxKind::FlamePatch);
  EXPECT_EQ(fx[0].life, 40);
  EXPECT_EQ(fx[0].age, 0);
  EXPECT_FALSE(fx[0].owner.has_value());
  EXPECT_EQ(fx[0].pos, glm::vec3(50.0f, 60.0f, 7.0f));  // the terrain below is not asked
  expect_vec3_near(fx[0].dir, {0.0f, 1.0f, 0.0f});
  EXPECT_EQ(fx[1].pos, glm::vec3(300.0f, 10.0f, 0.0f));
  expect_vec3_near(fx[1].dir, {1.0f, 0.0f, 0.0f});

  w.world.run_system(spawn_map_flames);  // each message once
  EXPECT_EQ(w.effects().size(), 2u);
}

TEST(MapFlames, TankerShotFallsOntoTheTileCentreFromItsSide) {
  struct Case {
    std::uint8_t side;
    glm::vec3 start;
  };
  // Tile (2, 3) has its centre at (250, 350). The start is 800 units out from there and 800 above
  // the ground height of 10, hence z 810. Side 0 lies towards +y, 62 towards -x, 183 towards +x,
  // and 255 meets side 0 again.
  const Case cases[] = {{0, {250.0f, 1150.0f, 810.0f}}, {62, {-550.0f, 350.0f, 810.0f}},
                        {183, {1050.0f, 350.0f, 810.0f}}, {255, {250.0f, 1150.0f, 810.0f}}};
  for (const Case& c : cases) expect_vec3_near(tanker_shot_start(2, 3, c.side, 10.0f), c.start);

  FlameWorld w;
  w.world.write(TankerShot{0, 0, 0});
  w.world.write(TankerShot{0, 0, 62});
  w.world.run_system(fire_tanker_shots);
  const auto fx = w.effects();
  ASSERT_EQ(fx.size(), 2u);
  EXPECT_EQ(fx[0].kind(), FxKind::SkyFireball);
  EXPECT_EQ(fx[0].life, 60);
  expect_vec3_near(fx[0].pos, {50.0f, 850.0f, 920.0f});
  // From (50, 850, 920) this leads to (50, 50, 220), a point 100 above the tile centre's ground,
  // not the ground itself.
  expect_vec3_near(fx[0].dir, glm::normalize(glm::vec3(0.0f, -800.0f, -700.0f)));
  expect_vec3_near(fx[1].pos, {-750.0f, 50.0f, 920.0f});
  expect_vec3_near(fx[1].dir, glm::normalize(glm::vec3(800.0f, 0.0f, -700.0f)));
}

}  // namespace
}  // namespace orv::effects
