/*
 * Works out up to two labels for what lies under the pointer, and the x at which they must end.
 * update_action_labels gathers Open, the inventory and the pointer from the world and passes them
 * as plain values to action_labels, which touches no world state. That function tries the
 * inventory column first and the trading column's grids second, and the first hit decides. When
 * nothing is hit, both labels stay empty.
 */
#include "windows/action_labels.hpp"

#include "i18n/text_table.hpp"
#include "ui/panel_pointer.hpp"
#include "windows/inventory_slots.hpp"
#include "windows/item_rules.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <algorithm>
#include <string>

namespace orv::windows {
namespace {

std::string label(std::string_view key) { return std::string(i18n::tr(key)); }

// Starts at 640 and drops to the leftmost left edge among the shown columns, or among the slots in
// use when docked: columns at 450 and 260 give 260.
float right_limit(const DockLayout& layout) {
  float limit = 640.0f;
  if (!layout.docked()) {
    for (const DockColumn* c : {&layout.inventory, &layout.trading, &layout.character, &layout.trading_extra, &layout.expanded})
      if (c->present) limit = std::min(limit, c->x);
  } else {
    for (const DockedSlot& s : layout.slots)
      if (s.spot.kind != SpotKind::None) limit = std::min(limit, s.rect.x0);
  }
  return limit;
}

bool any_grid(const SideWindow& side, bool (*wanted)(std::uint8_t)) {
  return std::any_of(side.grids.begin(), side.grids.end(), [&](const WindowGrid& g) { return wanted(g.kind); });
}

// The second label of one of the hero's bag items: what the side window would do with it.
std::optional<std::string> bag_item_action(const Open& open, const items::Item& item) {
  const std::optional<std::string> use = right_click_usable(item) ? std::optional(label("windows.use")) : std::nullopt;
  if (!open.side) return use;
  const SideWindow& side = *open.side;
  // The order of these tests is the priority: a side window with both a goods grid and a vault
  // grid would answer "sell".
  if (any_grid(side, [](std::uint8_t k) { return k == kNpcGoodsGrid; })) return label("windows.sell");
  if (any_grid(side, [](std::uint8_t k) { return k == kVaultGrid; })) return label("windows.store");
  if (any_grid(side, [](std::uint8_t k) { return is_mix_box(k); })) return label("windows.add");
  // The grid kind alone is not enough here; the side window must also be named "trade".
  if (side.name == "trade" && any_grid(side, [](std::uint8_t k) { return k == kTradeBoxGrid; })) return label("windows.add");
  return use;
}

}  // namespace

Pointed action_labels(const Open& open, const SlotItems& inventory, std::uint8_t open_blocks,
                      std::optional<std::pair<float, float>> point) {
  const DockLayout layout = dock_slots(open);
  Pointed out;
  out.right_limit = right_limit(layout);
  // right_limit is already set at this point, so it is valid even when no label is given.
  if (!point || open.held.held || open.click_blocking) return out;
  const auto [x, y] = *point;

  if (over_inventory_column(layout, x, y)) {
    if (const std::optional<std::uint8_t> slot = item_under_pointer(inventory, open_blocks, layout, x, y)) {
      if (open.repair_mode) {
        out.primary = label("windows.repair");
      } else {
        out.primary = label("windows.move");
        // Slots outside the range from kBagFirst up to, but not including, kStoreFirst get only
        // the move label.
        if (*slot >= kBagFirst && *slot < kStoreFirst) out.secondary = bag_item_action(open, inventory.at(*slot));
      }
      return out;
    }
  }
  if (over_trading_column(layout, x, y) && open.side && layout.trading.present && !open.side->grids.empty()) {
    for (const WindowGrid& grid : open.side->grids) {
      const GridPlacement placement = trading_grid_placement(layout, grid);
      if (!drop_slot_at(grid, placement, x, y)) continue;
      // Returning here, not continuing, ends the search with both labels empty.
      if (grid.kind == 253) return out;
      if (grid.kind == kNpcGoodsGrid) {
        out.primary = label("windows.buy");
      } else {
        out.primary = label("windows.move");
        if (grid.kind != 4) out.secondary = label("windows.take");
      }
      return out;
    }
  }
  return out;
}

void update_action_labels(engine::World& world) {
  const Open* open = world.get_resource<Open>();
  const Pointed* pointed = world.get_resource<Pointed>();
  if (!open || !pointed) return;
  const inventory::Inventory* inventory = world.get_resource<inventory::Inventory>();
  std::optional<std::pair<float, float>> point;
  if (const std::optional<ui::CanvasPoint> p = ui::panel_under_pointer(world)) point = std::pair{p->x, p->y};
  // Without an inventory the item list is empty and the block count 0, so the trading column can
  // still give labels.
  const Pointed next = action_labels(*open, inventory ? inventory_items(*inventory) : SlotItems{},
                                     inventory ? open_blocks(*inventory) : 0, point);
  if (!(next == *pointed)) world.resource_mut<Pointed>() = next;
}

}  // namespace orv::windows
