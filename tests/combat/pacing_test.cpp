// The pacing shared by swings and casts, the attack's direction byte, the PK levels read from raw
// packets and the Arena's ground with its report.
#include "combat_core/pacing.hpp"
#include "combat_core/targeting.hpp"
#include "combat_fixture.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace combat = orv::combat;

TEST(SwingThrottle, IntervalFollowsAttackSpeedWithAFloor) {
  EXPECT_NEAR(combat::swing_interval(0), 0.495f, 1e-6f);
  EXPECT_NEAR(combat::swing_interval(325), 0.066f, 1e-6f);
  EXPECT_NEAR(combat::swing_interval(1000), 0.066f, 1e-6f);
}

TEST(SwingThrottle, ThreeTokensAtStartThenTheRefillPaces) {
  combat::Tokens t;
  // Each answered at once, so only the tokens hold the sends back.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(combat::swing_throttle(t, 0, 0.0f)) << i;
    combat::note_answer(t, 0.0f);
  }
  EXPECT_FALSE(combat::swing_throttle(t, 0, 0.2f));  // less than one interval refilled
  EXPECT_TRUE(combat::swing_throttle(t, 0, 0.5f));
}

TEST(SwingThrottle, TwoUnansweredHoldTheThirdUntilTheyAgeOrAnAnswerComes) {
  combat::Tokens t;
  ASSERT_TRUE(combat::swing_throttle(t, 0, 1.0f));
  ASSERT_TRUE(combat::swing_throttle(t, 0, 1.1f));
  EXPECT_FALSE(combat::swing_throttle(t, 0, 1.2f));
  ASSERT_TRUE(t.hold.has_value());
  EXPECT_FLOAT_EQ(*t.hold, 1.2f);
  EXPECT_FALSE(combat::swing_throttle(t, 0, 3.0f));
  EXPECT_FLOAT_EQ(*t.hold, 1.2f);  // the hold began once, however many frames wait
  // Five seconds on, the old sends no longer count; the hold stays recorded until an answer.
  EXPECT_TRUE(combat::swing_throttle(t, 0, 6.2f));
  EXPECT_TRUE(t.hold.has_value());
  combat::note_answer(t, 6.3f);
  EXPECT_FALSE(t.hold.has_value());
  EXPECT_TRUE(t.unanswered.empty());
  EXPECT_EQ(t.sent, 0u);
}

TEST(AttackDirection, EveryNeighbourAndTheSameTile) {
  struct Case {
    int dx, dy, direction;
  };
  for (const Case c : std::vector<Case>{{-1, -1, 0}, {0, -3, 1}, {2, -1, 2}, {5, 0, 3}, {1, 1, 4}, {0, 2, 5}, {-4, 1, 6},
                                        {-1, 0, 7}, {0, 0, 0}}) {
    EXPECT_EQ(combat::attack_direction(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
  }
}

TEST(PkLevels, ReadFromTheThreePacketsOnlyWhenLongEnough) {
  using Bytes = std::vector<std::uint8_t>;
  Bytes c2_12(11, 0);
  c2_12[0] = 0xC2, c2_12[3] = 0x12, c2_12[4] = 0x04, c2_12[5] = 0x81, c2_12[10] = 0xF6;
  const auto level = combat::pk_level_of_packet(c2_12);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->index, 0x0104);  // little-endian, the top bit is the "new" flag
  EXPECT_EQ(level->level, 6);
  EXPECT_FALSE(combat::pk_level_of_packet(Bytes(c2_12.begin(), c2_12.end() - 1)));

  Bytes c2_45(24, 0);
  c2_45[0] = 0xC2, c2_45[3] = 0x45, c2_45[4] = 1, c2_45[5] = 0x82, c2_45[6] = 0x03, c2_45[23] = 0x35;
  const auto listed = combat::pk_level_of_packet(c2_45);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->index, 0x0203);
  EXPECT_EQ(listed->level, 5);
  c2_45[4] = 0;  // no records
  EXPECT_FALSE(combat::pk_level_of_packet(c2_45));

  const Bytes f3_08{0xC3, 0x07, 0xF3, 0x08, 0x01, 0x05, 0x07};
  const auto changed = combat::pk_level_of_packet(f3_08);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->index, 0x0105);
  EXPECT_EQ(changed->level, 7);
  EXPECT_FALSE(combat::pk_level_of_packet(Bytes{0xC1, 0x06, 0xF3, 0x08, 0x01, 0x05}));
  EXPECT_FALSE(combat::pk_level_of_packet(Bytes{0xC1, 0x07, 0xF3, 0x09, 0x01, 0x05, 0x07}));
  EXPECT_FALSE(combat::pk_level_of_packet(Bytes{0xC2}));
}

TEST(PkLevels, TheHeroIsSkippedAndAMurdererIsNewOnlyOnAChange) {
  combat::PkStates pk;
  EXPECT_FALSE(combat::note_pk_level(pk, {512, 7}));
  EXPECT_TRUE(pk.levels.empty());
  EXPECT_TRUE(combat::note_pk_level(pk, {300, 6}));
  EXPECT_FALSE(combat::note_pk_level(pk, {300, 6}));
  EXPECT_TRUE(combat::note_pk_level(pk, {300, 7}));
  EXPECT_FALSE(combat::note_pk_level(pk, {301, 5}));
  EXPECT_EQ(pk.levels.at(301), 5);
}

TEST(ArenaGround, PensFreeGroundAndSafeTiles) {
  std::vector<std::uint8_t> grid(256 * 256, 0);
  EXPECT_EQ(combat::arena_ground(grid, 16, 90), combat::ArenaGround::Pen);
  EXPECT_EQ(combat::arena_ground(grid, 16, 80), combat::ArenaGround::Free);
  EXPECT_EQ(combat::arena_ground(grid, 35, 75), combat::ArenaGround::Pen);
  EXPECT_EQ(combat::arena_ground(grid, 35, 40), combat::ArenaGround::Free);
  grid[10 + 40 * 256] = 1;  // a safe tile inside a pen
  EXPECT_EQ(combat::arena_ground(grid, 10, 40), combat::ArenaGround::Safe);
  // Off the grid nothing is safe, and a short grid has no safe tiles past its end.
  EXPECT_FALSE(combat::safe_tile_at(grid, 256, 0));
  EXPECT_FALSE(combat::safe_tile_at(grid, -1, 0));
  EXPECT_FALSE(combat::safe_tile_at(std::span(grid).first(100), 10, 40));
}

// The Arena report: a line when the hero's kind of ground changes, none while it stays; the frame
// of a map switch says nothing (the new map's terrain may not be in place), and leaving the Arena
// is told once.
TEST(ArenaGround, TheReportFollowsTheHerosGroundAndTellsTheLeavingOnce) {
  combat_test::CombatWorld w;
  w.map().record.map = combat::kArenaMap;
  w.map().terrain.attributes[16 + 80 * 256] = 1;
  orv::test::LogCapture log;
  const auto frame = [&](orv::player::Tile tile) {
    w.place_hero(tile);
    w.world.run_system(combat::report_arena_ground);
  };
  frame({16, 90});
  frame({15, 91});
  frame({16, 80});
  frame({20, 20});
  EXPECT_EQ(log.count("combat: the Arena at 16,90: a hunting pen (Ctrl, as elsewhere)"), 1);
  EXPECT_EQ(log.count("combat: the Arena at 15,91"), 0) << "still in a pen";
  EXPECT_EQ(log.count("combat: the Arena at 16,80: a safe tile"), 1);
  EXPECT_EQ(log.count("combat: the Arena at 20,20: free ground (players are targets without Ctrl)"), 1);

  w.map().record.map = 0;
  w.world.write(orv::world::MapSwitched{});
  frame({20, 20});
  EXPECT_EQ(log.count("combat: off the Arena"), 0) << "the switch's own frame says nothing";
  frame({20, 20});
  frame({21, 20});
  EXPECT_EQ(log.count("combat: off the Arena (map 0), its free PvP is over"), 1);
}

