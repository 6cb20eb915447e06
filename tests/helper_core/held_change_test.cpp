// A change held for the server goes over the server's settings field by field: what the player
// changed wins, what the player left alone stays the server's, and the modes stay one.
#include "helper_core/held_change.hpp"

#include <gtest/gtest.h>

namespace {

using ChangedSetup = orv::helper::Setup;

TEST(HeldChange, TheChangedFieldsGoOverTheServersSettings) {
  ChangedSetup from;
  ChangedSetup to = from;
  to.buffs[1] = 28;                  // one slot of three
  to.gear_rows[2].least = 9;         // one row of four
  to.use_potion = false;
  ChangedSetup server;
  server.buffs = {16, 27, 0};
  server.gear_rows[0] = {1, 1, 0, 0, 5};
  server.follow = true;
  server.home = false;
  server.hunt_range = 2;
  server.server_block = server.from_server = true;
  const ChangedSetup merged = orv::helper::merge_change(from, to, server);
  EXPECT_EQ(merged.buffs, (std::array<std::uint16_t, 3>{16, 28, 0}));
  EXPECT_EQ(merged.gear_rows[0], server.gear_rows[0]);
  EXPECT_EQ(merged.gear_rows[2].least, 9);
  EXPECT_FALSE(merged.use_potion);
  EXPECT_EQ(merged.hunt_range, 2);
  EXPECT_TRUE(merged.follow && !merged.home) << "the mode the player left alone is the server's";
  EXPECT_TRUE(merged.server_block && merged.from_server) << "the bookkeeping stays";

  ChangedSetup gather = from;
  gather.home = false;
  gather.gather = true;
  const ChangedSetup moded = orv::helper::merge_change(from, gather, server);
  EXPECT_TRUE(moded.gather && !moded.follow && !moded.home && !moded.roam) << "the player's mode, alone";
}

TEST(HeldChange, AHeldChangeKeepsWhereItBeganAndTakesTheLatest) {
  orv::helper::HeldChange held;
  ChangedSetup a, b, c;
  b.stack = 3;
  c.stack = 4;
  orv::helper::hold_change(held, a, b);
  orv::helper::hold_change(held, b, c);
  ASSERT_TRUE(held.from);
  EXPECT_EQ(held.from->stack, a.stack);
  EXPECT_EQ(held.to.stack, 4);
}

}  // namespace
