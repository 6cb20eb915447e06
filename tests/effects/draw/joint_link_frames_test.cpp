// The cross-sections along a ribbon's straight link and the band drawn through them.
#include "effects/draw/draw_geometry.hpp"
#include "effects/draw/joint_link_frames.hpp"
#include "effects/draws.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orv::effects {
namespace {

using effects_test::expect_vec;

TEST(RibbonLinks, FramesSitAtTenthsWithSideAndUpAcrossTheLink) {
  struct Case {
    glm::vec3 link;
    float width;
    glm::vec3 side;
    glm::vec3 up;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {{10, 0, 0}, 2, {0, -1, 0}, {0, 0, 1}},
      {{1000, 0, 0}, 2, {0, -1, 0}, {0, 0, 1}},  // length moves only the centres
      {{0, 0, 5}, 2, {1, 0, 0}, {0, -1, 0}},
      {{0, 0, -5}, 2, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 0}, 2, {1, 0, 0}, {0, -1, 0}},
      {{nan, 1, 0}, 2, {1, 0, 0}, {0, -1, 0}},
      {{10, 0, 0}, 0, {0, 0, 0}, {0, 0, 0}},
      {{10, 0, 0}, -2, {0, 1, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    std::vector<LinkFrame> frames;
    joint_link_frames({1, 2, 3}, c.link, c.width, 0, 9, frames);
    ASSERT_EQ(frames.size(), 9u);
    for (std::uint32_t k = 0; k < 9; ++k) {
      if (std::isfinite(c.link.x)) expect_vec(frames[k].centre, glm::vec3(1, 2, 3) + c.link * (static_cast<float>(k) + 1) / 10.0f);
      expect_vec(frames[k].side, c.side);
      expect_vec(frames[k].up, c.up);
    }
  }
  std::vector<LinkFrame> frames;
  joint_link_frames({0, 0, 0}, {10, 0, 0}, 2, 5, 5, frames);
  EXPECT_TRUE(frames.empty());
  joint_link_frames({0, 0, 0}, {10, 0, 0}, 2, 7, 9, frames);
  ASSERT_EQ(frames.size(), 2u);
  expect_vec(frames[0].centre, {8, 0, 0});
}

TEST(RibbonLinks, ALinkIsABandOfSixteenQuadsBetweenItsEnds) {
  BatchGeometry out;
  std::vector<LinkFrame> scratch;
  push_joint_link(out, {0, 0, 0}, {100, 0, 0}, 20.0f, {1, 0, 0, 1}, LinkTexture{}, scratch);
  ASSERT_EQ(out.quads(), 16u);
  ASSERT_EQ(out.indices.size(), 96u);
  // The first pair: across the side, from 1/10 to 2/10 of the link, u from 0 to 1/8.
  expect_vec(out.positions[0], {10, 10, 0});
  expect_vec(out.positions[1], {10, -10, 0});
  expect_vec(out.positions[2], {20, -10, 0});
  EXPECT_FLOAT_EQ(out.uvs[2].x, 0.125f);
  // Its twin across the up vectors, then the last pair ends at 9/10 with u 1.
  expect_vec(out.positions[5], {10, 0, 10});
  expect_vec(out.positions.back(), {90, 0, -10});
  EXPECT_FLOAT_EQ(out.uvs.back().x, 1.0f);
}

}  // namespace
}  // namespace orv::effects
