// The effect clock's ticks and the buff lists.
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects/effects_plugin.hpp"
#include "effects_core/shared_rng.hpp"
#include "screen/screen.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

// Checks how frame time becomes 40 ms effect ticks, first through the whole plugin and then by
// calling advance_clock directly, and checks the shared generator and the buff lists. Time that
// does not fill a tick waits in carry for later frames, and ticks_due holds only what the latest
// frame owes.
TEST(EffectClock, CountsWholeTicksAndCarriesTheRest) {
  engine::App app;
  app.world().insert_resource(engine::TimeUpdateStrategy{0.02});  // half a tick a frame
  app.world().insert_resource(engine::State<screen::Screen>{screen::Screen::World});
  app.add_plugins(EffectsPlugin{});
  std::vector<std::uint32_t> ticks;
  for (int i = 0; i < 8; ++i) {
    app.update();
    ticks.push_back(app.world().resource<Clock>().ticks_due);
  }
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(app.world().resource<Clock>().tick_count, 4u);
}

TEST(EffectClock, RunsAtMostFiveTicksAndDropsTheBacklog) {
  struct Case {
    std::vector<float> frames;
    std::uint32_t last_due;
    float last_carry;
  };
  // The fourth and fifth rows belong together. After a one-second frame five ticks run and just
  // one tick's time, 0.04, is kept, so an empty frame that follows still owes one. A negative
  // frame owes nothing and leaves no debt in carry.
  const std::vector<Case> cases = {
      {{0.04f}, 1, 0.0f},
      {{0.039f}, 0, 0.039f},
      {{0.039f, 0.039f}, 1, 0.038f},
      {{1.0f}, 5, 0.04f},
      {{1.0f, 0.0f}, 1, 0.0f},
      {{-1.0f}, 0, 0.0f},
  };
  for (const Case& c : cases) {
    Clock clock;
    for (float dt : c.frames) advance_clock(clock, dt);
    EXPECT_EQ(clock.ticks_due, c.last_due);
    EXPECT_NEAR(clock.carry, c.last_carry, 1e-5f);
  }
}

TEST(SharedRng, DrawsFromTheStateItWasGivenAndBuffListsAnswerByKey) {
  shared_rng_reset(1u);
  // 1 -> 1 ^ 1 << 13 = 8193; ^ >> 17 = 8193; ^ << 5 = 270369.
  EXPECT_FLOAT_EQ(shared_rng_draw(), 0.0369f);
  // The generator's state lives outside the test, so it goes back to its default start here.
  shared_rng_reset();

  Buffs buffs;
  buffs.by_index[7] = {3, 56};
  // An empty list and an absent key, 9 below, must both answer false.
  buffs.by_index[8] = {};
  EXPECT_TRUE(buffs.has(7, 56));
  EXPECT_FALSE(buffs.has(7, 41));
  EXPECT_FALSE(buffs.has(8, 56));
  EXPECT_FALSE(buffs.has(9, 56));
}

}  // namespace
}  // namespace orv::effects
