// The helper's fight and walks through its tick: the gather wave's hold only swings, a spent
// quiver is no ammunition, an EE supporter keeps by its party, and a target the helper can no
// longer fight is let go, the hero's swing at it too in support.
#include "helper/gather.hpp"
#include "helper_world.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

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

}  // namespace
