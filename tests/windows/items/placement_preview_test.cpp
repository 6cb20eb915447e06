// The squares that show where the held item would land: every covered grid cell free, blocked
// or a jewel's target, and the verdict of the equipment slot under the pointer.
#include "item_info/equipment.hpp"
#include "windows/items/placement_preview.hpp"
#include "windows/windows_rig.hpp"
#include "windows_core/item_view.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;
using namespace orv::windows;

items::Item preview_item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
  items::Item it;
  it.group = group;
  it.index = index;
  it.level = level;
  it.durability = 20;
  return it;
}

struct Preview {
  Open open;
  inventory::Inventory inv;
  Preview() { open.inventory_open = true; }  // the bag at (465, 200), 20 units a cell
  PreviewResult at(float x, float y, std::uint16_t strength = 100) {
    PreviewInput in;
    in.open = &open;
    in.inventory = &inv;
    in.layout = dock_slots(open);
    in.has_point = true;
    in.x = x, in.y = y;
    in.stats.name = "Hero";
    in.stats.level = 50;
    in.stats.class_code = 1;
    in.stats.strength = in.stats.agility = strength;
    return placement_squares(in);
  }
  void hold(std::uint8_t slot, items::Item item) {
    inv.items[slot] = item;
    open.held = {true, kOwnInventory, slot};
  }
};

std::vector<SquareStatus> square_statuses(const PreviewResult& r) {
  std::vector<SquareStatus> out;
  for (const auto& s : r.squares) out.push_back(s.status);
  return out;
}

TEST(PlacementPreview, OneCellItemsOverFreeAndTakenCells) {
  Preview p;
  p.hold(75, preview_item(14, 7));  // the bag's last cell
  p.inv.items[13] = preview_item(14, 7);
  PreviewResult r = p.at(470, 205);
  ASSERT_EQ(r.squares.size(), 1u);
  EXPECT_EQ(r.squares[0], (PlaceSquareRect{{465, 200, 485, 220}, SquareStatus::Free}));
  r = p.at(490, 205);
  EXPECT_EQ(square_statuses(r), std::vector{SquareStatus::Blocked});
  EXPECT_EQ(square_statuses(p.at(620, 355)), std::vector{SquareStatus::Free}) << "its own cell does not block it";
  p.open.held.held = false;
  EXPECT_TRUE(p.at(470, 205).squares.empty()) << "nothing held";
}

TEST(PlacementPreview, AnItemPastTheGridsEdgeIsRedInsideAndNotDrawnOutside) {
  Preview p;
  p.hold(12, preview_item(3, 0));  // 2 x 4, held by its centre
  const PreviewResult r = p.at(622, 270);  // column 7 of 8: the item would take columns 7 and 8
  ASSERT_EQ(r.squares.size(), 4u) << "column 7 only, four rows";
  for (const auto& s : r.squares) {
    EXPECT_EQ(s.status, SquareStatus::Blocked);
    EXPECT_EQ(s.rect.x0, 605);
  }
}

TEST(PlacementPreview, JewelsMarkTheItemsTheyImprove) {
  Preview p;
  p.hold(75, preview_item(14, 13));
  p.inv.items[12] = preview_item(0, 0, 5);  // a sword of level 5 from (465, 200)
  PreviewResult r = p.at(470, 205);
  EXPECT_EQ(square_statuses(r), std::vector{SquareStatus::JewelTarget});
  ASSERT_TRUE(r.jewel_target);
  EXPECT_EQ(r.jewel_target->level, 5);
  p.inv.items[12].level = 6;
  EXPECT_EQ(square_statuses(p.at(470, 205)), std::vector{SquareStatus::Blocked});
}

TEST(PlacementPreview, EquipmentSlotVerdicts) {
  Preview p;
  const std::uint8_t hand = item_info::slot::kRightHand;
  const float hx = 450 + 38, hy = 120;  // the first hand's frame (15..61, 87..153) centre
  p.hold(hand, preview_item(0, 0));
  PreviewResult r = p.at(hx, hy);
  ASSERT_TRUE(r.equipment);
  EXPECT_EQ(r.equipment->first, hand);
  EXPECT_FALSE(r.equipment->second) << "its own slot: the wearing rules decide";
  const PanelRect frame = *inventory_item_rect(dock_slots(p.open), hand);
  EXPECT_EQ(r.squares.back(), (PlaceSquareRect{{frame.x0 + 1, frame.y0, frame.x1 - 3, frame.y1 - 4}, SquareStatus::Free}));
  EXPECT_EQ(p.at(hx, hy, 0).squares.back().status, SquareStatus::Refused) << "too weak for it";

  // An item of the NPC's goods over the empty slot is refused whatever the rules say.
  p.inv.items.erase(hand);
  WindowGrid goods = *make_window_grid(kNpcGoodsGrid, 15, 36, 8, 15);
  goods.items[0] = preview_item(0, 0);
  p.open.side = SideWindow{.name = "shop", .grids = {goods}};
  p.open.held = {true, kNpcGoodsGrid, 0};
  EXPECT_EQ(p.at(hx, hy).squares.back().status, SquareStatus::Refused);
  // Another item in the slot refuses too.
  p.inv.items[hand] = preview_item(0, 0, 1);
  p.hold(20, preview_item(0, 0));
  EXPECT_EQ(p.at(hx, hy).squares.back().status, SquareStatus::Refused);
}

TEST(PlacementPreview, SquaresAreRespawnedOnlyWhenTheyChange) {
  windows_test::WindowsRig t;
  t.open().inventory_open = true;
  t.world().resource_mut<inventory::Inventory>().items[75] = preview_item(14, 7);
  t.open().held = {true, kOwnInventory, 75};
  t.pointer(470, 205);
  t.frame();
  const auto first = t.with<PlaceSquare>();
  ASSERT_EQ(first.size(), 1u);
  t.pointer(480, 215);  // the same cell
  t.frame();
  EXPECT_EQ(t.with<PlaceSquare>(), first);
  t.pointer(490, 215);
  t.frame();
  ASSERT_EQ(t.with<PlaceSquare>().size(), 1u);
  EXPECT_NE(t.with<PlaceSquare>(), first);
  t.open().held.held = false;
  t.frame();
  EXPECT_TRUE(t.with<PlaceSquare>().empty());
}

}  // namespace
