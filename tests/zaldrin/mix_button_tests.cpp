/*
 * Tests what a press of the mix button decides: either a recipe to send or the first reason to
 * refuse. A bag filled with one-cell jewels, minus chosen slots, gives exact control over the free
 * room. The result's size links the two tests, since it is what the bag must have room for.
 */
#include "mix_fixture.hpp"
#include "zaldrin/mix_button.hpp"

#include <gtest/gtest.h>

#include <array>

namespace mix_button_tests {

using namespace orv::zaldrin;
using orv::items::Item;
using Bag = std::map<std::uint8_t, Item>;

using mixfx::item;

// Every bag cell taken by a 1 x 1 jewel, but for the slots given.
Bag bag_without(std::initializer_list<int> free) {
  Bag bag;
  // The bag is 8 cells wide and starts at slot 12, so slots 12 to 75 are its 64 cells and one row
  // down is 8 slots on.
  for (int s = 12; s <= 75; ++s) bag[static_cast<std::uint8_t>(s)] = item(12, 15);
  for (int s : free) bag.erase(static_cast<std::uint8_t>(s));
  return bag;
}

TEST(MixButton, ChecksTheRecipeThePelkWithTaxTheLevelAndTheBagInThatOrder) {
  MixRecipe r;
  r.kind = 7;
  r.cost_kind = 'A';
  r.pelk = 1'000'000;
  r.max_rate = 100;
  r.tokens = {{0, 60.0f}};
  r.required_level = 50;
  r.result_width = r.result_height = 1;
  r.sources = {mixfx::rule(12, 15, 1, 1)};
  const MixTable table{r};
  Mix mix;
  mix.open = true;
  mix.tax_percent = 5;
  const std::vector<Item> jewel{item(12, 15)};
  const Bag full = bag_without({}), one_free = bag_without({75});

  // Each case passes the checks before the one it fails, which pins their order. The price is
  // 1,000,000 plus 5 percent tax, 1,050,000, so 1,049,999 is refused. Level 49 misses the required
  // 50 and is reported although the pelk now suffices.
  struct Case {
    const char* what;
    std::vector<Item> box;
    std::uint64_t pelk;
    std::int32_t level;
    const Bag* bag;
    std::optional<MixRefusal> refusal;
  } cases[] = {
      {"an empty box", {}, 2'000'000, 60, &one_free, MixRefusal::NoRecipe},
      {"one pelk short of cost and tax", jewel, 1'049'999, 60, &one_free, MixRefusal::Pelk},
      {"exactly the pelk, too low a level", jewel, 1'050'000, 49, &one_free, MixRefusal::Level},
      {"a full bag", jewel, 1'050'000, 50, &full, MixRefusal::BagRoom},
      {"one free cell", jewel, 1'050'000, 50, &one_free, std::nullopt},
  };
  for (const Case& c : cases) {
    const MixPress press = press_mix_button(table, mix, c.box, {c.pelk, c.level, c.bag, 0});
    EXPECT_EQ(press.refusal, c.refusal) << c.what;
    // A press yields a recipe exactly when it yields no refusal.
    EXPECT_EQ(press.recipe.has_value(), !c.refusal) << c.what;
  }
  // A full bag with an open expansion page has room there.
  EXPECT_FALSE(press_mix_button(table, mix, jewel, {1'050'000, 50, &full, 1}).refusal);
  // A result size of 0 skips the bag test.
  MixTable no_size = table;
  no_size[0].result_width = 0;
  EXPECT_FALSE(press_mix_button(no_size, mix, jewel, {1'050'000, 50, &full, 0}).refusal);
}

TEST(MixButton, StoneRecipesNeedRoomForTheLargestBoxItem) {
  MixRecipe r;
  r.result_width = r.result_height = 1;
  const std::vector<Item> box{item(12, 15), item(3, 0), item(14, 13)};  // a jewel, a 2 x 4 axe, a jewel
  // For these kinds the size comes from the box: the axe's 2 x 4 replaces the table's 1 x 1. Kind
  // 1 further down keeps the table's size with the same box.
  for (std::uint8_t kind : {3, 4, 22, 23}) {
    r.kind = kind;
    EXPECT_EQ(recipe_result_size(r, box), (std::pair<std::int32_t, std::int32_t>{2, 4})) << int(kind);
    EXPECT_EQ(recipe_result_size(r, {}), (std::pair<std::int32_t, std::int32_t>{1, 1})) << "an empty box keeps the table's";
  }
  r.kind = 1;
  EXPECT_EQ(recipe_result_size(r, box), (std::pair<std::int32_t, std::int32_t>{1, 1}));
  // A negative height makes the whole size 0 x 0, not just the height.
  r.result_height = -1;
  EXPECT_EQ(recipe_result_size(r, box), (std::pair<std::int32_t, std::int32_t>{0, 0}));

  // A 2 x 4 place: the free column pair must run four rows down.
  Bag bag = bag_without({12, 13, 20, 21, 28, 29});
  // The free slots form columns 0 and 1 of the first three rows, so height 3 fits and height 4
  // does not.
  EXPECT_FALSE(bag_has_room_for(bag, 0, 2, 4));
  EXPECT_TRUE(bag_has_room_for(bag, 0, 2, 3));
  // Slots 36 and 37 are the same two columns in the fourth row.
  bag.erase(36), bag.erase(37);
  EXPECT_TRUE(bag_has_room_for(bag, 0, 2, 4));
}

}  // namespace
