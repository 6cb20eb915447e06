// The effect of each skill number: what it queues, pushes and plays, for whom, and from where.
#include "combat/arrows.hpp"
#include "effects/machinery/context.hpp"
#include "effects/packets_fixture.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects/skills/skill_effects.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace orv::effects {
namespace {

using packet_fixture::EffectWorld;

// The lambda given to run_system captures nothing, so the cast reaches it through this variable.
// It must be set before each run.
SkillCast g_cast;

// GoogleTest builds the fixture anew for each test, so effects, joints, sounds and the random
// state never carry over from one test to the next. Within one test they do add up over several
// spawns.
struct SkillEffects : ::testing::Test, EffectWorld {
  engine::Entity target;

  // The hero stands at (1050, 1050, 0), so this target is 300 away straight along -y. The cast
  // direction is therefore (0, -1, 0), which the positions expected below rest on.
  SkillEffects() { target = monster(30, 36, {1050.0f, 750.0f, 0.0f}); }

  // Builds the plain cast of a skill by the hero at the target. Monster number, gear look and
  // other point keep their defaults, and a test sets them on the copy it gets back.
  SkillCast cast(std::uint16_t skill) {
    SkillCast c;
    c.skill = skill;
    c.caster = hero;
    c.caster_transform = *world.get<engine::Transform>(hero);
    c.target = target;
    c.target_point = world.get<engine::Transform>(target)->translation;
    return c;
  }

  // Runs the effect as a system and then flushes the world, so that what the system queued is
  // there when the test queries it.
  void spawn(const SkillCast& c) {
    g_cast = c;
    world.run_system([](engine::World& w) {
      FxContext ctx = fx_context(w, nullptr);
      spawn_skill_effect(ctx, g_cast);
    });
    world.flush();
  }
};

TEST_F(SkillEffects, CastDirectionAimsAtTheTargetElseTheFacing) {
  engine::Transform caster = engine::Transform::from_translation({100.0f, 100.0f, 0.0f});
  EXPECT_EQ(cast_direction(caster, std::nullopt), glm::vec3(0.0f, -1.0f, 0.0f));
  EXPECT_EQ(cast_direction(caster, glm::vec3(100.0f, 100.0f, 50.0f)), glm::vec3(0.0f, -1.0f, 0.0f)) << "same spot";
  // From (100, 100) to (400, 500) the step is (300, 400) with length 500, which gives (0.6, 0.8).
  // The height difference of 80 must not tilt the result or change its length.
  const glm::vec3 d = cast_direction(caster, glm::vec3(400.0f, 500.0f, 80.0f));
  EXPECT_NEAR(d.x, 0.6f, 1e-6f);
  EXPECT_NEAR(d.y, 0.8f, 1e-6f);
  EXPECT_EQ(d.z, 0.0f);
  // A quarter turn about z takes the unturned facing (0, -1) to (1, 0).
  caster.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  const glm::vec3 f = cast_facing(caster);
  EXPECT_NEAR(f.x, 1.0f, 1e-6f);
  EXPECT_NEAR(f.y, 0.0f, 1e-6f);
}

TEST_F(SkillEffects, UnknownSkillsMakeNothingAndDrawNothing) {
  // The list mixes gaps between the known skills with both ends of the 16-bit range. The random
  // state is compared too, because a draw made for an unknown skill would shift the random values
  // of every later effect.
  for (const std::uint16_t skill : {0, 3, 51, 79, 200, 65535}) {
    spawn(cast(skill));
    EXPECT_EQ(fx_count(), 0u) << skill;
    EXPECT_TRUE(scene().sprites.empty()) << skill;
    EXPECT_TRUE(scene().joints.empty()) << skill;
    EXPECT_EQ(shared_rng_state(), kSharedRngStart) << skill;
  }
}

TEST_F(SkillEffects, EnergyBallBySnowballThrowerAndQuietMonsters) {
  SkillCast by_19 = cast(17);
  // The same skill 17 takes three forms by the caster's monster number: a snowball for 19, nothing
  // for 20 and the orb when no number is set.
  by_19.monster = 19;
  spawn(by_19);
  ASSERT_EQ(fx_of(FxKind::FallingSnowball).size(), 1u);
  EXPECT_TRUE(fx_of(FxKind::ThunderOrb).empty());
  EXPECT_EQ(fx_of(FxKind::FallingSnowball)[0]->pos, glm::vec3(1050.0f, 1010.0f, 150.0f)) << "40 toward the target, 150 up";
  EXPECT_EQ(fx_of(FxKind::FallingSnowball)[0]->owner, target);
  std::size_t falls = 0;
  for (auto [e, fall] : world.query<const Fall>()) {
    EXPECT_EQ(fall.v, glm::vec3(0.0f, -40.0f, 10.0f));
    ++falls;
  }
  EXPECT_EQ(falls, 1u);

  // The snowball of the first cast is still in the world, so a total of 1 means that this cast
  // added nothing.
  SkillCast by_20 = cast(17);
  by_20.monster = 20;
  spawn(by_20);
  EXPECT_EQ(fx_count(), 1u) << "monster 20 shows nothing";

  spawn(cast(17));
  const auto balls = fx_of(FxKind::ThunderOrb);
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(balls[0]->pos, glm::vec3(1050.0f, 1050.0f, 100.0f));
  EXPECT_EQ(balls[0]->owner, target);
  EXPECT_EQ(balls[0]->life, 20);
}

TEST_F(SkillEffects, WhirlingCutWithoutAWeapon) {
  spawn(cast(41));
  auto slashes = fx_of(FxKind::TwistingSlash);
  ASSERT_EQ(slashes.size(), 5u);
  // Sorting by life puts the slashes in a known order, whatever order the query returned them in.
  // Slash 3, for example, must have life 28 and start delay 3, so a later start goes with a longer
  // life.
  std::ranges::sort(slashes, {}, [](const Fx* f) { return f->life; });
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(slashes[i]->life, 25 + i);
    EXPECT_EQ(slashes[i]->part.i32(8), i) << "start delay";
    EXPECT_FLOAT_EQ(slashes[i]->part.f32(12), 150.0f);
    EXPECT_FLOAT_EQ(slashes[i]->part.f32(4), -90.0f) << "atan2 of (0, -1)";
    EXPECT_FALSE(slashes[i]->second.has_value());
    EXPECT_EQ(slashes[i]->owner, hero);
  }
}

TEST_F(SkillEffects, BlizzardFallsOnTheOtherPoint) {
  SkillCast c = cast(39);
  // Far from the target at (1050, 750), so blasts around the wrong point would fail the bounds.
  // Measured from this point they allow x from -50 to +250 and y from -150 to +150.
  c.other_point = glm::vec3(3050.0f, 3050.0f, 0.0f);
  spawn(c);
  const auto blasts = fx_of(FxKind::FrostBlast);
  ASSERT_EQ(blasts.size(), 10u);
  for (const Fx* b : blasts) {
    EXPECT_GE(b->pos.x, 3000.0f);
    EXPECT_LE(b->pos.x, 3300.0f);
    EXPECT_GE(b->pos.y, 2900.0f);
    EXPECT_LE(b->pos.y, 3200.0f);
    EXPECT_GE(b->pos.z, 600.0f);
    EXPECT_GE(b->life, 15);
    EXPECT_LE(b->life, 29);
  }
  std::size_t falls = 0;
  for (auto [e, fall] : world.query<const Fall>()) {
    EXPECT_LE(fall.v.z, -30.0f);
    EXPECT_GE(fall.v.z, -60.0f);
    ++falls;
  }
  EXPECT_EQ(falls, 10u);
  // Ten blasts of five draws each move the generator 50 steps from its start. One draw more or
  // fewer per blast leaves another state, even if all the positions still fall within their
  // bounds.
  EXPECT_EQ(shared_rng_state(), [] {
    std::uint32_t x = kSharedRngStart;
    for (int i = 0; i < 50; ++i) x = xorshift32(x);
    return x;
  }()) << "five draws per blast";
}

TEST_F(SkillEffects, SpiritsCarryTheirWideJointsId) {
  spawn(cast(9));
  const auto& joints = scene().joints;
  ASSERT_EQ(joints.size(), 8u);
  auto spirits = fx_of(FxKind::PoseTableModel);
  ASSERT_EQ(spirits.size(), 4u);
  std::vector<std::uint32_t> wide_ids;
  // Joints come in pairs, the wide one first: even places have width 80 and colour mode 1, odd
  // places width 20 and mode 0. Only the wide one's id is kept for the comparison.
  for (std::size_t i = 0; i < joints.size(); ++i) {
    EXPECT_EQ(joints[i].width, i % 2 == 0 ? 80.0f : 20.0f);
    EXPECT_EQ(joints[i].colour_mode, i % 2 == 0 ? 1 : 0);
    if (i % 2 == 0) wide_ids.push_back(joints[i].id);
  }
  std::vector<std::uint32_t> carried;
  for (const Fx* s : spirits) carried.push_back(s->part.u32(4));
  // Only the carried ids are sorted, since the spirits may come back in any order. The wide ids
  // stay in joint order, so the check also needs ids to rise as joints are made.
  std::ranges::sort(carried);
  EXPECT_EQ(carried, wide_ids);
  // Each spirit starts still (no pitch or yaw speed) and steers toward its caster.
  for (const Joint& j : joints) {
    EXPECT_EQ(j.params[6], 0.0f);
    EXPECT_EQ(j.params[7], 0.0f);
    EXPECT_EQ(glm::vec3(j.params[8], j.params[9], j.params[10]), cast(9).caster_transform.translation);
  }

  SkillCast hunger = cast(9);
  hunger.monster = 760;
  // The joints of the first cast are dropped so that index 1 below is the narrow joint of this
  // cast's first pair.
  scene().joints.clear();
  spawn(hunger);
  EXPECT_EQ(scene().joints[1].width, 34.0f);
  EXPECT_EQ(scene().joints[1].colour, glm::vec3(1.0f, 0.12f, 0.05f));
}

TEST_F(SkillEffects, PenetrationWithoutABow) {
  spawn(cast(52));
  EXPECT_EQ(scene().joints.size(), 4u);
  for (const Joint& j : scene().joints) EXPECT_EQ(j.kind, JointKind::Helix);
  const auto bolts = fx_of(FxKind::PierceBolt);
  ASSERT_EQ(bolts.size(), 1u);
  // For this kind vel holds a point, the caster's own position, and not a speed. The bolt itself
  // starts 60 nearer the target (1050 - 60 = 990) and 135 up.
  EXPECT_EQ(bolts[0]->vel, glm::vec3(1050.0f, 1050.0f, 0.0f)) << "the start point";
  EXPECT_EQ(bolts[0]->pos, glm::vec3(1050.0f, 990.0f, 135.0f));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"Sound/eBow.wav", "Sound/sAquaFlash.wav"}));
}

TEST_F(SkillEffects, PenetrationRibbonsCoilAroundTheBoltsLine) {
  spawn(cast(52));
  // One tick is enough: the ribbons have no tail to measure until they are stepped.
  step_ribbons(scene(), 1, {});
  ASSERT_EQ(scene().joints.size(), 4u);
  for (const Joint& j : scene().joints) {
    ASSERT_EQ(j.tail.size(), 3u) << "three turns a tick";
    for (const TailPoint& p : j.tail) {
      // The bolt starts at (1050, 990, 135) and flies along -y: the coil keeps 18 from that line.
      EXPECT_NEAR(glm::length(glm::vec2(p.position.x - 1050.0f, p.position.z - 135.0f)), 18.0f, 1e-3f);
      // The flight goes toward smaller y, so a tail point ahead of the bolt's start has y below
      // 990.
      EXPECT_LT(p.position.y, 990.0f) << "ahead of the start";
    }
  }
}

TEST_F(SkillEffects, PenetrationLoosesAnArrowFromABowInEitherHand) {
  for (const std::size_t hand : {actors::kRightHand, actors::kLeftHand}) {
    // Each hand gets a world of its own, so that one arrow means one arrow for this hand. The
    // caster has to be replaced as well, because the fixture's hero belongs to the other world.
    EffectWorld w;
    SkillCast c = cast(52);
    c.caster = w.hero;
    actors::GearLook look;
    look[hand] = actors::GearSlot{3, 4, 0, 0, 0};
    c.look = look;
    g_cast = c;
    w.world.run_system([](engine::World& world) {
      FxContext ctx = fx_context(world, nullptr);
      spawn_skill_effect(ctx, g_cast);
    });
    w.world.flush();
    EXPECT_EQ(w.world.count<combat::Arrow>(), 1u) << hand;
    EXPECT_EQ(w.fx_of(FxKind::PierceBolt).size(), 1u);
  }
  SkillCast sword = cast(52);
  actors::GearLook look;
  // This slot differs from the bow above only in its second number, 0 where the bow has 4, and
  // that alone must stop the arrow.
  look[actors::kRightHand] = actors::GearSlot{3, 0, 0, 0, 0};
  sword.look = look;
  spawn(sword);
  EXPECT_EQ(world.count<combat::Arrow>(), 0u);
}

TEST_F(SkillEffects, FireBoltSparksSplitAcrossTheCastLine) {
  spawn(cast(49));
  ASSERT_EQ(scene().joints.size(), 40u);
  // Even sparks start 20 along perp (1050 - 20 = 1030) and odd ones 30 against it (1050 + 30 =
  // 1080), so the two sides are not mirror images.
  for (std::size_t j = 0; j < 40; ++j) {
    // The cast line runs along y at x = 1050; perp = (dir.y, -dir.x) = (-1, 0).
    EXPECT_FLOAT_EQ(scene().joints[j].head.x, j % 2 == 0 ? 1030.0f : 1080.0f) << j;
    EXPECT_FLOAT_EQ(scene().joints[j].head.z, 60.0f);
  }
  EXPECT_EQ(fx_of(FxKind::FireBolt).size(), 1u);
}

TEST_F(SkillEffects, FireBallWithoutItsModelStillFlies) {
  spawn(cast(4));
  const auto balls = fx_of(FxKind::FireOrb);
  ASSERT_EQ(balls.size(), 1u);
  // The model files are absent here, so the optional second part stays empty. The orb must still
  // be made with its owner and position.
  EXPECT_FALSE(balls[0]->second.has_value());
  EXPECT_EQ(balls[0]->owner, target);
  EXPECT_EQ(balls[0]->pos, glm::vec3(1050.0f, 1050.0f, 120.0f));
}

TEST_F(SkillEffects, LightningSparksNeedATargetPoint) {
  spawn(cast(20));
  // One sprite with life 2 comes first, followed by 20 bouncing sparks.
  EXPECT_EQ(scene().sprites.size(), 21u);
  EXPECT_EQ(scene().sprites[0].life, 2);
  for (std::size_t i = 1; i < 21; ++i) EXPECT_TRUE(scene().sprites[i].bounce);
  EXPECT_EQ(fx_count(), 0u);
  scene().sprites.clear();
  SkillCast blind = cast(20);
  // Without a target point the whole effect is left out, the first sprite included, and not only
  // the sparks.
  blind.target_point.reset();
  spawn(blind);
  EXPECT_TRUE(scene().sprites.empty());
}

TEST_F(SkillEffects, SmokeBoltsTripleForMonster25) {
  SkillCast c = cast(11);
  spawn(c);
  EXPECT_EQ(fx_of(FxKind::SmokeBolt).size(), 1u);
  c.monster = 25;
  spawn(c);
  // The first cast's bolt is still there, so three new ones make four.
  EXPECT_EQ(fx_of(FxKind::SmokeBolt).size(), 4u);
}

TEST_F(SkillEffects, NovaTakesTheReleasedCount) {
  // The count is read from the scene when the effect is spawned, so it has to be set before the
  // cast.
  scene().nova_count = 4;
  spawn(cast(40));
  const auto rings = fx_of(FxKind::SpiritRing);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0]->part.i32(4), 4);
  EXPECT_EQ(rings[0]->life, 45);
  EXPECT_EQ(sounds(), std::vector<std::string>{"Sound/eHellFire2_2.wav"});
}

}  // namespace
}  // namespace orv::effects
