// The flame howl and its strike, the spirit rings and the fireworks.
#include "effects/machinery/animator.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "kind_rig.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::effects {
namespace {

using kind_rig::effect;
using kind_rig::KindRig;

// Counts the ribbons of one kind, since an effect may push several kinds into the same scene list.
std::size_t joints_of_kind(KindRig& rig, JointKind kind) {
  std::size_t n = 0;
  for (const Joint& j : rig.scene().joints) n += j.kind == kind ? 1 : 0;
  return n;
}

// Eight ticks cover both the ribbon phase and the handover. Three lines a tick over six ticks make
// the 18, and the ticks after that add none. The run without a target must push the same lines but
// queue no strike.
TEST(FireScream, RushesRibbonsAtTheCasterAndHandsOverToItsTarget) {
  for (const bool with_target : {false, true}) {
    KindRig rig;
    const engine::Entity caster = rig.thing_at({1000.0f, 1000.0f, 50.0f});
    const engine::Entity target = rig.thing_at({1500.0f, 1000.0f, 0.0f});
    KindPart part = KindPart::of(FxKind::FireScream);
    // A spawner without a target writes the null entity (zero bytes would name entity 0).
    part.set_entity(8, with_target ? std::optional<engine::Entity>(target) : std::nullopt);
    // The effect sits at the origin while its caster is at (1000, 1000, 50), so ribbon ends near
    // 1300 prove that the aim is taken from the owner and not from fx.pos.
    Fx fx = effect(part, 20, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    fx.owner = caster;
    for (int i = 0; i < 8; ++i) rig.tick(fx);
    EXPECT_EQ(joints_of_kind(rig, JointKind::Line), 18u) << "three a tick while younger than 7";
    EXPECT_EQ(joints_of_kind(rig, JointKind::Helix) % 2, 0u) << "spirals come in pairs";
    for (const Joint& j : rig.scene().joints) {
      if (j.kind != JointKind::Line) continue;
      // From far behind the caster to 300 ahead of it, 110 up.
      EXPECT_EQ(glm::vec3(j.params[3], j.params[4], j.params[5]), glm::vec3(1300.0f, 1000.0f, 160.0f));
      EXPECT_EQ(glm::vec3(j.params[0], j.params[1], j.params[2]), j.head);
      // Along dir the start lies 1400 behind the caster, with up to 300 of scatter allowed
      // forward, so x never exceeds -100.
      EXPECT_LE(j.head.x, 1000.0f - 1400.0f + 300.0f);
      EXPECT_EQ(j.life, 20);
    }
    const auto strikes = rig.queued(FxKind::ScreamStrike);
    ASSERT_EQ(strikes.size(), with_target ? 1u : 0u);
    if (!with_target) continue;
    // The strike's owner is the target, not the caster, because a strike places its bolts around
    // its owner.
    EXPECT_EQ(strikes[0].owner, target);
    EXPECT_EQ(strikes[0].life, 35);
    EXPECT_FALSE(strikes[0].second.has_value());
    // A ninth tick checks that the handover is tied to one moment and does not repeat while the
    // scream lives on.
    rig.tick(fx);
    EXPECT_EQ(rig.queued(FxKind::ScreamStrike).size(), 1u) << "handed over once";
  }
}

// One tick throws four bolts around the target. Each stores its far end in params[0] to params[2],
// and its direction has to be the unit vector from head to that end. Once the target is despawned
// the effect ends without adding bolts, so the count stays at four.
TEST(ScreamStrike, StrikesItsTargetUntilItIsGone) {
  KindRig rig;
  const engine::Entity target = rig.thing_at({500.0f, 500.0f, 0.0f});
  Fx fx = effect(KindPart::of(FxKind::ScreamStrike), 35);
  fx.owner = target;
  EXPECT_FALSE(rig.tick(fx).end);
  ASSERT_EQ(rig.scene().joints.size(), 4u);
  for (const Joint& j : rig.scene().joints) {
    EXPECT_EQ(j.kind, JointKind::Bolt);
    EXPECT_EQ(j.scroll, 1);
    EXPECT_NEAR(glm::length(j.direction), 1.0f, 1e-5f);
    const glm::vec3 reach = glm::vec3(j.params[0], j.params[1], j.params[2]) - j.head;
    EXPECT_LE(std::fabs(reach.x), 60.0f);
    EXPECT_LE(std::fabs(reach.z), 60.0f);
    EXPECT_NEAR(glm::length(glm::normalize(reach) - j.direction), 0.0f, 1e-4f);
    EXPECT_LE(std::fabs(j.head.x - 500.0f), 40.0f);
    EXPECT_GE(j.head.z, 30.0f);
    EXPECT_LE(j.head.z, 170.0f);
    EXPECT_EQ(j.params[3], 30.0f);
    EXPECT_EQ(j.params[4], 50.0f);
  }
  rig.world.despawn(target);
  EXPECT_TRUE(rig.tick(fx).end);
  EXPECT_EQ(rig.scene().joints.size(), 4u);
}

// The value at offset 4 is the number of extra ticks. With zero, the first tick pushes all 72
// ribbons, 36 fast ones followed by 36 slow ones, and the second tick just ends the effect.
TEST(SpiritRing, WithNoExtraTicksPushesBothRingsThenEnds) {
  KindRig rig;
  Fx fx = effect(KindPart::of(FxKind::SpiritRing).set_i32(4, 0), 30, {100.0f, 200.0f, 0.0f});
  EXPECT_FALSE(rig.tick(fx).end);
  const auto& joints = rig.scene().joints;
  ASSERT_EQ(joints.size(), 72u);
  for (std::size_t i = 0; i < 72; ++i) {
    const Joint& j = joints[i];
    EXPECT_EQ(j.kind, JointKind::Straight);
    EXPECT_EQ(j.head, glm::vec3(100.0f, 200.0f, 100.0f));
    EXPECT_TRUE(j.fade);
    EXPECT_EQ(j.fade_start, 10);
    EXPECT_EQ(j.head_mode, 1);
    // This is -sin(10 degrees), so the ribbons dip slightly downward. The level part of a unit
    // direction is then cos(10 degrees) = 0.9848, the factor used for the regular ring below.
    EXPECT_NEAR(j.direction.z, -0.17364816f, 1e-6f);
    EXPECT_EQ(j.speed, i < 36 ? 50.0f : 10.0f);
  }
  // The regular ring: every 10 degrees, no body.
  const float theta = glm::radians(10.0f * 9);
  // Entry 9 of the second ring stands at 90 degrees and points along +x with y near zero. Angle 0
  // would point along -y.
  EXPECT_NEAR(joints[36 + 9].direction.x, 0.9848077f * std::sin(theta), 1e-5f);
  EXPECT_NEAR(joints[36 + 9].direction.y, -0.9848077f * std::cos(theta), 1e-5f);
  EXPECT_EQ(joints[36 + 9].max_points, 0u);
  EXPECT_TRUE(rig.tick(fx).end);
  EXPECT_EQ(joints.size(), 72u);
}

// Runs the launcher alone, so the rockets stay queued and can be counted. A launcher that starts
// with a shorter life fires fewer of them. Each rocket comes with its own Driven ribbon.
TEST(Fireworks, TheLauncherFiresAtItsFixedTicks) {
  struct Case {
    std::int32_t life;
    std::size_t rockets;
  };
  for (const Case k : {Case{31, 5}, Case{20, 3}}) {
    KindRig rig;
    Fx fx = effect(KindPart::of(FxKind::FireworkLauncher), k.life, {1000.0f, 1000.0f, 0.0f});
    bool ended = false;
    // The bound on i makes a launcher that never ends fail the check below instead of looping
    // forever.
    for (int i = 0; i < k.life && !ended; ++i) ended = rig.tick(fx).end;
    EXPECT_TRUE(ended);
    const auto rockets = rig.queued(FxKind::FireworkRocket);
    ASSERT_EQ(rockets.size(), k.rockets);
    ASSERT_EQ(rig.scene().joints.size(), k.rockets);
    for (const Fx& r : rockets) {
      EXPECT_EQ(r.life, 26);
      EXPECT_FLOAT_EQ(r.part.f32(8), 1.0f);
      // The rocket finds its ribbon by this id, not by its place in the joint list, so the lookup
      // here does the same.
      const std::uint32_t id = r.part.u32(4);
      const auto& joints = rig.scene().joints;
      const auto it = std::find_if(joints.begin(), joints.end(), [&](const Joint& j) { return j.id == id; });
      ASSERT_NE(it, joints.end());
      EXPECT_EQ(it->kind, JointKind::Driven);
      EXPECT_EQ(it->head, r.pos);
      EXPECT_LE(std::fabs(r.pos.x - 1000.0f), 100.0f);
    }
  }
}

// The rocket drives a ribbon that it doesn't own, through the id stored at offset 4. Sixteen ticks
// take life from 26 to 10, the width from 1 to 49 and the height to 16 * 9 = 144. After the burst
// the width must stay put while the colour fades.
TEST(Fireworks, TheRocketWidensItsTrailWhileClimbingThenBurstsAndFades) {
  KindRig rig;
  const glm::vec3 colour(0.9f, 0.8f, 1.0f);
  Joint trail;
  trail.kind = JointKind::Driven;
  trail.width = 1.0f;
  const std::uint32_t id = push_joint(rig.scene(), trail);
  Fx fx = effect(KindPart::of(FxKind::FireworkRocket).set_u32(4, id).set_f32(8, 1.0f).set_vec3(12, colour), 26,
                 {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(rig.tick(fx).end);
  EXPECT_EQ(rig.scene().joints[0].width, 49.0f);
  EXPECT_EQ(fx.pos.z, 16 * 9.0f);
  EXPECT_EQ(rig.queued(FxKind::FireworkBurst).size(), 1u) << "at life 10";
  // Counts the ticks after the burst that do not end the rocket. After four divisions red is still
  // 0.9 / 4.42 = 0.204, and the fifth takes it to 0.14. Green is already at 0.18 after four, so
  // green alone must not end it.
  int more = 0;
  while (!rig.tick(fx).end) ++more;
  // 0.9 / 1.45^n falls below 0.2 at n = 5.
  EXPECT_EQ(more, 4);
  EXPECT_LT(rig.scene().joints[0].colour.r, 0.2f);
  EXPECT_EQ(rig.scene().joints[0].width, 49.0f);

  KindRig lost;  // no ribbon: it still climbs and bursts
  // No ribbon has id 77, so the lookup finds nothing. Life 11 drops to 10 on the first tick, which
  // is the burst tick.
  Fx orphan = effect(KindPart::of(FxKind::FireworkRocket).set_u32(4, 77).set_f32(8, 1.0f).set_vec3(12, colour), 11);
  lost.tick(orphan);
  EXPECT_EQ(lost.queued(FxKind::FireworkBurst).size(), 1u);
}

// All sparks come on the first tick. The 60 shiny sprites and 60 of the 90 sparks move in the
// plane x = 0, and the other 30 sparks bounce and spread level.
TEST(Fireworks, TheBurstThrowsSparksInTheUprightPlaneOnce) {
  KindRig rig;
  Fx fx = effect(KindPart::of(FxKind::FireworkBurst), 30, {700.0f, 800.0f, 900.0f});
  rig.tick(fx);
  EXPECT_EQ(rig.sprites_named("Effect/explotion01mono.OZJ"), 1u);
  EXPECT_EQ(rig.sprites_named("Effect/Spark03.OZJ"), 90u);
  EXPECT_EQ(rig.sprites_named("Effect/Shiny01.OZJ"), 60u);
  EXPECT_EQ(rig.sprites_named("Effect/Shockwave.OZJ"), 1u);
  std::size_t upright = 0;
  std::size_t level = 0;
  for (const Sprite& s : rig.scene().sprites) {
    if (s.texture == "Effect/Shiny01.OZJ" || (s.texture == "Effect/Spark03.OZJ" && !s.bounce)) {
      EXPECT_EQ(s.velocity.x, 0.0f);
      ++upright;
    }
    if (s.texture == "Effect/Spark03.OZJ" && s.bounce) {
      EXPECT_EQ(s.velocity.z, 0.0f);
      ++level;
    }
  }
  EXPECT_EQ(upright, 120u);
  EXPECT_EQ(level, 30u);
  const auto sounds = rig.sounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].path, "Sound/xmas/Christmas_Fireworks01.wav");
  // The next 28 ticks bring life down to 1 without another sprite or sound. The sound list is
  // empty because the earlier call already took the bang.
  const std::size_t first = rig.scene().sprites.size();
  for (int i = 0; i < 28; ++i) rig.tick(fx);
  EXPECT_EQ(rig.scene().sprites.size(), first);
  EXPECT_TRUE(rig.sounds().empty());
  // Firecracker flashes around it, now and then.
  for (const Fx& f : rig.queued(FxKind::FirecrackerFlash)) {
    EXPECT_EQ(f.life, 15);
    EXPECT_LE(std::fabs(f.pos.x - 700.0f), 150.0f);
    EXPECT_EQ(f.pos.z, 900.0f);
  }
  EXPECT_GT(rig.queued(FxKind::FirecrackerFlash).size(), 0u);
}

// Here the animator turns queued effects into live ones, so launcher, rockets and bursts run as
// one chain. The resources have to be in the world before the system runs.
TEST(Fireworks, ALauncherShowRunsThroughTheAnimator) {
  KindRig rig;
  rig.flat_map(1, 0.0f);
  rig.world.insert_resource(rig.quake);
  rig.world.insert_resource(Buffs{});
  rig.world.insert_resource(Clock{0.0f, 1, 0});
  rig.world.spawn(effect(KindPart::of(FxKind::FireworkLauncher), 31, {2000.0f, 2000.0f, 0.0f}),
                  engine::Transform::from_translation({2000.0f, 2000.0f, 0.0f}));
  std::size_t bangs = 0;
  // 120 frames leave room for the launcher's 31 ticks, the last rocket's 16 tick climb and the
  // flashes that follow a burst.
  for (int frame = 0; frame < 120; ++frame) {
    rig.world.resource_mut<Clock>().tick_count += 1;
    rig.world.run_system(&animate_effects);
    // Sounds are collected in every frame, since a call returns just those that came after the
    // previous one.
    for (const auto& s : rig.sounds()) bangs += s.path == "Sound/xmas/Christmas_Fireworks01.wav" ? 1 : 0;
  }
  EXPECT_EQ(bangs, 5u) << "five rockets, each bursting once";
  // The ribbons outlive their rockets in the scene, which allows their final width to be checked
  // after the show.
  EXPECT_EQ(joints_of_kind(rig, JointKind::Driven), 5u);
  for (const Joint& j : rig.scene().joints) EXPECT_EQ(j.width, 49.0f) << "every trail climbed its 16 ticks";
  EXPECT_TRUE(rig.world.query<const Fx>().empty()) << "the show is over";
}

}  // namespace
}  // namespace orv::effects
