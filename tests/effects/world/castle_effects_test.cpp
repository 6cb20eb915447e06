// The Zaldrin Castle effects: smoke puffs on any map and the camera jolt, thunder on the pillars
// within reach of the hero (at the pillar model's bone 1), spirits rising off safe tiles only,
// and nothing of the sky outside maps 18 to 23.
#include "effects/world/castle_effects.hpp"
#include "effects/arrival_rig.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/model_files.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/visibility.hpp"
#include "support/log_capture.hpp"
#include "world/components.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::effects {
namespace {

// Runs castle_effects frame by frame and checks the smoke, camera jolt, thunder and spirits it
// leaves in the scene. A test picks a map, places objects and calls run(), which first writes the
// smoke messages and then steps the system with the given ticks. Sprites and joints pile up in the
// scene over the runs, while the quake angle and the unplaced sounds are read after a single run.
// Thunder and spirits come by chance, so tests repeat runs and check bounds or ratios rather than
// exact moments.
struct CastleEffects : ::testing::Test, arrival_rig::FrameWorld {
  effects_test::DataFolder data;

  CastleEffects() {
    world.add_message<CastleSmoke>();
    world.init_resource<Quake>();
  }
  void run(std::vector<CastleSmoke> smokes = {}, std::uint32_t ticks = 1) {
    for (const CastleSmoke& s : smokes) world.write(s);
    step(castle_effects, {}, ticks);
  }
  engine::Entity object(std::uint16_t type, glm::vec3 at, bool hidden = false) {
    world::MapObject o;
    o.type = type;
    o.translation = at;
    const auto e = world.spawn(o, engine::Transform::from_translation(at));
    if (hidden) world.insert(e, engine::Visibility::Hidden);
    return e;
  }
  // The pointers lead into scene().joints, so take them after the last run(); a run that adds
  // joints, or a clear, can leave them dangling.
  std::vector<const Joint*> of_kind(JointKind kind) {
    std::vector<const Joint*> out;
    for (const Joint& j : scene().joints) {
      if (j.kind == kind) out.push_back(&j);
    }
    return out;
  }
  // Attributes are stored row by row, 256 to a row: tile (10, 10) is entry 10 + 256 * 10 = 2570.
  // The assignment replaces any attributes the tile had.
  void mark_safe(std::uint8_t x, std::uint8_t y) {
    world.resource_mut<world::TerrainMap>().terrain.attributes[x + 256u * y] = 1;
  }
};

TEST_F(CastleEffects, SmokePuffsOnAnyMapAndShakesOnlyWhenAsked) {
  set_map(0);
  run({{500.0f, 600.0f, 7, false}});
  ASSERT_EQ(scene().sprites.size(), 1u);
  const Sprite& puff = scene().sprites[0];
  EXPECT_EQ(puff.texture, "Effect/smoke05.OZT");
  EXPECT_NEAR(puff.pos.x, 500.0f, 8.0f);
  EXPECT_NEAR(puff.pos.y, 600.0f, 8.0f);
  EXPECT_GE(puff.size, 0.48f);
  EXPECT_LE(puff.size, 0.96f);
  // The height depends on the random size, so it is worked out from the puff itself: a size of 0.5
  // puts it at 16.
  EXPECT_FLOAT_EQ(puff.pos.z, 32.0f * puff.size) << "flat ground at 0";
  EXPECT_EQ(puff.blend, 4);
  EXPECT_EQ(puff.life, 32);
  EXPECT_EQ(puff.rise, 2.56f);
  EXPECT_TRUE(scene().joints.empty()) << "no sky effects off the castle maps";

  // Sixty puffs in one run, none asking for a shake, give a stray jolt many chances to show.
  std::vector<CastleSmoke> calm(60, CastleSmoke{500.0f, 600.0f, 0, false});
  run(calm);
  EXPECT_EQ(world.resource<Quake>().angle, 0.0f);
  int jolts = 0;
  for (int i = 0; i < 60; ++i) {
    // Cleared before each run, so an angle other than 0 was set by this run and no jolt is counted
    // twice.
    world.resource_mut<Quake>().angle = 0.0f;
    run({{500.0f, 600.0f, 0, true}});
    const float a = world.resource<Quake>().angle;
    if (a == 0.0f) continue;
    ++jolts;
    EXPECT_LE(a, -0.1f);
    EXPECT_GE(a, -0.3f);
  }
  // One in five of 60 runs is about 12. The bounds accept 4 to 29, wide enough for chance yet
  // enough to catch a jolt on every run or on none.
  EXPECT_GT(jolts, 3) << "about one in five";
  EXPECT_LT(jolts, 30);
}

TEST_F(CastleEffects, ThunderStrikesPillarTopsWithinReach) {
  orv::fixtures::FxModel pillar = effects_test::model_of({});
  orv::fixtures::FxBone top;
  // The parent is bone 0, the one model_of() supplies, so this becomes bone 1, 300 above the
  // object's origin.
  top.parent = 0;
  top.keys = {{orv::fixtures::FxKey{{0.0f, 0.0f, 300.0f}, {}}}};
  pillar.bones.push_back(top);
  data.model("Object19/Object04.bmd", pillar);

  set_map(20);
  const glm::vec3 hero_at(1050.0f, 1050.0f, 0.0f);
  // With the 900 of height counted in, the distance would be about 1748 and out of reach; a bolt
  // here shows that only the flat distance matters. The next pillar, at exactly 1500, shows that
  // the limit itself is excluded.
  object(3, hero_at + glm::vec3(1499.0f, 0.0f, 900.0f));           // in reach, whatever its height
  object(3, hero_at + glm::vec3(0.0f, 1500.0f, 0.0f));             // just out of reach
  object(3, hero_at + glm::vec3(100.0f, 0.0f, 0.0f), true);        // hidden
  object(4, hero_at + glm::vec3(0.0f, 100.0f, 0.0f));              // not a pillar
  for (int i = 0; i < 40; ++i) run({}, 5);

  const auto bolts = of_kind(JointKind::Flicker);
  ASSERT_GT(bolts.size(), 5u);
  // The pillar's own height of 900 plus 300 for bone 1 gives 1200. Requiring this tip of each bolt
  // also rules out the other three objects.
  const glm::vec3 tip = hero_at + glm::vec3(1499.0f, 0.0f, 1200.0f);
  for (const Joint* j : bolts) {
    EXPECT_EQ(glm::vec3(j->params[0], j->params[1], j->params[2]), tip);
    EXPECT_EQ(j->life, 20);
    EXPECT_EQ(j->head.z, tip.z + 800.0f);
  }
  const auto sparks = std::ranges::count_if(scene().sprites, [&](const Sprite& s) { return s.texture == "Effect/Shiny02.OZJ"; });
  // Two sparks for each bolt. The totals can be compared because both sprites and bolts are kept
  // over all 40 runs.
  EXPECT_EQ(static_cast<std::size_t>(sparks), 2 * bolts.size());
  EXPECT_FALSE(of_kind(JointKind::Straight).empty()) << "spirits rise off safe tiles";
}

TEST_F(CastleEffects, EachBoltCrackles) {
  set_map(18);
  object(3, {1100.0f, 1100.0f, 0.0f});
  test::LogCapture log;
  std::size_t bolts = 0, crackles = 0;
  // Bolts 1 and 26 are logged, so 27 goes just past the second log line. The cap of 5000 runs ends
  // the loop if thunder never comes.
  for (int i = 0; i < 5000 && bolts < 27; ++i) {
    const std::size_t before = of_kind(JointKind::Flicker).size();
    // One tick with one pillar keeps a run to at most one bolt, which the exact total of 27 below
    // relies on.
    run({}, 1);
    bolts += of_kind(JointKind::Flicker).size() - before;
    // Holds the sounds of the latest run only, so they are added up after each run to match the
    // bolts.
    for (const std::string& s : unplaced) {
      EXPECT_TRUE(s == "Sound/eElec1.wav" || s == "Sound/eElec2.wav") << s;
      ++crackles;
    }
    // The 1st, 26th, 51st ... bolt of the run is logged.
    ASSERT_EQ(static_cast<std::size_t>(log.count("effects: zaldrin castle thunder on a pillar at ")), (bolts + 24) / 25)
        << "after " << bolts << " bolts";
  }
  EXPECT_EQ(bolts, 27u);
  EXPECT_EQ(crackles, bolts);
  EXPECT_EQ(log.count("(1 in view)"), 2);
  const auto bolt = of_kind(JointKind::Flicker)[0];
  EXPECT_EQ(glm::vec3(bolt->params[0], bolt->params[1], bolt->params[2]), glm::vec3(1100.0f, 1100.0f, 0.0f))
      << "without the pillar model the thunder strikes the object's origin";
}

TEST_F(CastleEffects, NoSpiritsOnSafeTilesNorSkyOffTheCastle) {
  set_map(21);
  // Marking the hero's own tile is enough to stop every spirit, although spirits rise up to 400
  // away from the hero.
  mark_safe(10, 10);  // the hero stands at 1050, 1050
  object(3, {1100.0f, 1100.0f, 0.0f});
  for (int i = 0; i < 60; ++i) run({}, 5);
  // The thunder proves that the sky effects did run, so the missing spirits are due to the safe
  // tile.
  EXPECT_FALSE(of_kind(JointKind::Flicker).empty());
  EXPECT_TRUE(of_kind(JointKind::Straight).empty());

  // Bolts from map 21 are still in the scene and would fail the check below. Map 24 is the first
  // one past the castle's range.
  scene().joints.clear();
  set_map(24);
  for (int i = 0; i < 60; ++i) run({}, 5);
  EXPECT_TRUE(scene().joints.empty());
  EXPECT_TRUE(unplaced.empty());
}

TEST_F(CastleEffects, SpiritsRiseAroundTheHero) {
  set_map(23);
  test::LogCapture log;
  for (int i = 0; i < 60; ++i) run({}, 5);
  const auto spirits = of_kind(JointKind::Straight);
  ASSERT_GT(spirits.size(), 5u);
  // Rounds up, as the 1st, 26th, 51st and so on are logged: 25 spirits give 1 line, 26 give 2.
  EXPECT_EQ(static_cast<std::size_t>(log.count("effects: zaldrin castle spirit rises at ")), (spirits.size() + 24) / 25);
  for (const Joint* j : spirits) {
    // Each axis is bounded by itself, so spirits fill a square from 650 to 1450 and a corner may
    // lie more than 400 away.
    EXPECT_LE(std::abs(j->head.x - 1050.0f), 400.0f);
    EXPECT_LE(std::abs(j->head.y - 1050.0f), 400.0f);
    EXPECT_EQ(j->head.z, -150.0f);
    EXPECT_EQ(j->direction, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(j->texture, "Effect/JointSpirit02.OZJ");
  }
  EXPECT_TRUE(of_kind(JointKind::Flicker).empty()) << "no pillars, no thunder";
}

}  // namespace
}  // namespace orv::effects
