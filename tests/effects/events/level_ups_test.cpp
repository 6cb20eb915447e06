// The level-up bursts: the hero's levels queued and burst 10 ticks apart, the level it enters the
// world with, other characters' level-ups, and no level lost while the hero is not there yet.
#include "effects/arrival_rig.hpp"
#include "effects/events/event_state.hpp"
#include "effects/events/level_ups.hpp"

#include <gtest/gtest.h>

#include <deque>

namespace orv::effects {
namespace {

using packet_fixture::raw;

// Each run steps level_up_bursts for one frame. Level events are taken in even with 0 ticks due,
// but the hero's queued bursts need a tick, so tests use 0 to fill the queue and then count ticks
// one by one.
struct LevelUpBursts : ::testing::Test, arrival_rig::FrameWorld {
  LevelUpBursts() { world.init_resource<LevelUps>(); }
  // Pillars are the kind-9 glows spawn_flare_pillar queues, one each.
  std::size_t pillars() { return fx_of(FxKind::EnergyGather).size(); }
  LevelUps& ups() { return world.resource_mut<LevelUps>(); }
  void run(std::vector<net::NetEvent> events = {}, std::uint32_t ticks = 1) {
    step(level_up_bursts, std::move(events), ticks);
  }
  static net::EnteredWorld entered(std::int16_t level) {
    net::EnteredWorld e;
    e.level = level;
    return e;
  }
};

TEST_F(LevelUpBursts, SeveralLevelsBurstTenTicksApart) {
  // Sets the level the hero already holds to 10, so that 11, 12 and 13 count as gains.
  run({entered(10)}, 0);
  std::vector<std::size_t> burst_ticks;
  for (std::size_t t = 0; t < 30; ++t) {
    const std::size_t before = pillars();
    if (t == 0) {
      run({net::LevelUp{11, 5}, net::LevelUp{12, 10}, net::LevelUp{13, 15}});
    } else {
      run();
    }
    // Frames that add no pillar are skipped, so burst_ticks lists just the ticks that burst.
    if (pillars() == before) continue;
    burst_ticks.push_back(t);
    // One sound per burst, without a position since it is the hero's own; other characters' bursts
    // use a placed sound.
    EXPECT_EQ(unplaced, std::vector<std::string>{"Sound/pLevelUp.wav"});
    EXPECT_TRUE(placed.empty());
  }
  EXPECT_EQ(burst_ticks, (std::vector<std::size_t>{0, 10, 20}));
  // Three pillars of 15 flares make 45.
  EXPECT_EQ(scene().joints.size(), 45u) << "15 rising flares a pillar, none falling";
  EXPECT_EQ(fx_of(FxKind::EnergyGather)[0]->pos, glm::vec3(1050.0f, 1050.0f, 0.0f)) << "at the hero";
}

TEST_F(LevelUpBursts, SeveralTicksInOneFrameSpendTheCountdown) {
  run({entered(10), net::LevelUp{11, 5}, net::LevelUp{12, 10}}, 0);
  EXPECT_EQ(pillars(), 0u) << "no tick due: the burst waits";
  run({}, 5);
  EXPECT_EQ(pillars(), 1u) << "the first of the five ticks bursts";
  // The burst on tick 1 starts a wait of 10. Ticks 2 to 5 and then 6 to 10 use up nine of it, so
  // tick 11 is the first that can burst again.
  run({}, 5);
  EXPECT_EQ(pillars(), 1u) << "ticks 2 to 10 spend the countdown";
  run({}, 1);
  EXPECT_EQ(pillars(), 2u) << "the eleventh tick bursts again";
}

TEST_F(LevelUpBursts, AFullQueueDropsItsNewestWaitingLevel) {
  std::vector<net::NetEvent> events{entered(10)};
  // Seven levels meet a queue that holds five. 11 to 15 fill it, then 16 takes the place of 15 and
  // 17 that of 16.
  for (std::uint16_t l = 11; l <= 17; ++l) events.push_back(net::LevelUp{l, 0});
  run(std::move(events), 0);
  EXPECT_EQ(ups().queue, (std::deque<std::uint16_t>{11, 12, 13, 14, 17}));
  // The held level follows the newest gain even when levels in between were dropped from the
  // queue.
  EXPECT_EQ(ups().level, 17);
}

TEST_F(LevelUpBursts, NoBurstForALevelAlreadyHeld) {
  struct Case {
    std::vector<net::NetEvent> events;
    std::size_t queued;
  };
  // A level is queued only when it is above the one held. In the last case 52 is queued, then the
  // entry at 60 raises the held level, so 55 adds nothing and 52 stays waiting.
  const std::vector<Case> cases = {
      {{entered(50), net::LevelUp{50, 3}}, 0},
      {{entered(50), net::LevelUp{49, 3}}, 0},
      {{entered(50), net::LevelUp{51, 3}, net::LevelUp{51, 8}}, 1},
      {{entered(50), net::LevelUp{52, 3}, entered(60), net::LevelUp{55, 1}}, 1},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Without a fresh state the level and queue of one case would carry over into the next.
    ups() = LevelUps{};
    run(cases[i].events, 0);
    EXPECT_EQ(ups().queue.size(), cases[i].queued) << "case " << i;
  }
}

// The world entry comes before the hero's entity, maybe before the world screen: its level must
// still hold, and levels gained meanwhile burst once the hero is there.
TEST_F(LevelUpBursts, TheEntryLevelHoldsWhileNoHeroIsThere) {
  remove_hero();
  set_screen(screen::Screen::Front);
  run({entered(50)});
  set_screen(screen::Screen::World);
  // The gain is queued although no hero is there, and the ticks of the next frames must not use it
  // up.
  run({net::LevelUp{51, 5}});
  for (int i = 0; i < 5; ++i) run();
  EXPECT_EQ(pillars(), 0u) << "no hero: the burst waits";
  bring_hero();
  run({net::LevelUp{51, 5}});
  EXPECT_EQ(pillars(), 1u) << "level 51 bursts once, its echo is only points";
  // Twenty ticks outlast the wait of 10, so a second queued burst would have shown by now.
  for (int i = 0; i < 20; ++i) run();
  EXPECT_EQ(pillars(), 1u);
}

TEST(LevelUpPackets, OtherCharactersIndex) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::optional<std::uint16_t> index;
  };
  // The index is read high byte first without its top bit: 0x83, 0x05 gives 0x0305. A packet must
  // start with C1, carry code 0x48, have its sixth byte and hold 0x10 there; each of the last four
  // cases breaks one of these.
  const std::vector<Case> cases = {
      {{0xC1, 0x06, 0x48, 0x83, 0x05, 0x10}, 0x0305},
      {{0xC1, 0x06, 0x48, 0x00, 0x2A, 0x10}, 0x002A},
      {{0xC1, 0x06, 0x48, 0x00, 0x2A, 0x11}, std::nullopt},
      {{0xC1, 0x05, 0x48, 0x00, 0x2A}, std::nullopt},
      {{0xC3, 0x06, 0x48, 0x00, 0x2A, 0x10}, std::nullopt},
      {{0xC1, 0x06, 0x49, 0x00, 0x2A, 0x10}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(level_up_character(c.bytes), c.index) << int(c.bytes.back());
}

TEST_F(LevelUpBursts, AnotherCharacterBurstsWhereItStands) {
  const glm::vec3 at{700.0f, 800.0f, 5.0f};
  player(0x0305, at, "Mirel");
  monster(0x0306, 7, {0.0f, 0.0f, 0.0f});
  // No tick is due, yet the pillar appears: another character's burst skips the hero's queue and
  // its wait.
  run({raw({0xC1, 0x06, 0x48, 0x83, 0x05, 0x10})}, 0);
  ASSERT_EQ(pillars(), 1u);
  EXPECT_EQ(fx_of(FxKind::EnergyGather)[0]->pos, at);
  EXPECT_EQ(placed, std::vector<std::string>{"Sound/pLevelUp.wav"});
  EXPECT_EQ(placed_at, std::vector<glm::vec3>{at});

  // Index 0x0306 finds the monster and 0x0307 finds nothing; neither may add a pillar.
  run({raw({0xC1, 0x06, 0x48, 0x03, 0x06, 0x10}), raw({0xC1, 0x06, 0x48, 0x03, 0x07, 0x10})}, 0);
  EXPECT_EQ(pillars(), 1u) << "a monster without a character look, and an index nobody holds";
  EXPECT_TRUE(ups().queue.empty()) << "the hero's queue is not touched";
}

}  // namespace
}  // namespace orv::effects
