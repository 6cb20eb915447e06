// The item rules: requirements, value pairs, maximum durability, the level table, worn set
// pieces and name colours, on a small table of made-up kinds.
#include "item_info/cash_catalogue.hpp"
#include "item_info/item_rules.hpp"

#include <gtest/gtest.h>

namespace orv::item_info {
namespace {

using items::Item;
using items::ItemDef;

// Durability is 10 rather than 0 because count_worn_set_pieces leaves broken pieces out.
Item rule_item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = 10;
  return it;
}

// (0, 1) a sword of drop level 20 needing 100 strength; (0, 2) one of level 150 needing 500;
// (3, 5) a spear with no strength; (4, 7) arrows; (12, 3) wings of level 100 needing level 150;
// (12, 11) a jewel-like kind with energy; (13, 10) a ring without a level need; (15, 30) a scroll.
std::optional<ItemDef> rule_def(std::uint8_t g, std::uint16_t i) {
  // Fields that a branch leaves alone must stay 0: the spear's missing strength and the ring's
  // missing level need are cases under test, not gaps in the table.
  ItemDef d;
  if (g == 0 && i == 1) d.level = 20, d.req_strength = 100, d.req_agility = 40, d.req_level = 12, d.req_command = 33;
  else if (g == 0 && i == 2) d.level = 150, d.req_strength = 500;
  else if (g == 3 && i == 5) d.level = 10;
  else if (g == 4 && i == 7) d.level = 0;
  else if (g == 12 && i == 3) d.level = 100, d.req_level = 150, d.req_energy = 10;
  else if (g == 12 && i == 11) d.req_energy = 5;
  else if (g == 13 && i == 10) d.level = 5;
  else if (g == 15 && i == 30) d.req_energy = 50, d.req_level = 60;
  else return std::nullopt;
  return d;
}

TEST(ItemRequirements, TermsByKindLevelAndOptions) {
  EXPECT_EQ(item_requirements(rule_item(9, 9), rule_def), ItemRequirements{}) << "no definition";

  // Each need is base x t x 3 / 100 + 20, cut before the 20 is added: strength 87 + 20 = 107,
  // agility 34 + 20 = 54. The level need of 12 and the command of 33 pass through unchanged.
  Item sword = rule_item(0, 1, 3);  // t = 9 + 20
  EXPECT_EQ(item_requirements(sword, rule_def), (ItemRequirements{12, 107, 54, 0, 0, 33}));
  sword.excellent = 0x01;  // t = 9 + 45
  EXPECT_EQ(item_requirements(sword, rule_def).strength, 182);
  sword.ancient_set = 1;
  EXPECT_EQ(item_requirements(sword, rule_def).strength, 182) << "excellent and ancient add 25 once";
  // 500 x 195 x 3 does not fit 16 bits: the product is taken in 32.
  EXPECT_EQ(item_requirements(rule_item(0, 2, 15), rule_def).strength, 500 * 195 * 3 / 100 + 20);

  Item spear = rule_item(3, 5);
  spear.option = 2;
  EXPECT_EQ(item_requirements(spear, rule_def).strength, 8) << "4 x the option level without a base";
  // Arrows take no additional option, so the same option level that gives the spear 8 gives them
  // nothing.
  Item arrows = rule_item(4, 7);
  arrows.option = 2;
  EXPECT_EQ(item_requirements(arrows, rule_def).strength, 0);

  Item wings = rule_item(12, 3, 2);  // R + 5 x level
  // All six low bits are set, yet the energy need uses 6 + 100 and not 6 + 125, which gives 42 +
  // 20 = 62. The ancient byte set further down does raise it, to 52 + 20 = 72.
  wings.excellent = 0x3F;
  EXPECT_EQ(item_requirements(wings, rule_def).level, 160) << "the bits of these wings are not excellent options";
  EXPECT_EQ(item_requirements(wings, rule_def).energy, 10 * (6 + 100) * 4 / 100 + 20);
  wings.ancient_bonus = 1;
  EXPECT_EQ(item_requirements(wings, rule_def).energy, 10 * (6 + 125) * 4 / 100 + 20) << "an ancient byte adds 25";

  EXPECT_EQ(item_requirements(rule_item(13, 10, 2), rule_def).level, 20);
  EXPECT_EQ(item_requirements(rule_item(13, 10, 3), rule_def).level, 50);
  // This kind leaves the usual formula, which would give 5 x 36 x 4 / 100 + 20 = 27 at level 12.
  // Its energy need follows from the item level instead.
  EXPECT_EQ(item_requirements(rule_item(12, 11, 12), rule_def).energy, 1850);
  EXPECT_EQ(item_requirements(rule_item(12, 11, 4), rule_def).energy, 170);
  // Scrolls put their level need of 60 where other kinds put the drop level and item level, so the
  // energy is 120 + 20 = 140 even at +9.
  EXPECT_EQ(item_requirements(rule_item(15, 30, 9), rule_def), (ItemRequirements{150, 0, 0, 0, 50 * 60 * 4 / 100 + 20, 0}));
}

// The arguments are the low and high damage, the drop level, the fixed bonus, the item level, then
// excellent and ancient. In these cases a fixed bonus other than 0 takes the place of q for a
// purely excellent item: 6 + 15 = 21. An ancient one uses q + a = 35.
TEST(ItemDamageRange, BonusesAndLevels) {
  // q = 25 x 6 / 6 + 5 = 30, a = 36 / 40 + 5 = 5.
  EXPECT_EQ(item_damage_range(6, 11, 6, 0, 0, false, false), (DamageRange{6, 11}));
  EXPECT_EQ(item_damage_range(6, 11, 6, 0, 0, true, false), (DamageRange{36, 41}));
  EXPECT_EQ(item_damage_range(6, 11, 6, 15, 0, true, false), (DamageRange{21, 26})) << "the fixed bonus";
  EXPECT_EQ(item_damage_range(6, 11, 6, 15, 0, true, true), (DamageRange{41, 46})) << "ancient ignores it";
  EXPECT_EQ(item_damage_range(6, 11, 6, 0, 11, false, false), (DamageRange{6 + 33 + 3, 11 + 33 + 3}));
  // A low value of 0 stays 0 and gets neither bonus nor level gain. The high value still rises,
  // with q = 0 + 5 and 3 a level.
  EXPECT_EQ(item_damage_range(0, 20, 6, 0, 4, true, false), (DamageRange{0, 20 + 5 + 12})) << "q comes from the low value";
  EXPECT_EQ(item_damage_range(6, 20, 0, 0, 0, true, false), (DamageRange{6, 20})) << "drop level 0: no q";
  // Level 2 adds 6 to each end, and 65530 + 6 = 65536 wraps to 0. The low end can thus finish
  // below the high end although it started far above it.
  EXPECT_EQ(item_damage_range(65530, 1, 0, 0, 2, false, false), (DamageRange{0, 7})) << "16-bit wrap";
}

// This overload takes the base and two flags, excellent then ancient, so its caller has already
// chosen the base. Ancient again outranks excellent: 30 + 20 = 50 with both set.
TEST(ItemMaxDurability, LevelsAndGains) {
  const std::uint8_t totals[16] = {0, 1, 2, 3, 4, 6, 8, 10, 12, 14, 17, 21, 26, 32, 39, 47};
  for (std::uint8_t l = 0; l < 16; ++l) EXPECT_EQ(item_max_durability(30, l, false, false), 30 + totals[l]);
  EXPECT_EQ(item_max_durability(30, 16, false, false), 30 + 55);
  EXPECT_EQ(item_max_durability(30, 0, true, false), 45);
  EXPECT_EQ(item_max_durability(30, 0, true, true), 50);
  // The sum 250 + 47 + 20 = 317 doesn't fit a byte, so it stops at 255 and doesn't wrap.
  EXPECT_EQ(item_max_durability(250, 15, false, true), 255);
  EXPECT_EQ(item_max_durability(250, 0, false, false), 250);
}

TEST(ItemStatsAtLevel, TheHelpTableRows) {
  ItemDef staff;
  staff.level = 30, staff.magic_power = 20, staff.req_energy = 10, staff.req_level = 40;
  // The magic figure is half the raised power, 56 / 2 = 28, plus 2 a level, 22, which makes 50.
  EXPECT_EQ(item_stats_at_level(5, 1, staff, 11).magic, (20 + 33 + 3) / 2 + 22);
  EXPECT_EQ(item_stats_at_level(2, 8, staff, 11).magic, (20 + 33 + 3) / 2) << "no 2 x level for these";
  // Most kinds use the level term, 2 x 3 + 30 = 36, for energy. Group 15 uses its level need of 40
  // on the next line, so 14 + 20 becomes 16 + 20.
  EXPECT_EQ(item_stats_at_level(5, 1, staff, 2).energy, 10 * 36 * 4 / 100 + 20);
  EXPECT_EQ(item_stats_at_level(15, 1, staff, 2).energy, 10 * 40 * 4 / 100 + 20);
  EXPECT_EQ(item_stats_at_level(15, 1, staff, 2).level, 0);
  EXPECT_EQ(item_stats_at_level(12, 44, staff, 2).level, 0);
  // The level need is shown as it stands, 40 at +2, with no increase for the item level. The
  // neighbouring index 44 shows none at all.
  EXPECT_EQ(item_stats_at_level(12, 43, staff, 2).level, 40);

  ItemDef armour;
  armour.defense = 30, armour.req_command = 10, armour.level = 20;
  EXPECT_EQ(item_stats_at_level(6, 1, armour, 11).defence, 41) << "shields add the level";
  EXPECT_EQ(item_stats_at_level(8, 1, armour, 11).defence, 30 + 33 + 3);
  // The same armour is changed from step to step, so the order of these checks matters: growth 3
  // gives 79 at +11, then growth 2 gives 48 at +9.
  armour.wing_tier = 3;
  EXPECT_EQ(item_stats_at_level(8, 1, armour, 11).defence, 30 + 44 + 3 + 2);
  armour.wing_tier = 2;
  EXPECT_EQ(item_stats_at_level(8, 1, armour, 9).defence, 30 + 18);
  EXPECT_EQ(item_stats_at_level(8, 1, armour, 1).command, 10 * 23 * 3 / 100 + 20) << "computed, unlike the requirement";
}

// The tier goes into ancient_set, which picks the first or the second set number listed for the
// kind. A durability of 0 makes a broken piece.
Item rule_piece(std::uint8_t group, std::uint16_t index, std::uint8_t tier, std::uint8_t durability = 10) {
  Item it = rule_item(group, index);
  it.ancient_set = tier;
  it.durability = durability;
  return it;
}

TEST(CountWornSetPieces, SlotsPartnersAndTiers) {
  items::ItemSets sets;
  // The type table needs its full size because it is indexed by item_kind_key. The set list is
  // kept at 8 so that number 9 falls outside it.
  sets.types.assign(items::kSetTypeRecords, {0, 0});
  sets.sets.resize(8);
  sets.types[items::item_kind_key(13, 8)] = {3, 0};  // a ring of set 3
  sets.types[items::item_kind_key(8, 4)] = {5, 3};   // armour of set 5, or 3 at tier 2
  sets.types[items::item_kind_key(9, 4)] = {5, 255};
  sets.types[items::item_kind_key(7, 4)] = {9, 0};   // a set number past the list
  // The results are compared by address, so these pointers are taken after the resize, which may
  // move the sets.
  const items::ItemSet* three = &sets.sets[3];
  const items::ItemSet* five = &sets.sets[5];

  // The armour in slot 3 meets set 5 first, then the ring in slot 10 meets set 3. Slot 4 brings
  // set 5 to 2, and the tier 2 armour in slot 6 brings set 3 to 2 through its second entry.
  const std::vector<ItemSlot> worn = {{3, rule_piece(8, 4, 1)}, {10, rule_piece(13, 8, 1)}, {11, rule_piece(13, 8, 1)},
                                      {4, rule_piece(9, 4, 1)},  {8, rule_piece(13, 8, 1)},  {2, rule_piece(7, 4, 1)},
                                      {40, rule_piece(13, 8, 1)}, {5, rule_piece(9, 4, 3)},  {6, rule_piece(8, 4, 2)}};
  EXPECT_EQ(count_worn_set_pieces(worn, sets), (std::vector<WornSetCount>{{five, 2}, {three, 2}}))
      << "twin rings once, the pet slot, a bag slot and tier 3 not at all; in the order first met";

  const std::vector<ItemSlot> broken = {{10, rule_piece(13, 8, 1, 0)}, {11, rule_piece(13, 8, 1)}};
  EXPECT_TRUE(count_worn_set_pieces(broken, sets).empty()) << "the second ring is the broken first one's twin";
  std::vector<ItemSlot> other_tier = broken;
  // A different ancient bonus means the rings are no longer twins, so the intact one counts
  // although the broken one comes first.
  other_tier[1].item.ancient_bonus = 2;
  EXPECT_EQ(count_worn_set_pieces(other_tier, sets), (std::vector<WornSetCount>{{three, 1}}));
}

TEST(ItemNameColour, ByKindOptionsAndLevel) {
  // The item is taken by value, so each case gets its own changed copy.
  auto with = [](Item it, std::uint8_t excellent, std::uint8_t ancient) {
    it.excellent = excellent;
    it.ancient_set = ancient;
    return it;
  };
  struct Case {
    Item item;
    std::size_t groups;
    std::uint8_t want;
  };
  // The sword rows show the ranking: level 7 gives 3, one option group gives 1, excellent gives 4,
  // and ancient gives 10 even when the item is excellent too. The rows for group 12 show that
  // neighbouring kinds can treat the same excellent bits differently.
  const Case cases[] = {
      {rule_item(0, 19), 0, 6},                 {rule_item(0, 1), 0, 0},                {rule_item(0, 1, 7), 0, 3},
      {rule_item(0, 1), 1, 1},                  {with(rule_item(0, 1), 1, 0), 2, 4},    {with(rule_item(0, 1), 1, 1), 2, 10},
      {rule_item(12, 15), 0, 3},                {rule_item(12, 40), 1, 1},              {rule_item(12, 40, 7), 0, 3},
      {with(rule_item(12, 40), 3, 0), 0, 0},    {with(rule_item(12, 41), 3, 0), 1, 4},  {rule_item(12, 41), 1, 1},
      {rule_item(13, 30, 7), 0, 3},             {with(rule_item(13, 37), 0, 1), 0, 1},  {rule_item(13, 33, 9), 1, 0},
      {rule_item(13, 14), 0, 3},                {rule_item(14, 13), 0, 3},              {rule_item(14, 21), 0, 3},
      {rule_item(14, 1, 9), 0, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(item_name_colour(c.item, c.groups), c.want) << int(c.item.group) << "/" << c.item.index << " level "
                                                         << int(c.item.level) << " groups " << c.groups;
  // The catalogue is shared by the whole program, so a listed kind changes colour without any
  // change to the item. EXPECT lets the test go on after a failure, so the list is still emptied
  // below and can't leak into later tests.
  replace_cash_shop_catalogue({{0, 1}});
  EXPECT_EQ(item_name_colour(rule_item(0, 1), 0), 12);
  replace_cash_shop_catalogue({});
  EXPECT_EQ(item_name_colour(rule_item(0, 1), 0), 0);
}

}  // namespace
}  // namespace orv::item_info
