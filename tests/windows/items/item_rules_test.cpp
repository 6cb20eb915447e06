// The item rules of the item handling: worn slots, the class check, jewels, high-value sales,
// right clicks, dropping, storage windows; and the poses of item models in their cells.
#include "windows/items/item_pose.hpp"
#include "windows/items/item_rules.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::windows;
using orv::items::Item;

// Fields left unset keep their defaults, so a plain rule item is neither excellent nor harmonised.
// The durability is above zero because a worn-out ring stops counting as high value.
Item rule_item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = 10;
  return it;
}

// The group alone does not settle the slot: group 12 gives slot 0, slot 7 or none depending on the
// index, and group 4 splits between slots 0 and 1. An empty optional means the item is not worn at
// all.
TEST(WearSlot, ByGroupAndIndex) {
  struct Case {
    std::uint8_t g;
    std::uint16_t i;
    std::optional<std::uint8_t> slot;
  };
  for (const Case& c : {Case{0, 5, 0}, Case{4, 8, 0}, Case{4, 0, 1}, Case{5, 21, 1}, Case{6, 3, 1}, Case{7, 1, 2},
                        Case{11, 1, 6}, Case{12, 120, 0}, Case{12, 36, 7}, Case{12, 20, std::nullopt},
                        Case{13, 3, 8}, Case{13, 5, 1}, Case{13, 20, 10}, Case{13, 26, 9}, Case{13, 30, 7},
                        Case{13, 99, 0}, Case{13, 6, std::nullopt}, Case{14, 0, std::nullopt}})
    EXPECT_EQ(wear_slot_of(c.g, c.i), c.slot) << int(c.g) << "/" << c.i;
}

// The second argument packs base class and stage as base x 4 + stage: 10 is base 2, stage 2, and
// 13 is base 3 with low bits 1. The base picks the byte in def.classes; 0 there refuses the class,
// any other value sets the stage needed.
TEST(ClassCheck, StagesAndSkippedChecks) {
  orv::items::ItemDef def;
  def.classes = {1, 0, 2, 3, 3, 0, 0};
  EXPECT_TRUE(class_check_passes(def, 0, 1)) << "base 0, stage 0";
  EXPECT_FALSE(class_check_passes(def, 4, 2)) << "a class byte of 0";
  EXPECT_FALSE(class_check_passes(def, 8, 3)) << "base 2 needs stage 2";
  EXPECT_TRUE(class_check_passes(def, 10, 3));
  EXPECT_TRUE(class_check_passes(def, 13, 4)) << "low bits 1 on base 3 count as stage 3";
  // 28 / 4 = 7, past the seven class bytes listed above, so there is nothing to compare and the
  // check passes.
  EXPECT_TRUE(class_check_passes(def, 28, 2)) << "no class code";
  // The same code 4 was refused above for its zero byte; a third argument of 0 skips the check
  // before that byte counts.
  EXPECT_TRUE(class_check_passes(def, 4, 0)) << "the class not known yet";
}

// The first argument is the jewel's index. Both sides of a limit are tried where there is one:
// jewel 13 still takes level 5 and refuses level 6, while jewel 14 takes level 8.
TEST(Jewels, LevelsOptionsAndHarmony) {
  EXPECT_TRUE(jewel_applies_to(13, rule_item(0, 1, 5)));
  EXPECT_FALSE(jewel_applies_to(13, rule_item(0, 1, 6)));
  EXPECT_TRUE(jewel_applies_to(14, rule_item(0, 1, 8)));
  EXPECT_FALSE(jewel_applies_to(14, rule_item(4, 7)));
  EXPECT_FALSE(jewel_applies_to(42, rule_item(12, 3))) << "no harmony on wings";
  EXPECT_TRUE(jewel_applies_to(42, rule_item(0, 1)));
  Item harmony = rule_item(0, 1);
  // A harmony already on the item swaps the two answers: 42 no longer applies, and 43 now does.
  harmony.harmony_kind = 2;
  EXPECT_FALSE(jewel_applies_to(42, harmony));
  EXPECT_TRUE(jewel_applies_to(43, harmony));
  EXPECT_FALSE(jewel_applies_to(13, rule_item(14, 1)));
  EXPECT_FALSE(jewel_applies_to(15, rule_item(0, 1)));
}

TEST(HighValue, WhatAsksBeforeASale) {
  EXPECT_FALSE(is_high_value_item(rule_item(8, 1, 4)));
  EXPECT_TRUE(is_high_value_item(rule_item(8, 1, 5)));
  // The same 15/1 without the excellent bit is refused below, so that bit alone makes the
  // difference.
  Item exc = rule_item(15, 1);
  exc.excellent = 1;
  EXPECT_TRUE(is_high_value_item(exc));
  EXPECT_FALSE(is_high_value_item(rule_item(15, 1)));
  EXPECT_TRUE(is_high_value_item(rule_item(14, 19)));
  // The ring has level 0 and no excellent bit, so its kind and remaining durability decide.
  Item ring = rule_item(13, 20);
  EXPECT_TRUE(is_high_value_item(ring));
  ring.durability = 0;
  EXPECT_FALSE(is_high_value_item(ring));
}

TEST(ItemClicks, RightClicksDropsAndStorage) {
  EXPECT_TRUE(right_click_usable(rule_item(14, 3)));
  EXPECT_FALSE(right_click_usable(rule_item(14, 35))) << "a later content tier, not switched on";
  EXPECT_TRUE(right_click_usable(rule_item(15, 2)));
  EXPECT_TRUE(right_click_usable(rule_item(13, 20, 2)));
  EXPECT_FALSE(right_click_usable(rule_item(13, 20, 3)));
  EXPECT_FALSE(right_click_usable(rule_item(0, 1)));

  // The second argument says whether the hero is dead; that answer comes back even for a plain
  // item that would otherwise raise no question.
  EXPECT_EQ(drop_question(rule_item(0, 1), true), "dead");
  // Level 9 is well above the 5 at which 8/1 already counts as high value, so the order of the
  // questions matters here.
  Item harmony = rule_item(0, 1, 9);
  harmony.harmony_kind = 1;
  EXPECT_EQ(drop_question(harmony, false), "harmony") << "before the value";
  EXPECT_EQ(drop_question(rule_item(14, 19), false), "expensive");
  EXPECT_EQ(drop_question(rule_item(14, 28), false), std::nullopt) << "a box";
  EXPECT_EQ(drop_question(rule_item(14, 1), false), std::nullopt);

  Open o;
  EXPECT_EQ(storage_window_open(nullptr), nullptr);
  // The side window is optional and must be set before its grids are reached through the arrow.
  o.side = SideWindow{.name = "vault"};
  o.side->grids.push_back(*make_window_grid(kExpandedVaultGrid, 0, 0, 8, 15));
  EXPECT_EQ(storage_window_open(&o), nullptr) << "the Expanded Vault alone does not count";
  o.side->grids.push_back(*make_window_grid(kVaultGrid, 0, 0, 8, 15));
  EXPECT_EQ(storage_window_open(&o), &o);
  // Assigning a new side window drops both vault grids, so the trade box is judged on its own;
  // afterwards only the name changes.
  o.side = SideWindow{.name = "store"};
  o.side->grids.push_back(*make_window_grid(kTradeBoxGrid, 0, 0, 8, 4));
  EXPECT_EQ(storage_window_open(&o), nullptr) << "a trade box only in a trade";
  o.side->name = "trade";
  EXPECT_EQ(storage_window_open(&o), &o);
}

// In a pose, entries 0 and 1 are the point across and down the cell, 2 is the scale and 6 to 8 are
// the turns about x, y and z. Kinds without a row of their own fall back to the default pose.
TEST(ItemPose, DefaultsSharedRowsAndTellingRows) {
  EXPECT_EQ(item_box_pose(16, 0), kDefaultCellPose);
  EXPECT_EQ(item_box_pose(7, 15), kDefaultCellPose) << "an index its group does not list";
  EXPECT_EQ(item_box_pose(0, 29), kDefaultCellPose);
  EXPECT_EQ(item_box_pose(0, 0), (CellPose{0.8f, 0.85f, 0.0025f, -0.02f, 0.03f, 0, 180, 270, 15, 0}));
  const CellPose p0 = item_box_pose(0, 0), p24 = item_box_pose(0, 24);
  for (std::size_t k = 0; k < 10; ++k)
    if (k != 2 && k != 7) EXPECT_EQ(p0[k], p24[k]) << "index 24 differs in scale and the turn about y only: " << k;
  EXPECT_EQ(item_box_pose(7, 1)[9], -160.0f);
  for (std::uint16_t i : {62, 70, 72}) EXPECT_EQ(item_box_pose(7, i)[9], -170.0f) << i;
  for (std::uint16_t i : {62, 72}) EXPECT_EQ(item_box_pose(8, i)[9], -113.0f) << i;
  EXPECT_EQ(item_box_pose(8, 2)[1], 1.05f);
  for (std::uint8_t g = 11; g <= 15; ++g) EXPECT_EQ(item_box_pose(g, g == 15 ? 20 : 1)[9], 0.0f) << int(g);
  EXPECT_EQ(item_box_pose(14, 63), (CellPose{0.5f, 0.95f, 0.007f, 0, 0.08f, 0, -50, -60, 0, 0}));
  EXPECT_EQ(item_box_pose(13, 4), (CellPose{0.5f, 0.6f, 0.0015f, 0, 0, 0, -90, -90, 0, 0}));
}

}  // namespace

namespace {

// Each exception drives one refusal or skip: 0/20 is two-handed, 13/8 has no definition, and 7/9
// shuts out base class 0. Everything else admits base classes 0 to 4.
std::optional<orv::items::ItemDef> wear_defs(std::uint8_t group, std::uint16_t index) {
  orv::items::ItemDef d;
  d.classes = {1, 1, 1, 1, 1, 0, 0};
  d.two_handed = group == 0 && index == 20;
  if (group == 13 && index == 8) return std::nullopt;
  if (group == 7 && index == 9) d.classes[0] = 0;
  return d;
}

// Every stat is 100, so a need of 100 is just met and 101 just missed. Level 0 stands for stats
// that have not arrived, and the nonzero class code keeps the class check active.
orv::canvas::Stats hero(std::uint16_t level = 100) {
  orv::canvas::Stats s;
  s.level = level;
  s.class_code = 2;
  s.strength = s.agility = s.vitality = s.energy = s.command = 100;
  return s;
}

TEST(CanWear, SlotFitClassStatsAndMaps) {
  const WearNeeds none;
  // The defaults are an ordinary map, a level 100 hero and no needs, so each call below spells out
  // only what it tests. The map comes before the stats and must be given whenever they are.
  auto wear = [&](std::uint8_t g, std::uint16_t i, std::uint8_t slot, std::uint8_t code, std::uint16_t map = 0,
                  const orv::canvas::Stats& s = hero(), const WearNeeds& n = WearNeeds{}) -> bool {
    return can_wear_in_slot(rule_item(g, i), slot, s, code, map, n, wear_defs);
  };
  // Code 4 is base class 1, which may use slot 1 for a one-handed weapon, as the next line shows;
  // the two hands alone cause this refusal.
  EXPECT_FALSE(wear(0, 20, 1, 4)) << "two-handed, slot 1, base class 1";
  EXPECT_TRUE(wear(0, 1, 1, 4)) << "one-handed";
  EXPECT_FALSE(wear(0, 1, 1, 0)) << "base class 0";
  // wear_slot_of names slot 10 for this ring, yet slot 11 has to be accepted as well.
  EXPECT_TRUE(wear(13, 20, 11, 0)) << "a ring in either ring slot";
  EXPECT_FALSE(wear(13, 26, 10, 0)) << "a pendant in a ring slot";
  // 14/1 has no worn slot and is refused in slot 3 below, but a bag slot asks nothing of the item.
  EXPECT_TRUE(wear(14, 1, 40, 0)) << "any bag slot";
  EXPECT_FALSE(wear(13, 3, 8, 0, 18)) << "the mount on a castle map";
  EXPECT_TRUE(wear(13, 3, 8, 0, 0));
  EXPECT_FALSE(wear(7, 9, 2, 0)) << "the class byte is 0";
  EXPECT_TRUE(wear(7, 9, 2, 28)) << "no class code: the check is skipped";
  // A need of 500 would fail against any stat of the hero, so passing shows that the needs are
  // skipped at level 0.
  EXPECT_TRUE(wear(7, 1, 2, 0, 0, hero(0), WearNeeds{500})) << "stats not received";
  EXPECT_FALSE(wear(7, 1, 2, 0, 0, hero(), WearNeeds{101}));
  EXPECT_FALSE(wear(7, 1, 2, 0, 0, hero(), WearNeeds{0, 0, 0, 101}));
  EXPECT_TRUE(wear(7, 1, 2, 0, 0, hero(), WearNeeds{100, 100, 100, 100, 100, 100}));
  EXPECT_TRUE(wear(13, 8, 3, 0)) << "no definition: any equipment slot";
  EXPECT_FALSE(wear(14, 1, 3, 0)) << "not worn at all";
  // This check takes neither slot nor map: it covers class and needs only, and 7/9 fails it
  // through its class byte.
  EXPECT_TRUE(meets_item_requirements(rule_item(7, 1), hero(), 0, none, wear_defs));
  EXPECT_FALSE(meets_item_requirements(rule_item(7, 9), hero(), 0, none, wear_defs));
}

}  // namespace

namespace {

TEST(CarriedItems, WhereABagOrAGridItemMayGoDown) {
  // Slot 0 is a filled worn slot, 20 a filled bag slot, and 30 holds the carried item itself,
  // which stays in the list while it is carried.
  const SlotItems inv{{0, rule_item(0, 1)}, {20, rule_item(14, 1)}, {30, rule_item(14, 1)}};
  CarryContext c;
  c.source = 30;
  // The context holds a pointer, so inv must outlive it and every copy made from it.
  c.inventory = &inv;
  c.item = rule_item(14, 1);
  c.stats = hero();
  c.defs = wear_defs;
  EXPECT_FALSE(may_place_carried_bag_item(false, 31, c)) << "no target";
  EXPECT_FALSE(may_place_carried_bag_item(true, 30, c)) << "its own slot";
  EXPECT_TRUE(may_place_carried_bag_item(true, 31, c));
  EXPECT_FALSE(may_place_carried_bag_item(true, 20, c)) << "taken";
  EXPECT_FALSE(may_place_carried_bag_item(true, 76, c)) << "no block open";
  // Opening one block is the only change between the two tries at slot 76, so the refusal above
  // came from the closed block.
  c.open_blocks = 1;
  EXPECT_TRUE(may_place_carried_bag_item(true, 76, c));
  EXPECT_FALSE(may_place_carried_bag_item(true, 0, c)) << "a taken worn slot";

  // The copy keeps the open block, the stats and the same inventory; only the source and the item
  // change.
  CarryContext from_trade = c;
  from_trade.source = kTradeBoxGrid;
  from_trade.item = rule_item(13, 20);
  // Slot 10 is free and is this ring's own slot, so the refusal can only come from the source
  // grid.
  EXPECT_FALSE(may_place_panel_item(true, 10, from_trade)) << "the trade box never onto the equipment";
  from_trade.source = kVaultGrid;
  EXPECT_TRUE(may_place_panel_item(true, 10, from_trade)) << "the vault may, onto a free slot it fits";
  EXPECT_FALSE(may_place_panel_item(true, 0, from_trade)) << "a taken slot";
  from_trade.item = rule_item(14, 1);
  // Slot 30 was the source in the bag case, but for an item from the vault it is simply a filled
  // slot.
  EXPECT_FALSE(may_place_panel_item(true, 30, from_trade)) << "a grid item never skips the cell it lands on";
}

}  // namespace
