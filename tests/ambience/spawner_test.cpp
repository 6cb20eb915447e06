// The ambient set placed on map entry: which map gets what, where, and that a map switch or
// leaving the world takes it away again.
#include "ambience_rig.hpp"

#include <algorithm>
#include <set>

namespace {

using namespace ambience_test;

// The game data the tests find: just these files exist. What is left out matters as much, since a
// set whose picture or model is missing is not spawned. A new row in the table below needs its
// files added here.
struct Files : Rig {
  Files() {
    for (const char* t : {"Object9/sand01.OZJ", "Object9/sand02.OZJ", "Effect/FireSnuff.OZJ", "World1/leaf01.OZT",
                          "World3/leaf01.OZJ", "World3/leaf02.OZJ", "World1/rain01.OZT", "World1/rain011.OZT"})
      texture(t);
    for (const char* m : {"Object1/Bird01.bmd", "Object8/Fish04.bmd", "Object8/Fish05.bmd", "Object8/Fish06.bmd",
                          "Object8/Fish07.bmd", "Object12/Crow01.bmd", "Object1/Butterfly01.bmd"})
      model(m);
  }
  // The four kinds together. For map 0 that makes 5 birds + 80 leaves = 85, the number the last
  // entry tests look for.
  std::size_t ambient() { return count<Bird>() + count<Leaf>() + count<Sand>() + count<Drop>(); }
};

TEST(MapAmbience, EachMapGetsItsOwnSet) {
  struct Case {
    // Map number and world folder are given apart because one does not follow from the other: most
    // rows have the folder one above the map, but map 82 uses folder 82 and the rain row enters
    // map 5 with folder 10.
    std::uint16_t map;
    std::uint32_t folder;
    std::size_t birds, leaves, sand, drops;
  };
  const Case cases[] = {
      {8, 9, 0, 0, 2, 0},      // Ghurmesh: the two sandstorm layers
      {42, 43, 0, 80, 0, 0},   // embers
      {2, 3, 0, 80, 0, 0},     // leaves, no flock
      {0, 1, 5, 80, 0, 0},     // birds and leaves
      {7, 8, 12, 0, 0, 0},     // fish (World8/leaf01.OZJ is missing: no leaves)
      {82, 82, 5, 80, 0, 0},   // the crows and the leaves of map 2
      {1, 2, 0, 0, 0, 0},      // the bat model is missing: no bats
      {5, 10, 0, 0, 0, 400},   // Ombrath Court rain: 2 x 200
      {34, 35, 0, 0, 0, 60},   // the fortress: 60, never doubled
  };
  for (const Case& c : cases) {
    // A fresh rig for each row, so nothing spawned for the row before can be counted in this one.
    Files t;
    t.enter(c.map, c.folder);
    SCOPED_TRACE(testing::Message() << "map " << c.map);
    EXPECT_EQ(t.count<Bird>(), c.birds);
    EXPECT_EQ(t.count<Leaf>(), c.leaves);
    EXPECT_EQ(t.count<Sand>(), c.sand);
    EXPECT_EQ(t.count<Drop>(), c.drops);
  }
}

TEST(MapAmbience, PlacesAroundTheHeroWithTheMapsLooks) {
  Files t;
  // The hero moves before the entry because the set is placed around where he stands then. From
  // (5000, 6000, 100) come the box limits checked below: x from 4200 to 5800, y from 5500 to 6900,
  // z from 150 to 450.
  t.move_hero({5000, 6000, 100});
  t.enter(8, 9);
  for (auto [e, sand] : t.all<Sand>()) {
    EXPECT_EQ(t.world().get<engine::ChildOf>(e)->parent, t.camera) << "the sandstorm hangs on the camera";
    EXPECT_TRUE(t.world().has<engine::NoFrustumCulling>(e));
  }

  t.enter(42, 43);
  EXPECT_EQ(t.count<Sand>(), 0u) << "the switch took the sandstorm";
  for (auto [e, leaf] : t.all<Leaf>()) {
    EXPECT_EQ(leaf.spin, glm::vec3(0.0f)) << "embers never spin";
    EXPECT_LT(leaf.velocity.x, -159.0f) << "and drift toward -x";
    // Placed in the box, then drifted for the entry's frames: at most 2 x 0.04 s at up to 318
    // units a second toward -x and 40 along y and z.
    const glm::vec3 p = t.world().get<engine::Transform>(e)->translation;
    // The margins are the drift rounded up: 0.08 s x 318 = 25.4, so 26 along x, and 0.08 s x 40 =
    // 3.2, so 4 along y and z. The upper x limit has no margin, as embers move toward -x.
    EXPECT_TRUE(p.x >= 4200 - 26 && p.x < 5800 && p.y >= 5500 - 4 && p.y < 6900 + 4 && p.z >= 150 - 4 && p.z < 450 + 4)
        << p.x << " " << p.y << " " << p.z;
    EXPECT_EQ(t.world().get<engine::ChildOf>(e)->parent, t.root);
  }

  t.enter(2, 3);
  std::vector<engine::Handle<engine::Mesh>> meshes;
  for (auto [e, leaf, mesh] : t.world().query<const Leaf, const engine::Mesh3d>()) {
    EXPECT_TRUE(leaf.flat);
    EXPECT_NEAR(leaf.velocity.z / leaf.velocity.y, 0.8660254f / 0.5f, 1e-3f) << "30 degrees from straight down";
    meshes.push_back(mesh.mesh);
  }
  // Sorting brings equal handles together, so the first and the last belong to the two different
  // meshes. Which one is the large leaf is unknown, hence the smaller count: 8 of 80, against 72.
  // With one mesh for all, both counts would be 80 and the check would fail.
  std::ranges::sort(meshes);
  const auto large = std::ranges::count(meshes, meshes.back());
  const auto small = std::ranges::count(meshes, meshes.front());
  EXPECT_EQ(std::min(large, small), 8) << "every tenth leaf has the large texture";

  t.enter(3, 4);
  for (auto [e, bird] : t.all<Bird>()) {
    EXPECT_EQ(bird.kind, 2);
    // Placed at the hero's height + the band, easing toward the band over the ground (at 0).
    const float z = t.world().get<engine::Transform>(e)->translation.z;
    // The difference starts at the hero's height of 100 and shrinks toward 0 as the member eases
    // down, so after the entry's frames it must be a little under 100.
    EXPECT_GT(z - bird.height, 90.0f);
    EXPECT_LT(z - bird.height, 100.0f);
    // The band is 175 give or take 30 percent, from 122.5 to 227.5.
    EXPECT_GE(bird.height, 175.0f - 52.5f);
    EXPECT_LE(bird.height, 175.0f + 52.5f);
    EXPECT_FALSE(t.world().has<orv::assets::Fade>(e)) << "hovering members do not fade in";
  }
}

TEST(MapAmbience, ShowersTakeTheirRowsMaterialAndStretch) {
  struct Case {
    std::uint32_t folder;
    engine::AlphaMode mode;
    float colour;               // the base colour's red, green and blue
    float shortest, longest;    // the drops' stretch along their length
  };
  const Case cases[] = {
      {10, engine::AlphaMode::Blend, 1.0f, 1.0f, 1.0f},
      {11, engine::AlphaMode::Add, 12.0f, 1.0f, 1.0f},  // the heaven rain glares
      {19, engine::AlphaMode::Blend, 1.0f, 1.5f, 1.95f},
      {35, engine::AlphaMode::Blend, 1.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    Files t;
    // The map number stays 9 while the folder changes, so the differences between the rows can
    // come from the folder alone.
    t.enter(9, c.folder);
    SCOPED_TRACE(testing::Message() << "world folder " << c.folder);
    const auto& materials = t.world().resource<engine::Assets<engine::StandardMaterial>>();
    // The set compares floats exactly: drops with the same stretch must hold the very same value,
    // or more than ten would be counted.
    std::set<float> stretches;
    for (auto [e, drop, look, place] :
         t.world().query<const Drop, const engine::MeshMaterial3d<engine::StandardMaterial>, const engine::Transform>()) {
      const engine::StandardMaterial* m = materials.get(look.material);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->alpha_mode, c.mode);
      EXPECT_EQ(m->base_color.r, c.colour);
      EXPECT_EQ(m->base_color.b, c.colour);
      EXPECT_EQ(m->base_color.a, 1.0f);
      EXPECT_TRUE(m->unlit && m->double_sided && m->fog_enabled && !m->cull_mode);
      EXPECT_EQ(drop.world, c.folder);
      EXPECT_GE(place.scale.z, c.shortest - 1e-6f);
      EXPECT_LE(place.scale.z, c.longest + 1e-6f);
      stretches.insert(place.scale.z);
    }
    // Applies to folder 19 alone, the one row with a range of stretches.
    if (c.longest > c.shortest) EXPECT_EQ(stretches.size(), 10u) << "1.50, 1.55, ... 1.95";
  }
}

TEST(MapAmbience, TheSameMapGetsTheSameSetOnEveryEntry) {
  Files t;
  t.enter(0, 1);
  // Sorted, because the entities made by a new entry may be visited in another order than the
  // first ones.
  auto places = [&] {
    std::vector<std::tuple<float, float, float>> out;
    // The birds fly from their first frame on; their height bands and headings stay as placed.
    for (auto [e, bird] : t.world().query<const Bird>()) out.emplace_back(bird.height, bird.velocity.x, bird.velocity.y);
    std::ranges::sort(out);
    return out;
  };
  const auto first = places();
  ASSERT_EQ(first.size(), 5u);
  // Both messages are waiting when the frame runs. A layout made once per message would leave ten
  // birds and fail the comparison.
  t.world().write(orv::world::MapSwitched{});
  t.world().write(orv::world::MapSwitched{});
  t.frame();
  EXPECT_EQ(places(), first) << "two switches in a frame: cleared once, laid out again the same way";
}

TEST(MapAmbience, LeavingTheWorldClearsAndComingBackSpawnsAgain) {
  Files t;
  t.go(orv::screen::Screen::Login);
  t.frame();
  // The map record is filled in while the login screen is up: a known map must not be enough to
  // spawn anything.
  t.map().record.map = 0;
  t.map().record.folder = 1;
  t.frame();
  EXPECT_EQ(t.ambient(), 0u) << "nothing before the world screen";
  t.go(orv::screen::Screen::Playing);
  t.frame();
  EXPECT_EQ(t.ambient(), 85u);
  EXPECT_TRUE(t.world().resource<Spawned>().up);
  t.go(orv::screen::Screen::Login);
  t.frame();
  EXPECT_EQ(t.ambient(), 0u);
  // The flag has to fall together with the set, and the last step shows that coming back lays the
  // set out again without a new map record.
  EXPECT_FALSE(t.world().resource<Spawned>().up);
  t.go(orv::screen::Screen::Playing);
  t.frame();
  EXPECT_EQ(t.ambient(), 85u) << "spawned again on the way back";
}

TEST(MapAmbience, StormEnvelopeAndDropPlacement) {
  // The times cover five cycles of 120 s. A step of 0.37 does not divide the cycle evenly, so each
  // cycle is sampled at other points.
  for (float t = 0.0f; t < 600.0f; t += 0.37f) {
    const float level = storm_envelope(t, 120.0f);
    ASSERT_GE(level, 0.0f);
    ASSERT_LE(level, 1.0f);
    // The part of the cycle that has passed: t = 130 gives 10 / 120 = 0.083, in the calm stretch,
    // and t = 93 gives 0.775, in the peak.
    const float f = std::fmod(t, 120.0f) / 120.0f;
    if (f < 0.35f) ASSERT_LE(level, 0.08f + 1e-6f) << t;
    // The full level is asked for just where the product of the two sines is not negative; at t =
    // 93 both are positive. Elsewhere in the peak the general limits of 0 and 1 still apply.
    if (f >= 0.75f && f < 0.82f && std::sin(0.7f * t) * std::sin(0.23f * t) >= 0.0f) ASSERT_EQ(level, 1.0f) << t;
  }
  // A fixed seed makes the draws the same on every run. The folders share one generator, so a
  // change in their order changes the drops that are checked.
  Rng rng{0x9E3779B9u};
  for (std::uint32_t folder : {10u, 11u, 19u}) {
    for (int i = 0; i < 200; ++i) {
      const DropPlace p = reset_drop(rng, folder);
      ASSERT_GE(p.offset.x, -800.0f);
      ASSERT_LT(p.offset.x, 800.0f);
      ASSERT_GE(p.offset.y, -500.0f);
      ASSERT_LT(p.offset.y, 900.0f);
      ASSERT_LE(p.velocity.y, 0.0f) << "tilted toward -y";
      // The angle from straight down: 0 for a drop without sideways speed, and 30 for a velocity
      // of (0, -12.5, -21.65).
      const float tilt = glm::degrees(std::atan2(-p.velocity.y, -p.velocity.z));
      if (folder == 11) ASSERT_NEAR(tilt, 30.0f, 1e-3f);
      else ASSERT_TRUE(tilt >= 20.0f - 1e-3f && tilt < 50.0f);
      // Velocities are per second and the limit is per frame at 25 frames a second, so 50 here
      // means at least 1250 units a second.
      if (folder == 19) ASSERT_GE(glm::length(p.velocity) / 25.0f, 50.0f - 1e-3f) << "20 faster";
      // Turning the drop's own downward axis and scaling it by the speed must give the velocity
      // back; otherwise the streak would point one way and fall another.
      ASSERT_NEAR(glm::length(p.rotation * glm::vec3(0, 0, -1) * glm::length(p.velocity) - p.velocity), 0.0f, 1e-2f)
          << "the drop falls along its own length";
    }
  }
}

}  // namespace
