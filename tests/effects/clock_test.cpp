// The effect clock's ticks and the buff lists.
#include "effects/buffs.hpp"
#include "effects/clock.hpp"
#include "effects/effects_plugin.hpp"
#include "effects/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::effects {
namespace {

TEST(EffectClock, CountsWholeTicksAndCarriesTheRest) {
  engine::App app;
  app.world().insert_resource(engine::TimeUpdateStrategy{0.02});  // half a tick a frame
  app.add_plugins(EffectsPlugin{});
  std::vector<std::uint32_t> ticks;
  for (int i = 0; i < 8; ++i) {
    app.update();
    // This field holds the ticks of the current frame alone, while total adds them up: 8 frames of
    // 0.02 s make 0.16 s, or 4 ticks of 0.04 s.
    ticks.push_back(app.world().resource<Clock>().ticks);
  }
  EXPECT_EQ(ticks, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(app.world().resource<Clock>().total, 4u);
}

TEST(SharedRng, DrawsFromTheStateItWasGivenAndBuffListsAnswerByKey) {
  // The expected 0.0369 is 369 / 10000, where 369 is the remainder of 270369 by 10000.
  shared_rng_reset(1u);
  // 1 -> 1 ^ 1 << 13 = 8193; ^ >> 17 = 8193; ^ << 5 = 270369.
  EXPECT_FLOAT_EQ(shared_rng_draw(), 0.0369f);
  // The generator is shared, so it is reset here rather than left running on from seed 1.
  shared_rng_reset();

  Buffs buffs;
  buffs.by_index[7] = {3, 56};
  buffs.by_index[8] = {};
  EXPECT_TRUE(buffs.has(7, 56));
  EXPECT_FALSE(buffs.has(7, 41));
  // An empty list and a missing one answer alike.
  EXPECT_FALSE(buffs.has(8, 56));
  EXPECT_FALSE(buffs.has(9, 56));
}

}  // namespace
}  // namespace orv::effects
