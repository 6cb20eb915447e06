/*
 * Small helpers that the trade module's systems share. Some read one value from the world and fall
 * back to a fixed result when its resource is missing, so callers need no check of their own.
 * Others split the inventory into bag and store box, or build the grids and side windows that show
 * them. Nothing is cached: each call works from the current resources or from its arguments.
 */
#include "trade/shared.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "trade_core/store_currency.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::trade {

void notice(engine::World& world, std::string text, engine::Color colour) {
  if (auto* log = world.get_resource_mut<chat::ChatLog>()) chat::post_notice(*log, std::move(text), colour);
}

// Without a Time resource the clock stands at 0, so times set from it count from there.
float game_clock(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

std::optional<std::uint16_t> current_map(const engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  if (!map) return std::nullopt;
  return map->record.map;
}

// Worked out anew from the current map on each call, so the answer can change when the map does.
std::uint8_t stores_currency_now(const engine::World& world) { return store_currency(current_map(world), pelk_only_stores()); }

// Level 0 stands for unknown and fails every minimum-level check.
std::uint16_t hero_level(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->level : 0;
}

BagItems bag_of(const inventory::Inventory* inventory) {
  BagItems bag;
  if (!inventory) return bag;
  // The upper bound is exclusive: slot kStoreFirst already belongs to store_box_of, so no item
  // lands in both maps.
  for (const auto& [slot, item] : inventory->items)
    if (slot >= inventory::kBagFirst && slot < inventory::kStoreFirst) bag.emplace(slot, item);
  return bag;
}

std::map<std::uint8_t, items::Item> store_box_of(const inventory::Inventory& inventory) {
  std::map<std::uint8_t, items::Item> box;
  // The keys change from inventory slots to store slots here, while bag_of keeps the inventory's
  // own numbers.
  for (const auto& [slot, item] : inventory.items)
    if (slot >= inventory::kStoreFirst && slot < inventory::kStoreFirst + kStoreSlots) box.emplace(store_slot(slot), item);
  return box;
}

void open_trading_window(windows::Open& open, std::string name, std::vector<windows::WindowGrid> grids) {
  windows::close_side_window(open);
  windows::SideWindow side;
  side.name = std::move(name);
  side.grids = std::move(grids);
  open.side = std::move(side);
  // A side window lives with the inventory beside it (the windows close one without it).
  open.inventory_open = true;
}

void close_trading_window(windows::Open& open, ui::Panes* panes, std::string_view name) {
  // Closes only the window the caller names, so a late close cannot shut another side window
  // opened since.
  if (!windows::side_is(open, name)) return;
  if (panes) panes->click_guard = ui::Panes::kClosedByItself;
  windows::close_side_window(open);
}

std::vector<windows::WindowGrid> trade_grids() {
  std::vector<windows::WindowGrid> grids;
  // A grid that cannot be made is left out, so the list may hold fewer than two.
  if (auto g = windows::make_window_grid(kPartnerGrid, 16, 68, 8, 4, 0)) grids.push_back(*g);
  if (auto g = windows::make_window_grid(windows::kTradeBoxGrid, 16, 274, 8, 4, 0)) grids.push_back(*g);
  return grids;
}

// Items and prices come by value, so the window has its own copy, and later changes to the
// caller's maps do not show in it by themselves.
windows::WindowGrid store_grid(std::uint8_t kind, std::map<std::uint8_t, items::Item> items,
                               std::map<std::uint8_t, std::uint32_t> prices) {
  windows::WindowGrid g = *windows::make_window_grid(kind, 16, 90, 8, 4, inventory::kStoreFirst);
  g.items = std::move(items);
  g.prices = std::move(prices);
  return g;
}

}  // namespace orv::trade
