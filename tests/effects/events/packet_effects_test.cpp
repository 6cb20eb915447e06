// Effects ordered by the server's packets: swings, hits, deaths, traps, server commands, summons
// and the cast records the skill uses leave.
#include "effects/events/packet_effects.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/packets_fixture.hpp"
#include "effects/skills/cast_release.hpp"
#include "effects/skills/test_caster.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

using packet_fixture::EffectWorld;
using packet_fixture::raw;

// Server events are passed to spawn_packet_effects one frame at a time, and the resulting effects,
// sprites, sounds and cast records are inspected. A test keeps one world across its runs, so the
// counts are running totals and an unchanged count means that the latest events added nothing. In
// these events index 512 is the hero, and an empty victim in a hit or a death also means the hero.
// Some effects depend on what came before them, such as the tick of the last swing, a swing
// earlier in the same frame or a cast record still waiting.
struct PacketEffects : ::testing::Test, EffectWorld {
  void run(std::vector<net::NetEvent> events) { frame(spawn_packet_effects, std::move(events)); }
};

TEST_F(PacketEffects, MonsterSwingsShowOnceInThirteenTicks) {
  const auto wolf = monster(30, 35, {900.0f, 1000.0f, 0.0f});
  set_tick(100);
  run({net::SkillUsed{1, 30, 512}});
  ASSERT_EQ(fx_of(FxKind::MonsterAttack).size(), 1u);
  const Fx& swing = *fx_of(FxKind::MonsterAttack)[0];
  // The part stores the monster's number at 2 and the struck entity at 8, while the owner is the
  // attacker.
  EXPECT_EQ(swing.part.get<std::uint16_t>(2), 35u);
  EXPECT_EQ(swing.part.entity(8), hero);
  EXPECT_EQ(swing.owner, wolf);
  EXPECT_EQ(swing.life, 14);

  set_tick(112);
  run({net::SkillUsed{1, 30, 512}});
  EXPECT_EQ(fx_of(FxKind::MonsterAttack).size(), 1u) << "12 ticks after the last swing effect";
  // Counted from the swing shown at tick 100, 113 is the first tick allowed. The refused swing at
  // 112 must not restart the wait, or this one would be only 1 tick after it.
  set_tick(113);
  run({net::SkillUsed{1, 30, 512}});
  EXPECT_EQ(fx_of(FxKind::MonsterAttack).size(), 2u) << "13 ticks after";

  monster(31, 36, {0.0f, 0.0f, 0.0f});
  run({net::SkillUsed{1, 31, 512}});
  EXPECT_EQ(fx_of(FxKind::MonsterAttack).size(), 2u) << "monster 36 has no swing effect";
}

TEST(SwingNumbers, MonstersWithASwingEffect) {
  // The numbers sit on both sides of several edges: 143 and 149 have the effect while 142 and 150
  // do not, and 335 has it while 336 does not.
  for (const std::uint16_t m : {35, 57, 59, 75, 143, 149, 173, 197, 260, 275, 331, 335}) EXPECT_TRUE(monster_swing_has_effect(m)) << m;
  for (const std::uint16_t m : {0, 36, 56, 60, 142, 150, 198, 276, 336}) EXPECT_FALSE(monster_swing_has_effect(m)) << m;
}

TEST_F(PacketEffects, ServerCommandsFireworksAndMedal) {
  // Byte 4 selects the command: 0 and 59 launch a firework, 2 plays the medal fanfare and 1 does
  // nothing here. Bytes 5 and 6 are the tile.
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::size_t fireworks;
    bool medal;
  };
  const std::vector<Case> cases = {
      {{0xC1, 7, 0xF3, 0x40, 0, 20, 30}, 1, false},
      {{0xC1, 7, 0xF3, 0x40, 59, 20, 30}, 1, false},
      {{0xC1, 7, 0xF3, 0x40, 1, 20, 30}, 0, false},
      {{0xC1, 7, 0xF3, 0x40, 2, 0, 0}, 0, true},
      {{0xC1, 6, 0xF3, 0x40, 0, 20}, 0, false},  // short: ignored
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so fireworks and sounds from one command are not counted for
    // the next.
    EffectWorld w;
    w.frame(spawn_packet_effects, {raw(c.bytes)});
    const auto fireworks = w.fx_of(FxKind::FireworkLauncher);
    EXPECT_EQ(fireworks.size(), c.fireworks) << int(c.bytes[4]);
    if (!fireworks.empty()) {
      // Tile (20, 30) becomes the middle of a 100-unit square: 20 * 100 + 50 = 2050 and 30 * 100 +
      // 50 = 3050.
      EXPECT_EQ(fireworks[0]->pos, glm::vec3(2050.0f, 3050.0f, 0.0f));
      EXPECT_EQ(fireworks[0]->life, 31);
    }
    // The fanfare is heard as it is, not placed in the map.
    EXPECT_EQ(w.plain_sounds(), c.medal ? std::vector<std::string>{"Sound/eMedal.wav"} : std::vector<std::string>{});
    EXPECT_TRUE(w.sounds().empty());
  }
}

TEST_F(PacketEffects, HitsBleedUnlessHarmless) {
  run({net::Hit{std::nullopt, 0, 0, 0}});
  EXPECT_TRUE(scene().sprites.empty()) << "damage 0";
  // A harmless hit leaves the generator untouched, unlike a hit that meets a full sprite list.
  EXPECT_EQ(shared_rng_state(), kSharedRngStart);

  const auto wolf = monster(30, 35, {1050.0f, 1250.0f, 0.0f});  // north of the hero
  (void)wolf;
  // The hit itself does not name its attacker. The swing before it, from monster 30 at the hero,
  // supplies the direction in which the blood flies, so the order of the two matters.
  run({net::Swing{30, 512}, net::Hit{std::nullopt, 12, 0, 0}});
  ASSERT_EQ(scene().sprites.size(), 10u);
  for (const Sprite& s : scene().sprites) {
    EXPECT_EQ(s.texture, "Effect/blood.OZT");
    EXPECT_NEAR(s.pos.x, 1050.0f, 32.0f);
    EXPECT_GE(s.pos.z, 90.0f);
    EXPECT_LE(s.velocity.y, 0.0f) << "blown away from the attacker, southward";
    // The attacker stands straight north, so the push has no sideways part.
    EXPECT_FLOAT_EQ(s.velocity.x, 0.0f);
  }

  // A full list takes no more, but every draw is still made.
  scene().sprites.resize(kMostSprites);
  std::uint32_t expected = shared_rng_state();
  // One xorshift32 step stands for one draw: sixty for a hit, which left ten drops when there was
  // room.
  for (int i = 0; i < 60; ++i) expected = xorshift32(expected);
  run({net::Hit{std::nullopt, 5, 0, 0}});
  EXPECT_EQ(scene().sprites.size(), kMostSprites);
  EXPECT_EQ(shared_rng_state(), expected);
}

TEST_F(PacketEffects, ZevaDiverozCapsuleWhenStruckHeadOn) {
  const auto wolf = monster(30, 35, {1050.0f, 1250.0f, 0.0f});
  world.get_mut<engine::Transform>(wolf)->rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);  // faces (0, -1): the hero
  // Three things are needed together: buff 4 on the hero, a swing from the attacker in the same
  // frame, and an attacker that faces the hero.
  world.resource_mut<Buffs>().by_index[512] = {4};
  run({net::Swing{30, 512}, net::Hit{std::nullopt, 12, 0, 0}});
  ASSERT_EQ(fx_of(FxKind::FollowFadeModel).size(), 1u);
  EXPECT_EQ(fx_of(FxKind::FollowFadeModel)[0]->owner, hero);

  // Turned away: no capsule.
  world.get_mut<engine::Transform>(wolf)->rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  // The buff, swing and damage are as before. A quarter turn about z takes the facing from (0, -1)
  // to (1, 0), so facing alone decides the result.
  run({net::Swing{30, 512}, net::Hit{std::nullopt, 12, 0, 0}});
  EXPECT_EQ(fx_of(FxKind::FollowFadeModel).size(), 1u);
}

TEST_F(PacketEffects, DeathBurstOnlyForTheHeroInTheCastleMaps) {
  set_map(5);
  run({net::Killed{std::nullopt, 30}});
  EXPECT_TRUE(fx_of(FxKind::ExplosionBarrage).empty());
  set_map(20);
  monster(30, 35, {0.0f, 0.0f, 0.0f});
  // Here monster 30 is the victim and the hero the killer, the reverse of the other deaths in this
  // test.
  run({net::Killed{std::uint16_t{30}, 512}});
  EXPECT_TRUE(fx_of(FxKind::ExplosionBarrage).empty()) << "not the hero";
  // The same event as the one on map 5, so only the map explains the different outcome.
  run({net::Killed{std::nullopt, 30}});
  ASSERT_EQ(fx_of(FxKind::ExplosionBarrage).size(), 1u);
  EXPECT_EQ(fx_of(FxKind::ExplosionBarrage)[0]->owner, hero);
  EXPECT_EQ(fx_of(FxKind::ExplosionBarrage)[0]->life, 26);
}

TEST_F(PacketEffects, TrapsStrike) {
  const auto saw = monster(40, 100, {500.0f, 500.0f, 0.0f});
  monster(41, 102, {700.0f, 500.0f, 0.0f});
  monster(42, 105, {900.0f, 500.0f, 0.0f});
  // The first two traps swing without a target and strike at their own place. The third names the
  // hero, who then owns the flame.
  run({net::Swing{40, std::nullopt}, net::Swing{41, std::nullopt}, net::Swing{42, 512}});
  const auto fall = fx_of(FxKind::SpinningFall);
  ASSERT_EQ(fall.size(), 1u);
  EXPECT_EQ(fall[0]->pos, glm::vec3(500.0f, 500.0f, 130.0f));
  bool has_fall = false;
  // Falling speed is kept in a separate Fall component, so this query needs an entity that has
  // both.
  for (auto [e, fx, f] : world.query<const Fx, const Fall>()) has_fall = fx.kind() == FxKind::SpinningFall && f.v == glm::vec3(0.0f, -60.0f, 0.0f);
  EXPECT_TRUE(has_fall);
  ASSERT_EQ(fx_of(FxKind::FireJet).size(), 1u);
  // The jet starts 60 units from its trap towards negative y, 500 - 60 = 440, and 130 above it.
  EXPECT_EQ(fx_of(FxKind::FireJet)[0]->pos, glm::vec3(700.0f, 440.0f, 130.0f));
  ASSERT_EQ(fx_of(FxKind::HomingFlame).size(), 1u);
  EXPECT_EQ(fx_of(FxKind::HomingFlame)[0]->owner, hero);
  const auto sounds = this->sounds();
  EXPECT_EQ(std::ranges::count(sounds, std::string("Sound/aGrate.wav")), 1);
  EXPECT_EQ(std::ranges::count(sounds, std::string("Sound/sFlame.wav")), 1);
  (void)saw;
}

TEST_F(PacketEffects, SummonCircleOnlyForANewSummon) {
  // Eleven bytes, as the header says. The top bit of byte 5 marks a new summon, and the last two
  // bytes are tile (12, 13), whose middle is (1250, 1350).
  std::vector<std::uint8_t> summon{0xC2, 0, 11, 0x1F, 1, 0x80, 0, 0, 0, 12, 13};
  run({raw(summon)});
  ASSERT_EQ(fx_of(FxKind::SwellingGlowModel).size(), 1u);
  EXPECT_EQ(fx_of(FxKind::SwellingGlowModel)[0]->pos, glm::vec3(1250.0f, 1350.0f, 0.0f));
  ASSERT_EQ(scene().sprites.size(), 1u);
  EXPECT_EQ(scene().sprites[0].pos.z, 80.0f);
  summon[5] = 0x00;
  run({raw(summon)});
  summon.pop_back();  // 10 bytes: too short
  // The new-summon bit is set again so that the missing byte is the only reason to refuse the
  // packet.
  summon[5] = 0x80;
  run({raw(summon)});
  // Still the circle from the first packet; neither of the other two added one.
  EXPECT_EQ(fx_of(FxKind::SwellingGlowModel).size(), 1u);
}

TEST_F(PacketEffects, TeleportSkillsSparkAndFade) {
  const auto alda = player(21, {500.0f, 500.0f, 0.0f});
  run({net::SkillUsed{15, 21, 512}});
  // Skill 15 lights two columns when caster and target differ. Skill 6, cast by the player on
  // itself, adds one more to make three.
  EXPECT_EQ(fx_of(FxKind::SparkColumn).size(), 2u);
  ASSERT_NE(world.get<assets::Fade>(hero), nullptr);
  EXPECT_TRUE(world.has<Vanish>(hero));
  // The target of skill 15 fades, three times as fast as the caster of skill 6 below.
  EXPECT_FLOAT_EQ(world.get<assets::Fade>(hero)->speed, 3.75f);
  run({net::SkillUsed{6, 21, 21}});
  EXPECT_EQ(fx_of(FxKind::SparkColumn).size(), 3u);
  EXPECT_FLOAT_EQ(world.get<assets::Fade>(alda)->speed, 1.25f);
}

TEST_F(PacketEffects, EndlessArrowSoundsAsItIsWhereverItsCasterStands) {
  player(21, {9000.0f, 9000.0f, 0.0f});  // far from the hero
  run({net::SkillUsed{77, 21, 512}});
  EXPECT_EQ(plain_sounds(), std::vector<std::string>{"Sound/infinityArrow.wav"});
  EXPECT_TRUE(sounds().empty()) << "not a positioned sound, which would fade with the distance";
}

TEST_F(PacketEffects, EchoesAtMagicImmuneMonstersDrawNothing) {
  std::optional<std::uint16_t> immune;
  // The monster is looked up by rank so that the test does not rest on a fixed number. The loop
  // ends at the first match.
  for (std::uint16_t m = 144; m <= 335 && !immune; ++m) {
    if (monster_series_rank(m) == 7 || monster_series_rank(m) == 8) immune = m;
  }
  if (!immune) GTEST_SKIP() << "no series monster of rank 7 or 8";
  player(21, {500.0f, 500.0f, 0.0f});
  monster(30, *immune, {700.0f, 500.0f, 0.0f});
  // Bytes 3 and 4 hold skill 15, 5 and 6 the caster 21, and 7 and 8 the target 30, the same three
  // values as in the SkillUsed event that follows.
  const std::vector<std::uint8_t> echo{0xC3, 9, 0x19, 0x00, 0x0F, 0x00, 21, 0x00, 30};
  run({raw(echo), net::SkillUsed{15, 21, 30}});
  // The cast record is suppressed along with the visible effect, so nothing is left waiting to
  // release later.
  EXPECT_EQ(fx_count(), 0u);
  EXPECT_EQ(world.count<Pending>(), 0u);

  // Without the raw echo (or with one naming the caster as its target) it is any skill use.
  std::vector<std::uint8_t> self = echo;
  self[8] = 21;
  run({raw(self), net::SkillUsed{15, 21, 30}});
  EXPECT_EQ(fx_of(FxKind::SparkColumn).size(), 2u);
  EXPECT_EQ(world.count<Pending>(), 1u);
}

TEST_F(PacketEffects, OneCastRecordPerCasterAndSkill) {
  const auto alda = player(21, {500.0f, 500.0f, 0.0f});
  const auto wolf = monster(30, 36, {700.0f, 500.0f, 0.0f});
  const auto boar = monster(31, 36, {900.0f, 500.0f, 0.0f});
  run({net::SkillUsed{4, 21, 30}, net::SkillUsed{4, 21, 30}, net::AreaSkill{13, 21, 8, 9, 0}});
  std::vector<const Pending*> records;
  for (auto [e, p] : world.query<const Pending>()) records.push_back(&p);
  ASSERT_EQ(records.size(), 2u) << "the second echo of skill 4 in the same frame folds into the first";
  // The records are told apart by skill because the test does not rely on the order of the query.
  const Pending* fire = records[0]->skill == 4 ? records[0] : records[1];
  const Pending* blast = records[0]->skill == 4 ? records[1] : records[0];
  EXPECT_EQ(fire->caster, alda);
  EXPECT_EQ(fire->target, wolf);
  EXPECT_EQ(fire->aim_point, glm::vec3(700.0f, 500.0f, 0.0f));
  EXPECT_EQ(fire->ticks, 0u);
  EXPECT_FALSE(fire->last_action.has_value());
  EXPECT_EQ(blast->aim_tile, (std::pair<std::int32_t, std::int32_t>{8, 9}));

  // Within two ticks a new echo folds; later it is the next cast.
  for (auto [e, p] : world.query<Pending>()) p.ticks = 2;
  // This echo names monster 31, but at 2 ticks it still counts as the cast already recorded.
  run({net::SkillUsed{4, 21, 31}});
  for (auto [e, p] : world.query<const Pending>()) EXPECT_FALSE(p.next_cast);
  for (auto [e, p] : world.query<Pending>()) p.ticks = 3;
  // One tick older, the same echo marks the record as the next cast and overwrites its target and
  // aim point.
  run({net::SkillUsed{4, 21, 31}});
  for (auto [e, p] : world.query<const Pending>()) {
    if (p.skill != 4) continue;
    EXPECT_TRUE(p.next_cast);
    EXPECT_EQ(p.target, boar) << "the record takes the new event's values";
    EXPECT_EQ(p.aim_point, glm::vec3(900.0f, 500.0f, 0.0f));
  }
  // The next cast reuses its record, so the count stays at one for skill 4 and one for skill 13.
  EXPECT_EQ(world.count<Pending>(), 2u);
}

TEST_F(PacketEffects, CastRecordsOfAnyMakerAreKeyedByCasterAndSkill) {
  const auto alda = player(21, {500.0f, 500.0f, 0.0f});
  monster(30, 36, {700.0f, 500.0f, 0.0f});
  {
    const engine::Transform place = *world.get<engine::Transform>(hero);
    spawn_cast_effect(world, engine::Entity{}, 4, hero, place, std::nullopt, std::nullopt);
    // A deliberate duplicate: two records with the same caster and skill must give one key in the
    // set.
    spawn_cast_effect(world, engine::Entity{}, 4, hero, place, std::nullopt, std::nullopt);
    spawn_cast_effect(world, engine::Entity{}, 13, alda, place, std::nullopt, std::nullopt);
  }
  // The records have to be in the world before their keys are collected.
  world.flush();
  CastKeys keys{{alda, 99}};  // what the set held is kept
  collect_ids_to_entities(world, keys);
  EXPECT_EQ(keys, (CastKeys{{hero, 4}, {alda, 13}, {alda, 99}}));

  // The server's echo of a cast already waiting (here the test caster's) makes no second record.
  run({net::SkillUsed{4, net::kHeroIndex, 30}, net::SkillUsed{13, 21, 30}, net::SkillUsed{4, 21, 30}});
  // Three records were made by hand. The echoes for the hero's skill 4 and the player's skill 13
  // match existing keys, and only the player's skill 4 is new, which makes four.
  EXPECT_EQ(world.count<Pending>(), 4u);
}

}  // namespace
}  // namespace orv::effects
