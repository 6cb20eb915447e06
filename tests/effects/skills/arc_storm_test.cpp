// The arc storm's lightning: one storm bolt and its ground lights, the radius from the skill
// table, who is in the crowd, the horn colours and the horn bolts.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "effects/skills/arc_storm.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "skills_core/skills.hpp"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orv::effects {
namespace {

// Checks lightning at three levels: a single bolt with its row of ground lights, the lookups that
// pick colour, radius and struck actors, and the full release that combines them. The bolt tests
// need just a Scene, while the release tests build a small world around one storm point and then
// read the joints by their place in the list. That order is part of what is tested: bolts toward
// the aim come first, bolts toward the crowd next and horn bolts last. Random values come from a
// shared stream, so they are checked by range or by comparing joints with one another.
constexpr glm::vec3 kStormAt{5000.0f, 6000.0f, 200.0f};

// The direction passed in does not point at the target, which lets the test tell the two apart:
// the joint keeps the direction as given, while the raised target goes into its first three
// params.
TEST(StormBolt, RunsFromTheStormPointWithLightsAlongTheWay) {
  Scene scene;
  scene.current_tick = 77;
  const glm::vec3 d = glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f));
  // The target is raised by 80: (300, 400, 0) lies 500 from the head, ten lights.
  spawn_storm_bolt(glm::vec3(0.0f), glm::vec3(300.0f, 400.0f, -80.0f), 5, d, 80.0f, scene);
  ASSERT_EQ(scene.joints.size(), 1u);
  const Joint& j = scene.joints[0];
  EXPECT_EQ(j.kind, JointKind::Bolt);
  EXPECT_EQ(j.params[0], 300.0f);
  EXPECT_EQ(j.params[1], 400.0f);
  EXPECT_EQ(j.params[2], 0.0f);
  EXPECT_FLOAT_EQ(j.params[3], 6.4f);  // 512 / width
  EXPECT_EQ(j.params[4], 50.0f);
  EXPECT_EQ(j.params[5], 0.0f);  // impact off
  EXPECT_EQ(j.texture, "Effect/Flashing.OZJ");
  EXPECT_EQ(j.colour, glm::vec3(1.0f, 0.3f, 0.2f));
  EXPECT_EQ(j.head_texture, "Effect/flare01.OZJ");
  EXPECT_EQ(j.max_points, 50u);
  EXPECT_EQ(j.head_mode, 2);
  EXPECT_EQ(j.width, 80.0f);
  EXPECT_EQ(j.life, 20);
  EXPECT_EQ(j.head, glm::vec3(0.0f));
  EXPECT_EQ(j.direction, d);
  EXPECT_EQ(j.speed, 50.0f);
  EXPECT_EQ(j.scroll, 1);
  EXPECT_EQ(j.id, 1u);

  // A length of 500 at one light per 50 units gives 10 lights, placed at tenths 0 to 9 of the way.
  // The last one sits at 0.9 of (300, 400), which is (270, 360).
  ASSERT_EQ(scene.ground_lights.size(), 10u);
  EXPECT_EQ(scene.ground_lights.front().x, 0.0f);  // from the head, never at the target
  EXPECT_FLOAT_EQ(scene.ground_lights.back().x, 270.0f);
  EXPECT_FLOAT_EQ(scene.ground_lights.back().y, 360.0f);
  for (const GroundLightRec& l : scene.ground_lights) {
    EXPECT_EQ(l.tick, 77u);
    EXPECT_EQ(l.range, 2.0f);
    EXPECT_EQ(l.colour.r, l.colour.g);
    EXPECT_EQ(l.colour.g, l.colour.b);
    // Each light is grey, 0.4 times a random factor from 0.16 up to but not including 0.28, so
    // between 0.064 and 0.112.
    EXPECT_GE(l.colour.r, 0.4f * 0.16f);
    EXPECT_LT(l.colour.r, 0.4f * 0.28f);
  }
}

// The light count is the length to the raised target divided by 50 and rounded down, so a start
// height of -80 cancels the raise and leaves a flat distance. With z 120 the raised height is 200,
// which gives 4 lights. The bolt itself is spawned in each case, even for a length that is not a
// number, where the count has to come out as 0.
TEST(StormBolt, ShortAndOddLengths) {
  struct Case {
    std::string name;
    glm::vec3 start;  // from a head at the origin; the target is start + (0, 0, 80)
    std::size_t lights;
  };
  const Case cases[] = {
      {"within a step", {30.0f, 0.0f, -80.0f}, 0},
      {"just one step", {50.0f, 0.0f, -80.0f}, 1},
      {"height counts", {0.0f, 0.0f, 120.0f}, 4},
      {"not a number", {std::nanf(""), 0.0f, 0.0f}, 0},
      {"long: one light every 50 units, however many", {60000.0f, 0.0f, -80.0f}, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    spawn_storm_bolt(glm::vec3(0.0f), c.start, 0, {0.0f, 0.0f, 1.0f}, 100.0f, scene);
    EXPECT_EQ(scene.joints.size(), 1u);
    EXPECT_EQ(scene.ground_lights.size(), c.lights);
  }
}

// Variants 0 and 1 map to each other's number, 2 stays 2, and 3 or more gives 3. The radius is the
// table distance times 100, so 4 becomes 400. It falls back to 600 for a null table, a table that
// ends at index 75, and a record that has a distance but no name.
TEST(ArcStorm, HornVariantsAndRadius) {
  const std::pair<std::uint8_t, std::uint8_t> colours[] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {200, 3}};
  for (auto [variant, colour] : colours) EXPECT_EQ(storm_colour_of(variant), colour) << int(variant);

  skills::Skills table;
  EXPECT_EQ(arc_storm_radius(nullptr), 600.0f);
  table.records.resize(76);
  EXPECT_EQ(arc_storm_radius(&table), 600.0f);  // no entry 76
  table.records.resize(77);
  table.records[76].distance = 4;
  EXPECT_EQ(arc_storm_radius(&table), 600.0f);  // entry 76 empty
  table.records[76].name = "Arc Storm";
  EXPECT_EQ(arc_storm_radius(&table), 400.0f);
}

struct StormWorld {
  engine::World world;

  // Spawns an actor that counts for the crowd unless told otherwise. The first look slot has to be
  // set to kNoLook for that, because a default Actor is treated as wearing a look; passing look =
  // true simply leaves the default in place.
  engine::Entity actor_at(glm::vec3 at, bool look = false, bool dying = false) {
    actors::Actor a;
    if (!look) a.look[0].state = actors::kNoLook;
    a.dying = dying;
    return world.spawn(engine::Transform::from_translation(at), assets::Animated{}, std::move(a));
  }
};

// Reach is measured in the ground plane and includes the border: offsets 300 and 400 give exactly
// 500 and pass despite a height of 900, while 300 and 400.5 give about 500.4 and fail. The z check
// proves that the one actor found is the high one.
TEST(ArcStorm, TheCrowdIsTheFirstTenBareLivingActorsInReach) {
  StormWorld w;
  w.actor_at(kStormAt + glm::vec3(300.0f, 400.0f, 900.0f));        // exactly 500 in the plane, far above
  w.actor_at(kStormAt + glm::vec3(300.0f, 400.5f, 0.0f));          // a little farther
  w.actor_at(kStormAt + glm::vec3(10.0f, 0.0f, 0.0f), true);       // wears a look
  w.actor_at(kStormAt + glm::vec3(20.0f, 0.0f, 0.0f), false, true);  // dying
  w.world.spawn(engine::Transform::from_translation(kStormAt), actors::Actor{});  // not a character model
  EXPECT_EQ(arc_storm_crowd(w.world, kStormAt, 500.0f).size(), 1u);
  EXPECT_EQ(arc_storm_crowd(w.world, kStormAt, 500.0f)[0].z, kStormAt.z + 900.0f);

  // Twelve more actors make 13 in reach, so the result shows the cap of 10 and not the number
  // available.
  for (int i = 0; i < 12; ++i) w.actor_at(kStormAt + glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
  EXPECT_EQ(arc_storm_crowd(w.world, kStormAt, 500.0f).size(), 10u);  // the eleventh gets no bolt
}

// Covers the whole release for a hero caster. The aim and the one bare actor get four bolts each,
// and the horn adds six. The hero carries no Actor component and does not turn up among the
// struck.
TEST(ArcStorm, AnEmptyHornThrowsColourOneWithSixHornBolts) {
  StormWorld w;
  player::Player hero;  // pet slot empty: variant 0, colour 1
  const engine::Entity caster =
      w.world.spawn(engine::Transform::from_translation(kStormAt), assets::Animated{}, std::move(hero));
  const glm::vec3 bare = kStormAt + glm::vec3(100.0f, 0.0f, 0.0f);
  w.actor_at(bare);
  const glm::vec3 aim = kStormAt + glm::vec3(0.0f, -300.0f, 0.0f);
  shared_rng_reset();
  Scene scene;
  release_arc_storm(w.world, scene, caster, {0.0f, -1.0f}, aim);
  ASSERT_EQ(scene.joints.size(), 4u + 4u + 6u);

  // The storm point lies 140 along the caster's facing, here -y, and 130 above its position.
  const glm::vec3 storm = kStormAt + glm::vec3(0.0f, -140.0f, 130.0f);
  const std::uint8_t colours[] = {1, 4, 1, 4, 1, 5, 1, 5};
  const glm::vec3 looks[] = {{1.0f, 0.6f, 0.6f}, {0.1f, 0.8f, 0.1f}, {1.0f, 0.3f, 0.2f}};
  for (int i = 0; i < 8; ++i) {
    const Joint& j = scene.joints[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(j.kind, JointKind::Bolt);
    EXPECT_EQ(j.head, storm);
    EXPECT_EQ(j.width, i % 2 == 0 ? 100.0f : 80.0f);
    EXPECT_EQ(j.colour, colours[i] == 1 ? looks[0] : colours[i] == 4 ? looks[1] : looks[2]);
    // Joints 0 to 3 go to the aim and 4 to 7 to the actor. Within a pair the wide bolt has colour
    // 1, and the narrow one has colour 4 toward the aim or 5 toward the crowd.
    const glm::vec3 q = i < 4 ? aim : bare;
    EXPECT_EQ(glm::vec3(j.params[0], j.params[1], j.params[2]), q + glm::vec3(0.0f, 0.0f, 80.0f));
    EXPECT_NEAR(glm::length(j.direction), 1.0f, 1e-5f);
  }
  // The two bolts of one draw share their direction; the next pair draws afresh.
  EXPECT_EQ(scene.joints[0].direction, scene.joints[1].direction);
  EXPECT_NE(scene.joints[0].direction, scene.joints[2].direction);

  for (int i = 8; i < 14; ++i) {
    const Joint& horn = scene.joints[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(horn.kind, JointKind::Burst);
    EXPECT_EQ(horn.params[0], 1.0f);
    // One random step k of 0, 1 or 2 feeds both values, so params[1] is 2 + k and life is 22 + k.
    // Separate draws for the two would break the life check.
    const float k = horn.params[1] - 2.0f;
    EXPECT_TRUE(k == 0.0f || k == 1.0f || k == 2.0f);
    EXPECT_EQ(horn.life, 22 + static_cast<int>(k));
    EXPECT_EQ(horn.params[2], 1.0f);
    EXPECT_EQ(horn.params[3], 80.0f);
    EXPECT_EQ(horn.params[4], -180.0f);
    EXPECT_EQ(horn.params[5], -20.0f);
    EXPECT_EQ(horn.texture, "Effect/JointThunder01.OZJ");
    EXPECT_EQ(horn.max_points, 30u);
    EXPECT_EQ(horn.width, 60.0f);
    EXPECT_EQ(horn.colour, looks[0]);
    EXPECT_EQ(horn.speed, 3.0f);
    EXPECT_EQ(horn.scroll, 1);
    // r = 40u - 10 behind the caster along its facing, 280 above it.
    EXPECT_EQ(horn.head.x, kStormAt.x);
    // The caster faces -y, so behind it is +y. With u from 0 to 1 the offset runs from -10,
    // slightly in front, to 30 behind.
    EXPECT_GE(horn.head.y, kStormAt.y - 10.0f);
    EXPECT_LE(horn.head.y, kStormAt.y + 30.0f);
    EXPECT_EQ(horn.head.z, kStormAt.z + 280.0f);
  }
  EXPECT_FALSE(scene.ground_lights.empty());
}

// The caster here is an Actor, so the variant comes from its look slot 8 and not from a Player.
// Its first look slot stays at the default, which keeps it out of its own crowd: 8 joints are four
// for the aim and four for the one bare actor.
TEST(ArcStorm, HighVariantsThrowColourThreeWithoutHornBolts) {
  StormWorld w;
  actors::Actor rider;
  rider.kind = actors::ActorKind::Player;
  rider.look[8] = actors::LookSlot{37, 13, 0, 3, 0};  // the companion's variant byte: 3
  const engine::Entity caster =
      w.world.spawn(engine::Transform::from_translation(kStormAt), assets::Animated{}, std::move(rider));
  w.actor_at(kStormAt + glm::vec3(0.0f, 200.0f, 0.0f));
  Scene scene;
  release_arc_storm(w.world, scene, caster, {1.0f, 0.0f}, kStormAt + glm::vec3(400.0f, 0.0f, 0.0f));
  ASSERT_EQ(scene.joints.size(), 8u);
  EXPECT_EQ(scene.joints[0].head, kStormAt + glm::vec3(140.0f, 0.0f, 130.0f));
  EXPECT_EQ(scene.joints[0].colour, glm::vec3(0.9f, 0.9f, 0.3f));
  EXPECT_EQ(scene.joints[1].colour, glm::vec3(0.2f, 0.3f, 1.0f));  // colour 6 toward the aim
  EXPECT_EQ(scene.joints[5].colour, glm::vec3(0.8f, 0.8f, 0.1f));  // colour 7 toward the crowd
  for (const Joint& j : scene.joints) EXPECT_EQ(j.kind, JointKind::Bolt);
}

// Without an aim and with the nearest actor at 700, past the fallback radius of 600, no storm bolt
// is made and no ground light either. The horn bolts do not depend on a target.
TEST(ArcStorm, NothingToStrikeLeavesOnlyTheHornBolts) {
  StormWorld w;
  const engine::Entity caster =
      w.world.spawn(engine::Transform::from_translation(kStormAt), assets::Animated{}, player::Player{});
  w.actor_at(kStormAt + glm::vec3(700.0f, 0.0f, 0.0f));  // beyond the default radius
  Scene scene;
  release_arc_storm(w.world, scene, caster, {0.0f, -1.0f}, std::nullopt);
  ASSERT_EQ(scene.joints.size(), 6u);
  for (const Joint& j : scene.joints) EXPECT_EQ(j.kind, JointKind::Burst);
  EXPECT_TRUE(scene.ground_lights.empty());

  // A caster that is already gone throws nothing.
  w.world.despawn(caster);
  // An aim is given this time, so the empty result comes from the despawned caster alone.
  Scene none;
  release_arc_storm(w.world, none, caster, {0.0f, -1.0f}, kStormAt);
  EXPECT_TRUE(none.joints.empty());
}

}  // namespace
}  // namespace orv::effects
