// The ribbon update's frame and common tail, with the straight and driven kinds.
#include "effects/ribbons/ribbon_update.hpp"

#include "effects/draw/draw_batches.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/spirit_scan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace orv::effects {
namespace {

// The ribbon's point list against a plain double-ended queue through wraps, growth, clears and
// copies: the same points in the same order.
TEST(TailPoints, KeepsNewestFirstThroughWrapsGrowthAndClears) {
  TailPoints ring;
  std::deque<TailPoint> model;
  auto point = [](int n) { return TailPoint{glm::vec3(static_cast<float>(n)), glm::vec3(1.0f), glm::vec3(2.0f)}; };
  auto same = [&](const TailPoints& r) {
    ASSERT_EQ(r.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(r[i], model[i]) << i;
    std::size_t walked = 0;
    for (const TailPoint& p : r) EXPECT_EQ(p, model[walked++]);
    EXPECT_EQ(walked, model.size());
  };
  // A ribbon's life: a point a tick at the front, the oldest past 5 dropped, now and then a point
  // at the back, one clear, and the whole list copied on the way.
  for (int n = 0; n < 60; ++n) {
    ring.push_front(point(n));
    model.push_front(point(n));
    if (n % 7 == 3) {
      ring.push_back(point(-n));
      model.push_back(point(-n));
    }
    while (model.size() > 5) {
      ring.pop_back();
      model.pop_back();
    }
    if (n == 40) {
      ring.clear();
      model.clear();
    }
    same(ring);
    if (n % 10 == 9) {
      const TailPoints copy = ring;
      same(copy);
    }
  }
  EXPECT_EQ(ring.front(), model.front());
  EXPECT_EQ(ring.back(), model.back());
  ring.front().position.x = 99.0f;
  EXPECT_EQ(ring[0].position.x, 99.0f);
  EXPECT_EQ((TailPoints{point(1), point(2)}), (TailPoints{point(1), point(2)}));
  EXPECT_FALSE((TailPoints{point(1), point(2)}) == (TailPoints{point(2), point(1)}));
}

Joint straight(std::int32_t life) {
  Joint j;
  j.kind = JointKind::Straight;
  j.texture = "Effect/Joint.OZJ";
  j.head_texture = "Effect/flare01.OZJ";
  j.max_points = 3;
  j.width = 20.0f;
  j.life = life;
  j.direction = {1, 0, 0};
  j.speed = 10.0f;
  j.acceleration = 5.0f;
  return j;
}

TEST(RibbonUpdate, EachDueTickMovesTheHeadAndStampsItsOwnTick) {
  engine::World world;
  world.insert_resource(Clock{.carry = 0.0f, .ticks_due = 2, .tick_count = 40});
  world.insert_resource(Scene{});
  Joint j = straight(30);
  j.head_mode = 0;
  j.head_size = 0.5f;
  j.head_colour = glm::vec3(1.0f);
  push_joint(world.resource_mut<Scene>(), j);
  push_joint(world.resource_mut<Scene>(), straight(30));
  update_ribbons(world);
  const Scene& scene = world.resource<Scene>();
  EXPECT_EQ(scene.current_tick, 40u);
  ASSERT_EQ(scene.joints.size(), 2u);
  const Joint& r = scene.joints[0];
  // Speed 10 then 15: two points, newest first; the speed grows after each move.
  ASSERT_EQ(r.tail.size(), 2u);
  EXPECT_FLOAT_EQ(r.head.x, 25.0f);
  EXPECT_FLOAT_EQ(r.tail[0].position.x, 25.0f);
  EXPECT_FLOAT_EQ(r.tail[1].position.x, 10.0f);
  EXPECT_FLOAT_EQ(r.speed, 20.0f);
  EXPECT_EQ(r.age, 2u);
  EXPECT_EQ(r.life, 28);
  // One head sprite a tick, from the ribbon with a head only.
  EXPECT_EQ(scene.sprites.size(), 2u);

  // The tail never holds more than max points.
  world.resource_mut<Clock>().ticks_due = 5;
  update_ribbons(world);
  EXPECT_EQ(world.resource<Scene>().joints[0].tail.size(), 3u);
}

TEST(RibbonUpdate, FinishedRibbonsGoOnlyOnceDrawn) {
  Scene scene;
  push_joint(scene, straight(0));
  push_joint(scene, straight(0));
  push_joint(scene, straight(5));
  scene.joints[0].drawn = true;
  step_ribbons(scene, 1, {});
  ASSERT_EQ(scene.joints.size(), 2u);
  EXPECT_EQ(scene.joints[0].id, 2u);  // order kept
  EXPECT_EQ(scene.joints[1].id, 3u);
  scene.joints[0].drawn = true;
  step_ribbons(scene, 2, {});
  ASSERT_EQ(scene.joints.size(), 1u);
  EXPECT_EQ(scene.joints[0].id, 3u);
}

TEST(RibbonUpdate, ADrivenRibbonKeepsItsHeadAndDiesAndAnUnknownKindEndsTheProgram) {
  Scene scene;
  Joint j = straight(1);
  j.kind = JointKind::Driven;
  j.head = {5, 6, 7};
  j.drawn = true;
  push_joint(scene, j);
  step_ribbons(scene, 1, {});
  ASSERT_EQ(scene.joints.size(), 1u);
  EXPECT_EQ(scene.joints[0].head, glm::vec3(5, 6, 7));
  EXPECT_TRUE(scene.joints[0].tail.empty());
  step_ribbons(scene, 2, {});
  EXPECT_TRUE(scene.joints.empty());

  // No spawner makes a kind beyond the table: one is a violated assumption, not a still ribbon.
  j.kind = static_cast<JointKind>(40);
  push_joint(scene, j);
  EXPECT_DEATH(step_ribbons(scene, 3, {}), "");
}

TEST(RibbonUpdate, CommonTailFadesAndEmitsHeadAndMiddleSprites) {
  struct Case {
    std::int32_t life;        // before the tick
    std::uint8_t head_mode;
    float head_size;          // expected
    float head_r;             // expected
  };
  // Fade from life 10 by a divisor 2; mode 1 grows in the last 20 ticks.
  const Case cases[] = {
      {31, 1, 1.0f, 2.0f},   // life 30: plain
      {16, 1, 2.0f, 2.0f},   // life 15: +5/5
      {9, 0, 1.0f, 0.5f},    // life 8: the head colour 2 times 2^-2
      {12, 0, 1.0f, 2.0f},
  };
  for (const Case& c : cases) {
    Scene scene;
    Joint j = straight(c.life);
    j.kind = JointKind::Driven;
    j.head_mode = c.head_mode;
    j.head_size = 1.0f;
    j.head_colour = glm::vec3(2.0f);
    j.fade = true;
    j.fade_start = 10;
    j.fade_divisor = 2.0f;
    push_joint(scene, j);
    step_ribbons(scene, 1, {});
    ASSERT_EQ(scene.sprites.size(), 1u);
    EXPECT_FLOAT_EQ(scene.sprites[0].size, c.head_size) << c.life;
    EXPECT_FLOAT_EQ(scene.sprites[0].colour.r, c.head_r) << c.life;
    EXPECT_EQ(scene.sprites[0].life, 1);
    EXPECT_FLOAT_EQ(scene.joints[0].colour.r, c.life - 1 < 10 ? 0.5f : 1.0f) << c.life;
  }

  // The middle sprite: full colour below height 50, darker above.
  Scene scene;
  Joint j = straight(20);
  j.mid_sprite = 1;
  j.colour = {1.0f, 0.5f, 0.2f};
  j.max_points = 10;
  j.head = {0, 0, 150};
  push_joint(scene, j);
  j.head = {0, 0, 0};
  push_joint(scene, j);
  step_ribbons(scene, 1, {});
  ASSERT_EQ(scene.sprites.size(), 2u);
  EXPECT_EQ(scene.sprites[0].texture, "Effect/Joint.OZJ");
  EXPECT_FLOAT_EQ(scene.sprites[0].size, 0.7f);
  EXPECT_NEAR(scene.sprites[0].colour.r, 0.0f, 1e-6f);
  EXPECT_NEAR(scene.sprites[0].colour.g, 0.0f, 1e-6f);
  EXPECT_EQ(scene.sprites[1].colour, glm::vec3(1.0f, 0.5f, 0.2f));
}

TEST(RibbonUpdate, ExplosionSpritesBecomeBlastPointsAndTheSpriteListIsCapped) {
  Scene scene;
  Joint j = straight(10);
  j.kind = JointKind::Driven;
  j.head_mode = 0;
  j.head_texture = "Effect/Explotion01.OZJ";
  j.head = {1, 2, 3};
  push_joint(scene, j);
  j.head_texture = "Effect/flare01.OZJ";
  push_joint(scene, j);
  scene.sprites.resize(kMostSprites - 1);
  step_ribbons(scene, 1, {});
  ASSERT_EQ(scene.blast_points.size(), 1u);
  EXPECT_EQ(scene.blast_points[0], glm::vec3(1, 2, 3));
  EXPECT_EQ(scene.sprites.size(), kMostSprites);
  step_ribbons(scene, 2, {});
  EXPECT_EQ(scene.sprites.size(), kMostSprites);  // dropped, not grown
  EXPECT_EQ(scene.blast_points.size(), 2u);       // never capped
}

TEST(RibbonUpdate, WithoutAHeroFinishedRibbonsWaitForTheDraw) {
  // No hero: the draw does not run, so nothing is marked drawn and nothing finished leaves.
  engine::World world;
  world.insert_resource(Clock{.carry = 0.0f, .ticks_due = 1, .tick_count = 1});
  world.insert_resource(Scene{});
  push_joint(world.resource_mut<Scene>(), straight(0));
  push_joint(world.resource_mut<Scene>(), straight(5));
  update_ribbons(world);
  draw_effect_batches(world);
  update_ribbons(world);
  ASSERT_EQ(world.resource<Scene>().joints.size(), 2u);

  // With a hero the draw sees them, and the finished one goes at the next tick.
  world.spawn(player::Player{}, engine::Transform::from_xyz(0, 0, 0));
  draw_effect_batches(world);
  update_ribbons(world);
  ASSERT_EQ(world.resource<Scene>().joints.size(), 1u);
  EXPECT_EQ(world.resource<Scene>().joints[0].id, 2u);
}

// A crowded town: far more than a thousand ribbons alive at once (orbit rings of buffed
// characters among them), while short ones come and go every frame. The update and the batch
// draw run frame by frame as in play: no live ribbon is dropped or rebuilt, each keeps moving,
// and the finished ones leave, so the list holds only what lives.
TEST(RibbonUpdate, EveryLiveRibbonStaysAndOnlyFinishedOnesLeave) {
  engine::World world;
  world.insert_resource(Clock{.carry = 0.0f, .ticks_due = 1, .tick_count = 0});
  world.insert_resource(Scene{});
  world.spawn(player::Player{}, engine::Transform::from_xyz(0, 0, 0));
  constexpr std::size_t kLong = 1200;
  constexpr std::size_t kShortEachFrame = 100;
  constexpr int kFrames = 20;
  for (std::size_t i = 0; i < kLong; ++i) push_joint(world.resource_mut<Scene>(), straight(1000));
  std::size_t most = 0;
  for (int f = 1; f <= kFrames; ++f) {
    for (std::size_t i = 0; i < kShortEachFrame; ++i) push_joint(world.resource_mut<Scene>(), straight(2));
    world.resource_mut<Clock>().tick_count = static_cast<std::uint32_t>(f);
    update_ribbons(world);
    draw_effect_batches(world);
    most = std::max(most, world.resource<Scene>().joints.size());
  }
  const Scene& scene = world.resource<Scene>();
  // The first ribbons are still the first, each stepped once a frame.
  ASSERT_GE(scene.joints.size(), kLong);
  for (std::size_t i = 0; i < kLong; ++i) {
    const Joint& j = scene.joints[i];
    ASSERT_EQ(j.id, i + 1) << "a live ribbon was dropped";
    EXPECT_EQ(j.age, static_cast<std::uint32_t>(kFrames));
    EXPECT_GT(j.head.x, 0.0f);
  }
  // A short ribbon lives three ticks and goes the tick after its draw: only the last frames'
  // stay, and the list never held more than the long ones and those.
  EXPECT_LE(scene.joints.size(), kLong + 3 * kShortEachFrame);
  EXPECT_LE(most, kLong + 4 * kShortEachFrame);
  EXPECT_GT(scene.next_joint_id, kLong + kFrames * kShortEachFrame - 1);
}

// Finished ribbons anywhere in the list go in the update's one walk: the others close up in
// their order with their points, and the finished ones' buffers serve the next new ribbons
// (a bounded number of them is kept).
TEST(RibbonUpdate, FinishedRibbonsLeaveFromAnywhereAndTheirBuffersServeNewOnes) {
  Scene scene;
  for (int i = 0; i < 30; ++i) {
    Joint j = straight(i % 3 == 1 ? 1 : 100);
    j.head = {0.0f, static_cast<float>(i), 0.0f};
    push_joint(scene, std::move(j));
  }
  // Every ribbon is drawn between the ticks: finished ribbons go at once.
  auto draw = [&] {
    for (Joint& j : scene.joints) j.drawn = true;
  };
  RibbonInputs in;
  RibbonFrameOut out;
  for (std::uint32_t tick = 1; tick <= 3; ++tick) {
    draw();
    step_ribbons(scene, tick, in, out);
  }
  ASSERT_EQ(scene.joints.size(), 20u);
  std::uint32_t want = 1;
  for (const Joint& j : scene.joints) {
    if (want % 3 == 2) ++want;
    EXPECT_EQ(j.id, want++);
    ASSERT_EQ(j.tail.size(), 3u);
    EXPECT_EQ(j.tail[0].position, j.head);
    EXPECT_EQ(j.head.y, static_cast<float>(j.id - 1));
    EXPECT_EQ(j.tail[2].position.x, j.head.x - 20.0f - 15.0f);  // speeds 10, 15, 20
  }
  ASSERT_EQ(scene.spare_tails.size(), 10u);

  // A new ribbon takes a finished one's buffer and fills it as usual.
  push_joint(scene, straight(100));
  EXPECT_EQ(scene.spare_tails.size(), 9u);
  EXPECT_GT(scene.joints.back().tail.room(), 0u);
  draw();
  step_ribbons(scene, 4, in, out);
  ASSERT_EQ(scene.joints.back().tail.size(), 1u);
  EXPECT_EQ(scene.joints.back().tail[0].position, scene.joints.back().head);

  for (std::size_t i = 0; i < 2 * kMostSpareTails; ++i) push_joint(scene, straight(0));
  draw();
  step_ribbons(scene, 5, in, out);
  EXPECT_EQ(scene.joints.size(), 21u);
  EXPECT_EQ(scene.spare_tails.size(), kMostSpareTails);
}

TEST(RibbonUpdate, TwoTicksInAFrameGiveTwoPointsAndTwoStampedLights) {
  engine::World world;
  world.insert_resource(Clock{.carry = 0.0f, .ticks_due = 2, .tick_count = 7});
  world.insert_resource(Scene{});
  Joint j = straight(20);
  j.kind = JointKind::Swirl;  // lights the ground every tick
  j.params[0] = 1.0f;         // gentle: launches without a target
  j.max_points = 10;
  push_joint(world.resource_mut<Scene>(), j);
  update_ribbons(world);
  const Scene& scene = world.resource<Scene>();
  EXPECT_EQ(scene.joints[0].tail.size(), 2u);
  ASSERT_EQ(scene.ground_lights.size(), 2u);
  EXPECT_EQ(scene.ground_lights[0].tick, 6u);
  EXPECT_EQ(scene.ground_lights[1].tick, 7u);
}

TEST(RibbonUpdate, SpiritScansEveryFifteenTicksAreWrittenAfterTheFrame) {
  engine::World world;
  world.add_message<siege_war::SpiritScan>();
  world.insert_resource(Clock{.carry = 0.0f, .ticks_due = 5, .tick_count = 5});
  world.insert_resource(Scene{});
  const engine::Entity owner = world.spawn(engine::Transform::from_xyz(0, 0, 0));
  Joint spirit;
  spirit.kind = JointKind::Spirit;
  spirit.params[0] = 1.0f;
  spirit.params[3] = 300.0f;  // steering position high above the owner
  spirit.target = owner;
  spirit.life = 30;
  spirit.max_points = 5;
  spirit.width = 80.0f;
  spirit.drawn = true;
  push_joint(world.resource_mut<Scene>(), spirit);
  spirit.width = 79.9f;
  spirit.params[0] = 0.0f;
  push_joint(world.resource_mut<Scene>(), spirit);
  std::vector<std::int32_t> scan_lives;
  for (std::int32_t frame = 0; frame < 7; ++frame) {
    update_ribbons(world);
    const Scene& scene = world.resource<Scene>();
    // Only the wide spirit is recorded, for this tick only.
    if (!scene.joints.empty() && scene.joints[0].life >= 0) {
      EXPECT_EQ(scene.pose_table.size(), 1u);
      EXPECT_TRUE(scene.pose_table.contains(1u));
    }
    for (const auto& scan : world.read<siege_war::SpiritScan>()) {
      EXPECT_EQ(scan.owner, owner);
      scan_lives.push_back(frame);
    }
    world.update_messages();
  }
  // Lives 29 (frame 0), 14 (frame 3) and -1 (frame 6).
  EXPECT_EQ(scan_lives, (std::vector<std::int32_t>{0, 3, 6}));
}

}  // namespace
}  // namespace orv::effects
