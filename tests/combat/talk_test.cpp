// Talking at the walk's end: reach, the walk that stops beside the NPC, the talk that closes an
// open one first, the goblin's gate and the Brennisk altar.
#include "canvas/canvas.hpp"
#include "combat_fixture.hpp"
#include "siege_war/brennisk.hpp"
#include "windows_core/open.hpp"

#include <gtest/gtest.h>

using namespace combat_test;

namespace {

// The last two bytes are the NPC's index, high byte first: 0x01 * 256 + 0x2C = 300.
const net::Packet kTalk300{0xC3, 0x05, 0x30, 0x01, 0x2C};

struct TalkWorld : CombatWorld {
  TalkWorld() {
    world.init_resource<orv::windows::Open>();
    // Level 50 passes the goblin's gate, so the level plays no part unless a test lowers it.
    world.init_resource<orv::canvas::Stats>().level = 50;
    world.add_message<orv::brennisk::AltarClick>();
  }
  orv::windows::Open& open() { return world.resource_mut<orv::windows::Open>(); }
};

}  // namespace

// The NPC stands two tiles off on both axes, which is still in reach, so one run sends the talk
// and uses up the order. turn_to is the NPC's tile minus the hero's: 102 - 100 = 2 and 98 - 100 =
// -2.
TEST(TalkAtWalkEnd, InReachTalksAndRecordsTheOpenTalk) {
  TalkWorld w;
  w.add_actor(300, {102, 98}, actors::ActorKind::Monster, 230);
  w.control().talk_target = 300;
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_EQ(w.sent(), std::vector<net::Packet>{kTalk300});
  EXPECT_FALSE(w.control().talk_target);
  ASSERT_TRUE(w.open().talk);
  EXPECT_EQ(w.open().talk->x, 102);
  EXPECT_FALSE(w.open().npc_class) << "the NPC talk finds the partner's class itself";
  EXPECT_EQ(*w.control().turn_to, (std::pair{2.0f, -2.0f}));

  // A second talk ends the open one first.
  w.control().talk_target = 300;
  w.world.run_system(combat::talk_at_walk_end);
  // sent() gives only the packets since it was last asked, so the first talk is not in this list.
  EXPECT_EQ(w.sent(), (std::vector<net::Packet>{{0xC1, 0x03, 0x31}, kTalk300}));

  // With the vault's talk open the close packet is the vault's, and the vault closes.
  w.open().side = orv::windows::SideWindow{.name = "vault"};
  // The side window and the server's window kind are set together, as with a vault really open;
  // the close packet then ends in 0x82 instead of 0x31.
  w.open().server_window_kind = 2;
  w.control().talk_target = 300;
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_EQ(w.sent(), (std::vector<net::Packet>{{0xC1, 0x03, 0x82}, kTalk300}));
  EXPECT_FALSE(w.open().side);
}

// Three tiles are too far to talk. The path ends one tile short of the NPC, while the goal keeps
// the NPC's own tile.
TEST(TalkAtWalkEnd, OutOfReachWalksBesideTheNpcThenTalksOnArrival) {
  TalkWorld w;
  w.add_actor(300, {103, 100}, actors::ActorKind::Monster, 230);
  w.control().talk_target = 300;
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_TRUE(w.sent().empty());
  ASSERT_FALSE(w.control().path.empty());
  EXPECT_EQ(w.control().path.back(), (player::Tile{102, 100}));
  EXPECT_EQ(w.control().goal, (player::Tile{103, 100}));

  // Arrived but still stepping: nothing yet.
  w.place_hero({101, 100});
  // The hero's tile stays 101,100 and only the drawn position is moved back by 3 units, so the
  // hero is in reach by tile but has not finished the step.
  w.world.get_mut<engine::Transform>(w.hero)->translation.x -= 3.0f;
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_TRUE(w.sent().empty());
  w.place_hero({101, 100});
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_EQ(w.sent(), std::vector<net::Packet>{kTalk300});
  // From 101,100 the NPC is two tiles off, so the talk comes before the path's end at 102,100 and
  // no path may be left after it.
  EXPECT_TRUE(w.control().path.empty());
}

// The ring spans x 105 to 115 and y 95 to 105 with the NPC in its middle. The hero is six tiles
// away, far out of reach, but no walk could bring it closer, so the talk goes out instead of the
// order waiting for ever.
TEST(TalkAtWalkEnd, WalledOffNpcIsTalkedToFromHere) {
  TalkWorld w;
  auto& grid = w.map().terrain.attributes;
  for (int y = 95; y <= 105; ++y)
    for (int x = 105; x <= 115; ++x)
      if (x == 105 || x == 115 || y == 95 || y == 105) grid[x + y * 256] = 4;  // a closed ring
  w.add_actor(300, {110, 100}, actors::ActorKind::Monster, 230);
  w.place_hero({104, 100});  // the reachable tile closest to the NPC
  w.control().talk_target = 300;
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_EQ(w.sent(), std::vector<net::Packet>{kTalk300});
  EXPECT_FALSE(w.control().talk_target);
}

// Both refusals must also drop talk_target, or the same order would be tried again in the next
// run.
TEST(TalkAtWalkEnd, TheGoblinTurnsAwayLowLevelsAndTheNpcMayBeGone) {
  TalkWorld w;
  w.world.resource_mut<orv::canvas::Stats>().level = 9;
  w.add_actor(300, {101, 100}, actors::ActorKind::Monster, 238);
  w.control().talk_target = 300;
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_TRUE(w.sent().empty());
  EXPECT_FALSE(w.control().talk_target);

  w.control().talk_target = 301;  // not in view
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_FALSE(w.control().talk_target);
  EXPECT_TRUE(w.sent().empty());
}

// Map 34, event state 3 and class number 207 together make this an altar. Two tiles would do for
// an ordinary talk, yet here the hero must stand on the altar's tile, and the result is an
// AltarClick message and no packet.
TEST(TalkAtWalkEnd, BrenniskAltarWalksOntoItsTileAndClicksIt) {
  TalkWorld w;
  w.map().record.map = 34;
  w.control().class_code = 3;
  w.world.insert_resource(orv::brennisk::Brennisk{.state = 3});
  w.add_actor(300, {102, 100}, actors::ActorKind::Monster, 207);
  w.control().talk_target = 300;
  w.world.run_system(combat::talk_at_walk_end);
  ASSERT_FALSE(w.control().path.empty());
  EXPECT_EQ(w.control().path.back(), (player::Tile{102, 100}));  // onto the altar itself
  w.place_hero({102, 100});
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_TRUE(w.sent().empty());
  std::vector<orv::brennisk::AltarClick> clicks;
  for (const auto& click : w.world.read<orv::brennisk::AltarClick>()) clicks.push_back(click);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].class_number, 207);

  // Another event state: an ordinary talk from two tiles away.
  w.world.insert_resource(orv::brennisk::Brennisk{.state = 2});
  w.place_hero({100, 100});
  w.control().talk_target = 300;
  w.world.run_system(combat::talk_at_walk_end);
  EXPECT_EQ(w.sent(), std::vector<net::Packet>{kTalk300});
}
