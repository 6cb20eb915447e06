#pragma once
// Where the hero's own items stand on the canvas and what lies under a point: the equipment slot
// table, the rectangle of an inventory slot's item under the current layout, the item or slot
// under the pointer, the inventory and side-window column spans, and the side-window grid under a
// point that may take a carried item.
#include "items/item.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/open.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::windows {

// One equipment slot's frame in the character window's own coordinates (edges inclusive; on a
// 190-wide panel) and the picture of the empty slot.
struct EquipFrame {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  std::uint8_t slot = 0;
  std::string_view picture;
};
// Slot order: 0 the left hand (first hand), 1 the right hand, 2 helm, 3 armour, 4 pants, 5 gloves,
// 6 boots, 7 wings, 8 pet or mount, 9 pendant, 10 and 11 rings.
const std::array<EquipFrame, 12>& equipment_slot_frames();

// The scale of the equipment table in a docked slot x0..x1: min((x1 - x0 - 16) / 166, 2.3013158).
float docked_equipment_scale(float x0, float x1);

// The rectangle of the item in an inventory slot (its cell size when given), or none when that
// part of the inventory is not shown.
std::optional<PanelRect> inventory_item_rect(const DockLayout& layout, std::uint8_t slot,
                                             const items::Item* item = nullptr);

// The inventory slot (0..203) whose item's rectangle holds the point; worn items first, then the
// bag, then the open expansion blocks.
std::optional<std::uint8_t> item_under_pointer(const SlotItems& inventory, std::uint8_t open_blocks,
                                               const DockLayout& layout, float x, float y);

// The inventory slot at a point, where a carried item would go: an expansion cell, an equipment
// slot (the smallest frame holding the point), a bag cell; or none.
std::optional<std::uint8_t> slot_at_point(const DockLayout& layout, float x, float y);

// The x ranges of the inventory's columns: original layout columns 1 and 5 when present; docked,
// each slot showing Equip, Stats, Bag or Pack.
std::vector<std::pair<float, float>> inventory_column_spans(const DockLayout& layout);
bool over_inventory_column(const DockLayout& layout, float x, float y);

// The spans of the docking slots that show the inventory's spots, or a Dock, slot 0 first.
std::vector<std::pair<float, float>> inventory_panel_spans(const std::array<DockedSlot, 2>& slots);
std::vector<std::pair<float, float>> side_panel_spans(const std::array<DockedSlot, 2>& slots);

// A side-window grid under a point, with its placement.
struct GridHit {
  const WindowGrid* grid = nullptr;
  GridPlacement placement;
};
// The first grid under the point that takes inventory items (not 253 or 255).
std::optional<GridHit> side_panel_for_bag_item(const std::vector<WindowGrid>& grids, const DockLayout& layout, float x,
                                               float y);
// The first grid under the point that takes an item from grid `source`: the same grid, the vault
// and the Expanded Vault counting as one; never 253 or 255.
std::optional<GridHit> side_panel_for_panel_item(const std::vector<WindowGrid>& grids, const DockLayout& layout,
                                                 std::uint8_t source, float x, float y);

}  // namespace orv::windows
