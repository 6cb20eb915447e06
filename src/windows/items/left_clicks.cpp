// The left-click rules of the item clicks: repairing in repair mode, picking an item up, putting
// the carried item down (its own place, a cell or slot, another item, a grid, the shop, the
// ground), dropping with Shift, and buying from the NPC shop.
#include "audio_core/sfx.hpp"
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "windows/items/click_steps.hpp"
#include "windows/items/item_value.hpp"
#include "windows_core/ask.hpp"
#include "windows_core/drop_target.hpp"
#include "windows_core/grid_geometry.hpp"
#include "windows_core/grid_queries.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <fmt/format.h>

#include <string>

namespace orv::windows {
namespace {

constexpr const char* kGetItemSound = "Sound/pGetItem.wav";
// Compared with the pointer's y, which grows downwards: a carried bag item at y 431 can go to the
// ground, one at y 432 stays carried.
constexpr float kBottomBarTop = 432.0f;

// Lists the same six indices of group 14 as jewel_kind in the placement preview. Change both
// together, or the preview will promise a jewel use that the click doesn't make.
bool is_jewel(const items::Item& t) {
  if (t.group != 14) return false;
  for (std::uint16_t i : {13, 14, 16, 42, 43, 44})
    if (t.index == i) return true;
  return false;
}

// Puts the item back in hand. left_click_rules clears the held flag before any put-down rule runs,
// so a path that wants the item to stay carried must call this before it returns, and a path that
// just returns ends the carry.
void carry(ClickFrame& f, std::uint8_t kind, std::uint8_t slot) { f.open.held = HeldItem{true, kind, slot}; }

// 1. Repair mode: the item under the pointer is repaired, nothing is carried or put down.
void repair_under_pointer(ClickFrame& f) {
  if (!f.over_inventory) return;
  const std::optional<std::uint8_t> slot =
      item_under_pointer(f.inventory.items, f.inventory.open_extensions, f.layout, f.x, f.y);
  // The slot is only dereferenced further down because a null item has already returned, and item
  // stays null when no slot was found.
  const items::Item* item = slot ? inventory::item_at(f.inventory, *slot) : nullptr;
  if (!item || !is_repairable(item->group, item->index)) return;
  // The last packet byte is 1 when no side window is open or the open one doesn't repair, and 0
  // when its NPC does.
  const bool self = !f.open.side || !f.open.side->npc_repairs;
  ORV_LOG(info, kLog, "repair: slot {}{}", *slot, self ? " (self)" : "");
  if (f.server) net::send_packet(*f.server, net::Packet{0xC1, 0x05, 0x34, *slot, static_cast<std::uint8_t>(self ? 1 : 0)});
  // Set even when there is no server to send to, so it marks the click itself and not a repair
  // that succeeded.
  f.open.repair_clicked = true;
}

// 3. A grid item put down over the inventory.
void grid_item_onto_inventory(ClickFrame& f, HeldItem carried) {
  // A missing side window, grid or item ends the carry here without calling carry, since the held
  // kind and slot no longer lead to anything.
  if (!f.open.side) return;
  const WindowGrid* grid = find_grid(*f.open.side, carried.kind);
  if (!grid) return;
  const auto it = grid->items.find(carried.slot);
  if (it == grid->items.end()) return;
  const items::Item& item = it->second;
  const DropTarget target = inventory_drop_target(f.layout, item.index, item.group, f.x, f.y);
  if (!may_place_panel_item(target.found, target.slot, carry_context(f, carried.kind, item))) {
    carry(f, carried.kind, carried.slot);
    return;
  }
  if (target.slot < kBagFirst) ORV_LOG(info, kLog, "windows: {}/{} worn straight into slot {}", item.group, item.index, target.slot);
  // Slots inside a grid count from 0, while the wire slot adds the grid's first_slot: with a
  // first_slot of 32, grid slot 5 is sent as 37.
  send_move(f, wire_store(carried.kind), static_cast<std::uint8_t>(carried.slot + grid->first_slot), kOwnInventory,
            target.slot, grid_move_record(*grid, carried.slot));
  // Keeps the grid's own kind and slot, without first_slot, so it names the source the way
  // find_grid and the items map look it up.
  f.open.pending = PendingMove{true, carried.kind, carried.slot};
}

// 3. An inventory item put down over the inventory.
void bag_item_onto_inventory(ClickFrame& f, HeldItem carried) {
  // The slot is looked up again at put-down because only its number was carried. If it has emptied
  // meanwhile, the carry ends.
  const items::Item* found = inventory::item_at(f.inventory, carried.slot);
  if (!found) return;
  const items::Item item = *found;
  const std::uint8_t from = carried.slot;
  const DropTarget target = inventory_drop_target(f.layout, item.index, item.group, f.x, f.y);
  const std::optional<std::uint8_t> under =
      item_under_pointer(f.inventory.items, f.inventory.open_extensions, f.layout, f.x, f.y);

  // 3.1 Over its own picture: back in place, or moved by the offset of the pointer.
  if (under == from) {
    // The pointer can be over the item's picture and still aim elsewhere: a two-cell-wide item
    // held by its other half may target the neighbouring cell. Only an exact match counts as
    // putting it back.
    if (target.found && target.slot == from) {
      ORV_LOG(info, kLog, "windows: slot {} put back", from);
      return;
    }
    // Carried again first, so a refused target leaves it in hand. The flag is cleared once more
    // only after the move has been sent.
    carry(f, kOwnInventory, from);
    if (may_place_carried_bag_item(target.found, target.slot, carry_context(f, from, item))) {
      send_move(f, kOwnInventory, from, kOwnInventory, target.slot, {1, from});
      f.open.held.held = false;
    }
    return;
  }
  const items::Item* other = under ? inventory::item_at(f.inventory, *under) : nullptr;
  // 3.2 Onto a stack of the same kind.
  if (other && bag_or_expansion(from) && bag_or_expansion(*under) && items_stack(item, *other)) {
    ORV_LOG(info, kLog, "windows: slot {} stacks onto slot {}", from, *under);
    send_move(f, kOwnInventory, from, kOwnInventory, *under, {1, from});
    f.out.sounds.emplace_back(kGetItemSound);
    return;
  }
  // 3.3 A jewel onto another bag item.
  if (other && is_jewel(item) && bag_or_expansion(*under)) {
    // This one pairing asks the player before anything is sent. At durability 255 the question is
    // skipped and jewel_applies_to decides as for other targets.
    if (item.index == 13 && other->group == 13 && other->index == 37 && other->durability != 255) {
      ui::Asks box;
      // Both slots travel in one number, the jewel's in the high byte and the target's in the low
      // one: slot 12 onto slot 20 gives 12 * 256 + 20 = 3092. Whoever handles the answer has to
      // split it the same way.
      open_ask(box, "stormwolf repair", from * 256 + *under, item_info::game_text(1865));
      // Takes the front of the local queue, so open_ask must have queued its question there first.
      f.out.asks.push_back(std::move(box.queue.front()));
    } else if (jewel_applies_to(item.index, *other)) {
      ORV_LOG(info, kLog, "windows: jewel in slot {} onto slot {}", from, *under);
      if (f.server) net::send_item_use(*f.server, from, *under);
      f.out.sounds.emplace_back(kGetItemSound);
    } else {
      // A jewel that doesn't suit the item stays in hand, and the return below keeps it from being
      // tried as a plain move.
      carry(f, kOwnInventory, from);
    }
    return;
  }
  // 3.4 A free cell or an empty equipment slot.
  if (target.found &&
      item_may_go_to(f.inventory.items, f.inventory.open_extensions, target.slot, item.index, item.group, from) &&
      can_wear_in_slot(item, target.slot, f.stats, f.class_code, f.map)) {
    send_move(f, kOwnInventory, from, kOwnInventory, target.slot, {1, from});
    return;
  }
  carry(f, kOwnInventory, from);
}

// 4. A grid item put down over the side window.
void grid_item_onto_side(ClickFrame& f, HeldItem carried) {
  if (!f.open.side) return;
  const WindowGrid* source = find_grid(*f.open.side, carried.kind);
  if (!source) return;
  const auto it = source->items.find(carried.slot);
  if (it == source->items.end()) return;
  const items::Item& item = it->second;
  const std::optional<GridHit> hit = side_panel_for_panel_item(f.open.side->grids, f.layout, carried.kind, f.x, f.y);
  if (!hit) {
    carry(f, carried.kind, carried.slot);
    return;
  }
  const WindowGrid& target = *hit->grid;
  // This helper takes group before index, while grid_cell_at_pointer in the bag rule takes index
  // before group. Swapped integers would go unnoticed by the compiler.
  const auto [column, row] = item_cell_at_pointer(hit->placement, item.group, item.index, f.x, f.y);
  const bool same_grid = target.kind == carried.kind;
  // The item's own slot is passed only within one grid. In another grid the same number would name
  // a different item.
  const bool fits = grid_item_fits(target, column, row, item, same_grid ? std::optional(carried.slot) : std::nullopt);
  if (!fits) {
    carry(f, carried.kind, carried.slot);
    return;
  }
  // Cells are numbered row by row: in a grid of 8 columns, row 2 and column 3 give 19. The number
  // is formed only once the fit is accepted.
  const auto to = static_cast<std::uint8_t>(row * target.columns + column);
  // Nothing is sent and nothing is carried again, so the item simply rests where it was.
  if (same_grid && to == carried.slot) {
    ORV_LOG(info, kLog, "windows: {}/{} put back", item.group, item.index);
    return;
  }
  send_move(f, wire_store(carried.kind), static_cast<std::uint8_t>(carried.slot + source->first_slot),
            wire_store(target.kind), static_cast<std::uint8_t>(to + target.first_slot), grid_move_record(*source, carried.slot));
  f.open.pending = PendingMove{true, carried.kind, carried.slot};
}

// 4. An inventory item put down over the side window: sold to the shop or placed in a grid.
void bag_item_onto_side(ClickFrame& f, HeldItem carried) {
  const items::Item* found = inventory::item_at(f.inventory, carried.slot);
  if (!found || !f.open.side) return;
  const items::Item item = *found;
  // With a goods grid open, this branch handles every bag item dropped on the side window, and the
  // grids further down are not tried.
  if (const WindowGrid* shop = find_grid(*f.open.side, kNpcGoodsGrid)) {
    const GridPlacement p = trading_grid_placement(f.layout, *shop);
    const bool over_shop = p.shown() && point_over_grid(shop->columns, shop->rows, p, f.x, f.y);
    // A true result from sell_item means the item stays in hand. Beside the shop's cells sell_item
    // isn't called at all, and the item stays carried too.
    if (!over_shop || sell_item(carried.slot, item, f.stats.pelk, f.open, f.out, f.server)) carry(f, kOwnInventory, carried.slot);
    return;
  }
  const std::optional<GridHit> hit = side_panel_for_bag_item(f.open.side->grids, f.layout, f.x, f.y);
  if (!hit) {
    carry(f, kOwnInventory, carried.slot);
    return;
  }
  const WindowGrid& target = *hit->grid;
  const auto [column, row] = grid_cell_at_pointer(item.index, item.group, hit->placement, f.x, f.y);
  // No slot is exempted from the fit test here, because the item comes from the inventory and
  // fills no cell of this grid.
  if (!grid_item_fits(target, column, row, item)) {
    carry(f, kOwnInventory, carried.slot);
    return;
  }
  send_move(f, kOwnInventory, carried.slot, wire_store(target.kind),
            static_cast<std::uint8_t>(row * target.columns + column + target.first_slot), {1, carried.slot});
}

// 5. Carried off the windows: an inventory item goes to the ground above the bottom bar.
void carried_off_the_windows(ClickFrame& f, HeldItem carried) {
  const items::Item* found = carried.kind == kOwnInventory ? inventory::item_at(f.inventory, carried.slot) : nullptr;
  if (!found || !(f.y < kBottomBarTop)) {
    // A grid item always stays carried off the windows, as does a bag item at or below the bar.
    // Only a bag slot that has emptied ends the carry.
    if (carried.kind != kOwnInventory || found) carry(f, carried.kind, carried.slot);
    return;
  }
  const std::optional<std::string_view> reason = drop_question(*found, f.dead);
  if (!reason) {
    // The tile callback may be unset or find no ground. Either way there is no place to drop, so
    // the item stays in hand.
    const std::optional<GroundTile> tile = f.ground_tile ? f.ground_tile() : std::nullopt;
    if (!tile) {
      carry(f, kOwnInventory, carried.slot);
      return;
    }
    ORV_LOG(info, kLog, "windows: drop slot {} at {},{} (hero at {})", carried.slot, tile->first, tile->second,
            f.hero_tile ? fmt::format("{},{}", f.hero_tile->first, f.hero_tile->second) : std::string("no tile"));
    if (f.server) net::send_drop_item(*f.server, tile->first, tile->second, carried.slot);
    return;
  }
  // The reason settles both message and carry: "dead" keeps the item in hand silently, "harmony"
  // keeps it and explains, and other reasons explain and let go. Letting go loses nothing, since
  // the item never left its inventory slot.
  if (*reason == "dead") {
    carry(f, kOwnInventory, carried.slot);
  } else if (*reason == "harmony") {
    refuse(f, drop_refusal_text(*reason));
    carry(f, kOwnInventory, carried.slot);
  } else {
    ORV_LOG(info, kLog, "windows: drop refused, slot {} is high value", carried.slot);
    refuse(f, drop_refusal_text(*reason));
  }
}

// 6. Nothing carried, over the inventory: Shift drops a bag item, else the item is picked up.
void pick_from_inventory(ClickFrame& f) {
  const std::optional<std::uint8_t> slot =
      item_under_pointer(f.inventory.items, f.inventory.open_extensions, f.layout, f.x, f.y);
  const items::Item* item = slot ? inventory::item_at(f.inventory, *slot) : nullptr;
  // Shift over a worn item doesn't drop it; the click falls through to an ordinary pick-up.
  if (f.shift && item && bag_or_expansion(*slot)) {
    if (const std::optional<std::string_view> reason = drop_question(*item, f.dead)) {
      ORV_LOG(info, kLog, "windows: shift-click drop refused, slot {} ({})", *slot, *reason);
      if (*reason != "dead") refuse(f, drop_refusal_text(*reason));
      return;
    }
    drop_at_hero(f, *slot, *item, "shift-click");
    return;
  }
  if (!item) return;
  if (only_flight_gear(f.map, *slot, f.inventory)) {
    ORV_LOG(info, kLog, "windows: slot {} stays worn: no other wings or mount in Velisse", *slot);
    refuse(f, std::string(i18n::tr("windows.you_can_t_take_off")));
    return;
  }
  ORV_LOG(info, kLog, "windows: picked up slot {}", *slot);
  // Only the slot number is recorded. The item stays in the inventory map until a move changes it.
  carry(f, kOwnInventory, *slot);
}

// 7. Nothing carried, over the side window: the shop sells, other grids give their item.
void pick_from_side(ClickFrame& f) {
  const auto hit = trading_item_at(f.open, f.x, f.y);
  // Kind 253 gives nothing to carry, just as the placement preview leaves that grid out.
  if (!hit || hit->first == 253) return;
  const auto [kind, grid_slot] = *hit;
  if (kind != kNpcGoodsGrid) {
    carry(f, kind, grid_slot);
    return;
  }
  const int count = f.shift ? 8 : 1;
  ORV_LOG(info, kLog, "windows: buy shop cell {}{}", grid_slot, f.shift ? fmt::format(" x{} (shift)", count) : std::string());
  // Shift sends eight separate buy requests for the same cell, without waiting for a reply between
  // them.
  for (int k = 0; k < count; ++k)
    if (f.server) net::send_shop_buy(*f.server, grid_slot);
}

}  // namespace

// Chooses one rule per click. Repair mode comes first and leaves the held item untouched. With an
// item in hand the click puts it down, otherwise it picks up or buys, and the inventory is tested
// before the side window. An empty hand off both windows does nothing.
void left_click_rules(ClickFrame& f) {
  if (f.open.repair_mode) {
    repair_under_pointer(f);
    return;
  }
  // Copied before the flag is cleared, because the rules still need the kind and slot and may hand
  // them back to carry.
  const HeldItem carried = f.open.held;
  f.open.held.held = false;
  if (carried.held && f.over_inventory) {
    if (carried.kind != kOwnInventory) grid_item_onto_inventory(f, carried);
    else bag_item_onto_inventory(f, carried);
  } else if (carried.held && f.over_trading) {
    if (carried.kind != kOwnInventory) grid_item_onto_side(f, carried);
    else bag_item_onto_side(f, carried);
  } else if (carried.held) {
    carried_off_the_windows(f, carried);
  } else if (f.over_inventory) {
    pick_from_inventory(f);
  } else if (f.over_trading) {
    pick_from_side(f);
  }
}

}  // namespace orv::windows
