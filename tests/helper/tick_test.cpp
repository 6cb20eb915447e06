// The helper's tick keeps its own books: five ticks a second counted from zero, the stops on
// death and on another map, the pause while a trade is open, the pick-up of drops near by and
// far off, and the status lines; beside it, the skill slots follow a weapon change and the buff
// slots fill from the learned buffs while no settings are known.
#include "drops/drops.hpp"
#include "helper/pauses.hpp"
#include "helper_world.hpp"
#include "net/builders.hpp"
#include "support/log_capture.hpp"
#include "trade_core/state.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace helper_test;

TEST(HelperTickBooks, ATickRunsEveryFifthOfASecondAndCountsFromZero) {
  HelperWorld w;
  w.started();
  const float secs_before = w.state().sec_acc;
  w.frame(1.4f, 0.3f);
  EXPECT_EQ(w.state().tick_acc, 0.0f) << "set to 0, not reduced by 0.2";
  EXPECT_FLOAT_EQ(w.state().sec_acc, secs_before + 0.2f) << "the tick ran";
  w.frame(1.55f, 0.15f);
  EXPECT_FLOAT_EQ(w.state().tick_acc, 0.15f);
  EXPECT_FLOAT_EQ(w.state().sec_acc, secs_before + 0.2f) << "no tick below 0.2 s";
  w.frame(1.6f, 0.05f);
  EXPECT_EQ(w.state().tick_acc, 0.0f);
  EXPECT_FLOAT_EQ(w.state().sec_acc, secs_before + 0.4f);
}

// Death and a teleport to another map stop the helper with one stop request, before the fight:
// the monster beside the hero is not taken, and no later tick sends anything.
TEST(HelperTickBooks, DeathAndAnotherMapStopItWithOneRequest) {
  struct Case {
    const char* what;
    bool dies;
    const char* line;
  };
  for (const Case& c : {Case{"the hero dies", true, "helper: stopped (died)"},
                        Case{"another map", false, "helper: stopped (another map)"}}) {
    SCOPED_TRACE(c.what);
    orv::test::LogCapture log;
    HelperWorld w;
    w.started();
    w.add_monster(257, {129, 120});
    if (c.dies) w.control().dead = true;
    else w.world.resource_mut<orv::world::TerrainMap>().record.map = 2;
    w.frame(1.35f);
    EXPECT_EQ(w.sent(), std::vector<net::Packet>{kStop});
    EXPECT_FALSE(w.state().on);
    EXPECT_FALSE(w.state().own_target);
    EXPECT_FALSE(w.control().attack_target);
    EXPECT_EQ(log.count(c.line), 1);
    w.frame(1.6f);
    w.frame(1.85f);
    EXPECT_TRUE(w.sent().empty());
  }
}

// An open or requested trade pauses the helper: the line once, the hero's path and swing cleared
// and no tick going further while it lasts; the close resumes the fight.
TEST(HelperTickBooks, ATradeHoldsItUntilItCloses) {
  orv::test::LogCapture log;
  HelperWorld w;
  w.started();
  w.add_monster(257, {129, 120});
  w.frame(1.35f);
  ASSERT_EQ(w.control().attack_target, std::optional<std::uint16_t>(257));
  orv::trade::Trade trade;
  trade.request_pending = true;
  w.world.insert_resource(trade);
  w.control().path = {{129, 121}};
  float t = 1.6f;
  for (; t < 2.6f; t += 0.25f) {
    w.frame(t);
    EXPECT_TRUE(w.control().path.empty()) << t;
    EXPECT_FALSE(w.control().attack_target) << t;
    w.world.resource_mut<orv::trade::Trade>().open = true;
  }
  EXPECT_EQ(log.count("helper: paused for trade"), 1);
  w.world.insert_resource(orv::trade::Trade{});
  w.frame(t);
  EXPECT_EQ(log.count("helper: resumes after trade"), 1);
  EXPECT_EQ(w.control().attack_target, std::optional<std::uint16_t>(257)) << "the fight goes on";
}

// A drop 3 tiles off is asked for where the hero stands; one 4 tiles off is walked to through
// the hero's pick-up intent, and the walk's line names it.
TEST(HelperTickBooks, ADropNearByIsAskedForAtOnceAFartherOneIsWalkedTo) {
  struct Case {
    player::Tile at;
    bool walks;
    const char* line;
  };
  for (const Case& c : {Case{{131, 120}, false, "helper: picking up 5 at [131, 120] from [128, 120] (try 1, without walking)"},
                        Case{{132, 120}, true, "helper: picking up 5 at [132, 120] (try 1"}}) {
    SCOPED_TRACE(c.line);
    orv::test::LogCapture log;
    HelperWorld w;
    w.started();
    orv::drops::Drop pelk;
    pelk.index = 5;
    pelk.tile_x = static_cast<std::uint32_t>(c.at.first);
    pelk.tile_y = static_cast<std::uint32_t>(c.at.second);
    w.world.spawn(pelk);
    w.frame(1.35f);
    EXPECT_EQ(log.count(c.line), 1);
    const auto sent = w.sent();
    if (c.walks) {
      EXPECT_TRUE(sent.empty());
      ASSERT_TRUE(w.control().pick);
      EXPECT_EQ(*w.control().pick, (player::GroundPick{5, c.at}));
      w.control().tile = {129, 120};
      w.frame(1.6f);
      EXPECT_EQ(log.count("helper: walk from [128, 120], 0 in reach (1), pickup Some(5), back false"), 1);
    } else {
      EXPECT_EQ(sent, std::vector<net::Packet>{net::pick_up_packet(5)});
      EXPECT_FALSE(w.control().pick);
    }
  }
}

// Two monsters hitting within 3 s put the helper under pressure: a walk to a drop more than 3 tiles
// off stops, also when the drop has left view meanwhile; a third of a second more and it goes on.
TEST(HelperTickBooks, PressureStopsAWalkToAFarDrop) {
  struct Case {
    bool on_ground;
    float second_hit;  // seconds before the tick
    bool stops;
  };
  for (const Case& c : {Case{true, 3.0f, true}, Case{false, 3.0f, true}, Case{false, 3.1f, false}}) {
    SCOPED_TRACE(testing::Message() << "on the ground " << c.on_ground << ", hit " << c.second_hit << " s ago");
    orv::test::LogCapture log;
    HelperWorld w;
    w.started();
    if (c.on_ground) {
      orv::drops::Drop pelk;
      pelk.index = 5;
      pelk.tile_x = 135;
      pelk.tile_y = 120;
      w.world.spawn(pelk);
    }
    const float now = 1.35f;
    w.state().attackers = {{300, now - 2.5f}, {301, now - c.second_hit}};
    w.control().pick = player::GroundPick{5, {135, 120}};
    w.control().path = {{129, 120}, {130, 120}};
    w.frame(now);
    EXPECT_EQ(w.control().pick.has_value(), !c.stops);
    EXPECT_EQ(w.control().path.empty(), c.stops);
    EXPECT_EQ(log.count("helper: under pressure, the walk to 5 at [135, 120] stops"), c.stops ? 1 : 0);
  }
}

// Every fifth second the status line: the hero's swing and pick-up intent as optional numbers.
TEST(HelperTickBooks, TheStatusLineWritesTheTargetAndThePickUpAsOptionalNumbers) {
  orv::test::LogCapture log;
  HelperWorld w;
  w.started();
  w.add_monster(257, {129, 120});
  for (float t = 1.35f; t < 9.0f && log.count("helper: at ") == 0; t += 0.25f) w.frame(t);
  EXPECT_EQ(log.count("helper: at [128, 120] busy false target Some(257) pickup None away 0 back false party []"), 1);
}

// The worn weapon's skill in the slots: a bow's skill stays while the hero still knows it after
// the bow came off (the server drops it a moment later), then every slot holding it swings plainly.
// A change whose old skill stays learned 5 s is let go and changes nothing.
TEST(HelperSlots, AWeaponChangeCarriesTheSlotsOfItsSkill) {
  constexpr std::uint16_t kBowSkill = 24;  // the built-in skill of bow (4, 0)
  orv::items::Item bow;
  bow.group = 4;
  bow.index = 0;
  bow.skill = true;
  for (const bool unlearned_in_time : {true, false}) {
    SCOPED_TRACE(unlearned_in_time ? "unlearned in time" : "still learned after 5 s");
    orv::test::LogCapture log;
    HelperWorld w;
    const auto at = [&](float now) {
      w.world.resource_mut<engine::Time>().elapsed_secs = now;
      orv::helper::follow_weapon_skill(w.world);
    };
    w.learn({kBowSkill, 41});
    w.setup().skills = {kBowSkill, 41, kBowSkill};
    w.bag().items[0] = bow;
    at(1.0f);
    EXPECT_EQ(w.state().weapon_skill, std::optional<std::uint16_t>(kBowSkill));
    EXPECT_FALSE(w.state().weapon_change) << "none before: only stored";
    w.bag().items.erase(0);
    at(2.0f);
    EXPECT_TRUE(w.state().weapon_change);
    at(6.9f);
    EXPECT_EQ(w.setup().skills, (std::array<std::uint16_t, 3>{kBowSkill, 41, kBowSkill})) << "the hero still knows it";
    EXPECT_TRUE(w.state().weapon_change);
    if (!unlearned_in_time) {
      at(7.0f);
      EXPECT_FALSE(w.state().weapon_change) << "let go after 5 s";
    }
    w.skills().learned.erase(w.skills().learned.begin());
    at(unlearned_in_time ? 6.95f : 7.1f);
    EXPECT_FALSE(w.state().weapon_change);
    if (unlearned_in_time) {
      EXPECT_EQ(w.setup().skills, (std::array<std::uint16_t, 3>{0, 41, 0}));
      EXPECT_EQ(log.count("helper: weapon changed, basic skill "), 1);
      EXPECT_EQ(log.count("helper: weapon changed, activation skill 2 "), 1);
      EXPECT_EQ(log.count("(24) -> a plain swing (0)"), 2);
    } else {
      EXPECT_EQ(w.setup().skills, (std::array<std::uint16_t, 3>{kBowSkill, 41, kBowSkill}));
      EXPECT_EQ(log.count("helper: weapon changed"), 0);
    }
  }
}

// With no settings known the buff slots take the first three learned buffs in the list's order
// (16, 27, 28, 48, 64, 77), once; fewer found leave the other slots as they were.
TEST(HelperSlots, TheBuffSlotsFillOnceFromTheLearnedBuffs) {
  struct Case {
    std::vector<std::uint16_t> learned;
    bool known;
    std::array<std::uint16_t, 3> buffs;
    const char* line;
  };
  const Case cases[] = {
      {{77, 28, 5, 16, 48}, false, {16, 28, 48}, "helper: buff slots [16, 28, 48] (no saved settings)"},
      {{64}, false, {64, 9, 9}, "helper: buff slots [64, 9, 9] (no saved settings)"},
      {{16}, true, {9, 9, 9}, nullptr},
      {{}, false, {9, 9, 9}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffs[0]);
    orv::test::LogCapture log;
    HelperWorld w;
    for (std::uint16_t n : c.learned) w.learn({n});
    w.setup().buffs = {9, 9, 9};
    w.setup().from_server = c.known;
    orv::helper::fill_buff_slots(w.world);
    EXPECT_EQ(w.setup().buffs, c.buffs);
    EXPECT_EQ(log.count("helper: buff slots"), c.line ? 1 : 0);
    if (c.line) EXPECT_EQ(log.count(c.line), 1);
    EXPECT_EQ(w.setup().from_server, c.known || !c.learned.empty());
    w.setup().buffs = {9, 9, 9};
    orv::helper::fill_buff_slots(w.world);
    EXPECT_EQ(w.setup().buffs, (std::array<std::uint16_t, 3>{9, 9, 9})) << "once";
  }
}

}  // namespace
