// The hero's items on the canvas: the equipment frames, the item under the pointer, the slot
// under a point, the column spans, the side-window grid that takes a carried item, and where a
// carried item would land.
#include "windows_core/drop_target.hpp"
#include "windows_core/item_kinds.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <gtest/gtest.h>

namespace orv::windows {
namespace {

using windows_test::one_by_one;

// The kind and the docked slots keep their defaults here, so this is the undocked layout. Leaving
// out expanded_x leaves the expansion window closed, and then the slots from 76 up have no place.
DockLayout original_at(float inventory_x, std::optional<float> expanded_x = std::nullopt) {
  DockLayout d;
  d.inventory = {true, inventory_x};
  if (expanded_x) d.expanded = {true, *expanded_x};
  return d;
}

// The default rects are 182 and 190 wide with 8 between them. The inventory's x follows the second
// slot, and trading is switched on only when one of the two spots is a dock.
DockLayout docked_at(Spot a, Spot b, float cell = 20, PanelRect ra = {260, 0, 442, 429}, PanelRect rb = {450, 0, 640, 429}) {
  DockLayout d;
  d.kind = kNoTradingKind;
  d.inventory = {true, rb.x0};
  d.slots = {DockedSlot{a, ra, 0, 0}, DockedSlot{b, rb, 0, 0}};
  d.cell = cell;
  if (a.kind == SpotKind::Dock || b.kind == SpotKind::Dock) d.trading = {true, 0};
  return d;
}

TEST(InventoryItemRect, EveryPartInBothLayouts) {
  const DockLayout o = original_at(450, 260);
  EXPECT_EQ(inventory_item_rect(o, 0), (PanelRect{465, 87, 511, 153})) << "the left hand's frame";
  // Bag slots start at 12, eight to a row, in cells of 20. Slot 21 is 9 past the start, so column
  // 1 and row 1: x 465 + 20, y 200 + 20.
  EXPECT_EQ(inventory_item_rect(o, 12), (PanelRect{465, 200, 485, 220}));
  const items::Item big = windows_test::two_by_four();
  EXPECT_EQ(inventory_item_rect(o, 21, &big), (PanelRect{485, 220, 525, 300})) << "column 1, row 1, 2 x 4";
  EXPECT_EQ(inventory_item_rect(o, 76 + 32, nullptr), (PanelRect{275, 132, 295, 152})) << "block 1";
  EXPECT_FALSE(inventory_item_rect(original_at(450), 76)) << "no expansion window";
  // Four blocks of 32 slots follow slot 76, so 203 is the last and 204 is one past the end.
  EXPECT_FALSE(inventory_item_rect(o, 204));
  EXPECT_FALSE(inventory_item_rect(DockLayout{}, 0)) << "no inventory";

  // Docked: the equipment in a 182-wide slot at scale 1, centred across and in its band.
  const DockLayout d = docked_at(Spot::equip(), Spot::pack(1), 20);
  EXPECT_FLOAT_EQ(docked_equipment_scale(260, 442), 1.0f);
  const PanelRect left_hand = *inventory_item_rect(d, 0);
  // 351 is the middle of the slot from 260 to 442; 15 and 87 are the frame's offsets inside the
  // undocked window, kept as they are because the scale is 1.
  EXPECT_NEAR(left_hand.x0, 351 - 98 + 15, 1e-3);
  EXPECT_NEAR(left_hand.y0, 214.1 - 120 + 87, 1e-3);
  EXPECT_FLOAT_EQ(docked_equipment_scale(0, 640), 2.3013158f) << "wide slots stop growing";
  EXPECT_FALSE(inventory_item_rect(d, 12)) << "no slot shows the bag";
  EXPECT_EQ(inventory_item_rect(d, 76), (PanelRect{458, 39.2f, 478, 59.2f}));
  EXPECT_EQ(inventory_item_rect(d, 76 + 32)->y0, 39.2f + 80) << "the odd block four cells lower, same slot";
  EXPECT_FALSE(inventory_item_rect(d, 76 + 64)) << "pack 2 not shown";
}

TEST(ItemUnderPointer, WornFirstOpenBlocksOnly) {
  const DockLayout o = original_at(450, 260);
  SlotItems inv{{9, one_by_one()}, {0, one_by_one()}, {12, one_by_one()}, {13, one_by_one()}, {76, one_by_one()}};
  // Overlaps are settled differently here than in slot_at_point, which picks the smallest frame
  // and so gives the necklace at nearly the same point.
  EXPECT_EQ(item_under_pointer(inv, 1, o, 450 + 58, 100), 0) << "inside the necklace and the left hand: lower slot first";
  EXPECT_EQ(item_under_pointer(inv, 1, o, 485, 210), 12) << "the shared edge of 12 and 13";
  EXPECT_EQ(item_under_pointer(inv, 1, o, 280, 50), 76);
  EXPECT_FALSE(item_under_pointer(inv, 0, o, 280, 50)) << "block 0 not open";
  EXPECT_FALSE(item_under_pointer(inv, 1, o, 300, 300));
}

TEST(SlotAtPoint, SmallestFrameThenBagAndBlocks) {
  const DockLayout o = original_at(450, 260);
  EXPECT_EQ(slot_at_point(o, 450 + 60, 100), 9) << "the necklace over the left hand";
  EXPECT_EQ(slot_at_point(o, 450 + 120, 160), 10) << "ring 10 over the pants";
  EXPECT_EQ(slot_at_point(o, 450 + 120, 60), 2) << "the helm is smaller than the wings it overlaps";
  EXPECT_EQ(slot_at_point(o, 450 + 30, 230), 12 + 8 + 0);
  // The point is 41 right and 21 below block 1's origin: column 2, row 1, so 8 + 2 past the
  // block's first slot.
  EXPECT_EQ(slot_at_point(o, 275 + 41, 132 + 21), 76 + 32 + 8 + 2);
  EXPECT_FALSE(slot_at_point(o, 275 + 41, 128)) << "between blocks 0 and 1";
  EXPECT_FALSE(slot_at_point(o, 450 + 5, 100));

  const DockLayout d = docked_at(Spot::pack(2), Spot::bag(), 20);
  // 85 below the grid's top is row 4 at 20 a cell, the first row of the second block: 76 + 64 + 32
  // = 172.
  EXPECT_EQ(slot_at_point(d, 268 + 5, 39.2f + 80 + 5), 172) << "pack 2's second block";
  EXPECT_EQ(slot_at_point(d, 458 + 25, 39.2f + 45), 12 + 16 + 1);
}

TEST(ColumnSpans, InventoryAndSidePanels) {
  const DockLayout o = original_at(450, 260);
  EXPECT_TRUE(over_inventory_column(o, 260, 10));
  EXPECT_FALSE(over_inventory_column(o, 640, 10)) << "right edge excluded";
  EXPECT_FALSE(over_inventory_column(o, 500, 433));
  const DockLayout d = docked_at(Spot::dock(2), Spot::stats());
  // The statistics slot counts as an inventory panel, while the dock counts as a side panel.
  EXPECT_EQ(inventory_panel_spans(d.slots), (std::vector<std::pair<float, float>>{{450, 640}}));
  EXPECT_EQ(side_panel_spans(d.slots), (std::vector<std::pair<float, float>>{{260, 442}}));
  EXPECT_FALSE(over_inventory_column(d, 300, 10));
}

TEST(SidePanelForCarriedItems, WhichGridsTakeWhat) {
  DockLayout o = original_at(450);
  o.trading = {true, 260};
  // All three grids cover the same place, so only their kinds can decide which one takes the item.
  const std::vector<WindowGrid> grids = {*make_window_grid(kNpcGoodsGrid, 15, 36, 8, 15),
                                         *make_window_grid(kExpandedVaultGrid, 15, 36, 8, 15),
                                         *make_window_grid(kTradeBoxGrid, 15, 36, 8, 15)};
  const auto bag = side_panel_for_bag_item(grids, o, 280, 40);
  ASSERT_TRUE(bag);
  EXPECT_EQ(bag->grid->kind, kExpandedVaultGrid) << "the NPC's goods never take an item";
  const auto from_vault = side_panel_for_panel_item(grids, o, kVaultGrid, 280, 40);
  ASSERT_TRUE(from_vault);
  EXPECT_EQ(from_vault->grid->kind, kExpandedVaultGrid) << "the vault and the Expanded Vault count as one";
  EXPECT_EQ(side_panel_for_panel_item(grids, o, kTradeBoxGrid, 280, 40)->grid->kind, kTradeBoxGrid);
  EXPECT_FALSE(side_panel_for_panel_item(grids, o, kNpcGoodsGrid, 280, 40));
  EXPECT_FALSE(side_panel_for_bag_item(grids, o, 100, 40));
}

TEST(InventoryDropTarget, FootprintCentredBlocksFinalThenBagThenEquipment) {
  const DockLayout o = original_at(450, 260);
  // The footprint is 40 x 80, so centring it puts its corner 60 right and 40 below the bag's
  // origin: column 3, row 2, slot 12 + 16 + 3 = 31.
  const items::Item tall = windows_test::two_by_four();
  // Pointer at 4 cells right and below the bag origin: a 2 x 4 item takes cell (3, 2).
  EXPECT_EQ(inventory_drop_target(o, tall.index, tall.group, 465 + 80, 200 + 80), (DropTarget{true, 31}));
  const items::Item one = one_by_one();
  // The centred corner lies 15 right of the block's origin and 5 above it, which goes to the
  // nearest cell: column 1, row 0.
  EXPECT_EQ(inventory_drop_target(o, one.index, one.group, 275 + 25, 132 + 5), (DropTarget{true, 76 + 32 + 1}));
  EXPECT_FALSE(inventory_drop_target(o, tall.index, tall.group, 275 + 5, 45 + 5).found)
      << "the block's band holds the pointer: final even with the footprint outside";
  EXPECT_EQ(inventory_drop_target(o, one.index, one.group, 275 + 25, 128), (DropTarget{}))
      << "between bands: no block, neither bag nor equipment";
  EXPECT_EQ(inventory_drop_target(o, one.index, one.group, 450 + 100, 170), (DropTarget{true, 4}));

  const DockLayout d = docked_at(Spot::pack(1), Spot::bag(), 20);
  // The corner is 75 below the grid's top, 3.75 cells, which rounds to row 4 and so lands in pack
  // 1's second block.
  EXPECT_EQ(inventory_drop_target(d, one.index, one.group, 268 + 5, 39.2f + 85), (DropTarget{true, 108}));
  EXPECT_EQ(inventory_drop_target(d, one.index, one.group, 458 + 5, 39.2f + 5), (DropTarget{true, 12}));
}

}  // namespace
}  // namespace orv::windows
