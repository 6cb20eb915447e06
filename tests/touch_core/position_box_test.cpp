/*
 * Checks two layouts: the tap areas of the position box, and the centres of the two choice pads.
 */
#include "touch_core/choice_pads.hpp"
#include "touch_core/position_box.hpp"

#include <gtest/gtest.h>

namespace {

using orv::canvas::Virt;

TEST(PositionBoxTaps, TheBoxAndItsEndFollowTheSmallScreensCornerFactor) {
  // The end's width is 48 / k, but at least 18: 1.6 gives 30, and 4 would give 12, so 171 - 18 =
  // 153. No factor gives that smallest width too.
  struct Case {
    std::optional<float> k;
    Virt box, end;
  } cases[] = {
      {1.0f, {0, 0, 107.2f, 25}, {107.2f, 0, 123, 25}},    // 171 - 48
      {1.6f, {0, 0, 107.2f, 25}, {107.2f, 0, 141, 25}},    // 171 - 30
      {4.0f, {0, 0, 107.2f, 25}, {107.2f, 0, 153, 25}},    // the end keeps at least 18
      {std::nullopt, {0, 0, 107.2f, 25}, {107.2f, 0, 153, 25}},
  };
  for (const Case& c : cases) {
    const auto taps = orv::touch::position_box_taps(c.k);
    EXPECT_EQ(taps.box, c.box) << (c.k ? *c.k : -1.0f);
    EXPECT_EQ(taps.end, c.end) << (c.k ? *c.k : -1.0f);
  }
}

TEST(ChoicePads, ThePadsStandInTheFreeStripOrLeftOfThePointedPart) {
  // A canvas at scale 1 from x 0: its right edge at 640.
  auto wide = orv::touch::choice_pad_centres(1.0f, 0.0f, 300.0f, 704.0f, 400.0f);
  EXPECT_EQ(wide.first, glm::vec2(672.0f, 106.0f)) << "a strip of exactly 64: its middle";
  EXPECT_EQ(wide.second, glm::vec2(672.0f, 168.0f));
  auto narrow = orv::touch::choice_pad_centres(1.0f, 0.0f, 300.0f, 703.0f, 400.0f);
  EXPECT_EQ(narrow.first.x, 300.0f - 34.0f) << "63: left of the pointed part";
  // The canvas ends at 20 + 640 * 0.5 = 340, leaving a strip of 20, too narrow. The pointed part's
  // x is scaled and shifted to 170; the 34 px gap is not scaled.
  auto scaled = orv::touch::choice_pad_centres(0.5f, 20.0f, 300.0f, 360.0f, 203.0f);
  EXPECT_FLOAT_EQ(scaled.first.x, 20.0f + 150.0f - 34.0f);
  EXPECT_FLOAT_EQ(scaled.first.y, 0.2f * 203.0f + 26.0f);
}

}  // namespace
