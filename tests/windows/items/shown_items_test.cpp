// What the window cells show: the durability and requirement tints, the stack counts and their
// digit boxes, and which items stand in which cells (inventory, grids, quick slots, pictures).
#include "item_info/equipment.hpp"
#include "item_info/item_figures.hpp"
#include "windows/items/shown_items.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;
using namespace orv::windows;

// Small item and hero records are fed to the functions that decide what a cell shows, first to the
// tint and count functions alone and then to the whole list of shown items. The single-function
// tests fix the thresholds and colours, and the list tests check that rectangles, tints and counts
// end up on the right entry. Items differ by group, index, durability and level, and durability
// doubles as the stack size for potions.
items::Item cell_item(std::uint8_t group, std::uint16_t index, std::uint8_t durability, std::uint8_t level = 0) {
  items::Item it;
  it.group = group;
  it.index = index;
  it.durability = durability;
  it.level = level;
  return it;
}

// Colour channels are given as 0 to 255 and divided down, while alpha is already 0 to 1. The
// values are linear, so no sRGB conversion takes place.
engine::Color tint_rgba(float r, float g, float b, float a) { return engine::Color::linear_rgba(r / 255, g / 255, b / 255, a); }

canvas::Stats hero_of_strength(std::uint16_t strength) {
  canvas::Stats s;
  s.name = "Hero";
  s.level = 10;
  s.class_code = 1;
  s.strength = s.agility = strength;
  return s;
}

// The cases depend on a full durability of 20, which is why it is asserted first: 4, 6 and 10 are
// then 20, 30 and 50 percent and fall on the limits of the shades, while 11 is just past the last
// one.
TEST(CellTint, DurabilityShadesOnlyForWearingItemsWithAFullDurability) {
  ASSERT_EQ(item_info::item_max_durability(cell_item(0, 0, 0)), 20) << "the sword row's durability";
  const engine::Color plain = tint_rgba(80, 128, 128, 0.6f);
  struct Case {
    items::Item item;
    engine::Color want;
    const char* what;
  } cases[] = {
      {cell_item(0, 0, 0), tint_rgba(255, 0, 0, 0.4f), "worn out"},
      {cell_item(0, 0, 4), tint_rgba(255, 84, 0, 0.4f), "a fifth left"},
      {cell_item(0, 0, 6), tint_rgba(255, 168, 0, 0.4f), "three tenths"},
      {cell_item(0, 0, 10), tint_rgba(255, 255, 0, 0.4f), "half"},
      {cell_item(0, 0, 11), plain, "more than half"},
      {cell_item(4, 7, 0), plain, "arrows do not wear"},
      {cell_item(14, 3, 0), plain, "potions do not wear"},
      {cell_item(0, 1, 0), plain, "a kind without full durability"},
  };
  for (const Case& c : cases) EXPECT_EQ(cell_tint_colour(c.item), c.want) << c.what;
}

TEST(EquipmentTint, WearRedWhenTheHeroMayNotWearItAndNoneForRingsOfLevelTwo) {
  const float a = 64.0f / 255.0f;
  const items::Item sword = cell_item(0, 0, 20);
  EXPECT_FALSE(equipment_tint_colour(sword, 0, hero_of_strength(100), 0, 0)) << "in good repair and wearable";
  EXPECT_EQ(equipment_tint_colour(sword, 0, hero_of_strength(5), 0, 0), tint_rgba(255, 0, 0, a)) << "too weak";
  // The same wear gives other colours here than in a grid cell: at 4 of 20 the green is 38 instead
  // of 84, and at 6 of 20 it is 128 instead of 168.
  EXPECT_EQ(equipment_tint_colour(cell_item(0, 0, 4), 0, hero_of_strength(100), 0, 0), tint_rgba(255, 38, 0, a));
  EXPECT_EQ(equipment_tint_colour(cell_item(0, 0, 6), 0, hero_of_strength(100), 0, 0), tint_rgba(255, 128, 0, a));
  // Durability 0 and a strength of 5 would each be grounds for a tint, so an empty result shows
  // that these items are passed over before either check counts.
  EXPECT_FALSE(equipment_tint_colour(cell_item(13, 8, 0, 2), 10, hero_of_strength(5), 0, 0)) << "a ring of level 2";
  EXPECT_FALSE(equipment_tint_colour(cell_item(13, 20, 0, 1), 11, hero_of_strength(5), 0, 0));
}

TEST(StackCount, PotionsAndJewelsFromTwoBundlesByLevel) {
  EXPECT_EQ(stack_count(cell_item(14, 3, 5)), 5u);
  EXPECT_FALSE(stack_count(cell_item(14, 3, 1))) << "a stack of one shows no number";
  EXPECT_EQ(stack_count(cell_item(14, 88, 7)), 7u);
  EXPECT_FALSE(stack_count(cell_item(14, 13, 7))) << "a jewel is no stack";
  // Bundles take their count from the level, ten for each level counted from one: level 0 gives 10
  // and level 2 gives 30. Their durability is 0 here, so the number cannot come from there.
  EXPECT_EQ(stack_count(cell_item(12, 30, 0, 0)), 10u);
  EXPECT_EQ(stack_count(cell_item(12, 140, 0, 2)), 30u);
  EXPECT_FALSE(stack_count(cell_item(0, 0, 9)));
}

TEST(StackCount, DigitsStandAtTheCellsTopRightAndShrinkNoFurtherThanThe16Scale) {
  const auto boxes = count_digit_boxes(10, {100, 200, 120, 220}, 1.0f);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].digit, 1);
  EXPECT_EQ(boxes[1].digit, 0);
  EXPECT_FLOAT_EQ(boxes[0].rect.x0, 120 - 6 - 8.4f);
  EXPECT_FLOAT_EQ(boxes[0].rect.y0, 201);
  EXPECT_FLOAT_EQ(boxes[0].rect.x1 - boxes[0].rect.x0, 8.4f);
  EXPECT_FLOAT_EQ(boxes[0].rect.y1 - boxes[0].rect.y0, 11.2f);
  // Digits overlap, each starting 0.8 of a digit width after the one before. The first box starts
  // at 105.6 and the second at 112.32, which ends at 120.72, slightly past the cell's right edge.
  EXPECT_FLOAT_EQ(boxes[1].rect.x0 - boxes[0].rect.x0, 0.8f * 8.4f);
  // At scale 2 the digit is 17.92 units high, not 22.4, so its size does not follow the scale in
  // full.
  const auto big = count_digit_boxes(7, {0, 0, 40, 40}, 2.0f);
  EXPECT_FLOAT_EQ(big.at(0).rect.y1 - big.at(0).rect.y0, 11.2f * 1.6f);
}

// Holds all the inputs of one list and the latest list built from them. The pointers that find and
// in_last return point into that stored list, so the next call of find makes them invalid. Use
// in_last to get a second item from the same list.
struct Cells {
  Open open;
  inventory::Inventory inv;
  Hero hero_record;
  Pictures pictures;
  canvas::Stats stats = hero_of_strength(100);
  std::vector<ShownItem> last;
  std::vector<ShownItem> shown() { return shown_items({&open, &inv, stats, &hero_record, &pictures, 0}); }
  // Looked up in a fresh list.
  const ShownItem* find(std::uint8_t kind, std::uint8_t slot) {
    last = shown();
    return in_last(kind, slot);
  }
  const ShownItem* in_last(std::uint8_t kind, std::uint8_t slot) const {
    for (const ShownItem& s : last)
      if (s.kind == kind && s.slot == slot) return &s;
    return nullptr;
  }
};

TEST(ShownItems, InventoryCellsTheirTintsAndTheHeldItemsCell) {
  Cells c;
  c.open.inventory_open = true;
  c.inv.items[item_info::slot::kArmour] = cell_item(8, 0, 30);
  c.inv.items[20] = cell_item(14, 3, 5);
  c.inv.items[76] = cell_item(14, 3, 5);  // a block not opened
  const DockLayout layout = dock_slots(c.open);

  const ShownItem* armour = c.find(kOwnInventory, item_info::slot::kArmour);
  ASSERT_TRUE(armour);
  const PanelRect frame = *inventory_item_rect(layout, item_info::slot::kArmour, &armour->item);
  EXPECT_EQ(armour->rect, (PanelRect{frame.x0 + 1, frame.y0 - 10, frame.x1 - 3, frame.y1 - 4 - 10}))
      << "inset into its frame and moved up";
  c.inv.items[item_info::slot::kArmour].durability = 0;
  // The list is a snapshot, so the changed durability shows up only after a new lookup, which also
  // replaces the old armour pointer.
  armour = c.find(kOwnInventory, item_info::slot::kArmour);
  ASSERT_TRUE(armour && armour->tint);
  EXPECT_EQ(armour->tint->rect, (PanelRect{frame.x0 + 1, frame.y0, frame.x1 - 3, frame.y1 - 4}))
      << "its tint covers the inset slot box, not moved up";

  const ShownItem* potion = c.find(kOwnInventory, 20);
  ASSERT_TRUE(potion && potion->tint && potion->count);
  EXPECT_EQ(potion->tint->colour, tint_rgba(80, 128, 128, 0.6f));
  EXPECT_FALSE(potion->tint->equipment);
  EXPECT_EQ(*potion->count, 5u);
  // This lookup rebuilds the list, so the potion pointer must not be read again until it is
  // assigned anew below.
  EXPECT_FALSE(c.find(kOwnInventory, 76)) << "its block is closed";

  c.open.held = {true, kOwnInventory, 20};
  potion = c.find(kOwnInventory, 20);
  ASSERT_TRUE(potion);
  EXPECT_TRUE(potion->held_source);
  EXPECT_FALSE(potion->tint || potion->count) << "the held item's cell keeps its item but not its tint and count";
}

TEST(ShownItems, QuickSlotsShowTheLargestPotionCarriedAndPicturesFollow) {
  Cells c;
  // Both potions lie in the bag, and the one with the higher index must win although it sits in
  // the later cell.
  c.inv.items[30] = cell_item(14, 1, 3);
  c.inv.items[31] = cell_item(14, 2, 3);
  c.pictures.entries.push_back({cell_item(7, 0, 0), "market", 10, 20, 60, 80});
  const auto shown = c.shown();
  ASSERT_EQ(shown.size(), 2u) << "the inventory is closed: the quick slot and the picture only";
  EXPECT_EQ(shown[0].kind, kQuickSlotSource);
  EXPECT_EQ(shown[0].slot, 0);
  EXPECT_EQ(shown[0].item.index, 2) << "the largest healing potion carried";
  EXPECT_EQ(shown[0].rect, (PanelRect{10, 443, 30, 463}));
  EXPECT_FALSE(shown[0].tint || shown[0].count);
  EXPECT_EQ(shown[1].kind, kPictureSource);
  EXPECT_EQ(shown[1].pane, "market");
  EXPECT_EQ(shown[1].rect, (PanelRect{10, 20, 60, 80}));

  c.inv.items.clear();
  EXPECT_EQ(c.shown().size(), 1u) << "without a potion the slot shows nothing";
}

TEST(ShownItems, VaultCellsAreTintedAndCounted) {
  Cells c;
  c.open.inventory_open = true;
  WindowGrid vault = *make_window_grid(kVaultGrid, 15, 36, 8, 15);
  vault.items[0] = cell_item(14, 3, 4);
  vault.items[1] = cell_item(0, 0, 0);
  c.open.side = SideWindow{.name = "vault", .grids = {vault}};
  const ShownItem* potion = c.find(kVaultGrid, 0);
  ASSERT_TRUE(potion && potion->count && potion->tint);
  EXPECT_EQ(*potion->count, 4u);
  EXPECT_EQ(potion->tint->colour, tint_rgba(80, 128, 128, 0.6f)) << "a potion does not wear: the plain tint";
  // Read from the list that the potion's lookup built. Calling find here would leave the potion
  // pointer dangling before the loop below uses both.
  const ShownItem* sword = c.in_last(kVaultGrid, 1);
  ASSERT_TRUE(sword && sword->tint);
  EXPECT_EQ(sword->tint->colour, tint_rgba(255, 0, 0, 0.4f)) << "worn out";
  EXPECT_FALSE(sword->count);
  for (const ShownItem* s : {potion, sword}) {
    EXPECT_EQ(s->tint->rect, s->rect) << "the tint covers the item's cells";
    EXPECT_FALSE(s->tint->equipment);
  }
  // The grid starts at (15, 36) inside its window, so an x of 275 puts the window's left edge at
  // 260.
  EXPECT_EQ(potion->rect, (PanelRect{275, 36, 295, 56})) << "the vault's first cell, beside the inventory";
}

}  // namespace
