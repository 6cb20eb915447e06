#pragma once
// What the effect tests compare against: the shared generator's draws replayed from a seed, and
// vectors within a tolerance.
#include "effects_core/shared_rng.hpp"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <cstdint>

namespace effects_test {

// The draws the shared generator gives after shared_rng_reset(seed).
struct Draws {
  std::uint32_t state;
  explicit Draws(std::uint32_t seed) : state(seed) {}
  float next() {
    state = orv::effects::xorshift32(state);
    return static_cast<float>(state % 10000u) / 10000.0f;
  }
  void skip(int n) {
    for (int i = 0; i < n; ++i) next();
  }
};

inline void expect_vec(glm::vec3 got, glm::vec3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace effects_test
