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

TEST(StatPanelLayout, ANarrowSlotShrinksThePanelToStayInside) {
  // A 190-wide slot at 450..640: scale 1 would put the 262-unit panel at 414..676, off the canvas.
  const StatPanelLayout narrow = stat_panel_layout(2, 450, 640);
  EXPECT_EQ(narrow.heights, (std::vector<float>{30, 43, 22, 30}));
  EXPECT_FLOAT_EQ(narrow.scale, (190.0f - 28.0f) / 262.0f);
  EXPECT_GE(narrow.left, 450.0f);
  EXPECT_LE(narrow.left + 262.0f * narrow.scale, 640.0f);
  // The slot's height is shared out as before, in the smaller panel units.
  EXPECT_FLOAT_EQ(narrow.tops[0], 62.0f + 18.0f + 8.0f);

  // A slot just wide enough for scale 1 and its margins keeps it, centred.
  const StatPanelLayout enough = stat_panel_layout(2, 350, 640);
  EXPECT_FLOAT_EQ(enough.scale, 1.0f);
  EXPECT_FLOAT_EQ(enough.left, 364.0f);
  EXPECT_FLOAT_EQ(enough.tops[0], 88.0f);
  EXPECT_FLOAT_EQ(enough.tops[3], 261.0f);
}

}  // namespace
}  // namespace orv::windows
