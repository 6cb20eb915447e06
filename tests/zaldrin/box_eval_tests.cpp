/*
 * Tests the evaluation of a mix box from the inside out: the rate formula, the merging of items
 * into lines, the matching of lines to recipes, then rate, cost and tax. Item values, levels and
 * harmony costs come from stub functions handed in as lookups, so the expected numbers can be
 * worked out from this code alone. Recipes are built in memory, by default with a formula that is
 * the constant 60.
 */
#include "mix_fixture.hpp"
#include "zaldrin/box_eval.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace orv::zaldrin;
using orv::items::Item;

// The level shows in the value, so a level 4 item is worth 1004.
std::int64_t value_stub(const Item& i) { return 1000 + i.level; }
// Group 7, index 9 is the one kind that reaches 380, which the flag test relies on.
std::int32_t level_stub(std::uint8_t g, std::uint16_t i) { return g == 7 && i == 9 ? 380 : 10; }
// Answers for row 11 alone and gives -1 elsewhere, so a cost read from a wrong row cannot pass as
// the right one.
std::int64_t harmony_stub(std::size_t row, std::uint8_t level) { return row == 11 ? 100 * row + level : -1; }
const EvalLookups kStubs{value_stub, level_stub, harmony_stub};

Item item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t durability = 0) {
  Item i;
  i.group = group;
  i.index = index;
  i.level = level;
  i.durability = durability;
  return i;
}

// The kind matters for the charm, and max_rate caps the formula's result.
MixRecipe recipe(std::vector<MixSource> sources, std::vector<RateToken> tokens = {{0, 60.0f}}, std::uint8_t kind = 1,
                 std::int32_t max_rate = 100) {
  MixRecipe r;
  r.sources = std::move(sources);
  r.tokens = std::move(tokens);
  r.kind = kind;
  r.max_rate = max_rate;
  r.pelk = 1000;
  return r;
}

float eval(std::vector<RateToken> t, RateVars v = {}) { return eval_rate_formula(t, 0, v).value; }

TEST(MixFormula, PrecedenceBracketsTruncationAndVariables) {
  // The tokens read 2 + 3 * 4, so multiplication binds first and gives 14. The next line puts
  // brackets round the sum and gives 20.
  EXPECT_EQ(eval({{0, 2}, {1, 0}, {0, 3}, {3, 0}, {0, 4}}), 14.0f);
  EXPECT_EQ(eval({{5, 0}, {0, 2}, {1, 0}, {0, 3}, {6, 0}, {3, 0}, {0, 4}}), 20.0f);
  EXPECT_EQ(eval({{7, 0}, {5, 0}, {0, 7.9f}, {6, 0}}), 7.0f);
  // Truncation goes toward zero: -7.9 becomes -7, where rounding down would give -8.
  EXPECT_EQ(eval({{7, 0}, {5, 0}, {2, 0}, {0, 7.9f}, {6, 0}}), -7.0f);
  EXPECT_EQ(eval({{0, 10}, {2, 0}, {0, 4}, {4, 0}, {0, 2}}), 8.0f);
  EXPECT_EQ(eval({{0, 2}, {0, 9}}), 9.0f);  // a factor right after another replaces it
  EXPECT_EQ(eval({{0, 2}, {1, 0}, {99, 5}}), 2.0f);  // an unknown operation reads as 0
  RateVars v;
  v.max_rate = 75;
  v.luck = 25;
  v.all = 1000;
  // Reads all / 100 + luck - max_rate: 1000 / 100 is 10, plus 25 is 35, minus 75 is -40.
  EXPECT_EQ(eval({{33, 0}, {4, 0}, {0, 100}, {1, 0}, {64, 0}, {2, 0}, {32, 0}}, v), -40.0f);
  // Division by zero is no error here; the infinity travels on and is dealt with when the rate
  // becomes an integer.
  EXPECT_TRUE(std::isinf(eval({{0, 1}, {4, 0}, {0, 0}})));
  // The position after a closing bracket that ends the expression.
  const std::vector<RateToken> t{{0, 1}, {6, 0}, {0, 5}};
  // Reading stops at index 1, where the unmatched bracket stands, and the 5 behind it is not used.
  EXPECT_EQ(eval_rate_formula(t, 0, {}).end, 1u);
  // NaN, infinities and values out of range have no defined result in a plain C++ cast to an
  // integer, so the conversion has to treat them itself.
  EXPECT_EQ(rate_to_int(NAN), 0);
  EXPECT_EQ(rate_to_int(INFINITY), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(rate_to_int(-INFINITY), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(rate_to_int(-7.9f), -7);
}

TEST(MixLines, EqualItemsMergeAndStacksCountTheirPieces) {
  // The first two items are equal and merge; the third differs in durability alone and gets its
  // own line. The two stacks merge in spite of their durabilities, and 5 + 7 gives 12 pieces.
  const std::vector<Item> box{item(0, 1, 0, 20), item(0, 1, 0, 20), item(0, 1, 0, 21), item(14, 3, 0, 5),
                              item(14, 3, 0, 7)};
  const auto lines = mix_box_lines(box, kStubs);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].count, 2);
  EXPECT_EQ(lines[0].value, 2000);
  EXPECT_EQ(lines[1].count, 1);
  EXPECT_EQ(lines[2].count, 12);  // the durability of a stack is its piece count
  Item exc = item(12, 3);
  exc.excellent = 1;
  Item anc = item(7, 9);
  anc.ancient_set = 1;
  anc.harmony_kind = 2;
  const auto flags = mix_box_lines(std::vector<Item>{exc, anc, item(14, 13)}, kStubs);
  EXPECT_EQ(flags[0].flags, 0);  // wings never count as excellent
  EXPECT_EQ(flags[1].flags, kFlagLevel380 | kFlagAncient | kFlagHarmony);
  // The stub would give 1000 for this item, so its value does not come from the lookup.
  EXPECT_EQ(flags[2].value, 100'000);
}

TEST(MixEvaluation, ExactMatchRulesAndLeftovers) {
  // The first two recipes both fit a box with one 0/1 and two 12/15, and their rates of 60 and 40
  // tell which was taken.
  MixTable t{recipe({mixfx::rule(0, 1, 1, 1), mixfx::rule(12, 15, 1, 3)}),
             recipe({mixfx::rule(0, 1, 1, 1), mixfx::rule(12, 15, 0, 5)}, {{0, 40}}),
             recipe({mixfx::rule(14, 3, 1, 1)})};
  const auto found = evaluate_mix_box(t, 0, std::vector<Item>{item(0, 1, 4), item(12, 15), item(12, 15)}, 0, kStubs);
  ASSERT_TRUE(found.found);
  EXPECT_EQ(found.recipe, 0u);  // the earlier of two fitting recipes
  EXPECT_EQ(found.rate, 60);
  // A code is group * 512 + index, so group 0, index 1 gives 1.
  EXPECT_EQ(found.first_code, 1);
  EXPECT_EQ(found.first_level, 4);
  ASSERT_TRUE(found.has_closest);
  EXPECT_EQ(found.closest, 0u);
  EXPECT_EQ(found.states, (std::vector<std::uint8_t>{2, 2}));
  // An extra item no rule takes spoils every recipe.
  const auto extra = evaluate_mix_box(t, 0, std::vector<Item>{item(0, 1), item(12, 15), item(5, 5)}, 0, kStubs);
  EXPECT_FALSE(extra.found);
  EXPECT_EQ(extra.rate, 0);
  EXPECT_EQ(extra.cost, 0u);
  // A rule of one piece never takes a stack of three.
  EXPECT_FALSE(evaluate_mix_box(t, 0, std::vector<Item>{item(14, 3, 0, 3)}, 0, kStubs).found);
  EXPECT_TRUE(evaluate_mix_box(t, 0, std::vector<Item>{item(14, 3, 0, 1)}, 0, kStubs).found);
}

TEST(MixEvaluation, RateClampsSaturatesAndCostsNeverComeFromANegativeRate) {
  // Cost kind A charges the pelk as it stands, whatever the rate. Kind B multiplies it by the
  // rate: 1,000,000 * 60 gives 60,000,000. A rate of 250 ends at 100 although the recipe allows
  // 120, while -20 is kept and not raised to 0.
  struct Case {
    std::vector<RateToken> tokens;
    std::int32_t max_rate;
    std::int32_t bonus;
    std::uint8_t cost_kind;
    std::int32_t rate;
    std::uint64_t cost;
  } cases[] = {
      {{{0, -20}}, 75, 0, 'A', -20, 1000},
      {{{0, 250}}, 120, 0, 'A', 100, 1000},
      {{{0, 60}}, 100, 0, 'B', 60, 60'000'000},
      {{{0, -20}}, 75, 0, 'B', -20, 0},  // a negative rate costs nothing rather than wrapping
      {{{0, 1}, {4, 0}, {0, 0}}, 100, 10, 'B', 100, 100'000'000},  // infinity plus a bonus saturates
      {{{0, -1}, {4, 0}, {0, 0}}, 100, -10, 'A', std::numeric_limits<std::int32_t>::min(), 1000},
  };
  for (const Case& c : cases) {
    MixRecipe r = recipe({mixfx::rule(0, 1, 1, 1)}, c.tokens, 1, c.max_rate);
    r.cost_kind = c.cost_kind;
    // The two cost kinds get different pelk amounts, so a mixed-up kind shows in the cost.
    r.pelk = c.cost_kind == 'B' ? 1'000'000 : 1000;
    const auto e = evaluate_mix_box(MixTable{r}, 0, std::vector<Item>{item(0, 1)}, c.bonus, kStubs);
    ASSERT_TRUE(e.found);
    EXPECT_EQ(e.rate, c.rate) << c.tokens[0].value;
    EXPECT_EQ(e.cost, c.cost) << c.tokens[0].value;
  }
  // 100 percent of the largest pelk is more than 32 bits hold.
  MixRecipe big = recipe({mixfx::rule(0, 1, 1, 1)}, {{0, 100}});
  big.cost_kind = 'B';
  big.pelk = 4'000'000'000u;
  EXPECT_EQ(evaluate_mix_box(MixTable{big}, 0, std::vector<Item>{item(0, 1)}, 0, kStubs).cost, 400'000'000'000u);
}

TEST(MixEvaluation, HarmonyCostReadsTheRowOfTheFirstLine) {
  MixRecipe r = recipe({mixfx::rule(5, 0, 1, 1)});
  r.cost_kind = 'D';
  Item staff = item(5, 0);
  staff.harmony_kind = 2;
  staff.harmony_level = 15;
  // The stub gives 100 * 11 + 13, so the lookup is asked for level 13 although the staff carries
  // 15.
  EXPECT_EQ(evaluate_mix_box(MixTable{r}, 0, std::vector<Item>{staff}, 0, kStubs).cost, 1113u);
  staff.harmony_kind = 0;
  // Without a harmony kind the cost is 0.
  EXPECT_EQ(evaluate_mix_box(MixTable{r}, 0, std::vector<Item>{staff}, 0, kStubs).cost, 0u);
}

TEST(MixEvaluation, ClosestRecipeAndStates) {
  // An empty box in a group of one recipe shows it, each rule required or optional.
  MixTable one{recipe({mixfx::rule(0, 1, 1, 1), mixfx::rule(12, 15, 0, 2)})};
  const auto empty = evaluate_mix_box(one, 0, {}, 0, kStubs);
  EXPECT_FALSE(empty.found);
  ASSERT_TRUE(empty.has_closest);
  // State 0 marks a required rule with nothing supplied; an optional rule with nothing supplied
  // reads 1.
  EXPECT_EQ(empty.states, (std::vector<std::uint8_t>{0, 1}));
  // Half of a three-piece rule is partly supplied.
  MixTable two{recipe({mixfx::rule(0, 1, 1, 1), mixfx::rule(13, 1, 3, 3)}), recipe({mixfx::rule(9, 9, 1, 1)})};
  const auto part = evaluate_mix_box(two, 0, std::vector<Item>{item(0, 1), item(13, 1)}, 0, kStubs);
  EXPECT_FALSE(part.found);
  ASSERT_TRUE(part.has_closest);
  EXPECT_EQ(part.closest, 0u);
  // The first rule is met and reads 2. The second has one piece of the three it needs and reads 1.
  EXPECT_EQ(part.states, (std::vector<std::uint8_t>{2, 1}));
}

TEST(MixEvaluation, TheCharmHelpsOnlyItsKinds) {
  const Item charm = item(14, 53);
  MixTable helped{recipe({mixfx::rule(0, 1, 1, 1)}, {{0, 50}}, 1)};
  const auto a = evaluate_mix_box_with_charm(helped, 0, std::vector<Item>{item(0, 1), charm}, kStubs);
  ASSERT_TRUE(a.found);
  // One charm adds 10 to the formula's 50. For kind 2 below, the charm is just an item no rule
  // takes, so the recipe is not found.
  EXPECT_EQ(a.rate, 60);
  MixTable plain{recipe({mixfx::rule(0, 1, 1, 1)}, {{0, 50}}, 2)};
  EXPECT_FALSE(evaluate_mix_box_with_charm(plain, 0, std::vector<Item>{item(0, 1), charm}, kStubs).found);
}

TEST(MixCost, TaxIsAddedRoundingDownWithoutWrapping) {
  EXPECT_EQ(mix_total_cost(1'000'000, 5), 1'050'000u);
  // 5 percent of 19 is 0.95, which rounds down to no tax.
  EXPECT_EQ(mix_total_cost(19, 5), 19u);
  EXPECT_EQ(mix_total_cost(1'234'567, 10), 1'358'023u);
  EXPECT_EQ(mix_total_cost(0, 50), 0u);
  // The tax is 1,020,000,000,000, so both the tax and the sum need more than 32 bits.
  EXPECT_EQ(mix_total_cost(400'000'000'000u, 255), 1'420'000'000'000u);
}

}  // namespace
