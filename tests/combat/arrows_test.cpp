// Arrows in flight: the model by weapon, the start points, the loosing of nocks and the flight
// with its end on the server's hit.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "combat/arrows.hpp"
#include "effects_core/bomb.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::combat {
namespace {

// The arguments run group then index, but the slot stores the index first: item(4, 8) becomes {8,
// 4, 0, 0, 0}. Swapping them would still compile and choose another weapon.
ShotSlot item(std::uint8_t group, std::uint16_t index) { return ShotSlot{index, group, 0, 0, 0}; }

// Slot 0 is the right hand and slot 1 the left. A hand that is not given keeps the value of an
// untouched ShotGear, the same as in the bare row of the table.
ShotGear hands(std::optional<ShotSlot> right, std::optional<ShotSlot> left) {
  ShotGear g{};
  if (right) g[0] = *right;
  if (left) g[1] = *left;
  return g;
}

TEST(ArrowModels, WeaponChoosesModelSpeedLifeStartAndBytes) {
  // One row pairs the worn gear with everything that arrow_model_for derives from it, so a new
  // weapon needs a full row and not just a model name.
  struct Case {
    ShotGear gear;
    std::string_view model;
    float speed, life;
    bool falls;
    ArrowStart start;
    std::array<std::uint8_t, 3> bytes;
  };
  // Rows with a single hand filled cover both sides. Item (4, 15) in the right hand does not
  // settle the model by itself: with (4, 17) in the left it is the holy arrow, with (4, 21) the
  // spark arrow.
  const Case cases[] = {
      {hands(item(4, 8), std::nullopt), "Skill/ArrowSteel01.bmd", 70, 30, false, ArrowStart::Front, {0, 1, 0}},
      {hands(std::nullopt, item(4, 9)), "Skill/ArrowSteel01.bmd", 70, 30, false, ArrowStart::Front, {0, 0, 0}},
      {hands(item(4, 14), item(4, 7)), "Skill/ArrowBomb01.bmd", 30, 40, true, ArrowStart::Front, {1, 0, 0}},
      {hands(item(4, 13), std::nullopt), "Skill/ArrowWing01.bmd", 50, 30, false, ArrowStart::Front, {1, 0, 0}},
      {hands(item(4, 19), std::nullopt), "Skill/Carow.bmd", 70, 30, false, ArrowStart::Shooter, {1, 254, 0}},
      {hands(item(4, 15), item(4, 17)), "Skill/ArrowHoly", 60, 30, false, ArrowStart::FarFront, {0, 1, 0}},
      {hands(std::nullopt, item(4, 20)), "Skill/LaceArrow.bmd", 70, 30, false, ArrowStart::Front, {1, 1, 0}},
      {hands(item(4, 15), item(4, 21)), "Skill/Arrow_Spark.bmd", 70, 30, false, ArrowStart::Front, {0, 1, 0}},
      // The crossbow indices of either hand come before any other index of either hand.
      {hands(item(4, 2), item(4, 16)), "Skill/ArrowDouble01.bmd", 70, 30, false, ArrowStart::Shooter, {1, 254, 0}},
      {hands(item(4, 6), item(4, 2)), "Skill/ArrowNature01.bmd", 70, 30, false, ArrowStart::Front, {1, 254, 0}},
      // Group 4 only: a sword of index 8 shoots the plain arrow.
      {hands(item(0, 8), item(4, 0)), "Skill/Arrow01.bmd", 70, 30, false, ArrowStart::Front, {1, 1, 1}},
      {ShotGear{}, "Skill/Arrow01.bmd", 70, 30, false, ArrowStart::Front, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    const ArrowModel m = arrow_model_for(c.gear);
    // Names the failing row by its model. Two models occur in two rows each, so for those the
    // other values must tell which row failed.
    SCOPED_TRACE(std::string(c.model));
    EXPECT_EQ(m.model, c.model);
    // The speed is the distance covered in one run of fly_arrows: in the flight tests below, 70
    // takes an arrow from x 100 to 170.
    EXPECT_EQ(m.speed, c.speed);
    // The life counts runs and not seconds; a life of 40 ends the bomb bolt on its fortieth run.
    EXPECT_EQ(m.life, c.life);
    EXPECT_EQ(m.falls, c.falls);
    EXPECT_EQ(m.start, c.start);
    EXPECT_EQ(m.bytes, c.bytes);
  }
  // "Skill/" has 6 characters and "ArrowHoly" 9, so 15 confirms that this model carries no file
  // extension.
  EXPECT_EQ(arrow_model_for(hands(item(4, 15), item(4, 17))).model.size(), 15u);
}

TEST(ArrowModels, StartPointsSitAheadAndRightOfTheShooter) {
  const glm::vec3 at{1000.0f, 2000.0f, 50.0f};
  const glm::vec2 east{1.0f, 0.0f};  // right-hand side (0, -1)
  const ShotGear on_foot{};
  // Front is 60 ahead, 10 to the right and 135 up: 1000 + 60, 2000 - 10 and 50 + 135.
  EXPECT_EQ(arrow_start_point(at, east, ArrowStart::Front, on_foot), glm::vec3(1060.0f, 1990.0f, 185.0f));
  // FarFront moves the point to 100 ahead and 145 up and keeps the same 10 to the right.
  EXPECT_EQ(arrow_start_point(at, east, ArrowStart::FarFront, on_foot), glm::vec3(1100.0f, 1990.0f, 195.0f));
  // Shooter has no offset ahead or sideways, just 130 up.
  EXPECT_EQ(arrow_start_point(at, east, ArrowStart::Shooter, on_foot), glm::vec3(1000.0f, 2000.0f, 180.0f));
  ShotGear riding{};
  // With slot 8 filled by this item the start is 30 higher: 185 becomes 215 for Front and 180
  // becomes 210 for Shooter.
  riding[8] = item(13, 37);
  EXPECT_EQ(arrow_start_point(at, east, ArrowStart::Front, riding).z, 215.0f);
  EXPECT_EQ(arrow_start_point(at, east, ArrowStart::Shooter, riding).z, 210.0f);
}

// A world with a flat map at height 0 and a clock the test moves.
struct ArrowWorld : ::testing::Test {
  engine::World world;
  // Runs before each test, so hits, answers and messages from one test cannot reach the next.
  void SetUp() override {
    world.insert_resource(engine::Time{});
    world::TerrainMap map;
    // The three layers get one value per cell, so a lookup anywhere on the map finds an entry.
    // Height 0 makes the ground level for the bounce test simply z 0.
    map.terrain.heights.assign(terrain::kCells, 0.0f);
    map.terrain.light.assign(terrain::kCells, glm::vec3(1.0f));
    map.terrain.attributes.assign(terrain::kCells, 0);
    // Loosed arrows become children of this root, so it must exist before loose_nocked_arrows
    // runs.
    map.root = world.spawn(engine::Transform{});
    world.insert_resource(std::move(map));
    world.insert_resource(Landed{});
    world.add_message<effects::Bomb>();
    world.add_message<audio::SfxAt>();
  }
  // Moves the clock and nothing else; a test must run the system itself. Several runs at one clock
  // time still count as separate ticks, which the range tests use.
  void at_time(float now, float delta = 0.04f) {
    auto& t = world.resource_mut<engine::Time>();
    t.elapsed_secs = now;
    t.delta_secs = delta;
  }
  // Gives the entity the action and frame that decide when a nock is loosed. It has no Actor, so
  // these shooters are no candidates for a hit by index.
  engine::Entity shooter(glm::vec3 at, std::uint64_t action, float frame) {
    assets::Animated model;
    model.action = action;
    model.frame = frame;
    return world.spawn(engine::Transform::from_translation(at), std::move(model));
  }
  // The index is what ties this entity to an entry in Landed::hits, so it must match the number a
  // test pushes there.
  engine::Entity actor(std::uint16_t index, glm::vec3 at, bool plain_monster = true) {
    actors::Actor a;
    a.index = index;
    a.plain_monster = plain_monster;
    return world.spawn(engine::Transform::from_translation(at), std::move(a));
  }
  // Hands out copies, so the list stays valid after arrows are removed but does not follow later
  // changes.
  std::vector<std::pair<engine::Entity, Arrow>> arrows() {
    std::vector<std::pair<engine::Entity, Arrow>> out;
    for (auto [e, a] : world.query<const Arrow>()) out.emplace_back(e, a);
    return out;
  }
  std::size_t nocks() { return world.count<Nock>(); }
  std::vector<effects::Bomb> bombs() {
    std::vector<effects::Bomb> out;
    for (const auto& b : world.read<effects::Bomb>()) out.push_back(b);
    return out;
  }
  // Dereferences at once, so the entity must still be alive; tests on ended arrows ask world.alive
  // instead.
  glm::vec3 position(engine::Entity e) { return world.get<engine::Transform>(e)->translation; }
};

TEST_F(ArrowWorld, NockWaitsForFrameFiveOrTheDrawTime) {
  const engine::Entity s = shooter({0, 0, 0}, 50, 1.0f);
  const engine::Entity target = actor(7, {0, -1000, 0});
  world.spawn(Nock{.target = target, .shooter = s});
  at_time(10.0f);
  // The first run notes the time and looses nothing, since frame 1 is short of 5 and no time has
  // passed.
  world.run_system(loose_nocked_arrows);
  EXPECT_EQ(nocks(), 1u);
  EXPECT_TRUE(arrows().empty());

  world.get_mut<assets::Animated>(s)->frame = 5.0f;  // the draw is done before 0.56 s
  // Just 0.2 s have passed since the nock was first seen, less than the 0.56 s of the draw, so the
  // frame alone releases the arrow.
  at_time(10.2f);
  world.run_system(loose_nocked_arrows);
  EXPECT_EQ(nocks(), 0u);
  const auto shot = arrows();
  ASSERT_EQ(shot.size(), 1u);
  const Arrow& a = shot[0].second;
  EXPECT_EQ(a.kind, ArrowKind::Shot);
  EXPECT_EQ(a.kind_target, target);
  EXPECT_FLOAT_EQ(a.shot_time, 10.0f) << "shot time is when the nock was first seen";
  // The target stands at (0, -1000), straight along negative y from the shooter at the origin, so
  // the direction is (0, -1).
  EXPECT_NEAR(a.direction.x, 0.0f, 1e-6f);
  EXPECT_NEAR(a.direction.y, -1.0f, 1e-6f);
  EXPECT_EQ(world.get<engine::ChildOf>(shot[0].first)->parent, world.resource<world::TerrainMap>().root);
}

TEST_F(ArrowWorld, SlowDrawLoosesAtTheDrawTimeAndAnotherActionCutsItOff) {
  // Both frames stay at 0 throughout, so the draw time is the one thing that can loose these
  // nocks.
  const engine::Entity slow = shooter({0, 0, 0}, 51, 0.0f);
  const engine::Entity walker = shooter({500, 0, 0}, 52, 0.0f);
  world.spawn(Nock{.shooter = slow});
  world.spawn(Nock{.shooter = walker});
  at_time(1.0f);
  world.run_system(loose_nocked_arrows);
  // The change comes after the first run has seen action 52; the nock is dropped because the
  // action differs later, not because 2 was there from the start.
  world.get_mut<assets::Animated>(walker)->action = 2;  // walks off before frame 5
  at_time(1.3f);
  world.run_system(loose_nocked_arrows);
  EXPECT_EQ(nocks(), 2u) << "both wait until 0.56 s";
  // 1.57 - 1.0 = 0.57, just over the draw time of 0.56 s.
  at_time(1.57f);
  world.run_system(loose_nocked_arrows);
  // The cut-off nock is removed as well; it does not stay behind to try again.
  EXPECT_EQ(nocks(), 0u);
  const auto shot = arrows();
  ASSERT_EQ(shot.size(), 1u) << "the walker's arrow is cut off";
  EXPECT_EQ(shot[0].second.shooter, slow);
  // No target: the shooter's facing (the model's forward axis (0, -1)).
  EXPECT_NEAR(shot[0].second.direction.y, -1.0f, 1e-6f);
}

TEST_F(ArrowWorld, HeroShotIsOursAimedShotOfOthersPassesThroughAndGoneShooterDropsTheNock) {
  // Frame 6 is already past 5, so a single run looses these nocks without a wait.
  const engine::Entity hero = shooter({0, 0, 0}, 50, 6.0f);
  // The Player component makes the difference between Ours and Shot: the earlier shooter without
  // it had a target too and got Shot.
  world.insert(hero, player::Player{});
  const engine::Entity other = shooter({0, 300, 0}, 50, 6.0f);
  const engine::Entity target = actor(9, {800, 0, 0});
  world.spawn(Nock{.target = target, .shooter = hero});
  // The direction has length 2 on purpose, so the check for (0, 1) shows that it is normalised. An
  // aimed nock has no target to end on and becomes Through.
  world.spawn(Nock{.aimed = true, .direction = {0.0f, 2.0f}, .shooter = other, .skill = 51});
  world.spawn(Nock{.shooter = world.spawn(engine::Transform{})});  // no model: dropped
  at_time(3.0f);
  world.run_system(loose_nocked_arrows);
  EXPECT_EQ(nocks(), 0u);
  const auto shot = arrows();
  ASSERT_EQ(shot.size(), 2u);
  // Told apart by shooter, since the order of the query is not relied on.
  for (const auto& [e, a] : shot) {
    if (a.shooter == hero) {
      EXPECT_EQ(a.kind, ArrowKind::Ours);
      EXPECT_EQ(a.kind_target, target);
      EXPECT_NEAR(a.direction.x, 1.0f, 1e-6f);
    } else {
      EXPECT_EQ(a.kind, ArrowKind::Through);
      EXPECT_FALSE(a.kind_target);
      EXPECT_NEAR(a.direction.y, 1.0f, 1e-6f) << "normalised";
    }
  }
  std::vector<std::string> sounds;
  for (const auto& s : world.read<audio::SfxAt>()) sounds.push_back(s.path);
  // Three nocks give exactly one sound. The aimed one is the only nock here with a skill set; the
  // hero's plain shot and the dropped nock stay silent.
  EXPECT_EQ(sounds, std::vector<std::string>{"Sound/eIceArrow.wav"});
}

// Puts an arrow straight into the air without a nock, so a test chooses the place and state
// itself.
engine::Entity fly(engine::World& world, Arrow arrow, glm::vec3 at) {
  return world.spawn(engine::Transform::from_translation(at), std::move(arrow));
}

// Speed and life keep the defaults of Arrow, so a test that counts on another range must set it
// afterwards. Both target fields get the same value, empty included.
Arrow our_arrow(engine::Entity shooter, std::optional<engine::Entity> target, float shot_time) {
  Arrow a;
  a.kind = ArrowKind::Ours;
  a.kind_target = target;
  a.target = target;
  a.shooter = shooter;
  a.model = "Skill/Arrow01.bmd";
  a.direction = {1.0f, 0.0f};
  a.shot_time = shot_time;
  return a;
}

TEST_F(ArrowWorld, OurArrowWaitsForTheServersHitAndEndsOnIt) {
  const engine::Entity hero = world.spawn(engine::Transform{}, player::Player{});
  // One step of 70 from x 100 would put the arrow exactly on this monster at 170.
  const engine::Entity monster = actor(30, {170, 0, 0});
  const engine::Entity a = fly(world, our_arrow(hero, monster, 5.0f), {100, 0, 100});
  at_time(5.04f);
  world.run_system(fly_arrows);
  EXPECT_FLOAT_EQ(position(a).x, 100.0f) << "keeps its place while it waits";
  EXPECT_EQ(world.get<Arrow>(a)->waits_at, monster);

  // A hit pairs the actor's index with its time. It is later than the shot at 5.0, so it can
  // belong to this arrow, and the answer is noted along with it.
  world.resource_mut<Landed>().hits.push_back({30, 5.3f});
  world.resource_mut<Landed>().answers.push_back(5.3f);
  at_time(5.32f);
  world.run_system(fly_arrows);
  EXPECT_FALSE(world.alive(a)) << "ends on the server's hit";
  EXPECT_TRUE(world.resource<Landed>().hits.empty()) << "the hit is used up";
}

TEST_F(ArrowWorld, OurArrowFliesOnPastAfterASecondWithoutAHit) {
  const engine::Entity hero = world.spawn(engine::Transform{}, player::Player{});
  const engine::Entity monster = actor(30, {150, 0, 0});
  Arrow arrow = our_arrow(hero, monster, 5.0f);
  // A long life rules out the range as a reason for the arrow to end.
  arrow.life = 1000.0f;
  world.resource_mut<Landed>().hits.push_back({30, 4.0f});  // older than the shot: not ours
  const engine::Entity a = fly(world, std::move(arrow), {100, 0, 100});
  // Half a second after the shot the arrow must still wait; the old hit neither ends it nor sets
  // it free.
  at_time(5.5f);
  world.run_system(fly_arrows);
  EXPECT_FLOAT_EQ(position(a).x, 100.0f);
  // 1.01 s after the shot the wait is over, and the arrow takes its full step in the same run.
  at_time(6.01f);
  world.run_system(fly_arrows);
  EXPECT_FLOAT_EQ(position(a).x, 100.0f + 70.0f) << "flies on";
  const Arrow& after = *world.get<Arrow>(a);
  EXPECT_FALSE(after.waits_at);
  EXPECT_EQ(after.passed, std::vector<engine::Entity>{monster});
  at_time(6.05f);
  // At x 170 the arrow is still just 20 beyond the monster. The passed list keeps it from being
  // held or ended there again.
  world.run_system(fly_arrows);
  EXPECT_TRUE(world.alive(a)) << "never ends on an actor it passed";
  // The old hit is left in the list, since an arrow takes out just the hit it ends on.
  EXPECT_EQ(world.resource<Landed>().hits.size(), 1u);
}

TEST_F(ArrowWorld, AnAnswerThatCameWithoutAHitLetsOurArrowFlyOn) {
  const engine::Entity hero = world.spawn(engine::Transform{}, player::Player{});
  actor(30, {150, 0, 0});
  const engine::Entity a = fly(world, our_arrow(hero, std::nullopt, 5.0f), {100, 0, 100});
  // At 5.3 the shot is 0.3 s old, well short of the full second of waiting, so it is the answer
  // without a hit that lets the arrow go.
  world.resource_mut<Landed>().answers.push_back(5.1f);
  at_time(5.3f);  // the answer is 0.2 s old: no hit is coming
  world.run_system(fly_arrows);
  EXPECT_FLOAT_EQ(position(a).x, 170.0f);
}

TEST_F(ArrowWorld, OthersArrowsEndOnTargetOrInTheWayAndShotsByDirectionPassEveryone) {
  const engine::Entity shooter_entity = actor(1, {0, 0, 0});
  const engine::Entity target = actor(2, {300, 0, 0});
  const engine::Entity dying = actor(3, {150, 0, 0});
  // The dying actor stands right in the path: at x 130 the arrow is 20 away from it and must
  // ignore it.
  world.get_mut<actors::Actor>(dying)->dying = true;
  Arrow shot;
  shot.kind = ArrowKind::Shot;
  shot.target = target;
  shot.kind_target = target;
  shot.shooter = shooter_entity;
  shot.direction = {1.0f, 0.0f};
  const engine::Entity a = fly(world, shot, {60, 0, 100});
  // A copy of the shot with both targets cleared. It starts at the same place, so the kind and the
  // targets alone explain why one ends and the other does not.
  Arrow through = shot;
  through.kind = ArrowKind::Through;
  through.target.reset();
  through.kind_target.reset();
  const engine::Entity b = fly(world, through, {60, 0, 100});
  at_time(1.0f);
  world.run_system(fly_arrows);  // 130: nobody within reach but the dying one
  EXPECT_TRUE(world.alive(a));
  // 300 - 200 = 100, so a gap of exactly 100 still counts as within reach.
  world.run_system(fly_arrows);  // 200: the target within 100
  EXPECT_FALSE(world.alive(a));
  // Two runs have gone before, and 2 + 27 = 29, one short of the default life of 30.
  for (int i = 0; i < 27; ++i) world.run_system(fly_arrows);
  EXPECT_TRUE(world.alive(b)) << "29 ticks";
  world.run_system(fly_arrows);
  EXPECT_FALSE(world.alive(b)) << "ends at its range after 30 ticks";
  // Neither the arrow that ended on its target nor the one that ran out of range leaves a blast.
  EXPECT_TRUE(bombs().empty());
}

TEST_F(ArrowWorld, BombBoltBouncesOffTheGroundAndBlastsAtItsEnd) {
  Arrow bolt;
  // Through keeps actors out of the matter, so just the ground and the life of 40 act on the bolt.
  bolt.kind = ArrowKind::Through;
  bolt.model = std::string(kBombArrow);
  bolt.falls = true;
  bolt.speed = 30.0f;
  bolt.life = 40.0f;
  bolt.direction = {1.0f, 0.0f};
  const engine::Entity a = fly(world, bolt, {1000, 1000, 5});
  at_time(1.0f);
  world.run_system(fly_arrows);  // 5 - 10 is below the ground
  const Arrow& after = *world.get<Arrow>(a);
  EXPECT_FLOAT_EQ(after.vertical_speed, 4.0f);
  // The bounce cuts the speed from 30 to 12, but this step was still made at 30, which is why x
  // reads 1030 below.
  EXPECT_FLOAT_EQ(after.speed, 12.0f);
  // The bolt is set onto the ground and not left at 5 - 10 = -5.
  EXPECT_FLOAT_EQ(position(a).z, 0.0f);
  EXPECT_FLOAT_EQ(position(a).x, 1030.0f);
  world.run_system(fly_arrows);  // up again: gravity takes one unit per tick
  EXPECT_FLOAT_EQ(world.get<Arrow>(a)->vertical_speed, 3.0f);
  // The climb uses the 4 from before gravity took its unit, so z goes from 0 to 4 while the stored
  // speed is already 3.
  EXPECT_FLOAT_EQ(position(a).z, 4.0f);
  // 2 + 38 = 40 runs, the whole life of the bolt.
  for (int i = 0; i < 38; ++i) world.run_system(fly_arrows);
  EXPECT_FALSE(world.alive(a));
  ASSERT_EQ(bombs().size(), 1u);
}

TEST_F(ArrowWorld, HolyArrowFollowsItsLeadAndOnlyALedOneCanHit) {
  const engine::Entity monster = actor(40, {2000, 2000, 0});
  Arrow holy;
  holy.kind = ArrowKind::Shot;
  holy.model = std::string(kHolyArrow);
  holy.direction = {1.0f, 0.0f};
  holy.shooter = actor(41, {0, 0, 0});
  // Its own step of 70 takes it to x 2020, within 20 of the monster, so nothing but the missing
  // lead can keep it from hitting.
  const engine::Entity unled = fly(world, holy, {1950, 2000, 100});
  const engine::Entity led = fly(world, holy, {0, 0, 100});
  // The lead is 10 from the monster while the arrow itself starts at the origin, so a hit can come
  // only from following the lead.
  world.insert(led, Lead{{1990.0f, 2000.0f}, 120.0f});
  at_time(1.0f);
  world.run_system(fly_arrows);
  EXPECT_TRUE(world.alive(unled)) << "without a lead it cannot hit";
  EXPECT_FALSE(world.alive(led));
  const auto blasts = bombs();
  ASSERT_EQ(blasts.size(), 1u);
  // The blast sits at the lead's point and height, neither where the arrow started nor where the
  // monster stands.
  EXPECT_EQ(blasts[0].at, glm::vec3(1990.0f, 2000.0f, 120.0f));
  (void)monster;
}

}  // namespace
}  // namespace orv::combat
