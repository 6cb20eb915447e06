#include "mix_fixture.hpp"
#include "zaldrin/window_texts.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::zaldrin;

std::vector<float> ys(const std::vector<MixLine>& lines) {
  std::vector<float> out;
  for (const MixLine& l : lines) out.push_back(l.y);
  return out;
}

TEST(MixWindowTexts, SectionsSpreadOverTheirBands) {
  MixRecipe r;
  r.sources = {mixfx::rule(0, 1, 1, 1), mixfx::rule(12, 15, 0, 2)};
  const MixTable table{r};
  MixEval found;
  found.found = found.has_closest = true;
  found.states = {2, 1};
  // Title, rate and cost above the box at 50, 69 and 89; below it the two rules from 201.
  auto lines = mix_window_lines(table, 0, found, false, 0, "mix", 0);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(ys(lines), (std::vector<float>{50, 69, 89, 201, 216}));
  EXPECT_EQ(lines[0].rgba, kMixYellow);
  EXPECT_EQ(lines[3].rgba, kMixYellow);
  EXPECT_EQ(lines[4].rgba, kMixLightBlue);
  // Group 6 has no rate line and groups 5 and 7 no cost line: two lines above the box at 56, 82.
  for (std::uint8_t g : {5, 6, 7}) {
    const auto l = mix_window_lines(table, g, found, false, 0, "mix", 0);
    EXPECT_EQ(l[0].y, 56.0f) << int(g);
    EXPECT_EQ(l[1].y, 82.0f) << int(g);
  }
  // An empty box with no recipe near: one red line below the box at 201.
  MixEval none;
  const auto empty = mix_window_lines(table, 0, none, true, 0, "mix", 0);
  ASSERT_EQ(empty.size(), 4u);
  EXPECT_EQ(empty.back().y, 201.0f);
  EXPECT_EQ(empty.back().rgba, kMixRed);
  // A head and eleven rules, no description: the spacing shrinks to 14.
  MixRecipe many;
  many.sources.assign(11, mixfx::rule(0, 1, 1, 1));
  MixEval close;
  close.has_closest = true;
  close.states.assign(11, 0);
  const auto squeezed = mix_window_lines(MixTable{many}, 0, close, false, 0, "mix", 0);
  ASSERT_EQ(squeezed.size(), 3u + 12u);
  EXPECT_EQ(squeezed[4].y - squeezed[3].y, 14.0f);
}

// The fortress event's bonus joins the rate line of an event recipe (option kind F) in yellow;
// without a bonus, or for another recipe, the line is the plain light blue rate.
TEST(MixWindowTexts, TheFortressBonusShowsOnAnEventRecipesRate) {
  struct Case {
    char option_kind;
    std::uint8_t bonus;
    bool with_bonus;
  };
  for (const Case& c : {Case{'F', 5, true}, Case{'F', 0, false}, Case{'A', 5, false}}) {
    MixRecipe r;
    r.option_kind = static_cast<std::uint8_t>(c.option_kind);
    r.sources = {mixfx::rule(0, 1, 1, 1)};
    MixEval found;
    found.found = found.has_closest = true;
    found.rate = 40;
    found.states = {2};
    const auto lines = mix_window_lines(MixTable{r}, 0, found, false, 0, "mix", c.bonus);
    ASSERT_GE(lines.size(), 2u);
    const MixLine& rate = lines[1];
    EXPECT_EQ(rate.text.ends_with("+ 5%"), c.with_bonus) << c.option_kind << " bonus " << int(c.bonus) << ": " << rate.text;
    EXPECT_EQ(rate.rgba, c.with_bonus ? kMixYellow : kMixLightBlue);
  }
}

TEST(MixWindowTexts, RuleTextsByRangeAndCount) {
  auto rule = [](std::int32_t code_min, std::int32_t code_max, std::int32_t lmin, std::int32_t lmax, std::int32_t cmin,
                 std::int32_t cmax) {
    MixSource s;
    s.code_min = code_min;
    s.code_max = code_max;
    s.level_min = lmin;
    s.level_max = lmax;
    s.option_max = 255;
    s.durability_max = 255;
    s.count_min = cmin;
    s.count_max = cmax;
    return s;
  };
  // Without the text table the numbered words are empty; the numbers and their order remain.
  EXPECT_EQ(mix_rule_text(rule(7175, 7175, 3, 3, 1, 1)).find("+3"), std::string::npos) << "an excluded kind";
  const std::string range = mix_rule_text(rule(0, 100, 7, 9, 1, 3));
  EXPECT_NE(range.find(" +7~9"), std::string::npos) << range;
  EXPECT_NE(range.find(" 1~3 "), std::string::npos) << range;
  EXPECT_NE(mix_rule_text(rule(0, 100, 0, 255, 0, 255)).find(" ()"), std::string::npos);
  const std::string one = mix_rule_text(rule(0, 100, 0, 255, 1, 1));
  EXPECT_EQ(one.substr(one.size() - 3), " 1 ");
  MixSource exc = rule(0, 100, 0, 255, 1, 1);
  exc.flags = kFlagExcellent | kFlagAncient;
  EXPECT_EQ(mix_rule_text(exc).rfind("Excellent", 0), std::string::npos) << "the ancient word comes first";
  EXPECT_NE(mix_rule_text(exc).find("Excellent"), std::string::npos);
}

// The fixed notes keep one line per text even when the text table lacks it, so the notes below
// stay in their rows.
TEST(MixWindowTexts, FixedNotesKeepARowForEveryText) {
  struct Case {
    std::uint8_t group;
    std::size_t lines;
  };
  for (const Case& c : {Case{5, 5}, Case{6, 6}, Case{7, 3}, Case{0, 0}, Case{4, 0}}) {
    const auto notes = mix_group_notes(c.group, "mix");
    ASSERT_EQ(notes.size(), c.lines) << int(c.group);
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const bool last_of_five = c.group == 5 && i + 1 == notes.size();
      EXPECT_EQ(notes[i].second, last_of_five ? kMixPureRed : kMixWhite) << int(c.group) << " line " << i;
    }
  }
}

}  // namespace

namespace {

using namespace orv::zaldrin;

TEST(MixRecipeTitle, AddOptionRecipesAreNamedByTheItemsTwoOptions) {
  MixRecipe r;
  r.option_kind = 'C';
  // Kind (group 0, index 3): options 1 and 3; kind (0, 4): one option and one of kind 9.
  std::vector<std::uint8_t> table(5 * 16, 0);
  table[3 * 16 + 0] = 1, table[3 * 16 + 2] = 5, table[3 * 16 + 4] = 3, table[3 * 16 + 6] = 7;
  table[4 * 16 + 0] = 2, table[4 * 16 + 4] = 9;
  EXPECT_EQ(recipe_title(r, 3, table).size(), 2u) << "two option lines";
  EXPECT_EQ(recipe_title(r, 4, table).size(), 1u) << "not two options: the general title";
  EXPECT_EQ(recipe_title(r, 4000, table).size(), 1u) << "past the table: no options";
  EXPECT_EQ(recipe_title(r, std::nullopt, table).size(), 1u);
  r.option_kind = 0;
  EXPECT_EQ(recipe_title(r, 3, table).size(), 1u) << "other recipes keep their name texts";
}

}  // namespace
