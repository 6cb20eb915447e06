/*
 * Answers two questions about the hero's items: which own slot the pointer is over, found by
 * testing its canvas point against the dock layout, and what an item is worth in sell or full
 * mode.
 */
#include "windows/items/inventory_hooks.hpp"

#include "ui/panel_pointer.hpp"
#include "windows/items/inventory_slots.hpp"
#include "windows/items/item_value.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/pointer_geometry.hpp"

namespace orv::windows {

std::optional<inventory::PointedBagSlot> bag_slot_under_pointer(engine::World& world) {
  const Open* open = world.get_resource<Open>();
  const inventory::Inventory* inv = world.get_resource<inventory::Inventory>();
  const std::optional<ui::CanvasPoint> p = ui::panel_under_pointer(world);
  if (!open || !inv || !p || !(p->y < 429.0f)) return std::nullopt;
  const DockLayout layout = dock_slots(*open);
  if (!layout.inventory.present || !over_inventory_column(layout, p->x, p->y)) return std::nullopt;
  inventory::PointedBagSlot pointed;
  const std::optional<std::uint8_t> slot = item_under_pointer(inventory_items(*inv), open_blocks(*inv), layout, p->x, p->y);
  // A worn slot or a store cell leaves slot empty, while the result itself still tells the caller
  // that the pointer is over the column.
  if (slot && *slot >= kBagFirst && *slot < kStoreFirst) pointed.slot = slot;
  return pointed;
}

std::int64_t inventory_item_value(const items::Item& item, bool selling) {
  return item_value(item, selling ? ValueMode::Sell : ValueMode::Full);
}

}  // namespace orv::windows
