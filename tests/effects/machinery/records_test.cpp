// The sprite and ribbon record helpers: exact records from known draws, the sprite limit that
// still draws, the explosion's two sounds, and moving a driven ribbon's head.
#include "audio_core/sfx.hpp"
#include "effects/draws.hpp"
#include "effects/machinery/records.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/bomb.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/world.hpp"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

// The fixture seeds the shared generator with this, and RecordDraws starts its own copy from it,
// so a test can work out beforehand which numbers a spawn call will get.
constexpr std::uint32_t kRecordSeed = 0x1234567u;

// Replays the shared sequence without touching it. It starts at the seed whenever it is built, so
// a test may build it before or after the call it checks. Comparing its state with
// shared_rng_state() shows that the call drew exactly as many numbers as the test took or skipped.
struct RecordDraws : effects_test::Draws {
  RecordDraws() : effects_test::Draws(kRecordSeed) {}
};

// gtest builds a new fixture for each test, so every test starts with an empty Scene and the
// generator back at the seed. No test depends on the draws of the one before.
struct RecordsTest : ::testing::Test {
  engine::World world;
  RecordsTest() {
    world.insert_resource(Scene{});
    shared_rng_reset(kRecordSeed);
  }
  Scene& scene() { return world.resource_mut<Scene>(); }
  FxContext ctx() { return fx_context(world, nullptr); }
  std::vector<audio::SfxAt> sounds() {
    std::vector<audio::SfxAt> out;
    for (const auto& s : world.read<audio::SfxAt>()) out.push_back(s);
    return out;
  }
  // Replaces the whole list rather than adding to it, so a test sets the number of free slots
  // exactly: kMostSprites leaves none, kMostSprites - 1 leaves one.
  void fill_sprites(std::size_t n) {
    Sprite s;
    s.texture = "Effect/filler.OZJ";
    scene().sprites.assign(n, s);
  }
};

// One sheet and twenty sparks make the 21 sprites. The effect stands 80 above the point passed in
// (z 10 becomes 90), and the sparks, the blast point and the sound all use that raised point.
TEST_F(RecordsTest, ExplosionSheetSparksBlastPointAndSound) {
  auto c = ctx();
  spawn_explosion(c, {100.0f, 200.0f, 10.0f});
  const glm::vec3 e{100.0f, 200.0f, 90.0f};
  ASSERT_EQ(scene().sprites.size(), 21u);
  const Sprite& sheet = scene().sprites[0];
  EXPECT_EQ(sheet.texture, "Effect/Explotion01.OZJ");
  EXPECT_EQ(sheet.life, 20);
  ASSERT_TRUE(sheet.sheet);
  EXPECT_EQ(sheet.sheet->cols, 4u);
  EXPECT_EQ(sheet.sheet->start, 20);
  EXPECT_EQ(sheet.sheet->ticks_per_frame, 2);
  expect_vec(sheet.colour, glm::vec3(0.7f));

  RecordDraws d;
  // Declarators in one statement are initialised left to right, so u0 to u4 hold the draws in the
  // order a spark takes them: angle, speed, life, rise, size. Reordering them would tie each value
  // to the wrong field.
  const float u0 = d.next(), u1 = d.next(), u2 = d.next(), u3 = d.next(), u4 = d.next();
  const Sprite& first = scene().sprites[1];
  EXPECT_EQ(first.texture, "Effect/Spark02.OZJ");
  // The cast drops the fraction, so with draws below 1 a spark lives 24 to 38 ticks.
  EXPECT_EQ(first.life, static_cast<int>(24.0f + 15.0f * u2));
  const float a = 6.2831855f * u0;
  expect_vec(first.velocity, (6.0f + 5.7f * u1) * glm::vec3(-std::sin(a), std::cos(a), 0.0f));
  EXPECT_FLOAT_EQ(first.rise, 6.0f + 15.0f * u3);
  EXPECT_FLOAT_EQ(first.rise_accel, -2.0f);
  EXPECT_FLOAT_EQ(first.size, 0.8f + 0.6f * u4);
  EXPECT_TRUE(first.bounce);
  EXPECT_FLOAT_EQ(first.fade_out, 16.0f);
  expect_vec(first.pos, e);

  // The first spark's five draws plus these 95 are 100, which is 20 sparks. Equal states also show
  // that the sheet and the sound draw nothing.
  d.skip(95);  // five draws per spark
  EXPECT_EQ(shared_rng_state(), d.state);
  ASSERT_EQ(scene().blast_points.size(), 1u);
  expect_vec(scene().blast_points[0], e);
  const auto heard = sounds();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].path, "Sound/eExplosion.wav");
  expect_vec(heard[0].at, e);
}

// With no slot left the sprites are dropped, but all 100 numbers are still drawn. The shared
// sequence therefore goes on the same however full the list is, and the blast point and sound
// still come through.
TEST_F(RecordsTest, FullSpriteListStillDrawsQueuesAndSounds) {
  fill_sprites(kMostSprites);
  auto c = ctx();
  spawn_explosion(c, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(scene().sprites.size(), kMostSprites);
  RecordDraws d;
  d.skip(100);
  EXPECT_EQ(shared_rng_state(), d.state);
  EXPECT_EQ(scene().blast_points.size(), 1u);
  EXPECT_EQ(sounds().size(), 1u);
}

// The ball is added before the two flares, so it takes the last slot and they are dropped. The
// three draws for the flares' colour are made all the same.
TEST_F(RecordsTest, PulseFlareWithOneFreeSlotKeepsOnlyTheBall) {
  fill_sprites(kMostSprites - 1);
  scene().current_tick = 7;
  auto c = ctx();
  spawn_pulse_flare(c, {1.0f, 2.0f, 3.0f});
  ASSERT_EQ(scene().sprites.size(), kMostSprites);
  const Sprite& ball = scene().sprites.back();
  EXPECT_EQ(ball.texture, "Effect/PoundingBall.OZJ");
  // Tick 7 at 0.04 s a tick is 280 ms. The ball then has size 0.7 + (sin 0.56 + 1) x 0.1, about
  // 0.853, and angle 28.
  const float t = 7.0f * 0.04f * 1000.0f;
  const float s = (std::sin(0.002f * t) + 1.0f) * 0.1f;
  EXPECT_FLOAT_EQ(ball.size, 0.7f + s);
  EXPECT_FLOAT_EQ(ball.angle, t / 10.0f);
  RecordDraws d;
  d.skip(3);
  EXPECT_EQ(shared_rng_state(), d.state);
}

// The colour is drawn once and used for both flares, hence three draws and not six. At tick 3, t
// is 120, so the flares stand at -12 and 14.4.
TEST_F(RecordsTest, PulseFlaresShareOneColourAndTurnOpposite) {
  scene().current_tick = 3;
  auto c = ctx();
  spawn_pulse_flare(c, {});
  ASSERT_EQ(scene().sprites.size(), 3u);
  RecordDraws d;
  const float u1 = d.next(), u2 = d.next(), u3 = d.next();
  const glm::vec3 colour{2.0f + 0.3f * u1, 0.4f + 0.3f * u2, 0.4f + 0.3f * u3};
  const float t = 3.0f * 0.04f * 1000.0f;
  for (std::size_t i : {1u, 2u}) {
    EXPECT_EQ(scene().sprites[i].texture, "Effect/flare01.OZJ");
    expect_vec(scene().sprites[i].colour, colour);
  }
  EXPECT_FLOAT_EQ(scene().sprites[1].angle, -0.1f * t);
  EXPECT_FLOAT_EQ(scene().sprites[2].angle, 0.12f * t);
}

// A vertical direction takes two draws, but only the second shows in the result: it tilts the
// vector about X by -180 to 180 degrees. The second call passes a vector about 5 long and must
// still get a unit vector back.
TEST_F(RecordsTest, SparkDirectionOfTheVerticalTurnsAboutX) {
  RecordDraws d;
  d.next();
  const float b = glm::radians(360.0f * d.next() - 180.0f);
  const glm::vec3 got = spark_direction({0.0f, 0.0f, 1.0f});
  expect_vec(got, {0.0f, -std::sin(b), std::cos(b)});
  EXPECT_NEAR(glm::length(spark_direction({3.0f, -4.0f, 0.5f})), 1.0f, 1e-5f);
}

// The first draw decides whether the burst also gets an energy joint. If it does, four more
// numbers go before the first spark's life, so the replay has to take the same branch to stay in
// step.
TEST_F(RecordsTest, SparkBurstTakesTheLifeBeforeTheDirection) {
  auto c = ctx();
  spawn_spark_burst(c, {5.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 1.0f});
  RecordDraws d;
  const bool energy = d.next() < 0.5f;
  if (energy) d.skip(4);  // the direction, then the joint's two
  const float u0 = d.next();
  ASSERT_FALSE(scene().sprites.empty());
  EXPECT_EQ(scene().sprites[0].life, static_cast<int>(24.0f + 15.0f * u0));
  EXPECT_EQ(scene().sprites.size(), 15u);
  // If the seed gives no joint, this loop has nothing to check. The bounds follow from 8 + 7u with
  // the fraction dropped.
  for (const Joint& j : scene().joints) {
    EXPECT_EQ(j.kind, JointKind::Straight);
    EXPECT_EQ(j.max_points, 2u);
    EXPECT_GE(j.life, 8);
    EXPECT_LE(j.life, 14);
  }
}

// next_joint_id holds the last id given out and is raised before use, so 41 gives the new joint
// 42.
TEST_F(RecordsTest, EnergySparksAreAStraightJointWithTheNextId) {
  scene().next_joint_id = 41;
  auto c = ctx();
  spawn_energy_sparks(c, {1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f});
  ASSERT_EQ(scene().joints.size(), 1u);
  const Joint& j = scene().joints[0];
  RecordDraws d;
  const float u0 = d.next(), u1 = d.next();
  EXPECT_EQ(j.id, 42u);
  EXPECT_EQ(j.texture, "Effect/Spark01.OZJ");
  EXPECT_EQ(j.head_texture, "Effect/flare01.OZJ");
  EXPECT_EQ(j.life, static_cast<int>(8.0f + 7.0f * u0));
  EXPECT_FLOAT_EQ(j.speed, 6.0f + 19.0f * u1);
  EXPECT_FLOAT_EQ(j.width, 2.0f);
  EXPECT_EQ(j.head_mode, 2);
}

// The puff is returned as a record and not added to the scene. It takes six draws; the first three
// are skipped here and only the length of the velocity is checked, so its heading is not pinned.
TEST_F(RecordsTest, SmokePuffRecord) {
  const Sprite s = make_smoke_puff({0.0f, 0.0f, 50.0f}, {0.2f, 0.3f, 0.4f});
  RecordDraws d;
  d.skip(3);
  const float u3 = d.next(), u4 = d.next(), u5 = d.next();
  EXPECT_EQ(shared_rng_state(), d.state);
  EXPECT_EQ(s.texture, "Effect/smoke01.OZJ");
  EXPECT_EQ(s.life, 10);
  EXPECT_NEAR(glm::length(s.velocity), 40.0f + 7.0f * u3, 1e-3f);
  EXPECT_FLOAT_EQ(s.size, 0.8f + 0.31f * u4);
  EXPECT_FLOAT_EQ(s.angle, 360.0f * u5);
  EXPECT_FLOAT_EQ(s.damping, 0.4f);
  EXPECT_FLOAT_EQ(s.grow, 0.1f);
  EXPECT_FLOAT_EQ(s.fade_out, 8.0f);
  expect_vec(s.colour, {0.2f, 0.3f, 0.4f});
}

// Each step builds on the state the last one left, so their order matters. j refers into the
// vector, which must not grow while j is in use.
TEST(MoveJointHead, TurnsKeepsAliveAndCutsTheTail) {
  std::vector<Joint> joints(1);
  Joint& j = joints[0];
  j.id = 3;
  j.max_points = 2;
  j.width = 10.0f;
  j.life = 30;
  j.head = {0.0f, 0.0f, 0.0f};
  j.direction = {0.0f, 0.0f, 1.0f};

  move_joint_head(joints, 3, {0.0f, 10.0f, 0.0f});
  expect_vec(j.direction, {0.0f, 1.0f, 0.0f});
  // One move takes the life from 30 to 2: the old value is replaced, not added to.
  EXPECT_EQ(j.life, 2);
  ASSERT_EQ(j.tail.size(), 1u);
  expect_vec(j.tail[0].side, {5.0f, 0.0f, 0.0f});  // (d.y, -d.x, 0) at half the width
  expect_vec(j.tail[0].up, {0.0f, 0.0f, -5.0f});    // heading x side

  // The same point again: no direction to take, the heading stays and a point is still pushed.
  move_joint_head(joints, 3, {0.0f, 10.0f, 0.0f});
  // The two points are equal, so normalising their difference would divide by zero. Keeping the
  // old heading avoids that.
  expect_vec(j.direction, {0.0f, 1.0f, 0.0f});
  EXPECT_EQ(j.tail.size(), 2u);

  // The newest point goes to the front of the tail. This third one exceeds max_points, so the
  // oldest is cut from the back.
  move_joint_head(joints, 3, {10.0f, 10.0f, 0.0f});
  ASSERT_EQ(j.tail.size(), 2u);
  expect_vec(j.tail[0].position, {10.0f, 10.0f, 0.0f});
  expect_vec(j.tail[1].position, {0.0f, 10.0f, 0.0f});

  // A copy, not a reference, so it still holds the old state after the call. An id that no joint
  // has changes nothing.
  const Joint before = j;
  move_joint_head(joints, 99, {50.0f, 50.0f, 50.0f});
  expect_vec(j.head, before.head);
  EXPECT_EQ(j.tail.size(), before.tail.size());
}

// The usual side (d.y, -d.x, 0) has no length for a vertical direction, so X is taken instead, at
// half the width: 4 gives 2. Only the length of up and its right angle to the direction are
// checked, not its sign.
TEST(StandardTailPoint, VerticalDirectionFallsBackToX) {
  const TailPoint p = standard_tail_point({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}, 4.0f);
  expect_vec(p.side, {2.0f, 0.0f, 0.0f});
  EXPECT_NEAR(glm::length(p.up), 2.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(p.up, glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-5f);
}

// Bombs are handled in the order written, each raised by 80 like a direct explosion, so z 60
// becomes 140. The second call must find nothing new, or one bomb would go off again on every run.
TEST_F(RecordsTest, EachBombExplodesOnce) {
  world.write(Bomb{{10.0f, 20.0f, 30.0f}});
  world.write(Bomb{{40.0f, 50.0f, 60.0f}});
  explode_bombs(world);
  ASSERT_EQ(scene().blast_points.size(), 2u);
  expect_vec(scene().blast_points[1], {40.0f, 50.0f, 140.0f});
  EXPECT_EQ(sounds().size(), 2u);
  explode_bombs(world);  // already read
  EXPECT_EQ(scene().blast_points.size(), 2u);
}

}  // namespace
}  // namespace orv::effects
