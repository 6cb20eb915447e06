/*
 * Takes the cursor's ray through each step towards a target, on hand-built values. The camera ray
 * is turned into map axes, then either enters an actor's pick box or marches down to the ground; a
 * teleport tile is judged against the attribute grid, the hero and the actors in the way. These
 * functions get all they need as arguments, so the tests call them directly. Only the lookup by
 * network index needs an engine world, with its actor registry filled by hand.
 */
#include "skills/casting/cursor_targeting.hpp"

#include "engine/core/world.hpp"
#include "siege_war/siege_war.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace cursor_targeting_test {

using namespace orv::skills;
using orv::actors::Actor;
using orv::actors::ActorKind;

// The type goes into class_number, which decides whether an actor can be picked or blocks a
// landing. The tile matters to the landing test only: the ray tests place an actor through the
// position in its PickCandidate.
Actor pick_monster(std::uint16_t index, std::uint16_t type, std::int32_t x = 0, std::int32_t y = 0) {
  Actor a;
  a.index = index;
  a.kind = ActorKind::Monster;
  a.class_number = type;
  a.tile = {x, y};
  return a;
}

// Straight down onto (x, y) from 1000 units up.
MapAxesRay pick_down_at(float x, float y) { return {{x, y, 1000.0f}, {0.0f, 0.0f, -1.0f}}; }

// Map axes are (x, -z, y) of the camera's, for the origin and the direction alike: (1, 2, 3)
// becomes (1, -3, 2). A lost sign would mirror every pick along the map's y.
TEST(CursorRay, CameraAxesBecomeMapAxes) {
  const engine::Ray3d camera{{1.0f, 2.0f, 3.0f}, {0.0f, 0.6f, -0.8f}};
  const MapAxesRay r = to_map_axes(camera);
  EXPECT_EQ(r.origin, glm::vec3(1.0f, -3.0f, 2.0f));
  EXPECT_EQ(r.direction, glm::vec3(0.0f, 0.8f, 0.6f));
}

// Along x and y the box reaches at least 59 below the actor's position but less than 41 above it,
// so swapping the two sides breaks these cases. The level rays bound its top between 60 and 121.
TEST(CursorRay, PickBoxIsAsymmetricAndCountsAStartInside) {
  const glm::vec3 p{1000.0f, 1000.0f, 0.0f};
  struct Case {
    MapAxesRay ray;
    bool hit;
  } cases[] = {
      {pick_down_at(945.0f, 1000.0f), true},    // 55 to the low side: inside the 60
      {pick_down_at(1045.0f, 1000.0f), false},  // 45 to the high side: past the 40
      {pick_down_at(1000.0f, 941.0f), true},
      {pick_down_at(1000.0f, 1041.0f), false},
      {{{1000.0f, 1000.0f, 60.0f}, {1.0f, 0.0f, 0.0f}}, true},    // starts inside the box
      {{{1000.0f, 1000.0f, 200.0f}, {0.0f, 0.0f, 1.0f}}, false},  // the box lies behind it
      {{{1000.0f, 1000.0f, 121.0f}, {1.0f, 0.0f, 0.0f}}, false},  // parallel, above the top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ray_enters_pick_box(c.ray, p), c.hit) << c.ray.origin.x << "," << c.ray.origin.y << "," << c.ray.origin.z;
  }
}

// The ray runs along x at height 60 and meets all three boxes. The dying actor at 100 and the type
// 105 monster at 200 are passed over, so the one at 800 wins although it is the farthest.
TEST(CursorRay, PicksTheNearestLivingActorButNotHarmlessMonsters) {
  const MapAxesRay ray{{0.0f, 0.0f, 60.0f}, {1.0f, 0.0f, 0.0f}};
  Actor near_harmless = pick_monster(5, 105), far = pick_monster(9, 150), nearest_dying = pick_monster(3, 150);
  nearest_dying.dying = true;
  std::vector<PickCandidate> c{
      {engine::Entity{1, 0}, &near_harmless, {200.0f, 0.0f, 0.0f}},
      {engine::Entity{2, 0}, &far, {800.0f, 0.0f, 0.0f}},
      {engine::Entity{3, 0}, &nearest_dying, {100.0f, 0.0f, 0.0f}},
  };
  auto picked = pick_among(c, ray, false);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->entity, (engine::Entity{2, 0}));
  // The distance runs from the ray's origin to the actor's position at ground level, not to the
  // point where the ray enters the box: about 802.2 here, where the entry would be at 740.
  EXPECT_NEAR(picked->distance, std::sqrt(800.0f * 800.0f + 60.0f * 60.0f), 0.01f);

  // Type 216 is left out only while the siege war is off.
  Actor gate = pick_monster(7, 216);
  c[0].actor = &gate;
  EXPECT_EQ(pick_among(c, ray, false)->entity, (engine::Entity{2, 0}));
  EXPECT_EQ(pick_among(c, ray, true)->entity, (engine::Entity{1, 0}));

  // Equal distance: the lower network index.
  Actor twin_high = pick_monster(40, 150), twin_low = pick_monster(30, 150);
  // The higher index stands first in the list, so keeping the first of two equals would give
  // entity 4 and fail.
  const std::vector<PickCandidate> twins{{engine::Entity{4, 0}, &twin_high, {300.0f, 0.0f, 0.0f}},
                                         {engine::Entity{5, 0}, &twin_low, {300.0f, 0.0f, 0.0f}}};
  EXPECT_EQ(pick_among(twins, ray, false)->entity, (engine::Entity{5, 0}));
}

TEST(CursorGround, MarchFindsTheGroundOrGivesUp) {
  const GroundHeight flat = [](float, float) { return 0.0f; };
  const auto q = march_to_ground({{250.0f, -130.0f, 95.0f}, {0.0f, 0.0f, -1.0f}}, flat);
  ASSERT_TRUE(q);
  // From 95 the march visits 75, 55, 35, 15 and then -5. The point is returned as stepped, not
  // pulled back up to the surface, so it can lie almost a whole step too low.
  EXPECT_FLOAT_EQ(q->z, -5.0f);  // the first 20-unit step at or under the ground
  EXPECT_EQ(q->x, 250.0f);
  EXPECT_EQ(q->y, -130.0f);
  EXPECT_FALSE(march_to_ground({{0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f}}, flat));  // points upward
}

TEST(TeleportLanding, Rules) {
  std::vector<std::uint8_t> grid(65536, 0);
  // The grid is row by row, x + 256 * y. Coordinates need their own range check before that sum:
  // (256, 0) would give 256, which is the valid cell of tile (0, 1).
  grid[10 + 256 * 10] = 1;  // a safe tile is no landing either
  const LandingGround ground{grid, 0};
  const std::pair<std::int32_t, std::int32_t> hero{50, 50};
  // One actor for each rule: an ordinary monster blocks its tile, type 105 does not, type 216 does
  // so only during the siege, and a dying one no longer does.
  Actor blocker = pick_monster(1, 150, 20, 20), harmless = pick_monster(2, 105, 21, 21), gate = pick_monster(3, 216, 22, 22);
  Actor dead = pick_monster(4, 150, 23, 23);
  dead.dying = true;
  const std::vector<const Actor*> actors{&blocker, &harmless, &gate, &dead};
  struct Case {
    std::int64_t x, y;
    bool siege;
    bool ok;
  } cases[] = {
      {255, 255, false, true}, {256, 0, false, false}, {0, 256, false, false}, {-1, 0, false, false},
      {10, 10, false, false},  {50, 50, false, false}, {20, 20, false, false}, {21, 21, false, true},
      {22, 22, false, true},   {22, 22, true, false},  {23, 23, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(teleport_landing_ok(ground, hero, actors, false, c.siege, c.x, c.y), c.ok) << c.x << "," << c.y;
  }
  // A grid shorter than the map: the index outside it is no landing.
  const std::vector<std::uint8_t> short_grid(100, 0);
  // Tile (5, 5) lies on the map, but its index is 5 + 256 * 5 = 1285, past the 100 cells, so the
  // grid's real size has to be checked too.
  EXPECT_FALSE(teleport_landing_ok({short_grid, 0}, hero, {}, false, false, 5, 5));
  // Map 82's ring needs wings.
  EXPECT_FALSE(teleport_landing_ok({grid, 82}, hero, {}, false, false, 112, 91));
  EXPECT_TRUE(teleport_landing_ok({grid, 82}, hero, {}, true, false, 112, 91));
  EXPECT_TRUE(teleport_landing_ok({grid, 0}, hero, {}, false, false, 112, 91));
}

TEST(CursorTargets, NamesAndIndexes) {
  EXPECT_TRUE(same_name_as_hero("Hero", "Hero"));
  EXPECT_FALSE(same_name_as_hero("Hero", "Hero2"));
  EXPECT_FALSE(same_name_as_hero("hero", "Hero"));

  engine::World world;
  auto& registry = world.init_resource<orv::actors::Actors>();
  const engine::Entity alive = world.spawn(pick_monster(7, 150), engine::Transform::from_xyz(1.0f, 2.0f, 3.0f));
  Actor gone = pick_monster(8, 150);
  gone.dying = true;
  const engine::Entity dying = world.spawn(gone);
  registry.by_index[7] = alive;
  registry.by_index[8] = dying;
  const auto found = actor_by_index(world, 7);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->entity, alive);
  EXPECT_EQ(found->transform.translation, glm::vec3(1.0f, 2.0f, 3.0f));
  // Index 8 is registered but its actor is dying and has no Transform; index 9 was never
  // registered. Both give an empty result, so callers must test it before use.
  EXPECT_FALSE(actor_by_index(world, 8));
  EXPECT_FALSE(actor_by_index(world, 9));
  EXPECT_EQ(actor_component(world, alive)->index, 7);
}

}  // namespace cursor_targeting_test
