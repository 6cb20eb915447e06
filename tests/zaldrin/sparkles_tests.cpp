/*
 * Checks the sparkles drawn over the items in the mix box: where the sprites fall, when they tick,
 * and how long they last. Sprites are generated from a grid, a screen origin and a cell size, with
 * a random state that the caller keeps and each call advances. The clock turns frame times into
 * tick lengths, and such a length is what tick_mix_sparkles takes off the mix's remaining time
 * while the box is open.
 */
#include "mix_fixture.hpp"
#include "zaldrin/sparkles.hpp"

#include "windows_core/grid_geometry.hpp"

#include <gtest/gtest.h>

namespace mix_sparkle_tests {

using namespace orv::zaldrin;
using orv::items::Item;

using mixfx::item;

// A grid for store 3 with 8 columns and 4 rows. An item is put only in its top-left slot, so the
// sprite code must work out the other cells it covers from the item's size.
orv::windows::WindowGrid box_with(std::initializer_list<std::pair<std::uint8_t, Item>> items) {
  orv::windows::WindowGrid g = *orv::windows::make_window_grid(3, 15.0f, 110.0f, 8, 4);
  for (const auto& [slot, it] : items) g.items[slot] = it;
  return g;
}

TEST(MixSparkles, FourSpritesOverEveryCoveredCellInsideItsCell) {
  // A jewel (1 x 1) in slot 0 and a 2 x 4 axe in slot 2.
  ASSERT_EQ(orv::windows::item_cell_size(3, 0).w * orv::windows::item_cell_size(3, 0).h, 8);
  const auto grid = box_with({{0, item(12, 15)}, {2, item(3, 0)}});
  std::uint32_t state = 0;
  const auto sprites = sparkle_sprites(state, grid, 275.0f, 110.0f, 20.0f);
  ASSERT_EQ(sprites.size(), 4u + 32u);
  // Each covered cell yields four sprites in a row, so i steps from cell to cell; i == 0 is the
  // jewel and the eight later steps are the axe.
  for (std::size_t i = 0; i < sprites.size(); i += 4) {
    const SparkleSprite& s = sprites[i];
    EXPECT_GE(s.side, 5.0f);
    EXPECT_LE(s.side, 14.0f);
    EXPECT_LT(s.variant, 24u);
    EXPECT_EQ(sprites[i + 1].rotated, true);
    EXPECT_EQ(sprites[i + 2].side, 3.0f * s.side);
    EXPECT_EQ(sprites[i + 3].side, 6.0f * s.side);
    EXPECT_EQ(sprites[i + 3].texture, 2);
    // The first cell's sparkle lies in the jewel's cell; the others in the axe's columns 2..3.
    const float x0 = i == 0 ? 275.0f : 315.0f, x1 = i == 0 ? 295.0f : 355.0f;
    EXPECT_GE(s.cx, x0) << i;
    EXPECT_LT(s.cx, x1) << i;
    EXPECT_GE(s.cy, 110.0f);
    EXPECT_LT(s.cy, i == 0 ? 130.0f : 190.0f);
  }
  // The generator starts from the same seed in every run of the program.
  std::uint32_t again = 0;
  EXPECT_EQ(sparkle_sprites(again, grid, 275.0f, 110.0f, 20.0f)[0].cx, sprites[0].cx);
  EXPECT_NE(state, 0u);
  EXPECT_NE(sparkle_sprites(state, grid, 275.0f, 110.0f, 20.0f)[0].cx, sprites[0].cx) << "later ticks move on";
}

TEST(MixSparkles, TicksComeEveryFourHundredthsAndAGapCountsAtMostAQuarter) {
  SparkleClock clock;
  EXPECT_EQ(sparkle_tick(clock, 10.0), 0.04f) << "a run's first tick";
  EXPECT_FALSE(sparkle_tick(clock, 10.03));
  // Measured from the tick at 10.0: the refused call at 10.03 must leave the clock alone, or only
  // 0.02 would have passed here.
  EXPECT_NEAR(*sparkle_tick(clock, 10.05), 0.05f, 1e-4);
  EXPECT_EQ(sparkle_tick(clock, 11.05), 0.25f) << "a frame gap of a second";
  EXPECT_EQ(sparkle_tint(0), glm::vec4(0.6f, 0.4f, 0.2f, 1.0f));
  EXPECT_EQ(sparkle_tint(23).r, 1.0f) << "red stops at 1";
  EXPECT_NEAR(sparkle_tint(23).g, 0.7f, 1e-6);
}

TEST(MixSparkles, TheBoxRectangleFollowsTheWindowsColumn) {
  orv::windows::Open open;
  Mix mix;
  EXPECT_FALSE(item_slot_rect(open, 3));
  open_mix_box(open, mix, 0);
  const auto rect = item_slot_rect(open, 3);
  ASSERT_TRUE(rect);
  const auto layout = orv::windows::dock_slots(open);
  ASSERT_TRUE(layout.trading.present);
  // Eight columns and four rows of 20 make the box 160 by 80, hence 15 to 175 across and 110 to
  // 190 down.
  EXPECT_EQ(*rect, (orv::windows::PanelRect{layout.trading.x + 15.0f, 110.0f, layout.trading.x + 175.0f, 190.0f}));
  EXPECT_FALSE(item_slot_rect(open, 5)) << "no grid of that store";
  // The time runs down while the box is placed and ends at once when it closes.
  mix.sparkle_left = 1.0f;
  tick_mix_sparkles(mix, open, 0.04f);
  EXPECT_FLOAT_EQ(mix.sparkle_left, 0.96f);
  orv::windows::close_side_window(open);
  tick_mix_sparkles(mix, open, 0.04f);
  EXPECT_EQ(mix.sparkle_left, 0.0f);
}

}  // namespace
