// The helper's support casts through its tick: Heal on the hero or the weakest member in reach,
// the buffs it gives the summon and the party (the AE way only while the hero does not fight),
// the automatic summon and the recasting of the hero's own buffs. It hands each to the skills'
// cast flow as a pending cast and sends no cast itself.
#include "effects_core/buffs.hpp"
#include "helper_world.hpp"
#include "hud/targets/summons.hpp"
#include "hud_core/buff_clocks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

using namespace helper_test;
using orv::skills::AimKind;
using orv::skills::CastAim;
using Cast = std::optional<std::pair<std::uint16_t, CastAim>>;

Cast on(std::uint16_t skill, AimKind kind, std::uint16_t index = 0) { return std::pair{skill, CastAim{kind, index, 0, 0}}; }

orv::hud::Summon summon_out() {
  orv::hud::Summon summon;
  summon.entries.push_back({700, "Goblin"});
  return summon;
}

void show_buffs(HelperWorld& w, std::uint32_t index, std::vector<std::uint8_t> effects) {
  w.world.init_resource<orv::effects::Buffs>().by_index[index] = std::move(effects);
}

// Fault mended: party buffs were charged for and never cast. Each buff goes to the first member in
// reach (within 10 tiles) that lacks it, once; it comes again when its time runs short.
TEST(HelperSupport, BuffsTheMembersInReachAndRenewsThemNearTheEnd) {
  HelperWorld w;
  w.party_of({{"Ally", 10}, {"Far", 10}});
  w.add_player("Ally", {131, 120}, 600);
  w.add_player("Far", {139, 120}, 601);  // 11 tiles off
  w.setup().party_buff = true;
  w.setup().party_buffs = {27, 28, 0};
  w.learn({27, 28});
  w.started();
  EXPECT_EQ(w.take_cast(), on(27, AimKind::Player, 600));
  EXPECT_TRUE(w.state().buff_waits) << "the waiting cast is the helper's buff";
  w.frame(1.35f);
  EXPECT_EQ(w.take_cast(), on(28, AimKind::Player, 600));
  w.frame(1.6f);
  EXPECT_EQ(w.take_cast(), std::nullopt) << "given once, not every tick while the buff is on its way";

  show_buffs(w, 600, {2, 1});
  w.frame(54.6f);  // 60 s buffs cast at 1.1 s and 1.35 s: 6.5 s left, more than a tenth of them
  EXPECT_EQ(w.take_cast(), std::nullopt);
  w.frame(55.3f);
  EXPECT_EQ(w.take_cast(), on(27, AimKind::Player, 600)) << "renewed with less than 6 s left";
  EXPECT_TRUE(w.sent().empty()) << "the helper itself sent a cast";
}

// The AE way buffs only while the hero does not fight; the EE way buffs while the fight goes on.
TEST(HelperSupport, TheAeWayWaitsForTheFightTheEeWayDoesNot) {
  for (const bool ee : {false, true}) {
    HelperWorld w;
    w.party_of({{"Ally", 10}});
    w.add_player("Ally", {131, 120}, 600);
    w.setup().party_buff = true;
    w.setup().party_ee = ee;
    w.setup().party_buffs = {28, 0, 0};
    w.learn({28});
    w.control().attack_target = 257;
    w.started();
    EXPECT_EQ(w.take_cast(), ee ? on(28, AimKind::Player, 600) : std::nullopt) << ee;
  }
}

TEST(HelperSupport, BuffsTheSummonAndSummonsAgainWhenNoneIsOut) {
  {
    HelperWorld w;
    w.world.insert_resource(summon_out());
    w.setup().buffs = {27, 0, 0};
    w.learn({27});
    w.started();
    EXPECT_EQ(w.take_cast(), on(27, AimKind::Player, 700)) << "the summon before the hero's own";
    show_buffs(w, 700, {2});
    w.frame(1.35f);
    EXPECT_EQ(w.take_cast(), std::nullopt) << "the summon has it";
  }
  for (const bool out : {false, true}) {
    HelperWorld w;
    if (out) w.world.insert_resource(summon_out());
    w.setup().auto_summon = true;
    w.setup().summon_skill = 30;
    w.learn({30});
    w.started();
    EXPECT_EQ(w.take_cast(), out ? std::nullopt : on(30, AimKind::Me)) << out;
  }
}

// Fault mended: a member out past the hunting circle's edge (home on) was healed, leaving home
// behind; the weakest member the home allows is healed instead.
TEST(HelperSupport, HealsTheWeakestMemberTheHomeAllows) {
  HelperWorld w;
  w.party_of({{"Stray", 2}, {"Near", 4}, {"Fine", 7}});
  w.add_player("Stray", {139, 120}, 601);  // 3 tiles from the hero, 11 from home
  w.add_player("Near", {134, 120}, 602);
  w.add_player("Fine", {135, 120}, 603);
  w.setup().heal_party = true;
  w.learn({26});
  w.started();
  w.take_cast();
  w.control().tile = {136, 120};
  w.frame(1.35f);
  EXPECT_EQ(w.take_cast(), on(26, AimKind::Player, 602));
}

// Heal on the hero at 10 x heal_self_at percent and below, not again within a second, taking the
// place of a waiting buff of the helper's but not of any other waiting cast.
TEST(HelperSupport, HealsTheHeroAtTheThresholdAndGoesBeforeAWaitingBuff) {
  HelperWorld w;
  w.learn({26});
  w.started();
  w.stats().life = 122;  // 61 %
  w.frame(1.35f);
  EXPECT_EQ(w.take_cast(), std::nullopt);
  w.stats().life = 120;  // 60 %
  w.frame(1.6f);
  EXPECT_EQ(w.take_cast(), on(26, AimKind::Me));
  w.frame(2.6f);
  EXPECT_EQ(w.take_cast(), std::nullopt) << "1.0 s after the heal, life not yet up: no second one";
  w.frame(2.85f);
  EXPECT_EQ(w.take_cast(), on(26, AimKind::Me));

  // A cast of the fight waits: Heal waits too. The helper's party buff waits: Heal takes its place.
  w.skills().pending = orv::skills::PendingCast{17, CastAim{AimKind::Monster, 257, 0, 0}};
  w.skills().request = w.skills().pending->aim;
  w.frame(4.0f);
  EXPECT_EQ(w.skills().pending->skill, 17);
  w.state().buff_waits = true;
  w.frame(4.25f);
  EXPECT_EQ(w.take_cast(), on(26, AimKind::Me));
  EXPECT_FALSE(w.state().buff_waits);
}

// The hero's own buffs: missing ones at once; with recast before out on, at 3 s left by the HUD's
// clock and not at 3.1 s; with it off, on the timer, never when the timer is 0.
TEST(HelperSupport, RecastsTheOwnBuffsBeforeTheyRunOutOrOnTheTimer) {
  struct Case {
    const char* what;
    std::uint8_t before_out;
    std::uint16_t every;
    std::optional<orv::hud::ClockEntry> clock;  // buff 4 of skill 16 on the hero
    float now;
    bool recast;
  };
  const Case cases[] = {
      {"missing", 1, 30, std::nullopt, 20.0f, true},
      {"3.0 s left", 1, 30, orv::hud::ClockEntry{100.0, 60}, 157.0f, true},
      {"3.1 s left", 1, 30, orv::hud::ClockEntry{100.0, 60}, 156.9f, false},
      {"no known length", 1, 30, orv::hud::ClockEntry{100.0, std::nullopt}, 400.0f, false},
      {"30 s on the timer", 0, 30, orv::hud::ClockEntry{100.0, 60}, 130.0f, true},
      {"29 s on the timer", 0, 30, orv::hud::ClockEntry{100.0, 60}, 129.0f, false},
      {"a timer of 0", 0, 0, orv::hud::ClockEntry{100.0, 60}, 400.0f, false},
  };
  for (const Case& c : cases) {
    HelperWorld w;
    w.setup().buffs = {16, 0, 0};
    w.setup().recast_before_out = c.before_out;
    w.setup().recast_every_secs = c.every;
    w.learn({16});
    orv::hud::BuffClock clock;
    if (c.clock) clock.clocks[4] = *c.clock;
    w.world.insert_resource(clock);
    w.started();
    w.take_cast();
    w.state().last_buff_at = 0.0f;
    w.frame(c.now);
    EXPECT_EQ(w.take_cast(), c.recast ? on(16, AimKind::Me) : std::nullopt) << c.what;
  }
}

}  // namespace
