// The drifting leaves: their draws, flight, spin and wander, their return around the hero, and
// that the ambience's own plugin moves them.
#include "ambience_rig.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

using namespace ambience_test;
using engine::Entity;

void expect_near(glm::vec3 got, glm::vec3 want, const char* what, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

// A flat map at height 0 under a root, the hero at (5000, 5000, 100), frames of half a second.
class Leaves : public ::testing::Test {
 protected:
  void SetUp() override {
    w.insert_resource(engine::Time{});
    w.resource_mut<engine::Time>().delta_secs = 0.5f;
    orv::world::TerrainMap map;
    map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
    map.root = w.spawn(engine::Transform{}, engine::GlobalTransform{});
    w.insert_resource(std::move(map));
    w.spawn(orv::player::Player{}, engine::Transform::from_xyz(5000, 5000, 100));
  }
  Entity leaf(Leaf l, glm::vec3 at) { return w.spawn(l, engine::Transform::from_translation(at)); }
  const engine::Transform& place(Entity e) { return *w.get<engine::Transform>(e); }
  orv::world::TerrainMap& map() { return w.resource_mut<orv::world::TerrainMap>(); }
  engine::World w;
};

TEST_F(Leaves, TheDrawsStartFromTheirSeedAndGoOn) {
  std::uint32_t state = 0;
  const float want[] = {0.6330f, 0.3807f, 0.1904f, 0.0042f};
  for (float d : want) EXPECT_FLOAT_EQ(leaf_draw(state), d);
}

TEST_F(Leaves, LeavesFlySpinAndWander) {
  const Entity e = leaf(Leaf{.velocity = {10, 20, 2}, .spin = {0, 0, 1}}, {5000, 5000, 300});
  w.run_system(drift_leaves);
  expect_near(place(e).translation, {5005, 5010, 301}, "velocity x dt");
  expect_near(glm::eulerAngles(place(e).rotation), {0, 0, 0.5f}, "spin x dt about z");
  // First draw of the seed 0.6330: the y speed wanders by (0.633 - 0.5) x 80 x 0.5.
  EXPECT_NEAR(w.get<Leaf>(e)->velocity.y, 20.0f + 0.133f * 40.0f, 1e-3f);
  w.run_system(drift_leaves);
  EXPECT_NEAR(w.get<Leaf>(e)->velocity.y, 20.0f + 0.133f * 40.0f + (0.3807f - 0.5f) * 40.0f, 1e-3f)
      << "the second frame goes on from the kept state";
}

TEST_F(Leaves, LeavesBelowTheGroundOrFarAwayComeBackAroundTheHero) {
  map().terrain.heights.assign(orv::terrain::kCells, 50.0f);
  // A flat leaf faces the orbit camera as seen from the map's root, and never wanders.
  const glm::quat cam = glm::angleAxis(0.7f, glm::vec3(0, 0, 1));
  const glm::quat root = glm::angleAxis(0.3f, glm::vec3(0, 0, 1));
  w.spawn(orv::player::OrbitCam{}, engine::GlobalTransform{glm::mat4_cast(cam)});
  *w.get_mut<engine::GlobalTransform>(map().root) = engine::GlobalTransform{glm::mat4_cast(root)};
  const Entity sunk = leaf(Leaf{.velocity = {0, 3, 0}, .flat = true}, {5000, 5000, 20});
  w.run_system(drift_leaves);
  const float r1 = 0.6330f, r2 = 0.3807f, r3 = 0.1904f;
  expect_near(place(sunk).translation, {5000 + r1 * 1600 - 800, 5000 + r2 * 1400 - 500, 100 + r3 * 300 + 200},
              "placed above the hero in the same frame", 1e-2f);
  EXPECT_FLOAT_EQ(w.get<Leaf>(sunk)->velocity.y, 3.0f);
  EXPECT_NEAR(std::fabs(glm::dot(place(sunk).rotation, glm::angleAxis(0.4f, glm::vec3(0, 0, 1)))), 1.0f, 1e-5f)
      << "the camera's turn less the root's";

  // A leaf 1,300 units from the hero: one draw for its wander, then three for its new place,
  // 600 further along x and lower than a flat one.
  const Entity far = leaf(Leaf{}, {6300, 5000, 400});
  w.run_system(drift_leaves);
  const glm::vec3 p = place(far).translation;
  EXPECT_GE(p.x, 5000 - 800 + 600);
  EXPECT_LT(p.x, 5000 + 800 + 600);
  EXPECT_GE(p.z, 150.0f);
  EXPECT_LT(p.z, 450.0f);
}

TEST_F(Leaves, NothingMovesWithoutAMapOrAHero) {
  const Entity e = leaf(Leaf{.velocity = {10, 0, 0}}, {5000, 5000, 300});
  w.remove_resource<orv::world::TerrainMap>();
  w.run_system(drift_leaves);
  EXPECT_EQ(place(e).translation, glm::vec3(5000, 5000, 300));
}

// The ambience plugin runs the drift itself, in every frame of the world.
TEST(AmbiencePlugin, MovesTheLeavesEveryFrame) {
  Rig t;
  t.go(orv::screen::Screen::Playing);
  const Entity e = t.world().spawn(Leaf{.velocity = {0, 0, 25}, .flat = true}, engine::Transform::from_xyz(12800, 12800, 300));
  t.frame();
  t.frame();
  EXPECT_GT(t.world().get<engine::Transform>(e)->translation.z, 300.0f);
}

}  // namespace
