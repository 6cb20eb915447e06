// The monster and NPC body effects: which classes light up and how, their rests and chances, and
// that nothing shows on players or on actors faded out.
#include "effects/monsters/body_effects.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/packets_fixture.hpp"
#include "effects/wing_rig.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace orv::effects {
namespace {

using packet_fixture::EffectWorld;

// Runs the body effects over real frames of a small world and reads what they leave in its scene.
// A test places actors, makes ticks due through run(), and then counts sprites, ground lights or
// joints. These lists keep growing from one run() to the next, so a test that wants the yield of a
// single frame clears them first. Models come from shaped(), where bone b stands at x = b, so a
// position in the scene tells which bone gave it.
struct BodyEffects : ::testing::Test, EffectWorld {
  // The pulse test writes into PacketMemory through resource_mut, so the resource has to exist
  // before any test body runs.
  BodyEffects() { world.init_resource<PacketMemory>(); }
  // One frame in which `ticks` ticks are due at once; run(3) yields three ticks' worth of effects
  // in a single call.
  void run(std::uint32_t ticks = 1) {
    ticks_due(ticks);
    frame(monster_body_effects);
  }
  std::size_t sprites_of(std::string_view texture) {
    return static_cast<std::size_t>(std::ranges::count_if(scene().sprites, [&](const Sprite& s) { return s.texture == texture; }));
  }
  // A monster whose model has `bones` bones, bone b standing at (b, 0, 0).
  engine::Entity shaped(std::uint16_t index, std::uint16_t cls, glm::vec3 at, std::size_t bones) {
    const auto e = monster(index, cls, at);
    world.get_mut<assets::Animated>(e)->model =
        wing_test::model_with_bones(bones, [](std::size_t b) { return glm::vec3(float(b), 0.0f, 0.0f); });
    return e;
  }
};

// Each tick lays one sprite on every unmasked bone: 40 - 12 = 28, so three ticks give 84.
TEST_F(BodyEffects, GlowingBonesLeaveOutTheMaskedAndDummyBones) {
  const auto shiny = shaped(1, 36, {0, 0, 0}, 40);
  shaped(2, 39, {500, 0, 0}, 40);
  run(3);
  EXPECT_EQ(sprites_of("Effect/Shiny02.OZJ"), 3u * 28u) << "40 bones less the 12 masked, three ticks";
  EXPECT_EQ(sprites_of("Effect/Magic_Ground2.OZJ"), 3u * 28u);
  EXPECT_EQ(sprites_of("Effect/Thunder01.OZJ"), 0u) << "class 39 sparks only while it attacks";
  const Sprite& s = *std::ranges::find_if(scene().sprites, [](const Sprite& x) { return x.texture == "Effect/Shiny02.OZJ"; });
  EXPECT_EQ(s.anchor.tag, Anchor::Tag::Bone);
  EXPECT_EQ(s.anchor.entity, shiny);
  EXPECT_EQ(s.life, 1);
  EXPECT_EQ(s.size, 2.5f);
  EXPECT_EQ(s.blend, 1);

  scene().sprites.clear();
  // The model is held through a shared pointer, so the bone is emptied in a copy, which then
  // replaces it on this one monster.
  auto model = std::make_shared<bmd::BmdModel>(*world.get<assets::Animated>(shiny)->model);
  model->bones[3].reset();  // an empty slot
  world.get_mut<assets::Animated>(shiny)->model = model;
  run();
  // One tick after the clear gives 28 - 1 = 27, because bone 3 is not among the masked ones.
  EXPECT_EQ(sprites_of("Effect/Shiny02.OZJ"), 27u);
}

TEST_F(BodyEffects, NothingOnPlayersOrFadedActors) {
  const auto p = player(3, {0, 0, 0});
  // Class 36 glows on a monster with 40 bones, as the test above shows, so only being a player can
  // hold the glow back here.
  world.get_mut<actors::Actor>(p)->class_number = 36;
  world.get_mut<assets::Animated>(p)->model = wing_test::model_with_bones(40, [](std::size_t) { return glm::vec3(0.0f); });
  const auto faded = shaped(4, 36, {0, 0, 0}, 40);
  world.insert(faded, assets::Fade{0.005f, 0.0f, 1.0f});
  const auto forge = monster(5, 251, {0, 0, 0});
  // The second Fade value differs between the two faded actors (0 and 1), yet neither may show
  // anything.
  world.insert(forge, assets::Fade{0.005f, 1.0f, 1.0f});
  run(2);
  EXPECT_TRUE(scene().sprites.empty());
  EXPECT_TRUE(scene().ground_lights.empty());
}

// At tick 1000, a swing at 986 is 14 ticks old and still holds the pulse back; one at 985 is 15
// old and lets it through. With no swing noted it pulses at once.
TEST_F(BodyEffects, ThePulseRestsFifteenTicksAfterASwing) {
  const auto e = monster(6, 105, {300, 400, 20});
  set_tick(1000);
  struct Case {
    std::optional<std::uint32_t> swung;
    bool pulses;
  };
  for (const Case c : {Case{std::nullopt, true}, Case{990, false}, Case{986, false}, Case{985, true}}) {
    scene().sprites.clear();
    auto& throttle = world.resource_mut<PacketMemory>().swing_throttle;
    throttle.clear();
    if (c.swung) throttle[e] = *c.swung;
    run();
    EXPECT_EQ(sprites_of("Effect/PoundingBall.OZJ"), c.pulses ? 1u : 0u) << (c.swung ? int(*c.swung) : -1);
  }
  const Sprite& ball = *std::ranges::find_if(scene().sprites, [](const Sprite& x) { return x.texture == "Effect/PoundingBall.OZJ"; });
  // The lift swings between 80 and 90 with the tick count: 1000 * 40 * 0.003 = 120 radians, whose
  // sine is about 0.58, giving a lift near 87.9.
  const float lift = 80.0f + 5.0f * (1.0f + std::sin(1000.0f * 40.0f * 0.003f));
  EXPECT_NEAR(ball.pos.x, 300.0f, 1e-3f);
  EXPECT_NEAR(ball.pos.y, 395.0f, 1e-3f);
  EXPECT_NEAR(ball.pos.z, 20.0f + lift, 1e-3f);
}

TEST_F(BodyEffects, KebbrinsForgeLightsTheGroundEveryTick) {
  monster(7, 251, {1234, 567, 0});
  set_tick(500);
  test::LogCapture log;
  run(3);
  EXPECT_EQ(log.count("effects: Kebbrin's forge lights the ground "), 3) << "tick 500, a multiple of 250";
  ASSERT_EQ(scene().ground_lights.size(), 3u);
  for (const GroundLightRec& l : scene().ground_lights) {
    EXPECT_EQ(l.x, 1234.0f);
    EXPECT_EQ(l.y, 567.0f);
    EXPECT_EQ(l.tick, 500u) << "every due tick of the frame has the same tick count";
    EXPECT_EQ(l.range, 3.0f);
    EXPECT_GE(l.colour.r, 0.2f - 1e-6f);
    EXPECT_LE(l.colour.r, 0.9f + 1e-6f);
    // Red varies from light to light, and green must follow it at 0.4 of its value, so the hue
    // stays the same.
    EXPECT_NEAR(l.colour.g, 0.4f * l.colour.r, 1e-6f);
    EXPECT_EQ(l.colour.b, 0.0f);
  }
  set_tick(501);
  run();
  EXPECT_EQ(log.count("effects: Kebbrin's forge lights the ground "), 3) << "tick 501 lights without a line";
}

// At 0.3 a tick, 200 idle ticks give about 60 puffs; the limits of 30 and 90 leave wide room for
// chance.
TEST_F(BodyEffects, MistyMonstersSmokeMoreWhileAttacking) {
  const auto e = shaped(8, 706, {2000, 2000, 0}, 30);
  std::size_t most = 0, total = 0;
  for (int t = 0; t < 200; ++t) {
    scene().sprites.clear();
    scene().ground_lights.clear();
    run();
    const std::size_t n = sprites_of("Effect/smoke01.OZJ");
    most = std::max(most, n);
    total += n;
    ASSERT_EQ(scene().ground_lights.size(), 1u);
    EXPECT_EQ(scene().ground_lights[0].range, 4.5f);
  }
  EXPECT_EQ(most, 1u) << "one try a tick while idle";
  EXPECT_GT(total, 30u);
  EXPECT_LT(total, 90u) << "about 0.3 a tick";

  // Action 3 counts as an attack and raises the smoke from one try a tick to three.
  world.get_mut<assets::Animated>(e)->action = 3;
  most = 0;
  for (int t = 0; t < 200; ++t) {
    scene().sprites.clear();
    run();
    most = std::max(most, sprites_of("Effect/smoke01.OZJ"));
    for (const Sprite& s : scene().sprites) {
      if (s.texture != "Effect/smoke01.OZJ") {
        EXPECT_EQ(s.texture, "Effect/Shiny01.OZJ");
        EXPECT_EQ(s.anchor.tag, Anchor::Tag::Bone);
        continue;
      }
      // Smoke bones 1, 22, 23, 8, 9 stand at x = bone number; k = 2.4 spreads it 36 across.
      EXPECT_EQ(s.anchor.tag, Anchor::Tag::World);
      // Bones 1 and 23 are the outermost smoke bones, so x must lie from 2001 - 36 = 1965 to 2023
      // + 36 = 2059.
      EXPECT_GE(s.pos.x, 2000.0f + 1.0f - 36.0f);
      EXPECT_LE(s.pos.x, 2000.0f + 23.0f + 36.0f);
      EXPECT_LT(s.velocity.z, 0.0f);
      EXPECT_EQ(s.life, 30);
    }
  }
  EXPECT_EQ(most, 3u) << "three tries a tick while attacking";
}

// Bones count from 0: a model of 21 has a bone 20, while one of 20 ends at bone 19 and falls back
// to the body's position.
TEST_F(BodyEffects, LasersLeaveBoneTwentyOrTheBodyWithoutIt) {
  shaped(9, 237, {100, 100, 0}, 21);
  shaped(10, 237, {900, 900, 0}, 20);
  run(5);
  // Together with the run before it this makes 505 ticks, about 17 lasers for each monster at one
  // in thirty.
  for (int t = 0; t < 100; ++t) run(5);
  std::size_t from_bone = 0, from_body = 0;
  for (const Joint& j : scene().joints) {
    ASSERT_EQ(j.kind, JointKind::Dive);
    EXPECT_EQ(j.life, 120);
    EXPECT_EQ(j.max_points, 8u);
    EXPECT_EQ(j.texture, "Effect/JointLaser01.OZJ");
    const glm::vec3 f(j.params[0], j.params[1], j.params[2]);
    // Bone 20 stands at x = 120, and the laser leaves it at a fixed offset of (3.5, -12, 10),
    // which gives (123.5, 88, 10).
    if (f == glm::vec3(100.0f + 20.0f + 3.5f, 100.0f - 12.0f, 10.0f)) ++from_bone;
    if (f == glm::vec3(900.0f, 900.0f, 0.0f)) ++from_body;
    // The head may stray up to 50 on each axis, so the farthest corner is sqrt(3) * 50, about
    // 86.6, away.
    EXPECT_LE(glm::length(j.head - f), std::sqrt(3.0f) * 50.0f + 1e-3f);
  }
  // Every joint must start from exactly one of the two expected points; a laser from anywhere else
  // would break this sum.
  EXPECT_EQ(from_bone + from_body, scene().joints.size());
  EXPECT_GT(from_bone, 3u) << "about one in thirty ticks";
  EXPECT_GT(from_body, 3u);
}

}  // namespace
}  // namespace orv::effects
