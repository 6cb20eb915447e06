/*
 * Checks the content gates in two halves: which tiers a list of words turns on, and which tier an
 * item belongs to. The tier comes from the item's group and index, unless the classes that can use
 * the item decide it first. Those classes are passed in directly or come from a process-wide
 * lookup that a test installs and must remove.
 */
#include "shell/content.hpp"

#include <gtest/gtest.h>

namespace {

using orv::shell::content_enabled_in;
using orv::shell::item_content_tier;
using orv::shell::parse_content_list;

// Lists the enabled tiers from 0 to 14 as text, so one comparison covers both what is on and what
// is off, and a failure prints the whole set.
std::string tiers_on(const std::vector<std::string>& list) {
  std::string on;
  for (int tier = 0; tier <= 14; ++tier)
    if (content_enabled_in(list, static_cast<std::uint8_t>(tier))) on += std::to_string(tier) + " ";
  return on;
}

TEST(ContentGates, TiersByList) {
  EXPECT_EQ(parse_content_list(std::nullopt), std::vector<std::string>{});
  EXPECT_EQ(parse_content_list(" Later ,, No_Shield ,"), (std::vector<std::string>{"later", "no_shield"}));

  EXPECT_EQ(tiers_on({}), "0 2 5 11 12 13 ");
  // Even "all" leaves tier 6 off; among these lists it takes "third_class" to turn it on.
  EXPECT_EQ(tiers_on({"all"}), "0 1 2 3 4 5 7 8 9 10 11 12 13 ");
  // Compared with the empty list, "later" adds tier 3 and "no_shield" takes away 11.
  EXPECT_EQ(tiers_on(parse_content_list(" Later ,, No_Shield ")), "0 2 3 5 12 13 ");
  EXPECT_EQ(tiers_on({"siege_war"}), "0 2 5 11 12 13 ");  // whole words only
  // One word adds tier 6 and the two that begin with "no_" remove 12 and 13, so a list can widen
  // and narrow the default set at once.
  EXPECT_EQ(tiers_on({"third_class", "no_lunethe_reach", "no_evil_spirit_wide"}), "0 2 5 6 11 ");
  // Six words add six tiers, 1, 4, 7, 8, 9 and 10, to the default set; 3 and 6 stay off.
  EXPECT_EQ(tiers_on({"third_wings", "siege", "ombrath_court_7", "zaldrin_castle_7", "skarvane_keep_8", "duel_arena"}),
            "0 1 2 4 5 7 8 9 10 11 12 13 ");
}

TEST(ContentGates, ItemTiersByGroupAndIndex) {
  struct Case {
    std::uint8_t group;
    std::uint16_t index;
    std::uint8_t tier;
  };
  // Most rows sit on either side of a range's edge, so a bound moved by one fails: in group 12,
  // index 29 is tier 0, 30 is tier 2 and 32 is tier 3. Groups without an entry, such as 16 and
  // 255, fall to tier 0.
  const Case cases[] = {
      {0, 25, 0},  {0, 26, 3},  {0, 28, 3},  {0, 29, 0},  {0, 35, 0},  {0, 36, 3},  {1, 400, 0},
      {2, 15, 0},  {2, 16, 3},  {3, 10, 0},  {3, 11, 3},  {4, 22, 0},  {4, 23, 3},  {5, 13, 0},
      {5, 14, 3},  {6, 16, 0},  {6, 17, 3},  {6, 21, 3},  {6, 22, 0},  {6, 27, 3},  {7, 33, 0},
      {7, 34, 3},  {11, 34, 3}, {12, 29, 0}, {12, 30, 2}, {12, 31, 2}, {12, 32, 3}, {12, 34, 3},
      {12, 35, 0}, {12, 36, 1}, {12, 40, 1}, {12, 41, 3}, {12, 135, 3}, {12, 136, 2}, {12, 143, 2},
      {12, 144, 3}, {13, 42, 0}, {13, 43, 3}, {13, 52, 1}, {13, 53, 1}, {13, 80, 5}, {13, 81, 3},
      {14, 34, 0}, {14, 35, 3}, {14, 40, 3}, {14, 41, 0}, {14, 53, 0}, {14, 54, 3}, {14, 161, 3},
      {14, 162, 0}, {14, 163, 0}, {14, 164, 3}, {15, 27, 0}, {15, 28, 3}, {16, 500, 0}, {255, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(item_content_tier(c.group, c.index, std::nullopt), c.tier) << int(c.group) << "/" << c.index;
}

TEST(ContentGates, KindsOnlyTheLaterClassesUseAreTier3) {
  // One value for each class, nonzero where it can use the item. A later class alone gives tier 3,
  // even for 13/80, which is tier 5 without class data. An earlier class among them prevents that,
  // and so does a row of zeros.
  orv::shell::ItemClasses later{0, 0, 0, 0, 0, 1, 0};
  orv::shell::ItemClasses shared{1, 0, 0, 0, 0, 1, 1};
  orv::shell::ItemClasses nobody{};
  EXPECT_EQ(item_content_tier(1, 0, later), 3);
  EXPECT_EQ(item_content_tier(13, 80, later), 3);
  EXPECT_EQ(item_content_tier(1, 0, shared), 0);
  EXPECT_EQ(item_content_tier(1, 0, nobody), 0);

  // The two-argument form asks the installed lookup.
  EXPECT_EQ(item_content_tier(1, 0), 0);
  // A 2 counts as usable just as a 1 does. Where the lookup has no answer, group and index decide.
  orv::shell::set_item_classes_lookup([](std::uint8_t group, std::uint16_t) -> std::optional<orv::shell::ItemClasses> {
    if (group == 1) return orv::shell::ItemClasses{0, 0, 0, 0, 0, 0, 2};
    return std::nullopt;
  });
  EXPECT_EQ(item_content_tier(1, 0), 3);
  EXPECT_EQ(item_content_tier(0, 0), 0);
  // The lookup is process-wide, so it is removed here to keep it from changing the tiers in later
  // tests.
  orv::shell::set_item_classes_lookup(nullptr);
}

}  // namespace
