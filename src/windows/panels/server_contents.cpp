/*
 * Turns the server's messages into the state of the side window. apply_side_window_events gathers
 * the frame's events and hands them one by one to apply_side_window_event, which branches on their
 * type. Order matters: an NPC talk stores the window kind by which a later item list chooses
 * between vault and shop, and prices are taken only once a shop stands in open.side. Move and sale
 * answers find their source slot in open.pending and clear it. The vault's lock and pelk take a
 * separate path through read_vault_answers.
 */
#include "windows/panels/server_contents.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "inventory/inventory.hpp"
#include "items/item_wire.hpp"
#include "shell/content.hpp"
#include "windows/items/inventory_slots.hpp"
#include "windows_core/log_target.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace orv::windows {
namespace {

// Both parts of the vault share one run of slot numbers: 0 to 119 fill the 8 x 15 main grid and
// 120 upwards the expanded one, so slot 125 is cell 5 there.
constexpr std::uint8_t kExpandedVaultFirst = 120;

// Little-endian: bytes 10 27 00 00 give 10000. The caller must have checked that at + 3 lies
// inside p.
std::uint32_t le32_at(std::span<const std::uint8_t> p, std::size_t at) {
  return std::uint32_t{p[at]} | std::uint32_t{p[at + 1]} << 8 | std::uint32_t{p[at + 2]} << 16 |
         std::uint32_t{p[at + 3]} << 24;
}

// A parked grid belongs to the window but is not in its grid list, so moves that touch it need
// this second look.
WindowGrid* grid_or_parked(SideWindow& side, std::uint8_t kind) {
  if (WindowGrid* g = find_grid(side, kind)) return g;
  if (side.parked && side.parked->kind == kind) return &*side.parked;
  return nullptr;
}

void apply_move_answer(Open& open, const net::ItemMoved& moved) {
  if (moved.target == 0xFF) {  // refused: the item stays where it is drawn
    open.pending.held = false;
    return;
  }
  // Copied before the flag is cleared, because the source kind and slot are still needed below.
  const PendingMove pending = open.pending;
  open.pending.held = false;
  if (!open.side) return;
  SideWindow& side = *open.side;
  // The source cell is emptied before the target is filled, so a move that ends on its own cell
  // keeps the item. Moves out of the inventory have no source cell to empty in these grids.
  if (pending.held && pending.kind != kOwnInventory)
    if (WindowGrid* from = grid_or_parked(side, pending.kind)) from->items.erase(pending.slot);

  std::uint8_t kind = moved.target, slot = moved.slot;
  if (kind == kVaultGrid) {
    if (slot >= kExpandedVaultFirst) {
      kind = kExpandedVaultGrid;
      slot = static_cast<std::uint8_t>(slot - kExpandedVaultFirst);
    }
  } else if (const WindowGrid* g = find_grid(side, kind)) {
    // Cells are keyed from 0 while the answer counts from the grid's first_slot.
    slot = static_cast<std::uint8_t>(slot - g->first_slot);
  }
  const std::optional<items::Item> item = moved.item ? items::parse_item(*moved.item) : std::nullopt;
  if (!item) return;
  if (kind != 253 && kind != kNpcGoodsGrid)
    if (WindowGrid* target = grid_or_parked(side, kind)) target->items[slot] = *item;

  // An item moved into the hero's store section shows in the personal store's grid too.
  if (moved.target == kOwnInventory) {
    // With first_slot 100 and 8 x 4 cells, slots 100 to 131 belong to the grid and slot 109
    // becomes cell 9. Grids that start at 0 are passed over, as they would match low inventory
    // slots.
    const std::uint8_t t = moved.slot;
    for (WindowGrid& g : side.grids) {
      if (g.kind == kExpandedVaultGrid || g.kind == 253 || g.kind == kNpcGoodsGrid || g.first_slot == 0) continue;
      if (t < g.first_slot || t >= g.first_slot + g.columns * g.rows) continue;
      g.items[static_cast<std::uint8_t>(t - g.first_slot)] = *item;
      break;
    }
  }
}

// Builds the new side window in a local and moves it into open at the end. The kind stored by the
// last NPC talk decides between vault and shop.
void apply_item_list(Open& open, const Hero& hero, const net::ItemList& list) {
  if (!open.talk) {
    ORV_LOG(info, kLog, "windows: a store list of {} items came after the talk ended, not shown", list.items.size());
    return;
  }
  const bool vault = open.server_window_kind == kVaultGrid;
  std::vector<std::pair<std::uint8_t, items::Item>> kept;
  for (const net::ItemEntry& e : list.items) {
    const std::optional<items::Item> item = items::parse_item(e.bytes);
    if (!item) continue;
    // Only shop goods are filtered by enabled content; stored vault items are kept whatever their
    // tier.
    if (!vault && !shell::content_enabled(shell::item_content_tier(item->group, item->index))) continue;
    kept.emplace_back(e.slot, *item);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  SlotItems by_slot;
  // When a slot comes twice the later entry wins, since the stable sort keeps arrival order among
  // equal slots.
  for (const auto& [slot, item] : kept) by_slot.insert_or_assign(slot, item);
  // Counts entries that did not parse, were filtered out or were replaced by a later one for the
  // same slot.
  const std::size_t hidden = list.items.size() - by_slot.size();

  SideWindow side;
  side.name = vault ? "vault" : "shop";
  side.npc_name = open.talk->name;
  if (vault) {
    // The map is ordered, so its last key is the highest slot. One item at 120 or above brings up
    // the expanded grid even if the hero is not marked as extended.
    const bool upper_items = !by_slot.empty() && by_slot.rbegin()->first >= kExpandedVaultFirst;
    if (hero.vault_extended || upper_items) {
      // -175 is 15 - 190, which puts this grid one window width to the left of the main one.
      WindowGrid expanded = *make_window_grid(kExpandedVaultGrid, -175.0f, 36.0f, 8, 15, kExpandedVaultFirst);
      for (auto it = by_slot.lower_bound(kExpandedVaultFirst); it != by_slot.end(); ++it)
        expanded.items.emplace(static_cast<std::uint8_t>(it->first - kExpandedVaultFirst), it->second);
      ORV_LOG(info, kLog, "windows: the Expanded Vault holds {} items", expanded.items.size());
      side.parked = std::move(expanded);
    }
    // Must come after the copy above: this drops the upper slots so that the main grid keeps 0 to
    // 119.
    by_slot.erase(by_slot.lower_bound(kExpandedVaultFirst), by_slot.end());
    WindowGrid main = *make_window_grid(kVaultGrid, 15.0f, 36.0f, 8, 15);
    main.items = std::move(by_slot);
    side.grids.push_back(std::move(main));
  } else {
    WindowGrid goods = *make_window_grid(kNpcGoodsGrid, 15.0f, 50.0f, 8, 15);
    goods.items = std::move(by_slot);
    side.grids.push_back(std::move(goods));
    // shop_pane draws the repair buttons and the sum line from this flag; it stays false when the
    // NPC's class is not known.
    side.npc_repairs = open.npc_class && (*open.npc_class == 243 || *open.npc_class == 246 || *open.npc_class == 251);
  }
  ORV_LOG(info, kLog, "windows: {} of {} with {} items{}, {} hidden", side.name, side.npc_name, list.items.size(),
          side.npc_repairs ? " (repairs)" : "", hidden);
  open.side = std::move(side);
  open.inventory_open = true;
  // Held item, pending move, repair mode and dock positions referred to the window just replaced,
  // so they are reset with it.
  open.held.held = false;
  open.pending.held = false;
  open.repair_mode = false;
  open.click_blocking = false;
  open.dock.slots = {};
  open.dock.first_rows = {0, 0};
}

// The slot comes from the pending move, so a confirmation without a pending inventory item removes
// nothing. The pending state is cleared even when the sale is refused.
void apply_sale(SideEventTargets& t, const net::Sold& sold) {
  const PendingMove pending = t.open.pending;
  t.open.pending.held = false;
  if (!sold.ok || !pending.held || pending.kind != kOwnInventory) return;
  ORV_LOG(info, kLog, "windows: sold slot {}, pelk now {}", pending.slot, sold.money);
  // Only noted here; apply_side_window_events removes the items once all events are applied.
  t.sold.push_back(pending.slot);
}

// The count sits in bytes 4 and 5 and the 9-byte entries start at byte 6, so two entries need 24
// bytes. In an entry, byte 0 is the goods slot, bytes 1 to 4 form the key and bytes 5 to 8 hold
// the price.
void apply_price_list(Open& open, std::span<const std::uint8_t> p) {
  if (p.size() < 6) return;
  const std::size_t n = std::size_t{p[4]} | std::size_t{p[5]} << 8;
  if (p.size() < 6 + 9 * n) return;  // a count past the message's end: the list is ignored whole
  if (!side_is(open, "shop")) return;
  SideWindow& side = *open.side;
  for (std::size_t k = 0; k < n; ++k) {
    const std::span<const std::uint8_t> e = p.subspan(6 + 9 * k, 9);
    const PriceKey key{static_cast<std::uint16_t>(e[2] | e[3] << 8), e[1], e[4]};
    const std::uint32_t price = le32_at(e, 5);
    auto [it, inserted] = side.npc_prices.try_emplace(key, price);
    // A key seen again keeps its lowest price: 500 and then 300 leaves 300. The slot's own price
    // below is stored as sent.
    if (!inserted) it->second = std::min(it->second, price);
    // 0xFF means no goods slot, so such an entry feeds only the prices by key.
    if (e[0] != 0xFF)
      if (WindowGrid* goods = find_grid(side, kNpcGoodsGrid)) goods->prices[e[0]] = price;
  }
  ORV_LOG(info, kLog, "windows: {} store prices from the server ({} kinds capped)", n, side.npc_prices.size());
}

// Reads p[0] unchecked, so p must not be empty; the caller passes at least 3 bytes. The message
// code is at byte 3 after C2 but at byte 2 after C1.
void apply_raw(Open& open, std::span<const std::uint8_t> p) {
  if (p.size() >= 4 && p[0] == 0xC2 && p[3] == 0x7B) return apply_price_list(open, p);
  if (p[0] == 0xC1 && (p.size() == 3 || p.size() == 4) && p[2] == 0x32)
    ORV_LOG(info, kLog, "windows: buy refused ({})", p.size() == 4 ? fmt::format("Some({:02X})", p[3]) : "None");
}

}  // namespace

void apply_side_window_event(SideEventTargets& t, const net::NetEvent& event) {
  if (const auto* moved = std::get_if<net::ItemMoved>(&event)) return apply_move_answer(t.open, *moved);
  if (const auto* talk = std::get_if<net::NpcTalk>(&event)) {
    t.open.server_window_kind = talk->kind;
    return;
  }
  if (const auto* list = std::get_if<net::ItemList>(&event)) return apply_item_list(t.open, t.hero, *list);
  if (const auto* sold = std::get_if<net::Sold>(&event)) return apply_sale(t, *sold);
  if (const auto* raw = std::get_if<net::Raw>(&event); raw && raw->bytes.size() >= 3) apply_raw(t.open, raw->bytes);
}

void apply_side_window_events(engine::World& world) {
  std::vector<net::NetEvent> events;
  for (const net::NetEvent& e : world.read<net::NetEvent>())
    if (std::holds_alternative<net::ItemMoved>(e) || std::holds_alternative<net::NpcTalk>(e) ||
        std::holds_alternative<net::ItemList>(e) || std::holds_alternative<net::Sold>(e) ||
        std::holds_alternative<net::Raw>(e))
      events.push_back(e);
  // Leaving before get_resource_mut matters, because taking Open mutably marks it changed and
  // makes the windows redraw.
  if (events.empty()) return;
  Open* open = world.get_resource_mut<Open>();
  if (!open) return;
  // Gives the reference in SideEventTargets something to bind to when there is no Hero resource.
  static const Hero kNoHero;
  const Hero* hero = world.get_resource<Hero>();
  SideEventTargets t{*open, hero ? *hero : kNoHero, {}};
  for (const net::NetEvent& e : events) apply_side_window_event(t, e);
  if (t.sold.empty()) return;
  if (auto* inventory = world.get_resource_mut<inventory::Inventory>())
    for (std::uint8_t slot : t.sold) remove_inventory_item(*inventory, slot);
}

// Pelk updates return false, since the result reports the lock alone. A pelk answer needs 12 bytes
// because the second amount ends at byte 11, and with a zero in byte 3 both amounts stay as they
// were.
bool apply_vault_answer(Vault& vault, std::span<const std::uint8_t> p, std::uint32_t* hero_pelk) {
  if (p.size() <= 2 || p[0] != 0xC1) return false;
  if (p[2] == 0x83 && p.size() >= 4) {
    const std::uint8_t protection = p[3];
    ORV_LOG(info, kLog, "vault: protection {}", protection);
    // Several protection values count as locked, so going from 1 to 10 is no change and causes no
    // redraw.
    const bool locked = protection == 1 || protection == 10 || protection == 11;
    if (locked == vault.locked) return false;
    vault.locked = locked;
    return true;
  }
  if (p[2] == 0x81 && p.size() >= 12) {
    const std::uint32_t in_vault = le32_at(p, 4), carried = le32_at(p, 8);
    ORV_LOG(info, kLog, "vault: pelk {} (inventory {}), ok {}", in_vault, carried, p[3]);
    if (p[3] != 0) {
      vault.pelk = in_vault;
      if (hero_pelk) *hero_pelk = carried;
    }
  }
  return false;
}

void read_vault_answers(engine::World& world) {
  for (const net::NetEvent& e : world.read<net::NetEvent>()) {
    const auto* raw = std::get_if<net::Raw>(&e);
    if (!raw || raw->bytes.size() <= 2 || raw->bytes[0] != 0xC1 || (raw->bytes[2] != 0x83 && raw->bytes[2] != 0x81)) continue;
    Vault* vault = world.get_resource_mut<Vault>();
    if (!vault) return;
    canvas::Stats* stats = world.get_resource_mut<canvas::Stats>();
    // Starts from the current amount, so an answer that brings no new pelk leaves the stats
    // unwritten below.
    std::uint32_t pelk = stats ? stats->pelk : 0;
    const bool lock_changed = apply_vault_answer(*vault, raw->bytes, &pelk);
    if (stats && stats->pelk != pelk) stats->pelk = pelk;
    if (lock_changed) (void)world.get_resource_mut<Open>();  // marked changed: the windows redraw
  }
}

}  // namespace orv::windows
