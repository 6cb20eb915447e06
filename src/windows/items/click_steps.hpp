#pragma once
// The small steps the right- and left-click rules share: a move sent and queued, a notice, the
// names of items and grids in log lines.
#include "engine/log/log.hpp"
#include "item_info/game_text.hpp"
#include "windows/items/click_ops.hpp"
#include "windows/items/item_clicks.hpp"
#include "windows/items/item_rules.hpp"
#include "windows_core/log_target.hpp"

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace orv::windows {

// Sends the move and appends its pending entry right after.
inline void send_move(ClickFrame& f, std::uint8_t from_store, std::uint8_t from_slot, std::uint8_t to_store,
                      std::uint8_t to_slot, inventory::PendingMove record) {
  if (f.server) net::send_item_move(*f.server, from_store, from_slot, to_store, to_slot);
  f.out.moves.push_back(record);
}

// The entry of a move out of a side-window grid: the personal store's cells lie in the slot map.
inline inventory::PendingMove grid_move_record(const WindowGrid& grid, std::uint8_t grid_slot) {
  if (grid.kind == 4) return {1, static_cast<std::uint8_t>(grid.first_slot + grid_slot)};
  return {0, grid_slot};
}

inline void refuse(ClickFrame& f, std::string text) { f.out.notices.push_back({std::move(text), kRefusalRed}); }

inline const char* grid_name(std::uint8_t kind) {
  if (kind == kExpandedVaultGrid) return "the Expanded Vault";
  if (kind == kTradeBoxGrid) return "trade";
  if (kind == kVaultGrid) return "vault";
  return "mix box";
}

inline CarryContext carry_context(const ClickFrame& f, std::uint8_t source, const items::Item& item) {
  CarryContext c;
  c.source = source;
  c.inventory = &f.inventory.items;
  c.open_blocks = f.inventory.open_extensions;
  c.item = item;
  c.stats = f.stats;
  c.class_code = f.class_code;
  c.map = f.map;
  return c;
}

inline bool bag_or_expansion(std::uint8_t slot) { return slot >= kBagFirst && slot <= kExpansionLast; }

// "group/index+level".
inline std::string kind_text(const items::Item& item) { return fmt::format("{}/{}+{}", item.group, item.index, item.level); }

// Drops the slot at the hero's tile. The tile goes on the wire as a byte each way, so a tile off
// the 256 x 256 map (the hero placed by no map message), or no hero at all, sends nothing.
inline void drop_at_hero(ClickFrame& f, std::uint8_t slot, const items::Item& item, std::string_view how) {
  if (!f.hero_tile) {
    ORV_LOG(info, kLog, "windows: {} drop of slot {} refused: the hero stands on no tile yet", how, slot);
    return;
  }
  const auto [x, y] = *f.hero_tile;
  if (x < 0 || x > 255 || y < 0 || y > 255) {
    ORV_LOG(info, kLog, "windows: {} drop of slot {} refused: the hero's tile {},{} is off the map", how, slot, x, y);
    return;
  }
  ORV_LOG(info, kLog, "windows: {} drops slot {} ({}) at {},{}", how, slot, kind_text(item), x, y);
  if (f.server) net::send_drop_item(*f.server, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), slot);
}

// Game text 269 for a valuable item, 2217 for one with a harmony option.
inline std::string drop_refusal_text(std::string_view reason) {
  return item_info::game_text(reason == "harmony" ? 2217 : 269);
}

}  // namespace orv::windows
