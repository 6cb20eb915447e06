// Casts wait for their caster's animation: the release check, the ticks that give birth, and the
// effects of a waiting cast.
#include "effects/skills/cast_release.hpp"
#include "effects/events/event_state.hpp"
#include "effects/events/packet_effects.hpp"
#include "effects/packets_fixture.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

using packet_fixture::EffectWorld;

TEST(ReleaseCheck, FollowsTheCastAnimation) {
  struct Step {
    std::uint64_t action;
    float frame;
    bool released;
  };
  struct Case {
    const char* name;
    std::uint16_t skill;
    bool monster;
    bool hero;
    // Ticks the record has already waited before the first step. Only the nova rows depend on it:
    // with 1 the hero's charge holds, with 2 it is released.
    std::uint32_t ticks;
    std::vector<Step> steps;
  };
  // The default release frame is 5, but skill 55 goes at 3 and skill 65 at 5.5. Steps within a row
  // build on each other: frame 1.0 releases only because 3.0 was seen before it. Monsters use
  // other action numbers, so action 60 does nothing for them even at frame 9, and a frame that
  // jumps back does not release them either.
  const std::vector<Case> cases = {
      {"frame reaches 5", 4, false, false, 0, {{60, 2.0f, false}, {60, 4.9f, false}, {60, 5.0f, true}}},
      {"skill 55 at frame 3", 55, false, false, 0, {{60, 2.9f, false}, {60, 3.0f, true}}},
      {"skill 65 at 5.5", 65, false, false, 0, {{60, 5.2f, false}, {60, 5.5f, true}}},
      {"animation starts over", 4, false, false, 0, {{60, 3.0f, false}, {60, 1.0f, true}}},
      {"moved on to another cast action", 4, false, false, 0, {{60, 3.0f, false}, {61, 0.5f, true}}},
      {"cast action over", 4, false, false, 0, {{60, 3.0f, false}, {1, 0.0f, true}}},
      {"not cast actions", 4, false, false, 0, {{142, 9.0f, false}, {37, 9.0f, false}, {156, 9.0f, false}}},
      {"monster actions", 4, true, false, 0, {{60, 9.0f, false}, {3, 4.0f, false}, {3, 5.0f, true}}},
      {"monster looks never restart", 4, true, false, 0, {{8, 4.0f, false}, {8, 1.0f, false}, {1, 0.0f, false}}},
      {"hero charging a nova in 72", 40, false, true, 1, {{72, 9.0f, false}}},
      {"... two ticks on", 40, false, true, 2, {{72, 9.0f, true}}},
      {"another caster in 72", 40, false, false, 20, {{72, 9.0f, false}}},
  };
  for (const Case& c : cases) {
    // A fresh record for each case keeps the action and frame seen in one row from counting as
    // history in the next.
    Pending record;
    record.skill = c.skill;
    record.ticks = c.ticks;
    for (const Step& s : c.steps) {
      EXPECT_EQ(check_release(record, s.action, s.frame, c.monster, false, c.hero), s.released)
          << c.name << ", action " << s.action << " frame " << s.frame;
    }
  }
  Pending last;
  last.skill = 4;
  // Frame 1.0 is below the threshold and the record has no earlier step, so only the last-frame
  // argument can cause this release.
  EXPECT_TRUE(check_release(last, 60, 1.0f, false, true, false)) << "at the action's last frame";
}

struct CastRelease : ::testing::Test, EffectWorld {
  engine::Entity alda;
  engine::Entity wolf;

  CastRelease() {
    alda = player(21, {500.0f, 500.0f, 0.0f});
    wolf = monster(30, 36, {500.0f, 200.0f, 0.0f});
  }

  // Places a waiting record directly in the world, without a packet. The aim point is a copy of
  // where the target stands now, so the target needs a Transform; without a target the aim point
  // stays unset.
  engine::Entity pending(engine::Entity caster, std::uint16_t skill, std::optional<engine::Entity> target) {
    Pending p;
    p.caster = caster;
    p.skill = skill;
    p.target = target;
    if (target) p.aim_point = world.get<engine::Transform>(*target)->translation;
    return world.spawn(std::move(p));
  }
  // Sets the caster's animation by hand, which lets a test choose exactly what the next release
  // check will see.
  void animate(engine::Entity e, std::uint64_t action, float frame) {
    auto* m = world.get_mut<assets::Animated>(e);
    m->action = action;
    m->frame = frame;
  }
  // One call is one frame, however many ticks are due: run(3) is a single frame with three ticks,
  // and run(0) is a frame in which the release check runs but nothing can be born.
  void run(std::uint32_t due) {
    ticks_due(due);
    frame(release_cast_effects);
  }
};

TEST_F(CastRelease, ReleasedInAFrameWithoutTicksIsBornAtTheNextTick) {
  const auto record = pending(alda, 4, wolf);
  animate(alda, 60, 5.0f);
  // The check marks the record as released, but birth needs a tick. The mark has to survive until
  // the next frame that has one.
  run(0);
  ASSERT_TRUE(world.alive(record));
  EXPECT_TRUE(world.get<Pending>(record)->released);
  EXPECT_EQ(fx_count(), 0u);
  run(2);
  EXPECT_FALSE(world.alive(record));
  const auto balls = fx_of(FxKind::FireOrb);
  ASSERT_EQ(balls.size(), 1u) << "born in the first tick, not visited in the second";
  EXPECT_EQ(balls[0]->owner, wolf);
}

TEST_F(CastRelease, WaitsForTheFrameThenGivesUpAfterFourteenTicks) {
  const auto record = pending(alda, 4, wolf);  // alda stands idle: her cast action never comes
  run(5);
  EXPECT_TRUE(world.alive(record));
  EXPECT_EQ(world.get<Pending>(record)->ticks, 5u);
  run(5);
  EXPECT_TRUE(world.alive(record));
  // Ticks 11 to 15 fall in this frame, so the fourteenth is reached inside it. The cast is then
  // born without a release, and the extra tick must not give a second orb.
  run(5);
  EXPECT_FALSE(world.alive(record));
  EXPECT_EQ(fx_of(FxKind::FireOrb).size(), 1u);
}

TEST_F(CastRelease, PenetrationGathersAtTickThreeAndFliesAtFive) {
  const auto record = pending(alda, 52, wolf);
  // Skill 52 runs on its tick count alone: alda is never animated here. Her position (500, 500, 0)
  // and the wolf's (500, 200, 0) give the direction (0, -1), so the sphere stands at y 500 - 100 =
  // 400.
  run(3);
  EXPECT_EQ(fx_of(FxKind::SparkSphere).size(), 1u);
  EXPECT_EQ(fx_of(FxKind::SparkSphere)[0]->pos, glm::vec3(500.0f, 400.0f, 150.0f)) << "100 toward the wolf, 150 up";
  EXPECT_EQ(sounds(), std::vector<std::string>{"Sound/ePiercing.wav"});
  EXPECT_TRUE(fx_of(FxKind::PierceBolt).empty());
  run(1);
  EXPECT_TRUE(world.alive(record));
  run(1);
  EXPECT_FALSE(world.alive(record));
  EXPECT_EQ(fx_of(FxKind::PierceBolt).size(), 1u);
}

TEST_F(CastRelease, EndlessArrowAtOnceAndIceShellsOnTheTarget) {
  // Neither cast in this test has an animation set, so both are born on their first tick without
  // waiting for a release. This one also works with no target and no aim point.
  pending(alda, 77, std::nullopt);
  run(1);
  EXPECT_EQ(fx_of(FxKind::HandBoneEffect).size(), 5u);

  pending(alda, 51, wolf);
  run(1);
  const auto shells = fx_of(FxKind::BuffAura);
  ASSERT_EQ(shells.size(), 2u);
  for (const Fx* s : shells) {
    EXPECT_EQ(s->owner, wolf);
    EXPECT_EQ(s->life, 400);
    EXPECT_EQ(s->pos, glm::vec3(500.0f, 200.0f, 0.0f));
    // The two shells differ in this value: sub 1 holds 0 and the other holds 180.
    EXPECT_FLOAT_EQ(s->part.f32(4), s->part.sub() == 1 ? 0.0f : 180.0f);
  }
}

TEST_F(CastRelease, ACasterWhoLeftTakesItsCastAlong) {
  const auto record = pending(alda, 4, wolf);
  // The caster goes before the record has had a tick. The record must then be removed without a
  // birth, even though its target is still there.
  world.despawn(alda);
  run(1);
  EXPECT_FALSE(world.alive(record));
  EXPECT_EQ(fx_count(), 0u);
}

TEST_F(CastRelease, HandGlowOnTheHerosFirstTickUnlessTheListIsFull) {
  pending(hero, 19, wolf);
  run(1);
  ASSERT_EQ(scene().sprites.size(), 1u);
  // The glow is tied to the hero's entity and bone 33, not to a point in the world.
  EXPECT_EQ(scene().sprites[0].anchor.tag, Anchor::Tag::Bone);
  EXPECT_EQ(scene().sprites[0].anchor.bone, 33u);
  EXPECT_EQ(scene().sprites[0].anchor.entity, hero);
  EXPECT_EQ(scene().sprites[0].texture, "Effect/Shiny03.OZJ");
  run(1);
  EXPECT_EQ(scene().sprites.size(), 1u) << "only the first tick";

  // With the sprite list at its cap, skill 20 can add no glow, while the shells of skill 51 are
  // effects in the world and do not need a sprite slot.
  scene().sprites.resize(kMostSprites);
  const auto shell = pending(hero, 51, wolf);
  pending(hero, 20, wolf);
  run(1);
  EXPECT_EQ(scene().sprites.size(), kMostSprites);
  EXPECT_EQ(fx_of(FxKind::BuffAura).size(), 2u) << "a full list drops the glow, not the ice shells";
  (void)shell;
}

TEST_F(CastRelease, NovaReleasedAtTheDefaultCount) {
  pending(hero, 40, std::nullopt);
  // Frame 0 would never pass a frame threshold, so the release can only come from the tick count.
  // The check runs before the frame's tick is counted: it sees 0, then 1, then 2, and the third
  // frame releases the nova and gives birth to it.
  animate(hero, 72, 0.0f);
  run(1);
  run(1);
  EXPECT_TRUE(fx_of(FxKind::SpiritRing).empty()) << "the check saw fewer than two ticks";
  run(1);
  ASSERT_EQ(fx_of(FxKind::SpiritRing).size(), 1u);
  EXPECT_EQ(scene().nova_count, 6);
  EXPECT_EQ(fx_of(FxKind::SpiritRing)[0]->part.i32(4), 6);
  EXPECT_EQ(world.resource<Inbound>().value, 1u);
}

TEST_F(CastRelease, ArcStormThrowsItsBoltsWhenBorn) {
  const auto record = pending(alda, 76, wolf);
  animate(alda, 60, 5.0f);
  run(0);
  // The release alone throws nothing; the bolts appear with the birth, one tick later.
  EXPECT_TRUE(scene().joints.empty());
  run(1);
  EXPECT_FALSE(world.alive(record));
  EXPECT_FALSE(scene().joints.empty()) << "the storm's bolts";
}

// A monster without a gear look casts in the monster actions unless its table model is the player
// model; how its body happened to be built does not enter into it.
TEST_F(CastRelease, AMonsterLookFollowsItsTableModel) {
  // Marks the wolf's body as player-built, which must not change the set of cast actions used for
  // it. With a single tick run, the fourteen-tick limit cannot explain the record's end.
  world.get_mut<actors::Actor>(wolf)->player_look = true;
  const auto record = pending(wolf, 4, alda);
  animate(wolf, 3, 5.0f);
  run(1);
  EXPECT_FALSE(world.alive(record)) << "action 3 at frame 5 releases a monster's cast";
}

// A later echo of the same cast gives the waiting record its values; the record is still born
// only when its caster's animation releases it (or after fourteen ticks), once, and then goes.
TEST_F(CastRelease, AnEchoBehindTheCastDoesNotHurryItsBirth) {
  const auto boar = monster(31, 36, {800.0f, 500.0f, 0.0f});
  const auto record = pending(alda, 4, wolf);
  run(3);
  // The echo repeats skill 4 by alda, id 21, but aims at id 31, the boar, while the first cast is
  // still waiting for the wolf.
  frame(spawn_packet_effects, {net::SkillUsed{4, 21, 31}});
  end_messages();
  ASSERT_TRUE(world.get<Pending>(record)->next_cast);
  run(1);
  ASSERT_TRUE(world.alive(record)) << "alda stands idle: no release yet";
  EXPECT_TRUE(fx_of(FxKind::FireOrb).empty());
  // The count goes on from 3 to 4, so an echo does not restart the wait.
  EXPECT_EQ(world.get<Pending>(record)->ticks, 4u);

  animate(alda, 60, 5.0f);
  // The release and the birth happen on the first of these ticks. The second is there to catch a
  // record that would start waiting again for the echoed cast.
  run(2);
  EXPECT_FALSE(world.alive(record)) << "born and gone, not waiting again";
  EXPECT_EQ(world.count<Pending>(), 0u);
  const auto balls = fx_of(FxKind::FireOrb);
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(balls[0]->owner, boar) << "the record took the later echo's target";
}

}  // namespace
}  // namespace orv::effects
