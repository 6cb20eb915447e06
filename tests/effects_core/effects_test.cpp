// The shared generator's sequence and draws.
#include "effects_core/shared_rng.hpp"

#include <gtest/gtest.h>

namespace orv::effects {
namespace {

TEST(SharedRng, StepsTheXorshiftFromItsStartAndDrawsFourDigits) {
  shared_rng_reset();
  std::uint32_t x = kSharedRngStart;
  for (int i = 0; i < 5; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    EXPECT_EQ(shared_rng_next(), x);
  }
  // A draw uses up one step: after a reset to 7 it returns that step's last four decimal digits
  // over 10000.
  shared_rng_reset(7);
  const std::uint32_t next = xorshift32(7);
  EXPECT_FLOAT_EQ(shared_rng_draw(), static_cast<float>(next % 10000) / 10000.0f);
  // Puts back the default start, since the generator outlives this test.
  shared_rng_reset();
}

}  // namespace
}  // namespace orv::effects
