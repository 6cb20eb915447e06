// The right-click rules of the item clicks: a bag item is sold, stored, dropped (boxes), drunk,
// used or worn; a worn item goes back to the bag; a side-window item comes into the bag.
#include "engine/log/log.hpp"
#include "i18n/text_table.hpp"
#include "inventory/potions.hpp"
#include "item_info/item_rules.hpp"
#include "windows/items/click_steps.hpp"
#include "windows/items/item_value.hpp"
#include "windows_core/grid_queries.hpp"
#include "windows_core/item_cells.hpp"
#include "windows_core/log_target.hpp"
#include "windows_core/pointer_geometry.hpp"

#include <fmt/ranges.h>

#include <array>

namespace orv::windows {
namespace {

bool is_box(const items::Item& t) {
  // 13/20 is a box only at levels 1 and 2; wearing_item makes the same split from the other side
  // and treats its other levels as gear that wears.
  if (t.group == 13 && t.index == 20) return t.level == 1 || t.level == 2;
  if (t.group != 14) return false;
  for (std::uint16_t i : {11, 28, 32, 33, 34, 45, 51})
    if (t.index == i) return true;
  return false;
}

bool is_ticket_or_scroll(const items::Item& t) {
  return (t.group == 13 && (t.index == 18 || t.index == 29)) || (t.group == 14 && (t.index == 10 || t.index == 19));
}

// Rule A's step 8: what a usable item does.
void use_item(ClickFrame& f, std::uint8_t slot, const items::Item& item) {
  // The verdict decides the outcome: 0 sends the use packet when there is a server, 1 shows the
  // verdict's text in a box, 2 asks for confirmation through f.out.choice. Other verdicts do
  // nothing.
  const UseVerdict v = item_use_verdict(item, f.stats.class_code, f.stats.level);
  switch (v.verdict) {
    case 0:
      if (f.server) net::send_use_item(*f.server, slot);
      break;
    case 1: {
      ui::Asks box;
      box.tell(item_info::game_text(v.text));
      for (ui::Ask& a : box.queue) f.out.asks.push_back(std::move(a));
      break;
    }
    case 2:
      f.out.choice = ChoiceAsked{"fruit", slot, fruit_name(item),
                                 {npc::ChoiceLine{std::string(i18n::tr("windows.use_this_fruit")), engine::colors::white}},
                                 {std::string(i18n::tr("windows.use"))}};
      break;
    default: break;
  }
}

// Rule A: a bag or expansion item. True when the frame stops.
bool bag_item_rule(ClickFrame& f, std::uint8_t slot, const items::Item& item) {
  // 1. The NPC shop buys it.
  if (f.open.side && find_grid(*f.open.side, kNpcGoodsGrid)) {
    // The shop is tested before everything else, so while goods are on offer a right click sells a
    // box, potion or scroll instead of using it.
    ORV_LOG(info, kLog, "windows: right-click sell slot {}", slot);
    sell_item(slot, item, f.stats.pelk, f.open, f.out, f.server);
    return true;
  }
  // 2. A storage grid takes it.
  if (storage_window_open(&f.open)) {
    const std::optional<GridFit> place = first_fit_in_open_grids(f.open.side->grids, nullptr, f.open.side->name, item);
    // With no room the frame still stops; falling through would drink or drop an item while a
    // storage window is open.
    if (!place) return true;
    const WindowGrid& g = *place->grid;
    ORV_LOG(info, kLog, "windows: right-click puts slot {} in {} cell {},{}", slot, grid_name(g.kind), place->column,
            place->row);
    // The cell becomes a row-major index offset by the grid's first slot: row 2, column 3 in a
    // grid 8 wide with first_slot 0 gives 2 * 8 + 3 = 19.
    const auto to = static_cast<std::uint8_t>(place->row * g.columns + place->column + g.first_slot);
    send_move(f, kOwnInventory, slot, wire_store(g.kind), to, {1, slot});
    return true;
  }
  // 3. Boxes are opened by dropping them.
  if (is_box(item)) {
    if (const std::optional<std::string_view> reason = drop_question(item, f.dead)) {
      ORV_LOG(info, kLog, "windows: right-click drop refused, slot {} ({})", slot, *reason);
      if (*reason != "dead") refuse(f, drop_refusal_text(*reason));
    } else {
      drop_at_hero(f, slot, item, "right-click");
    }
    return true;
  }
  // 4. Scrolls and tickets wait for the hero to live.
  if (f.dead && is_ticket_or_scroll(item)) {
    ORV_LOG(info, kLog, "windows: {} refused, dead", item.group == 14 && item.index == 10 ? "scroll" : "ticket");
    return true;
  }
  // 5. The potion pacing.
  if (!inventory::try_drink_potion(f.drinks, f.inventory, slot, f.stats, 0.5f)) {
    ORV_LOG(info, kLog,
            "windows: right-click on slot {} held back: the bar is full or the last potion hasn't shown yet", slot);
    return true;
  }
  // 6. A skill is learnt only by a hero who meets its requirements.
  if (teaches_skill(item.group, item.index) && !meets_item_requirements(item, f.stats, f.class_code)) {
    const item_info::ItemRequirements r = item_info::item_requirements(item);
    const std::array<unsigned, 6> asks{r.level, r.strength, r.agility, r.vitality, r.energy, r.command};
    // The level has no place in this array, since it is logged apart, so asks has six entries and
    // have only five.
    const std::array<unsigned, 5> have{f.stats.strength, f.stats.agility, f.stats.vitality, f.stats.energy,
                                       f.stats.command};
    ORV_LOG(info, kLog,
            "windows: right-click on slot {} refused: {} asks [{}] (level, str, agi, vit, ene, cmd), we have level {} [{}]",
            slot, kind_text(item), fmt::join(asks, ", "), f.stats.level, fmt::join(have, ", "));
    refuse(f, "You don't meet this item's requirements to learn its skill.");
    return true;
  }
  // 7. The item is used.
  ORV_LOG(info, kLog, "windows: right-click {}/{} in slot {}", item.group, item.index, slot);
  // Recorded before steps 8 and 9 decide, so an item that turns out to have no use is in the list
  // as well.
  f.out.used.push_back(UseItem{0, slot, item.group, item.index});
  // 8. Used by a right click: on to the other rules.
  if (right_click_usable(item)) {
    use_item(f, slot, item);
    // False lets right_click_rules go on to the side-window rule in the same frame.
    return false;
  }
  // 9. Worn.
  if (const std::optional<std::uint8_t> to = equip_target_slot(item, f.inventory, f.stats, f.class_code, f.map)) {
    ORV_LOG(info, kLog, "windows: right-click equips slot {} ({}) into slot {}", slot, kind_text(item), *to);
    send_move(f, kOwnInventory, slot, kOwnInventory, *to, {1, slot});
  } else if (wear_slot_of(item.group, item.index)) {
    ORV_LOG(info, kLog, "windows: right-click on slot {} doesn't equip: {} has no empty slot it fits", slot, kind_text(item));
  } else {
    ORV_LOG(info, kLog, "windows: right-click on slot {}: {} has no use, nothing sent", slot, kind_text(item));
  }
  return true;
}

// Rule B: a worn item back to the bag, with no side window open.
void worn_item_rule(ClickFrame& f, std::uint8_t slot, const items::Item& item) {
  // Tested before looking for room in the bag, so the player gets this message even when the bag
  // is full.
  if (only_flight_gear(f.map, slot, f.inventory)) {
    ORV_LOG(info, kLog, "windows: right-click keeps slot {} worn: no other wings or mount in Velisse", slot);
    refuse(f, std::string(i18n::tr("windows.you_can_t_take_off")));
    return;
  }
  if (const std::optional<std::uint8_t> bag = inventory::free_bag_slot_for_item(f.inventory, item)) {
    ORV_LOG(info, kLog, "windows: right-click unequips slot {} ({}) into bag slot {}", slot, kind_text(item), *bag);
    send_move(f, kOwnInventory, slot, kOwnInventory, *bag, {1, slot});
  } else {
    ORV_LOG(info, kLog, "windows: right-click keeps slot {} worn: the bag has no free cell for {}", slot, kind_text(item));
  }
}

// Rule C: a side-window item into the bag.
void side_item_rule(ClickFrame& f) {
  const auto hit = trading_item_at(f.open, f.x, f.y);
  if (!hit) return;
  const auto [kind, grid_slot] = *hit;
  // Items in these grids stay where they are on a right click. The caller has checked that
  // f.open.side is set, which the lookup below depends on.
  if (kind == 4 || kind == 253 || kind == kNpcGoodsGrid) return;
  const WindowGrid* grid = find_grid(*f.open.side, kind);
  if (!grid) return;
  const auto it = grid->items.find(grid_slot);
  if (it == grid->items.end()) return;
  const std::optional<std::uint8_t> bag = inventory::free_bag_slot_for_item(f.inventory, it->second);
  if (!bag) return;
  ORV_LOG(info, kLog, "windows: right-click takes {}/{} into bag slot {}", it->second.group, it->second.index, *bag);
  // Grid items are keyed from the grid's own zero, while the packet takes the slot with first_slot
  // added. The pending move below keeps the unshifted grid_slot, the key under which the item can
  // be found again in grid->items.
  send_move(f, wire_store(kind), static_cast<std::uint8_t>(grid_slot + grid->first_slot), kOwnInventory, *bag,
            {0, grid_slot});
  f.open.pending = PendingMove{true, kind, grid_slot};
}

}  // namespace

// Rules A and B share the inventory and exclude each other by slot: bag and expansion slots go to
// A, slots below kBagFirst to B, and B also needs the side window closed. Only A can stop the
// frame by returning true; otherwise rule C gets its turn.
bool right_click_rules(ClickFrame& f) {
  if (f.over_inventory) {
    const std::optional<std::uint8_t> slot =
        item_under_pointer(f.inventory.items, f.inventory.open_extensions, f.layout, f.x, f.y);
    const items::Item* item = slot ? inventory::item_at(f.inventory, *slot) : nullptr;
    if (item && bag_or_expansion(*slot)) {
      // A copy, because item points into f.inventory and the rule hands f on to other functions
      // while it still reads the item.
      const items::Item copy = *item;
      if (bag_item_rule(f, *slot, copy)) return true;
    } else if (item && *slot < kBagFirst && !f.open.side) {
      worn_item_rule(f, *slot, *item);
    }
  }
  if (f.over_trading && f.open.side) side_item_rule(f);
  return false;
}

}  // namespace orv::windows
