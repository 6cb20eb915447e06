// The helper's fight and walks through its tick: the gather wave's hold only swings, a spent
// quiver is no ammunition, an EE supporter keeps by its party, and a target the helper can no
// longer fight is let go, the hero's swing at it too in support.
#include "helper/gather.hpp"
#include "helper_world.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace helper_test;

void support_party(HelperWorld& w) {
  w.party_of({{"Ally", 10}});
  w.setup().party_buff = true;
  w.setup().party_ee = 1;
}

// Fault mended: an EE supporter with home off walked back to its start spot (or roamed off) with
// nothing in range, and the support walk then dragged it back, over and over.
TEST(HelperFight, AnEeSupporterWithNothingInRangeStaysByItsParty) {
  for (const bool roam : {false, true}) {
    HelperWorld w;
    support_party(w);
    w.setup().home = false;
    w.setup().roam = roam;
    const engine::Entity ally = w.add_player("Ally", {131, 120});
    w.started();
    w.control().tile = {150, 120};  // the party moved on, the start spot is 22 tiles behind
    w.world.get_mut<actors::Actor>(ally)->tile = {152, 120};
    for (float t = 1.35f; t < 6.0f; t += 0.25f) {
      w.frame(t);
      ASSERT_TRUE(w.control().path.empty()) << (roam ? "roamed" : "walked home") << " at " << t;
    }
  }
}

// Fault mended: while the wave held its stack the area skill went off at the first monster, and
// the stack broke up before it was full.
TEST(HelperFight, TheGatherHoldOnlySwingsUntilTheStackIsFull) {
  HelperWorld w;
  w.stats().name = "Hero";
  w.setup().gather = true;
  w.setup().skills[0] = 8;  // an area skill round the hero
  w.setup().home = false;
  w.learn({8});
  w.add_monster(300, {129, 120});  // the stack: one beside the hero
  w.add_monster(301, {134, 120});  // two loose ones still coming
  w.add_monster(302, {135, 121});
  w.started();
  w.take_cast();
  w.control().path.clear();
  w.control().attack_target.reset();
  w.state().gather_state = {helper::kGatherHold, 1.2f};
  w.frame(1.35f);
  EXPECT_EQ(w.state().gather_state.first, helper::kGatherHold);
  EXPECT_EQ(w.take_cast(), std::nullopt) << "the area skill went off in the hold";
  EXPECT_EQ(w.control().attack_target, std::optional<std::uint16_t>(300)) << "a swing at the stack instead";
}

// Fault mended: worn arrows at durability 0 counted as ammunition, so the bow skill kept going to
// the cast flow; now the skill waits for arrows and the hero swings.
TEST(HelperFight, SpentArrowsAreNoAmmunition) {
  for (const std::uint8_t durability : {std::uint8_t{0}, std::uint8_t{20}}) {
    HelperWorld w;
    w.setup().skills[0] = 24;
    w.learn({24});
    orv::items::Item bow, arrows;
    bow.group = arrows.group = 4;
    bow.index = 0;
    arrows.index = 15;
    arrows.durability = durability;
    w.bag().items[0] = arrows;
    w.bag().items[1] = bow;
    w.control().worn[0] = {.index = 15, .group = 4, .state = 0};
    w.control().worn[1] = {.index = 0, .group = 4, .state = 0};
    w.add_monster(257, {131, 120});
    w.started();
    const auto cast = w.take_cast();
    if (durability == 0) {
      EXPECT_EQ(cast, std::nullopt);
      EXPECT_EQ(w.control().attack_target, std::optional<std::uint16_t>(257)) << "the hero swings with what it holds";
      EXPECT_TRUE(w.state().told_why);
    } else {
      ASSERT_TRUE(cast.has_value());
      EXPECT_EQ(cast->first, 24);
    }
  }
}

// Fault mended: a kept target was let go once it could no longer be hunted, but not when it left
// sight, so the raven kept being sent after a gone index. Turning to support (the EE way) drops
// the target and the hero's swing at it.
TEST(HelperFight, TheKeptTargetIsLetGoWhenGoneOrInSupport) {
  for (const char* what : {"out of sight", "support"}) {
    HelperWorld w;
    w.add_monster(257, {130, 120});
    w.started();
    for (float t = 1.35f; t < 2.0f; t += 0.25f) w.frame(t);
    ASSERT_EQ(w.state().own_target, std::optional<std::uint16_t>(257));
    ASSERT_EQ(w.control().attack_target, std::optional<std::uint16_t>(257));
    if (std::string_view(what) == "support") {
      support_party(w);
    } else {
      std::vector<engine::Entity> gone;
      for (auto [e, a] : w.world.query<actors::Actor>()) gone.push_back(e);
      for (engine::Entity e : gone) w.world.despawn(e);
    }
    w.frame(2.1f);
    EXPECT_FALSE(w.state().own_target.has_value()) << what;
    if (std::string_view(what) == "support") EXPECT_FALSE(w.control().attack_target.has_value());
  }
}

// Turning to support drops the kept target before any rule that keeps or leaves it is asked, so
// no "left target" line tells of a choice that support never makes.
TEST(HelperFight, SupportDropsTheKeptTargetWithoutALeavingLine) {
  orv::test::LogCapture log;
  HelperWorld w;
  w.add_monster(257, {130, 120});
  w.started();
  for (float t = 1.35f; t < 2.0f; t += 0.25f) w.frame(t);
  ASSERT_EQ(w.state().own_target, std::optional<std::uint16_t>(257));
  support_party(w);
  for (auto [e, a] : w.world.query<actors::Actor>()) a.tile = {140, 120};  // 12 tiles from home, past the circle
  w.frame(2.1f);
  EXPECT_FALSE(w.state().own_target.has_value());
  EXPECT_EQ(log.count("helper: left target"), 0);
}


// Combo casts the basic skill and the two activation skills in turn; with one of the three unset
// the ordinary list holds, here the basic skill alone.
TEST(HelperFight, ComboCastsTheThreeSkillsInTurn) {
  for (const bool all_three : {true, false}) {
    HelperWorld w;
    w.setup().combo = true;
    w.setup().skills = {3, 4, static_cast<std::uint16_t>(all_three ? 5 : 0)};
    w.learn({3, 4, 5});
    w.add_monster(300, {129, 120});
    w.started();
    std::vector<std::uint16_t> casts;
    for (float t = 1.35f; t < 4.0f && casts.size() < 4; t += 0.25f) {
      if (const auto cast = w.take_cast()) casts.push_back(cast->first);
      w.frame(t);
    }
    const std::vector<std::uint16_t> want = all_three ? std::vector<std::uint16_t>{3, 4, 5, 3} : std::vector<std::uint16_t>{3, 3, 3, 3};
    EXPECT_EQ(casts, want) << all_three;
  }
}

// A skill short of mana: with basic attack when out of mana the hero swings; without it the
// hero waits with its swing stopped, one line for the wait and the notice once. A skill that is
// affordable but cooling down neither casts nor starts a swing.
TEST(HelperFight, ASkillShortOfManaWaitsOrSwingsAndACoolingOneWaits) {
  struct Case {
    const char* what;
    bool swing_when_dry;
    bool cooling;
    bool swings;
  };
  for (const Case& c : {Case{"swing when dry", true, false, true}, Case{"wait for mana", false, false, false},
                        Case{"cooling", true, true, false}}) {
    orv::test::LogCapture log;
    HelperWorld w;
    w.setup().skills[0] = 3;
    w.setup().swing_when_dry = c.swing_when_dry;
    w.learn({3});
    w.skills().records.resize(4);
    w.skills().records[3].name = "Bolt";
    w.skills().records[3].mana = c.cooling ? 0 : 50;
    if (c.cooling) w.skills().cooldowns[3] = 100.0;
    w.stats().mana = 10;
    w.add_monster(300, {129, 120});
    w.started();
    for (float t = 1.35f; t < 2.5f; t += 0.25f) {
      if (!c.swings) w.control().attack_target = 300;  // a swing already going is stopped only by the wait
      w.frame(t);
    }
    EXPECT_EQ(w.take_cast(), std::nullopt) << c.what;
    if (c.cooling) {
      w.control().attack_target.reset();
      w.frame(2.6f);
      EXPECT_FALSE(w.control().attack_target.has_value()) << c.what << ": no swing while the skill cools";
      continue;
    }
    EXPECT_EQ(w.control().attack_target.has_value(), c.swings) << c.what;
    EXPECT_EQ(log.count("helper: out of mana, no basic attack (waiting for skill 3: mana 10/100 AG 0/0, it costs mana 50 AG 0)"),
              c.swings ? 0 : 1)
        << c.what;
    EXPECT_EQ(log.count("helper: said why it waits for mana"), c.swings ? 0 : 1) << c.what;
  }
}

// Home mode: once away longer than its time the hero turns home, but while its own target is
// alive and in reach it keeps fighting.
TEST(HelperFight, HomeModeWalksBackAfterItsTimeUnlessItFightsItsTarget) {
  struct Case {
    std::uint32_t away;
    bool target;
    bool walks;
  };
  for (const Case& c : {Case{10, false, false}, Case{11, false, true}, Case{25, true, false}}) {
    orv::test::LogCapture log;
    HelperWorld w;
    w.setup().home_after_secs = 10;
    if (c.target) w.add_monster(300, {135, 120});
    w.started();
    w.control().tile = {134, 120};
    w.control().path.clear();
    w.state().away_secs = c.away;
    w.frame(1.35f);
    EXPECT_EQ(w.state().going_home, c.walks) << c.away << " s, target " << c.target;
    EXPECT_EQ(!w.control().path.empty(), c.walks) << c.away << " s, target " << c.target;
    EXPECT_EQ(log.count("helper: back to [128, 120] from [134, 120]"), c.walks ? 1 : 0) << c.away;
  }
}


// Roaming: the area spreads 10 steps a size over open ground round the hero; with nothing in the
// circle the hero walks to a monster of the area before any ray, else along a ray inside it.
TEST(HelperFight, RoamingWalksToAMonsterOfItsAreaBeforeAnyRay) {
  for (const bool monster : {true, false}) {
    orv::test::LogCapture log;
    HelperWorld w;
    w.setup().roam = true;
    w.setup().home = false;
    w.setup().roam_size = 1;
    if (monster) w.add_monster(300, {138, 128});  // 13 tiles off: outside the circle, inside the area
    w.started();
    EXPECT_EQ(log.count("helper: roam area 441 tiles round [128, 120], 10 steps"), 1) << monster;
    ASSERT_FALSE(w.control().path.empty()) << monster;
    const player::Tile end = w.control().path.back();
    const auto off = [&](player::Tile to) { return std::max(std::abs(end.first - to.first), std::abs(end.second - to.second)); };
    if (monster) EXPECT_LE(off({138, 128}), 1) << "to the monster";
    else EXPECT_TRUE(off({128, 120}) > 2 && off({128, 120}) <= 10) << "along a ray inside the area";
    EXPECT_EQ(log.count("helper: roaming to"), 1) << monster;
  }
}

}  // namespace
