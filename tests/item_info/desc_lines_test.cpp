// Description lines: class lines of telling items, the palette and the tooltip looks.
#include "item_info/desc_lines.hpp"

#include "canvas/text_metrics.hpp"
#include "items/item_def.hpp"

#include <gtest/gtest.h>

namespace orv::item_info {
namespace {

items::ItemDef with_classes(std::array<std::uint8_t, 7> classes) {
  items::ItemDef d;
  d.classes = classes;
  return d;
}

TEST(ClassLines, EveryClassNoLines) {
  EXPECT_TRUE(item_class_lines(with_classes({1, 1, 1, 1, 1, 0, 0}), {}, false).empty());
  // With the later classes on, they must be open too.
  const auto later = item_class_lines(with_classes({1, 1, 1, 1, 1, 0, 1}), {}, true);
  ASSERT_EQ(later.size(), 6u);
  EXPECT_EQ(later[0], (DescLine{"Can be equipped by Kaelith", 0, 7}));
  EXPECT_EQ(later[5], (DescLine{"Can be equipped by Seer", 0, 7}));
  EXPECT_TRUE(item_class_lines(with_classes({1, 1, 1, 1, 1, 1, 1}), {}, true).empty());
}

TEST(ClassLines, TellingItems) {
  // The first sword kind: every class.
  const auto sword = items::item_def(0, 0);
  ASSERT_TRUE(sword);
  EXPECT_TRUE(item_class_lines(*sword, {true, 0, 1}, false).empty());

  // The first bow: only class row 2; white for that hero, red for another or no hero.
  const auto bow = items::item_def(4, 0);
  ASSERT_TRUE(bow);
  EXPECT_EQ(item_class_lines(*bow, {true, 2, 1}, false),
            (std::vector<DescLine>{{"Can be equipped by Lunethe", 0, 0}}));
  EXPECT_EQ(item_class_lines(*bow, {true, 0, 3}, false),
            (std::vector<DescLine>{{"Can be equipped by Lunethe", 0, 7}}));
  EXPECT_EQ(item_class_lines(*bow, {false, 2, 1}, false)[0].colour, 7);

  // Boots of rows 1, 3, 4 and the seventh class, which shows only with the later classes.
  const auto boots = items::item_def(11, 5);
  ASSERT_TRUE(boots);
  const auto now = item_class_lines(*boots, {true, 3, 1}, false);
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[1], (DescLine{"Can be equipped by  Halvander\t", 0, 0}));  // the text as the table holds it
  EXPECT_EQ(item_class_lines(*boots, {true, 3, 1}, true).back(), (DescLine{"Can be equipped by Seer", 0, 7}));

  // Second-tier wings: class row 2 from its second stage.
  const auto wings = items::item_def(12, 3);
  ASSERT_TRUE(wings);
  EXPECT_EQ(item_class_lines(*wings, {true, 2, 1}, false),
            (std::vector<DescLine>{{"Can be equipped by Lunethe Sage", 0, 7}}));
  EXPECT_EQ(item_class_lines(*wings, {true, 2, 2}, false)[0].colour, 0);

  // A stage without a name in the table gives no line; stages past 3 neither.
  EXPECT_TRUE(item_class_lines(with_classes({0, 0, 0, 2, 4, 0, 0}), {}, false).empty());
}

TEST(AlternateTextNumbers, OnlyTheThreeKnownNumbers) {
  EXPECT_EQ(alternate_text_numbers({1417, 1418, 1419}, false), (std::array<std::uint32_t, 3>{1417, 1418, 1419}));
  EXPECT_EQ(alternate_text_numbers({1417, 1418, 1419}, true), (std::array<std::uint32_t, 3>{1638, 1639, 1472}));
  EXPECT_EQ(alternate_text_numbers({1419, 5, 1417}, true), (std::array<std::uint32_t, 3>{1472, 5, 1638}));
}

TEST(DescPalette, ColoursAndBars) {
  EXPECT_EQ(desc_line_colours(0), (DescColours{{255, 255, 255}, std::nullopt}));
  EXPECT_EQ(desc_line_colours(3), (DescColours{{255, 204, 26}, std::nullopt}));
  EXPECT_EQ(desc_line_colours(7), (DescColours{{255, 255, 255}, items::Rgb8{160, 0, 0}}));
  EXPECT_EQ(desc_line_colours(10), (DescColours{{0, 255, 0}, items::Rgb8{60, 60, 200}}));
  EXPECT_EQ(desc_line_colours(12), (DescColours{{255, 140, 40}, std::nullopt}));
  EXPECT_EQ(desc_line_colours(13), desc_line_colours(0));
  EXPECT_EQ(desc_line_colours(255), desc_line_colours(0));
}

TEST(HelpLines, LooksAndLogLine) {
  const std::vector<DescLine> lines = {{"Warden Set", 1, 3}, {"", 0, 0}, {"Strength +10", 0, 8}};
  const auto looks = help_line_looks(lines, 2.0f);
  ASSERT_EQ(looks.size(), 3u);
  EXPECT_EQ(looks[0], (HelpLineLook{"Warden Set", 22.0f, true, {255, 204, 26}, std::nullopt}));
  EXPECT_FLOAT_EQ(looks[1].font_size, 11.0f);
  EXPECT_EQ(looks[2].background, (items::Rgb8{0, 0, 160}));
  EXPECT_EQ(help_lines_log_text(lines), "tooltip: Warden Set |  | Strength +10");
  EXPECT_FALSE(help_lines_log_text(std::vector<DescLine>{{"", 1, 0}}));
  EXPECT_FALSE(help_lines_log_text({}));

  const LinesBox box = desc_lines_box(lines);
  EXPECT_FLOAT_EQ(box.height, 27.5f);
  EXPECT_FLOAT_EQ(box.width, 4.0f + std::max(canvas::text_width("Warden Set", canvas::WrapFont::Bold),
                                             canvas::text_width("Strength +10", canvas::WrapFont::Regular)));
}

}  // namespace
}  // namespace orv::item_info
