// The Xelvorn fight through its systems: the boss's staff, his two attacks read from his action and
// frame, his death stages tick by tick, the kind-85 effects stepped by the animator, and the ghost
// drawn dark.
#include "effects/events/packet_effects.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/packets_fixture.hpp"
#include "effects/xelvorn/boss_system.hpp"
#include "effects/xelvorn/ghost_dark.hpp"
#include "effects/xelvorn/shield_shell.hpp"
#include "effects/monsters/monster_attack.hpp"
#include "effects/xelvorn/xelvorn_effects.hpp"
#include "assets/cache.hpp"
#include "assets/shading/materials.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/visibility.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "support/log_capture.hpp"
#include "world/terrain/water_ripples.hpp"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

namespace orv::effects::xelvorn {
namespace {

using packet_fixture::EffectWorld;

// Seven actions of 20 keys over 60 bones, every bone at the origin.
bmd::SharedBmd boss_model() {
  // Actions 0 to 6 are needed because the tests pose him in 3 and 4 for the attacks and 6 for
  // death. Each bone has a key for every frame, and the quaternion, given w first, is the
  // identity, so no pose moves anything.
  auto model = std::make_shared<bmd::BmdModel>();
  for (int a = 0; a < 7; ++a) model->actions.push_back({20, false, 0});
  for (int b = 0; b < 60; ++b) {
    bmd::BmdBone bone;
    for (int k = 0; k < 20; ++k) bone.keys.push_back({glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(bone);
  }
  return model;
}

// GoogleTest builds the fixture anew for each test, so counts of effects, sprites and ripples
// start from a fresh world every time.
struct Xelvorn : ::testing::Test, EffectWorld {
  engine::Entity boss;

  Xelvorn() {
    // The boss system shakes the ground and adds ripples through these two resources, and the
    // tests read them back.
    world.init_resource<Quake>();
    world.init_resource<world::WaterRipples>();
    boss = monster(7, kXelvorn, {2000.0f, 3000.0f, 0.0f});
    world.get_mut<assets::Animated>(boss)->model = boss_model();
  }
  // Looked up on each call, so no reference is kept across frames in which entities are spawned or
  // changed.
  assets::Animated& model() { return *world.get_mut<assets::Animated>(boss); }
  // Tests set the frame by hand, and the boss system judges an attack by how it moved since the
  // last run. Jumping from 1 to 10 passes every step between them at once.
  void pose(std::size_t action, float frame) {
    model().action = action;
    model().frame = frame;
  }
  // Runs the boss system alone. What it spawns is not stepped until animate() is called, so a new
  // effect can be checked with its starting life and position.
  void run(std::uint32_t ticks = 1) {
    ticks_due(ticks);
    frame(xelvorn_boss_effects);
  }
  void animate(std::uint32_t ticks = 1) {
    ticks_due(ticks);
    frame(animate_effects);
  }
  std::size_t of_sub(Sub sub) {
    std::size_t n = 0;
    // The kind is tested before the part's bytes are read, since the byte at kSub means a Sub only
    // for this kind. The comparison adds 0 or 1 to the count.
    for (auto [e, fx] : world.query<const Fx>()) n += fx.kind() == FxKind::Xelvorn && fx.part.u8(kSub) == std::uint8_t(sub);
    return n;
  }
  // Null when there is none. The pointer leads into the world's own storage, so fetch it again
  // after a frame that may add or remove effects.
  const Fx* first_of(Sub sub) {
    for (auto [e, fx] : world.query<const Fx>()) {
      if (fx.kind() == FxKind::Xelvorn && fx.part.u8(kSub) == std::uint8_t(sub)) return &fx;
    }
    return nullptr;
  }
  std::size_t sprites_of(std::string_view texture) {
    return static_cast<std::size_t>(std::ranges::count(scene().sprites, texture, &Sprite::texture));
  }
  std::size_t ripples() { return world.resource<world::WaterRipples>().list.size(); }
};

TEST_F(Xelvorn, TheStaffGlowsEveryTickWhileHeLives) {
  pose(0, 0.0f);
  // Each tick leaves a thunder sprite on either bone and one flare: 2 x 3 = 6 and 3.
  run(3);
  EXPECT_EQ(sprites_of("Effect/Thunder01.OZJ"), 6u) << "bones 8 and 9, three ticks";
  EXPECT_EQ(sprites_of("Effect/flareBlue.OZJ"), 3u);

  // The boss system only adds sprites, so the old ones must go before an empty list can prove
  // anything.
  scene().sprites.clear();
  world.insert(boss, engine::Visibility::Hidden);
  run(3);
  EXPECT_TRUE(scene().sprites.empty()) << "a hidden boss shows nothing";
}

TEST_F(Xelvorn, AttacksWaitForTheLatchThenFireInOrder) {
  // First seen in the middle of his second attack: nothing until a new swing starts.
  pose(4, 9.5f);
  // Frame 9.5 lies past all three steps, yet joining a swing halfway must not set them off. The
  // latch stays shut until the frame goes back.
  run();
  EXPECT_EQ(world.count<Fx>(), 0u);
  EXPECT_EQ(ripples(), 0u);

  pose(4, 1.0f);  // the swing starts over: the latch opens
  run();
  pose(4, 10.0f);  // past 5, 6 and 9 in one frame: all three steps at once
  run();
  EXPECT_EQ(of_sub(Sub::DragonCall), 1u);
  EXPECT_EQ(of_sub(Sub::WaterJet), 24u);
  // Asserted rather than expected, because the first entry is read next.
  ASSERT_EQ(ripples(), 2u) << "the jets' ripple and the second one";
  const world::WaterRipple r = world.resource<world::WaterRipples>().list[0];
  // The ripple's place is the boss's position divided by 50: 2000 gives 40 and 3000 gives 60.
  EXPECT_EQ(r.x, 40.0f);
  EXPECT_EQ(r.y, 60.0f);
  EXPECT_EQ(r.strength, 2000.0f);
  EXPECT_LT(world.resource<Quake>().angle, 0.0f) << "the ground shakes past frame 6";
  const Fx* call = first_of(Sub::DragonCall);
  EXPECT_EQ(call->life, 30);
  // The boss stands at height 0, so the call is placed 400 above him.
  EXPECT_EQ(call->pos.z, 400.0f);

  // The frame still stands at 10, so no step is newly passed.
  run();  // the same swing fires nothing more
  EXPECT_EQ(of_sub(Sub::WaterJet), 24u);

  // Steps one at a time after a new swing.
  world::WaterRipples& list = world.resource_mut<world::WaterRipples>();
  // Only the ripples are cleared. The effects stay, which is why the next call is counted as the
  // second.
  list.list.clear();
  // Going back from 10 to 0.5 is what marks a new swing.
  pose(4, 0.5f);
  run();
  pose(4, 5.5f);
  run();
  // Frame 5.5 has passed only the first step, which makes the call. Passing 6 adds the jets'
  // ripple and passing 9 the second one.
  EXPECT_EQ(of_sub(Sub::DragonCall), 2u);
  EXPECT_EQ(ripples(), 0u);
  pose(4, 6.5f);
  run();
  EXPECT_EQ(ripples(), 1u);
  pose(4, 9.5f);
  run();
  EXPECT_EQ(ripples(), 2u);
}

TEST_F(Xelvorn, TheFirstAttackSendsTenPhoenixesFannedFromHisFacing) {
  pose(3, 0.0f);
  // Seeing him at frame 0 first opens the latch, so that the move to 3.5 counts as part of a swing
  // seen from its start.
  run();
  pose(3, 3.5f);
  run();
  EXPECT_EQ(of_sub(Sub::Phoenix), 10u) << "a missing model still flies";
  std::vector<float> yaws;
  // Reads the yaw of every effect without checking its Sub, so it relies on this attack spawning
  // nothing but phoenixes.
  for (auto [e, fx] : world.query<const Fx>()) yaws.push_back(fx.part.f32(kPhoenixYaw));
  std::ranges::sort(yaws);
  // Yaws are not wrapped at 360: the fan runs from 320 to 392, that is 72 degrees across.
  EXPECT_FLOAT_EQ(yaws.front(), 320.0f);
  EXPECT_FLOAT_EQ(yaws.back(), 392.0f);
  run();
  EXPECT_EQ(of_sub(Sub::Phoenix), 10u) << "once per swing";
}

TEST_F(Xelvorn, DeathStagesFollowTheDieFrame) {
  // The child has no Visibility of its own, so a null lookup below means that the boss system has
  // not touched it.
  const engine::Entity staff = world.spawn(engine::Transform{}, engine::ChildOf{boss});
  world.get_mut<actors::Actor>(boss)->dying = true;
  // He is dying already, but in action 5. The stages need both the flag and action 6.
  pose(5, 0.0f);
  // Speed divided by 25 is the step of a tick. The 50 checked at the end gives 2.0 in the same
  // way.
  model().speed = 12.5f;  // 0.5 death frames a tick
  run(3);
  EXPECT_EQ(world.get<engine::Visibility>(staff), nullptr) << "no death effects outside the death action";

  pose(6, 0.0f);
  std::vector<std::uint32_t> burst_at, break_at;
  // One tick a run, so that each sound can be tied to the tick that played it.
  for (std::uint32_t tick = 1; tick <= 20; ++tick) {
    run(1);
    for (const std::string& s : sounds()) {
      if (s == "Sound/mXelvornDestory.wav") burst_at.push_back(tick);
      if (s == "Sound/mXelvornShudder.wav") break_at.push_back(tick);
    }
    // Empties the sounds heard so far, or the next tick would record them again.
    end_messages();
  }
  const engine::Visibility* hidden = world.get<engine::Visibility>(staff);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(*hidden, engine::Visibility::Hidden) << "his staff goes first";
  // 0.5 a tick up to frame 6 (tick 12), then 2.0 a tick: 8.5 at tick 14, 16.5 at tick 18.
  EXPECT_EQ(burst_at, std::vector<std::uint32_t>{14});
  // Tick 13 still adds 0.5, because frame 6 is not yet past 6, so the frames run 6.0, 6.5, 8.5,
  // 10.5, 12.5, 14.5, 16.5. A list of one tick also shows that the sound is played once.
  EXPECT_EQ(break_at, std::vector<std::uint32_t>{18});
  EXPECT_EQ(model().speed, 50.0f) << "four times as fast past frame 6";
  EXPECT_EQ(scene().joints.size(), 172u) << "86 spirit pairs";
  EXPECT_EQ(of_sub(Sub::Piece), 8u);
  EXPECT_EQ(of_sub(Sub::GhostWalk), 1u);
  // The boss himself is hidden as his eight pieces and the ghost take his place.
  EXPECT_EQ(*world.get<engine::Visibility>(boss), engine::Visibility::Hidden);
}

TEST(XelvornDieFrame, GrowsByTheStepThenFourTimesAndStopsShortOfTheLastFrame) {
  // The third value is the step of 0.5 a tick and the last the frame reached so far. The function
  // returns the next frame, and its caller stores it.
  DeathRecord r{0, 0, 0.5f, 0.0f};
  r.frame = next_die_frame(r, 20.0f);
  EXPECT_EQ(r.frame, 0.5f);
  r.frame = 6.0f;
  // Exactly 6 still takes the plain step; only a frame above 6 is multiplied.
  EXPECT_EQ(next_die_frame(r, 20.0f), 6.5f);
  r.frame = 6.5f;
  // 6.5 + 4 x 0.5 = 8.5.
  EXPECT_EQ(next_die_frame(r, 20.0f), 8.5f);
  r.frame = 19.0f;
  // 19 + 2 would be 21, beyond the 20 keys, so the result is held at 19.99 and the frame never
  // reaches the key count.
  EXPECT_FLOAT_EQ(next_die_frame(r, 20.0f), 19.99f);
}

TEST_F(Xelvorn, ADragonCallBringsTwentyFourHeads) {
  FxContext ctx = fx_context(world, nullptr);
  queue_fx_spawn(ctx, part_of(Sub::DragonCall), 30, {0.0f, 0.0f, 400.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
  // The spawn is only queued. Without the flush the animator would find no effect to step.
  world.flush();
  std::vector<std::size_t> heads;
  for (int i = 0; i < 12; ++i) {
    animate();
    // Counts the living heads, which equals the heads made so far only because twelve frames are
    // fewer than the 39 a head lives.
    heads.push_back(of_sub(Sub::DragonHead));
  }
  EXPECT_EQ(heads[0], 20u);
  EXPECT_EQ(heads[5], 20u);
  // The first frame brings 20 at once. From the seventh on the other four follow, and they are
  // complete by the tenth.
  EXPECT_EQ(heads[6], 21u) << "counter 6 on the seventh frame";
  EXPECT_EQ(heads[9], 24u);
  EXPECT_EQ(heads[11], 24u);
}

TEST_F(Xelvorn, TheGhostStandsThirtyFramesThenWalksTowardPlusXMinusY) {
  FxContext ctx = fx_context(world, nullptr);
  // The argument is the turn the ghost starts with, in degrees.
  queue_fx_spawn(ctx, ghost_walk_part(0.0f), 200, {500.0f, 500.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
  world.flush();
  for (int i = 0; i < 30; ++i) animate();
  EXPECT_EQ(first_of(Sub::GhostWalk)->pos, glm::vec3(500.0f, 500.0f, 0.0f));
  // Capturing starts after the thirty standing frames, so the one line found belongs to the first
  // walking frame.
  test::LogCapture log;
  animate();
  EXPECT_EQ(log.count("effects: Xelvorn's ghost goes, toward [500.0, 500.0, 0.0]"), 1);
  const Fx* ghost = first_of(Sub::GhostWalk);
  EXPECT_FLOAT_EQ(ghost->pos.x, 500.4f) << "0.2 x (speed 1 + 1)";
  EXPECT_FLOAT_EQ(ghost->pos.y, 499.6f);
  EXPECT_FLOAT_EQ(ghost->part.f32(kGhostFrame), 0.08f);
  // With this one, 81 walking steps. At 0.08 a step the animation stands near 6.48, beyond the
  // frame 6 at which the rise begins.
  for (int i = 0; i < 80; ++i) animate();
  // Fetched again, since the eighty frames may have moved the effects in storage.
  ghost = first_of(Sub::GhostWalk);
  EXPECT_GT(ghost->pos.z, 0.0f) << "past frame 6 it rises";
}

// The ghost turns toward 45 degrees in growing steps (0.6, 0.9, 1.2, 1.5, ...); the step that
// would carry it past 45 is not taken, so it stops short instead of landing on 45.
TEST_F(Xelvorn, TheGhostsTurnStopsShortOfFortyFiveRatherThanPassIt) {
  FxContext ctx = fx_context(world, nullptr);
  queue_fx_spawn(ctx, ghost_walk_part(40.0f), 200, {500.0f, 500.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
  world.flush();
  // Thirty frames of standing and four of walking: 40 + 0.6 + 0.9 + 1.2 + 1.5 = 44.2. The next
  // step, 1.8, would reach 46 and is refused.
  for (int i = 0; i < 34; ++i) animate();
  EXPECT_NEAR(first_of(Sub::GhostWalk)->part.f32(kGhostTurn), 44.2f, 1e-4f) << "four walking steps";
  for (int i = 0; i < 10; ++i) animate();
  EXPECT_NEAR(first_of(Sub::GhostWalk)->part.f32(kGhostTurn), 44.2f, 1e-4f) << "every later step would pass 45";
}

TEST_F(Xelvorn, APieceHoldsByItsOrderThenFallsAndLands) {
  FxContext ctx = fx_context(world, nullptr);
  // The second argument is the order, 6 for this piece and 1 for the next. The holding times seen
  // below, 60 and 35 frames, both fit 30 + 5 x order.
  queue_fx_spawn(ctx, piece_part(3, 6, 0, 0.0f, 0.0f), 500, {0.0f, 0.0f, 1000.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt,
                 std::nullopt);
  queue_fx_spawn(ctx, piece_part(2, 1, 0, 0.0f, 0.0f), 500, {800.0f, 800.0f, 300.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt,
                 std::nullopt);
  world.flush();
  // Finds the piece by its order, as both are of the same Sub. Should it be gone, -1 fails either
  // height check.
  auto high = [&] {
    for (auto [e, fx] : world.query<const Fx>()) {
      if (fx.part.u8(kPieceOrder) == 6) return fx.pos.z;
    }
    return -1.0f;
  };
  for (int i = 0; i < 35; ++i) animate();
  EXPECT_TRUE(scene().sea_ripples.empty());
  animate();  // the 36th frame: order 1 moves, and being low it lands at once
  ASSERT_EQ(scene().sea_ripples.size(), 1u);
  EXPECT_EQ(scene().sea_ripples[0].strength, -1000.0f);
  // The splash of a single landing, since the other piece still hangs at 1000.
  EXPECT_EQ(sprites_of("Effect/waterFall5.OZJ"), 30u);
  // Twenty-four more frames after the 36 above make 60.
  for (int i = 36; i < 60; ++i) animate();
  EXPECT_EQ(high(), 1000.0f) << "order 6 holds for 60 frames";
  animate();
  // The 61st frame is the first that moves it, by 6.
  EXPECT_EQ(high(), 994.0f) << "then falls";
}

// A spirit turns at most 10 degrees a frame toward 200 above its target, keeps between 100 and
// 400 above the ground while it flies, drags its two ribbons by its wings, lights the ground and
// fades its model over its last nine frames; a spirit whose target is gone ends at once.
TEST_F(Xelvorn, ASpiritHomesOnItsTargetInItsHeightBandAndFadesAtTheEnd) {
  // A bare transform is enough of a target. It stands 3000 away along x from where the spirit
  // starts.
  const engine::Entity target = world.spawn(engine::Transform::from_translation({8000.0f, 5000.0f, 0.0f}));
  // Handed to the spawn as the spirit's model: it is moved and faded with the spirit and removed
  // at its end.
  const engine::Entity skull = world.spawn(engine::Transform{});
  FxContext ctx = fx_context(world, nullptr);
  // Returns the joint's id rather than a pointer, because the list of joints may move its elements
  // as it grows.
  const auto ribbon = [&] {
    Joint j;
    j.max_points = 10;
    j.life = 2;
    return push_joint(scene(), j);
  };
  const std::uint32_t left = ribbon(), right = ribbon();
  KindPart part = part_of(Sub::Spirit);
  part.set_f32(kSpiritYaw, 0.0f).set_u32(kSpiritRibbonA, left).set_u32(kSpiritRibbonB, right).set_entity(kSpiritTarget, target);
  // The entity is returned at once, though its components can be read only after the flush.
  const engine::Entity spirit = queue_fx_spawn(ctx, part, 49, {5000.0f, 5000.0f, 250.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt, skull);
  world.flush();
  // Searches by id on each call and returns a copy, so `left` and `right` must still be in the
  // list whenever it is used.
  const auto joint = [&](std::uint32_t id) { return *std::ranges::find(scene().joints, id, &Joint::id); };

  glm::vec3 at = world.get<Fx>(spirit)->pos;
  for (int i = 1; i <= 48; ++i) {
    // Sprites and lights pile up otherwise, and the counts below are meant for a single frame.
    scene().sprites.clear();
    scene().ground_lights.clear();
    animate();
    const Fx& fx = *world.get<Fx>(spirit);
    // The length of a step stays 45 however sharply the spirit turns, which a turn applied to the
    // direction alone guarantees.
    EXPECT_NEAR(glm::length(fx.pos - at), 45.0f, 1e-2f) << "frame " << i;
    at = fx.pos;
    // One step of 45 is allowed beyond either edge, as the spirit may cross the band's limit
    // before it turns back. In the last nine frames the band is not checked.
    if (fx.life > 9) {
      EXPECT_GE(fx.pos.z, 100.0f - 45.0f) << "frame " << i;
      EXPECT_LE(fx.pos.z, 400.0f + 45.0f) << "frame " << i;
    }
    EXPECT_EQ(sprites_of("Effect/Fire01.OZJ"), 1u);
    EXPECT_EQ(sprites_of("Effect/flare01.OZJ"), 2u);
    EXPECT_EQ(sprites_of("Effect/Shiny02.OZJ"), 2u);
    ASSERT_EQ(scene().ground_lights.size(), 1u);
    EXPECT_EQ(scene().ground_lights[0].x, fx.pos.x);
    EXPECT_NE(joint(left).head, joint(right).head) << "one ribbon at each wing";
    // The length of the wing offset, about 20.2. A distance does not depend on which way the
    // spirit faces.
    EXPECT_NEAR(glm::distance(joint(left).head, fx.pos), std::hypot(7.0f, 18.0f, 6.0f), 1e-2f);
    EXPECT_EQ(world.get<engine::Transform>(skull)->translation, fx.pos);
    // From life 9 down each frame divides the opacity by 1.2: 0.417 at life 9, 0.347 at life 8 and
    // about 0.097 at life 1.
    const float want = fx.life > 9 ? 0.5f : 0.5f * std::pow(1.2f, static_cast<float>(fx.life - 10));
    EXPECT_NEAR(world.get<assets::Fade>(skull)->current, want, 1e-5f) << "life " << fx.life;
  }
  // At least half of the 3000 must be covered. Forty-eight steps make 2160 in all, which leaves
  // room for curves.
  EXPECT_LT(std::hypot(at.x - 8000.0f, at.y - 5000.0f), 3000.0f - 1500.0f) << "it closed on the target";
  animate();
  EXPECT_FALSE(world.alive(spirit)) << "49 frames";
  EXPECT_FALSE(world.alive(skull)) << "its model goes with it";

  // Uses the same part again, so the second spirit holds the same target and the same two ribbons,
  // but has no model.
  const engine::Entity lost = queue_fx_spawn(ctx, part, 49, {6000.0f, 6000.0f, 250.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt,
                                             std::nullopt);
  world.flush();
  // Removed after the flush, so the spirit exists and its stored target now names a dead entity.
  world.despawn(target);
  animate();
  EXPECT_FALSE(world.alive(lost)) << "no target: it ends";
  // Both heads are pulled in from the wings to the spirit's own position.
  EXPECT_EQ(joint(left).head, glm::vec3(6000.0f, 6000.0f, 250.0f)) << "its ribbons stop where it was";
  EXPECT_EQ(joint(right).head, glm::vec3(6000.0f, 6000.0f, 250.0f));
}

// A phoenix flies along its yaw 30 + term / 10 a frame, the term growing by 30, leaving pairs of
// water jets (directions 0 and 3) at height 350 behind it; every jet sprays one water sprite a
// frame along its direction taken in radians, rising at 1.2 x its rise and a little more, which
// drops by 2 a frame.
TEST_F(Xelvorn, PhoenixesLeaveWaterJetsThatSprayAlongTheirDirections) {
  FxContext ctx = fx_context(world, nullptr);
  KindPart phoenix = part_of(Sub::Phoenix);
  // Yaw 90 leads along +x, so x alone has to be followed and y must stay at 5000.
  phoenix.set_f32(kPhoenixYaw, 90.0f);
  const engine::Entity bird = queue_fx_spawn(ctx, phoenix, 20, {5000.0f, 5000.0f, 300.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt,
                                             std::nullopt);
  world.flush();
  float x = 5000.0f;
  for (int n = 1; n <= 10; ++n) {
    scene().sprites.clear();
    animate();
    // The first step is 33 and the tenth 60. Together they make 465, so the bird ends at x = 5465.
    x += 30.0f + 3.0f * static_cast<float>(n);
    const Fx& fx = *world.get<Fx>(bird);
    EXPECT_NEAR(fx.pos.x, x, 1e-2f) << "frame " << n;
    EXPECT_NEAR(fx.pos.y, 5000.0f, 1e-2f);
    const auto fire = std::ranges::find(scene().sprites, std::string_view("Effect/Fire01.OZJ"), &Sprite::texture);
    // Must stop the test on failure, as the iterator is dereferenced next.
    ASSERT_NE(fire, scene().sprites.end());
    EXPECT_TRUE(fire->sheet) << "played as a sheet of four";
  }
  std::vector<float> directions;
  for (auto [e, fx] : world.query<const Fx>()) {
    // Everything else alive was left by the bird and has to be a jet.
    if (e == bird) continue;
    EXPECT_EQ(fx.part.u8(kSub), std::uint8_t(Sub::WaterJet));
    EXPECT_EQ(fx.pos.z, 350.0f);
    EXPECT_LT(fx.pos.x, x) << "behind the bird";
    directions.push_back(fx.part.f32(kJetDir));
  }
  // Ten even chances all missing would be 1 in 1024.
  ASSERT_FALSE(directions.empty()) << "an even chance, ten frames";
  EXPECT_EQ(std::ranges::count(directions, 0.0f), std::ranges::count(directions, 3.0f)) << "in pairs";

  // The 24 jets of the second attack: directions 0, 30, ..., 690 as radians.
  std::vector<engine::Entity> flown;
  // The entities are gathered first and removed in a second loop, because removing them during the
  // query would change the storage being walked.
  for (auto [e, fx] : world.query<const Fx>()) flown.push_back(e);
  for (const engine::Entity e : flown) world.despawn(e);
  scene().sprites.clear();
  // Each jet gets its own x, 100 apart, so a sprite can be traced to its jet. The lookup by at()
  // throws unless the sprite starts at exactly that x.
  std::map<float, float> direction_at;  // x of the jet -> its direction
  for (int k = 0; k < 24; ++k) {
    const float d = 30.0f * static_cast<float>(k);
    const glm::vec3 at{1000.0f + 100.0f * static_cast<float>(k), 7000.0f, 350.0f};
    queue_fx_spawn(ctx, water_jet_part(d), 10, at, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
    direction_at[at.x] = d;
  }
  world.flush();
  animate();
  ASSERT_EQ(scene().sprites.size(), 24u);
  std::set<std::string_view> textures;
  for (const Sprite& s : scene().sprites) {
    const float d = direction_at.at(s.pos.x);
    // The direction goes into the cosine unconverted. For 30 that gives about (3.09, -19.76),
    // where 30 degrees would have given (17.3, 10).
    EXPECT_NEAR(s.velocity.x, 20.0f * std::cos(d), 1e-3f) << d;
    EXPECT_NEAR(s.velocity.y, 20.0f * std::sin(d), 1e-3f) << d;
    // 1.2 x a rise of 20 is 24. The sprite is made before the jet's rise drops by 2, which is why
    // the jets hold 18 when the frame is over.
    EXPECT_GE(s.rise, 24.0f);
    EXPECT_LE(s.rise, 24.0f + 3.96f + 1e-4f);
    EXPECT_EQ(s.life, 6);
    textures.insert(s.texture);
    if (s.texture == "Effect/waterFall5.OZJ") {
      EXPECT_LE(s.size, 1.0f + 1e-5f) << "0.2 x 0..5";
    } else {
      EXPECT_GE(s.size, 1.0f);
      EXPECT_LE(s.size, 1.5f + 1e-5f);
    }
  }
  // All three textures must turn up among the 24 sprites, and no fourth.
  EXPECT_EQ(textures, (std::set<std::string_view>{"Effect/waterFall3.OZJ", "Effect/waterFall4.OZJ", "Effect/waterFall5.OZJ"}));
  for (auto [e, fx] : world.query<const Fx>()) EXPECT_EQ(fx.part.f32(kJetRise), 18.0f);
}

// A dragon head climbs: each frame its speed grows by 3, its turn by 10 and its zig-zag by 6 up
// or down with its life, and it moves by (0, -speed, 0) tilted by -90 - zig-zag and turned; its
// model and ribbon follow it and smoke trails it; between heights 300 and 600 it may leave water
// jets at 350; after 30 frames its model goes and the head flies on to the end of its 39.
TEST_F(Xelvorn, ADragonHeadClimbsOnItsZigZagWithItsModelForThirtyFrames) {
  FxContext ctx = fx_context(world, nullptr);
  const engine::Entity head_model = world.spawn(engine::Transform{});
  Joint tail;
  tail.max_points = 15;
  tail.life = 2;
  const std::uint32_t ribbon = push_joint(scene(), tail);
  KindPart part = part_of(Sub::DragonHead);
  // The speed before the first frame. It grows before the head moves, so the first step is 53
  // long.
  part.set_f32(kHeadSpeed, 50.0f).set_u32(kHeadRibbon, ribbon);
  // Started a little above the ground, so that it passes 300..600 on several frames.
  const engine::Entity head =
      queue_fx_spawn(ctx, part, 39, {5000.0f, 5000.0f, 250.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt, head_model);
  world.flush();

  // These follow the head's motion independently, and every frame compares the effect with them.
  float speed = 50.0f, turn = 0.0f, zig = 0.0f;
  glm::vec3 at{5000.0f, 5000.0f, 250.0f};
  std::size_t jets_between = 0;
  // Holds each entity seen so far. Inserting one returns true only the first time, so the sum
  // below is the number of effects born in that frame.
  std::set<engine::Entity> known{head};
  for (int n = 1; n <= 38; ++n) {
    scene().sprites.clear();
    animate();
    std::size_t jets = 0;
    for (auto [e, fx] : world.query<const Fx>()) jets += known.insert(e).second;
    const Fx& fx = *world.get<Fx>(head);
    speed += 3.0f;
    turn += 10.0f;
    // The life read here is already counted down: 38 to 36 raise the zig-zag to 18, the next six
    // frames lower it to -18, and so it swings on between the two.
    zig += fx.life % 12 < 6 ? 6.0f : -6.0f;
    // The upward part of a step is speed x cos(zig-zag). As the zig-zag stays within 18 degrees,
    // that is at least 95 % of the speed, so the head climbs on every frame. The first step rises
    // 53 x cos 6 = 52.7.
    const glm::quat tilt = glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 0.0f, 1.0f)) *
                           glm::angleAxis(glm::radians(-90.0f - zig), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 from = at;
    at += tilt * glm::vec3(0.0f, -speed, 0.0f);
    EXPECT_NEAR(glm::distance(fx.pos, at), 0.0f, 0.05f) << "frame " << n;
    EXPECT_GT(fx.pos.z, from.z) << "it climbs, frame " << n;
    EXPECT_EQ(sprites_of("Effect/smoke01.OZJ"), 1u);
    // Ribbon and model are set to the position before the move, so they trail the head by one
    // step.
    EXPECT_EQ(std::ranges::find(scene().joints, ribbon, &Joint::id)->head, from) << "the ribbon follows";
    if (n <= 30) {
      ASSERT_TRUE(world.alive(head_model)) << "frame " << n;
      EXPECT_EQ(world.get<engine::Transform>(head_model)->translation, from);
      // The band is judged by the height before the move too. From 250 the head comes to 302.7,
      // 357.5, 413.6, 474.2, 538.9 and then 606.9, so frames 2 to 6 may leave jets.
      if (from.z < 300.0f || from.z > 600.0f) EXPECT_EQ(jets, 0u) << "frame " << n << " at " << from.z;
      jets_between += jets;
    } else {
      EXPECT_FALSE(world.alive(head_model)) << "gone after 30 frames, frame " << n;
      EXPECT_EQ(jets, 0u);
    }
  }
  EXPECT_GT(jets_between, 0u) << "an even chance on the frames it passes 300..600";
  for (auto [e, fx] : world.query<const Fx>()) {
    if (e == head) continue;
    EXPECT_EQ(fx.pos.z, 350.0f);
    // Any whole multiple of 30 will do, since the choice among them is random.
    EXPECT_EQ(std::fmod(fx.part.f32(kJetDir), 30.0f), 0.0f);
  }
  animate();
  EXPECT_FALSE(world.alive(head)) << "39 frames";
}

struct GhostDark : ::testing::Test {
  engine::World world;
  // The ghost's system creates meshes and materials in these stores and reads the current tick
  // from the Scene.
  GhostDark() {
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    world.insert_resource(Scene{});
  }
  // Two meshes of one triangle each on a single bone. The corner at x = 100 lets a scale be read
  // directly as a coordinate.
  engine::Entity ghost(float frame) {
    auto body = std::make_shared<bmd::BmdModel>();
    body->actions.push_back({10, false, 0});
    bmd::BmdBone bone;
    // All ten keys are equal, so changing the frame affects the shade but never the shape.
    bone.keys.assign(10, {glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
    body->bones.emplace_back(bone);
    for (int m = 0; m < 2; ++m) {
      bmd::BmdMesh mesh;
      mesh.texture_name = "missing.jpg";
      mesh.vertices = {{0, {0, 0, 0}}, {0, {100, 0, 0}}, {0, {0, 100, 0}}};
      mesh.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
      body->meshes.push_back(mesh);
    }
    assets::Animated model;
    model.model = body;
    assets::ModelPart part;
    part.model = body;
    model.parts.push_back(part);
    model.frame = frame;
    return world.spawn(engine::Transform{}, std::move(model), Ghost{});
  }
  // Sets the tick outright, so a jump stands for several ticks in one frame. The flush makes the
  // children spawned by the system visible to the checks.
  void at_tick(std::uint32_t tick) {
    world.resource_mut<Scene>().current_tick = tick;
    world.run_system(xelvorn_ghost_dark);
    world.flush();
  }
};

TEST_F(GhostDark, TwoDarkCopiesAndACorePerMeshAndACoreThatFadesPastFrameThree) {
  const engine::Entity e = ghost(2.0f);
  at_tick(100);
  const Ghost& g = *world.get<Ghost>(e);
  ASSERT_EQ(g.parts.size(), 2u) << "a missing texture still gets its copies";
  // Two dark copies and a core for each of two meshes: 3 x 2 = 6. The four multiplying materials
  // counted below are the dark copies.
  ASSERT_EQ(world.get<engine::Children>(e)->size(), 6u);
  std::size_t multiply = 0;
  for (const engine::Entity child : *world.get<engine::Children>(e)) {
    const auto* m = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(child);
    const auto* material = world.resource<engine::Assets<engine::StandardMaterial>>().get(m->material);
    multiply += material->alpha_mode == engine::AlphaMode::Multiply;
  }
  EXPECT_EQ(multiply, 4u);
  const auto core_mesh = world.resource<engine::Assets<engine::Mesh>>().get(g.parts[0].core);
  EXPECT_NEAR(core_mesh->positions[1].x, 70.0f, 1e-3f) << "the core is the body shrunk to 70 %";

  at_tick(105);
  EXPECT_EQ(world.get<Ghost>(e)->shade, 1.0f) << "not past frame 3 yet";

  world.get_mut<assets::Animated>(e)->frame = 4.0f;
  // Two ticks at 0.02 each: 1 - 0.04 = 0.96. The fade counts ticks, not runs of the system.
  at_tick(107);  // two ticks in one frame
  EXPECT_FLOAT_EQ(world.get<Ghost>(e)->shade, 0.96f);
  // The core's material hangs on the ghost, not on a part, so one change of alpha fades the cores
  // of both meshes.
  const auto* core = world.resource<engine::Assets<engine::StandardMaterial>>().get(*world.get<Ghost>(e)->core);
  EXPECT_FLOAT_EQ(core->base_color.a, 0.96f);
  // The 93 ticks would take off 1.86, so the fade has to stop by itself. Rounding may leave the
  // last step near 0.2 or near 0.18, and the bounds admit both.
  at_tick(200);
  const float shade = world.get<Ghost>(e)->shade;
  EXPECT_LE(shade, 0.2f);
  EXPECT_GT(shade, 0.17f) << "stops at the first value not above 0.2";
  EXPECT_EQ(world.get<Ghost>(e)->parts.size(), 2u) << "drawn once";
}

// Every frame the copies follow the model's pose: the dark copies posed with the model's root
// in front of its bones, the core with the same bones shrunk to 70 % about each bone.
TEST_F(GhostDark, TheCopiesAreReposedEveryFrameTheCoreShrunkAboutItsBones) {
  const engine::Entity e = ghost(2.0f);
  at_tick(100);
  world.get_mut<assets::Animated>(e)->root = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f, 0.0f, 0.0f));
  at_tick(101);
  // Copied out, as only the mesh handles are needed; the system writes new positions behind the
  // same handles.
  const GhostPart part = world.get<Ghost>(e)->parts[0];
  const auto& meshes = world.resource<engine::Assets<engine::Mesh>>();
  EXPECT_NEAR(meshes.get(part.dark)->positions[1].x, 110.0f, 1e-3f) << "root x bone";
  // 10 + 0.7 x 100 = 80. Shrinking after the root had been applied would give 77, and the corner
  // at the bone would not stay at 10.
  EXPECT_NEAR(meshes.get(part.core)->positions[1].x, 80.0f, 1e-3f) << "root x bone x scale 0.7";
  EXPECT_NEAR(meshes.get(part.core)->positions[0].x, 10.0f, 1e-3f);
}

TEST_F(GhostDark, AGhostWithoutMeshesIsDrawnOnceNotEveryFrame) {
  const engine::Entity e = ghost(2.0f);
  // A copy, because the body is shared between the model and its part. Only the part loses its
  // meshes.
  auto bare = std::make_shared<bmd::BmdModel>(*world.get<assets::Animated>(e)->model);
  bare->meshes.clear();
  world.get_mut<assets::Animated>(e)->parts.front().model = bare;
  at_tick(100);
  const std::size_t materials = world.resource<engine::Assets<engine::StandardMaterial>>().size();
  // The core's material is made even with nothing to draw, so an empty list of parts must not be
  // taken as a sign that the ghost is still to be set up.
  EXPECT_EQ(materials, 1u) << "its core";
  for (std::uint32_t t = 101; t < 110; ++t) at_tick(t);
  EXPECT_EQ(world.resource<engine::Assets<engine::StandardMaterial>>().size(), materials) << "no material a frame";
}

}  // namespace
}  // namespace orv::effects::xelvorn

namespace orv::effects::xelvorn {
namespace {

struct Shield : ::testing::Test, packet_fixture::EffectWorld {
  Shield() {
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    world.init_resource<BossShields>();
  }
  engine::World& w() { return world; }
  // A monster whose model has seven triangle meshes, each shown.
  engine::Entity immune(std::uint16_t index, std::uint16_t cls) {
    const engine::Entity e = monster(index, cls, {100.0f, 200.0f, 0.0f});
    auto body = std::make_shared<bmd::BmdModel>();
    body->actions.push_back({1, false, 0});
    bmd::BmdBone bone;
    bone.keys.assign(1, {glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
    body->bones.emplace_back(bone);
    for (int m = 0; m < 7; ++m) {
      bmd::BmdMesh mesh;
      mesh.vertices = {{0, {0, 0, 0}}, {0, {10, 0, 0}}, {0, {0, 10, 0}}};
      mesh.normals = {{0, {0, 0, 1}}};
      // Two triangles over the same three corners: six entries but three distinct points. That
      // makes three chips, not six.
      mesh.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
      body->meshes.push_back(mesh);
    }
    assets::Animated& model = *w().get_mut<assets::Animated>(e);
    model.model = body;
    assets::ModelPart part;
    part.model = body;
    // One handle for each mesh, empty but present, marks all seven as shown.
    part.display.assign(7, assets::MeshHandle{});
    model.parts.push_back(part);
    return e;
  }
  // Puts a shield on the list directly, so the shell can be tested without the skill packet that
  // normally adds it.
  void notice(engine::Entity e, bool magic) { w().resource_mut<BossShields>().list.push_back({e, std::uint8_t(magic)}); }
  // Counts all children, which works because these monsters have none but the shells. Without the
  // component the answer is 0.
  std::size_t shells(engine::Entity e) {
    const auto* children = w().get<engine::Children>(e);
    return children ? children->size() : 0;
  }
  void run(std::vector<net::NetEvent> events = {}) { frame(xelvorn_shield_effects, std::move(events)); }
  // Number and index are sent high byte first: 202 and 30 end the packet with 00 CA 00 1E. The
  // second byte is the length, 7.
  static net::NetEvent end_packet(std::uint16_t number, std::uint16_t index) {
    return packet_fixture::raw({0xC1, 7, 0x1B, std::uint8_t(number >> 8), std::uint8_t(number), std::uint8_t(index >> 8),
                                std::uint8_t(index)});
  }
};

TEST_F(Shield, AnIllusionWearsItsShellUntilTheServerBreaksItIntoChips) {
  const engine::Entity e = immune(30, 161);
  set_tick(10);
  notice(e, true);
  run();
  ASSERT_EQ(shells(e), 7u);
  // Kept across the next run to show that the same child is recoloured, not replaced by a new one.
  const engine::Entity first = (*w().get<engine::Children>(e))[0];
  const auto& mesh = *w().resource<engine::Assets<engine::Mesh>>().get(w().get<engine::Mesh3d>(first)->mesh);
  EXPECT_NEAR(mesh.positions[1].x, 13.0f, 1e-3f) << "inflated by 30 % about the bones";
  EXPECT_GT(mesh.colors[0].b, mesh.colors[0].g) << "blue while magic holds";

  notice(e, false);
  // The physical shield is noticed in the same run that ends the magic one, so the monster is
  // never without immunity and keeps its seven shells.
  run({end_packet(202, 30)});  // ends magic: the physical one holds, the shell turns green
  EXPECT_EQ(shells(e), 7u);
  const auto& green = *w().resource<engine::Assets<engine::Mesh>>().get(w().get<engine::Mesh3d>(first)->mesh);
  EXPECT_GT(green.colors[0].g, green.colors[0].b);
  EXPECT_EQ(fx_of(FxKind::Particle).size(), 3u) << "three distinct points on the seventh mesh";
  EXPECT_EQ(sounds(), std::vector<std::string>{"Sound/eHitCristal.wav"});
  // Drops the sound already checked.
  end_messages();

  // Number 201 ends the physical shield, as 202 ended the magic one.
  run({end_packet(201, 30)});
  EXPECT_EQ(shells(e), 0u) << "no immunity left: the shell goes the same frame";
}

TEST_F(Shield, TheShieldSkillOfTheBossOrAnIllusionIsNoticed) {
  world.init_resource<PacketMemory>();
  const engine::Entity boss = immune(40, kXelvorn);
  const engine::Entity plain = monster(41, 2, {0.0f, 0.0f, 0.0f});
  // As a skill, 201 starts the magic shield, whereas in the end packet 202 ends it. The two
  // numberings must not be mixed up.
  frame(spawn_packet_effects, {net::SkillUsed{201, 40, 512}, net::SkillUsed{202, 41, 512}, net::SkillUsed{17, 40, 512}});
  const auto& list = w().resource<BossShields>().list;
  ASSERT_EQ(list.size(), 1u) << "not for other monsters or other skills";
  EXPECT_EQ(list[0].owner, boss);
  EXPECT_EQ(list[0].magic, 1);
  (void)plain;
}

TEST_F(Shield, XelvornsOwnShieldRunsOutWithoutChips) {
  const engine::Entity e = immune(31, kXelvorn);
  set_tick(100);
  notice(e, false);
  // The shield's time runs from this run at tick 100, so it has to come before the jumps ahead.
  run();
  ASSERT_EQ(shells(e), 7u);
  set_tick(100 + kShieldTimeout - 1);
  run();
  EXPECT_EQ(shells(e), 7u);
  // The limit itself counts as run out: one tick earlier all seven shells were still there.
  set_tick(100 + kShieldTimeout);
  run();
  EXPECT_EQ(shells(e), 0u);
  // Chips and sound belong to a shield ended by a packet; one that times out just vanishes.
  EXPECT_TRUE(fx_of(FxKind::Particle).empty());
  EXPECT_TRUE(sounds().empty());
}

}  // namespace
}  // namespace orv::effects::xelvorn
