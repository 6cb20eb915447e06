// The buff tracker: the hero's buff packets and the skill results aimed at the hero make the
// buff clocks, the own-cast set and the server's bonus figures.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "hud/buffs/buff_runs.hpp"
#include "hud/buffs/buff_tracker.hpp"
#include "hud_core/buff_clocks.hpp"
#include "net/events.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::hud {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Seven bytes: head, length, code, the on flag, the object index with its high byte first, and the
// buff type.
Bytes state_packet(bool on, std::uint8_t hi, std::uint8_t lo, std::uint8_t type) {
  return {0xC1, 7, 0x07, static_cast<std::uint8_t>(on ? 1 : 0), hi, lo, type};
}

// Unlike the index of the state packet, the numbers here go low byte first: an amount of 0x1234 is
// stored as 34 12. Byte 8 is 1 for an end, so an ordinary announcement leaves it 0.
Bytes timed_packet(bool ends, std::uint16_t amount, std::uint32_t secs, std::uint8_t type) {
  Bytes p(17, 0);
  p[0] = 0xC1;
  p[1] = 17;
  p[2] = 0x2D;
  p[8] = ends ? 1 : 0;
  p[9] = amount & 0xFF;
  p[10] = amount >> 8;
  // Spreads the seconds over bytes 12 to 15, so 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) p[12 + i] = static_cast<std::uint8_t>(secs >> (8 * i));
  p[16] = type;
  return p;
}

// The hero has index 0x0200, which is 512. In 0x8200 the top bit is cut off first, leaving the
// same index. A packet that is too short, has another head or names another object gives no news
// instead of a half-filled one.
TEST(BuffNews, ReadsOnlyTheHerosWellFormedPackets) {
  EXPECT_EQ(read_buff_news(state_packet(true, 0x82, 0x00, 5)), (BuffNews{5, true, false, 0, 0}))
      << "the top bit of the index is ignored";
  EXPECT_EQ(read_buff_news(state_packet(true, 0x02, 0x01, 5)), std::nullopt) << "index 0x0201 is not the hero";
  EXPECT_EQ(read_buff_news(state_packet(false, 0x02, 0x00, 9)), (BuffNews{9, false, false, 0, 0}));
  Bytes short_state = state_packet(true, 0x02, 0x00, 5);
  short_state.pop_back();
  EXPECT_EQ(read_buff_news(short_state), std::nullopt);

  // All bytes of the amount and the seconds differ, so a swapped byte order would show at once.
  EXPECT_EQ(read_buff_news(timed_packet(false, 0x1234, 0x01020304, 41)), (BuffNews{41, true, true, 0x1234, 0x01020304}));
  Bytes ends = timed_packet(true, 99, 500, 2);
  EXPECT_EQ(read_buff_news(ends), (BuffNews{2, false, true, 99, 500})) << "byte 8 = 1 ends the buff";
  ends.pop_back();
  EXPECT_EQ(read_buff_news(ends), std::nullopt) << "16 bytes are too short";
  Bytes other = state_packet(true, 0x02, 0x00, 5);
  other[0] = 0xC3;
  EXPECT_EQ(read_buff_news(other), std::nullopt);
}

TEST(BuffDuration, FollowsTheTableWithTheHerosOwnCasts) {
  struct Case {
    std::uint8_t type;
    std::uint16_t skill;
    Caster caster;
    std::uint16_t energy;
    std::uint16_t others;  // strength, agility and vitality each
    std::optional<std::uint32_t> want;
  };
  // For type 1 the hero's energy lengthens the buff, from 60 seconds to 90 at 2000 and 1043 at
  // 65535, the largest value the field can hold. Type 2 stays at 60 with skill 28. Type 55 depends
  // on both skill and caster, and an unknown caster or an unfitting skill gives no length, which
  // is different from a length of 0.
  const Case cases[] = {
      {1, 28, Caster::Hero, 2000, 0, 90},      {1, 28, Caster::Hero, 65535, 0, 1043},
      {1, 28, Caster::Other, 2000, 0, 60},     {2, 28, Caster::Hero, 2000, 0, 60},
      {4, 16, Caster::Hero, 1000, 0, 85},      {5, 64, Caster::Hero, 1005, 0, 160},
      {8, 48, Caster::Hero, 750, 750, 180},    {8, 48, Caster::Hero, 100, 100, 84},
      {6, 0, Caster::Unknown, 0, 0, 600},      {3, 0, Caster::Other, 0, 0, 3600},
      {55, 1, Caster::Unknown, 0, 0, std::nullopt}, {55, 1, Caster::Other, 0, 0, 20},
      {55, 38, Caster::Hero, 0, 0, 10},        {55, 7, Caster::Hero, 0, 0, std::nullopt},
      {57, 0, Caster::Other, 0, 0, 7},         {61, 0, Caster::Other, 0, 0, 2},
      {9, 0, Caster::Hero, 0, 0, std::nullopt}, {200, 0, Caster::Hero, 0, 0, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(buff_duration_secs(c.type, c.skill, c.caster, c.others, c.others, c.others, c.energy), c.want)
        << "type " << int(c.type) << " skill " << c.skill;
}

// The hour itself does not count as long, one second more does. Type 44 is long without any time
// given, while for type 7 the seconds count only when the packet was a timed one.
TEST(LongBuff, ListedTypesAndTimedHours) {
  EXPECT_TRUE(is_long_buff(44, false, 0));
  EXPECT_TRUE(is_long_buff(7, true, 3601));
  EXPECT_FALSE(is_long_buff(7, true, 3600));
  EXPECT_FALSE(is_long_buff(7, false, 7200));
}

// Tests queue packets and skill hits as network events, then let track_buffs work through them in
// order. The hero is index 512 and starts with energy 2000 at time 100.
class BuffTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.add_message<net::NetEvent>();
    world.init_resource<BuffClock>();
    world.init_resource<OwnBuffs>();
    world.init_resource<BuffAmounts>();
    world.init_resource<Runs>();
    world.init_resource<canvas::Stats>().energy = 2000;
    world.init_resource<engine::Time>();
    at(100.0);
  }
  void at(double secs) { world.resource_mut<engine::Time>().elapsed_secs_f64 = secs; }
  void packet(Bytes bytes) { world.write(net::NetEvent{net::Raw{std::move(bytes)}}); }
  // The target is fixed to the hero, so the caster alone decides whether it is an own cast.
  void skill(std::uint16_t number, std::uint16_t caster) {
    world.write(net::NetEvent{net::SkillUsed{number, caster, net::kHeroIndex}});
  }
  // A run handles what was queued since the run before. Tests rely on this when they move the time
  // between runs, as an old packet read again would restart its clock.
  void run() { world.run_system(track_buffs); }
  // Gives null when the type has no clock. The pointer leads into the tracker's own map, so fetch
  // it again after each run.
  const ClockEntry* clock(std::uint8_t type) {
    const auto& clocks = world.resource<BuffClock>().clocks;
    const auto it = clocks.find(type);
    return it == clocks.end() ? nullptr : &it->second;
  }
  bool ours(std::uint8_t type) { return world.resource<OwnBuffs>().types.contains(type); }

  engine::World world;
};

// Both events are handled in one run. The skill hit comes first, so the caster is known when the
// packet arrives and the length is 90 instead of the plain 60.
TEST_F(BuffTrackerTest, OwnCastBeforeThePacketTimesTheBuffByEnergy) {
  skill(28, 512);
  packet(state_packet(true, 0x02, 0x00, 1));
  run();
  ASSERT_NE(clock(1), nullptr);
  EXPECT_EQ(*clock(1), (ClockEntry{100.0, 90}));
  EXPECT_TRUE(ours(1));
}

// When the packet is read no caster is known, so the table's plain 60 seconds apply. The hit half
// a second later changes the ownership only, not the start or the length.
TEST_F(BuffTrackerTest, OwnCastJustAfterThePacketMarksItOursAndKeepsTheLength) {
  packet(state_packet(true, 0x02, 0x00, 1));
  run();
  at(100.5);
  skill(28, 512);
  run();
  EXPECT_TRUE(ours(1));
  EXPECT_EQ(*clock(1), (ClockEntry{100.0, 60})) << "the length computed when the packet came stays";
}

// No packet follows the second cast, so the skill hit alone has to restart the clock at 130. The
// length is worked out anew from the energy of that moment, 120 seconds at 4000.
TEST_F(BuffTrackerTest, RecastOfAnOwnBuffRestartsItsClock) {
  skill(27, 512);
  packet(state_packet(true, 0x02, 0x00, 2));
  run();
  world.resource_mut<canvas::Stats>().energy = 4000;
  at(130.0);
  skill(27, 512);
  run();
  EXPECT_EQ(*clock(2), (ClockEntry{130.0, 120}));
  at(131.0);
  skill(27, 7);  // someone else's cast changes nothing
  run();
  EXPECT_EQ(*clock(2), (ClockEntry{130.0, 120}));
}

// Zero seconds mean that no time was given, so the length comes from the table. The second packet
// names 45 seconds, which then win. No skill hit was seen, so the buff is not the hero's own.
TEST_F(BuffTrackerTest, TimedPacketKeepsTheAmountAndTheTableGivesTheLength) {
  packet(timed_packet(false, 7, 0, 2));
  run();
  EXPECT_EQ(world.resource<BuffAmounts>().amounts.at(2), 7u);
  EXPECT_EQ(*clock(2), (ClockEntry{100.0, 60}));
  EXPECT_FALSE(ours(2));
  packet(timed_packet(false, 0, 45, 2));
  run();
  EXPECT_FALSE(world.resource<BuffAmounts>().amounts.contains(2)) << "an announcement without an amount drops it";
  EXPECT_EQ(*clock(2), (ClockEntry{100.0, 45})) << "the seconds left are the length";
}

TEST_F(BuffTrackerTest, EveryOnRestartsTheClockAndTheEndRemovesEverything) {
  skill(27, 512);
  packet(timed_packet(false, 30, 0, 2));
  run();
  at(160.0);
  packet(state_packet(true, 0x02, 0x00, 2));
  run();
  EXPECT_EQ(clock(2)->start, 160.0);
  EXPECT_TRUE(ours(2)) << "the last skill hit still names the hero's cast";
  // The ending packet also carries an amount and 900 seconds. Neither may be stored, or the buff
  // would leave a figure behind after its end.
  packet(timed_packet(true, 5, 900, 2));
  run();
  EXPECT_EQ(clock(2), nullptr);
  EXPECT_FALSE(ours(2));
  EXPECT_TRUE(world.resource<BuffAmounts>().amounts.empty());
}

// Type 55 still gets a clock with its start, just without a length. The second packet is for index
// 0x0201, so it leaves no trace.
TEST_F(BuffTrackerTest, UnknownCasterLeavesTheLengthUnknownAndOtherObjectsAreIgnored) {
  packet(state_packet(true, 0x02, 0x00, 55));
  packet(state_packet(true, 0x02, 0x01, 56));
  run();
  ASSERT_NE(clock(55), nullptr);
  EXPECT_EQ(clock(55)->duration, std::nullopt);
  EXPECT_EQ(clock(56), nullptr);
}

TEST_F(BuffTrackerTest, LeavingTheWorldEmptiesTheClocksOwnBuffsAndAmounts) {
  skill(27, 512);
  packet(timed_packet(false, 30, 0, 2));
  // This run fills the clock, the own-cast set and the amounts first, so the reset has something
  // to empty in each of them.
  run();
  world.run_system(reset_own_buffs);
  EXPECT_TRUE(world.resource<BuffClock>().clocks.empty());
  EXPECT_TRUE(world.resource<OwnBuffs>().types.empty());
  EXPECT_TRUE(world.resource<BuffAmounts>().amounts.empty());
}

}  // namespace
}  // namespace orv::hud
