// The statistics sections stretched over the height and centred in the width, inside the slot.
#include "windows_core/stat_layout.hpp"

#include <gtest/gtest.h>

namespace orv::windows {
namespace {

TEST(StatPanelLayout, StretchesSectionsAndCentres) {
  // Class 4 over the whole canvas: heights 30, 43, 22, 43; H 232; scale 347.8 / 232; no free height.
  const StatPanelLayout wide = stat_panel_layout(4, 0, 640);
  EXPECT_EQ(wide.heights, (std::vector<float>{30, 43, 22, 43}));
  EXPECT_FLOAT_EQ(wide.scale, 347.8f / 232.0f);
  EXPECT_FLOAT_EQ(wide.tops[0], 70.0f);
  EXPECT_FLOAT_EQ(wide.tops[1], 70.0f + 30 + 8);
  EXPECT_FLOAT_EQ(wide.left, (640 - 262 * wide.scale) / 2);
  EXPECT_FLOAT_EQ(wide.top, 41.2f);

  // Class 5 has a fifth section without lines, 22 high.
  const StatPanelLayout five = stat_panel_layout(5, 0, 640);
  ASSERT_EQ(five.heights.size(), 5u);
  EXPECT_EQ(five.heights[4], 22.0f);
  EXPECT_TRUE(stat_section_rows(4, 5).empty());
  EXPECT_EQ(stat_section_rows(3, 4).size(), 3u);
}

TEST(StatPanelLayout, ANarrowSlotKeepsScaleOneAndCentresThePanel) {
  struct Case {
    float left_x, right_x, left;
  } cases[] = {
      {450, 640, 414},  // 190 wide: the 262-unit panel reaches 36 past each side
      {350, 640, 364},  // just wide enough for the panel and its margins
  };
  for (const Case& c : cases) {
    const StatPanelLayout p = stat_panel_layout(2, c.left_x, c.right_x);
    EXPECT_EQ(p.heights, (std::vector<float>{30, 43, 22, 30})) << c.left_x;
    EXPECT_FLOAT_EQ(p.scale, 1.0f) << c.left_x;
    EXPECT_FLOAT_EQ(p.left, c.left) << c.left_x;
    EXPECT_EQ(p.tops, (std::vector<float>{88, 144, 213, 261})) << c.left_x;
  }
}

}  // namespace
}  // namespace orv::windows
