/*
 * Follows which items we put into a trade and, once it is over, checks them against the inventory
 * the server sends. A successful opening copies the bag and starts the tracking; while it lasts,
 * changes of our box are traced to bag slots. A result or our own cancel freezes that state as an
 * ended trade, and the first inventory list after the result settles it. The code writes only its
 * own record and the log; the bag and the windows are just read.
 */
#include "trade/ledger.hpp"

#include "engine/log/log.hpp"
#include "fmt/format.h"
#include "inventory/inventory.hpp"
#include "items/item_names.hpp"
#include "items/item_wire.hpp"
#include "net/events.hpp"
#include "player_core/routines.hpp"
#include "trade/log_target.hpp"
#include "trade/shared.hpp"
#include "trade_core/answers.hpp"
#include "windows_core/open.hpp"

#include <algorithm>

namespace orv::trade {
namespace {

std::string name_of(const items::Item& item) { return items::item_name_suffixes(item).text; }

const char* result_name(std::uint8_t r) {
  switch (r) {
    case 0: return "cancelled";
    case 1: return "done";
    case 2: return "a bag was full";
    case 3: return "timed out";
    case 4: return "an item can't be traded";
    default: return "unknown";
  }
}

std::string optional_number(std::optional<std::uint8_t> r) { return r ? fmt::format("Some({})", *r) : "None"; }

std::map<std::uint8_t, items::Item> side_items(const Ledger& ledger) {
  std::map<std::uint8_t, items::Item> out;
  for (const auto& [cell, entry] : ledger.our_side) out.emplace(cell, entry.item);
  return out;
}

// With equal sizes, finding every box cell in the record is enough to prove the two the same, so
// no second pass the other way is needed.
bool box_differs(const Ledger& ledger, const windows::SlotItems& box) {
  if (box.size() != ledger.our_side.size()) return true;
  for (const auto& [cell, item] : box) {
    auto it = ledger.our_side.find(cell);
    if (it == ledger.our_side.end() || !same_item(it->second.item, item)) return true;
  }
  return false;
}

// Starting over also drops an ended trade that was never settled and any cells still waiting for
// their source.
void start_ledger(Ledger& ledger, const BagItems& bag) {
  ledger = Ledger{};
  // The bag that find_source_slot will compare with the current one to see what left.
  ledger.bag = bag;
  ledger.tracking = true;
  std::string entries;
  for (const auto& text : player::slot_item_texts(bag)) entries += (entries.empty() ? "" : ", ") + text;
  ORV_LOG(info, kLog, "trade: our bag at the start ({} items): {}", bag.size(), entries);
}

}  // namespace

// Durability is ignored by giving the copy the other item's value, so two otherwise equal items
// with 20 and 18 count as the same.
bool same_item(const items::Item& a, const items::Item& b) {
  items::Item x = a;
  x.durability = b.durability;
  return x == b;
}

std::string our_side_text(const Ledger& ledger) {
  if (ledger.our_side.empty()) return "nothing";
  std::string out;
  for (const auto& [cell, entry] : ledger.our_side) {
    if (!out.empty()) out += ", ";
    out += fmt::format("cell {}: {}{}", cell, name_of(entry.item), entry.source ? fmt::format(" (from slot {})", *entry.source) : "");
  }
  return out;
}

void record_our_cancel(Ledger& ledger, const char* reason, const BagItems& bag, float now) {
  // A second cancel, or one after the server's result, leaves the recorded ending as it is.
  if (!ledger.tracking) return;
  ledger.tracking = false;
  ORV_LOG(info, kLog, "trade: we cancel ({}); our side: {}", reason, our_side_text(ledger));
  // The result stays empty until the server sends one, and until then inventory lists are not used
  // for settling.
  ledger.ended = LedgerEnd{bag, ledger.our_side, reason, now, std::nullopt};
}

// Looks for the slot an item came from by comparing the bag last seen with the bag now. With equal
// items in slots 12 and 15 and 15 now empty, the answer is 15. If both are still full it returns
// 12 but undecided, and the caller may ask again later.
SourceSlot find_source_slot(const Ledger& ledger, const items::Item& item, const BagItems& bag) {
  std::vector<std::uint8_t> candidates;
  for (const auto& [slot, seen] : ledger.bag)
    if (same_item(seen, item)) candidates.push_back(slot);
  if (candidates.empty()) return {false, std::nullopt, true};
  for (std::uint8_t slot : candidates) {
    auto now = bag.find(slot);
    if (now == bag.end() || !same_item(now->second, item)) return {true, slot, true};
  }
  // No slot has changed yet. A single candidate is certain all the same; among several, the first
  // is a guess.
  return {true, candidates.front(), candidates.size() == 1};
}

// Rebuilds our side from the box in two passes: cells that no longer match are set aside, then
// each box cell is explained as unchanged, moved from another cell, or newly come from the bag.
void sync_our_side(Ledger& ledger, const std::map<std::uint8_t, items::Item>& box, const BagItems& bag) {
  struct Aside {
    std::uint8_t cell;
    OurCell entry;
    bool back = false;
  };
  std::vector<Aside> aside;
  for (auto it = ledger.our_side.begin(); it != ledger.our_side.end();) {
    auto now = box.find(it->first);
    if (now == box.end() || !same_item(now->second, it->second.item)) {
      aside.push_back({it->first, it->second});
      // Erasing yields the next position, so the loop must not step forward as well.
      it = ledger.our_side.erase(it);
    } else {
      ++it;
    }
  }
  std::map<std::uint8_t, OurCell> next;
  for (const auto& [cell, item] : box) {
    if (auto kept = ledger.our_side.find(cell); kept != ledger.our_side.end()) {
      next.emplace(cell, kept->second);
      continue;
    }
    // An entry set aside is used once. Without the mark, two equal items would both be traced to
    // the same old cell.
    auto moved = std::find_if(aside.begin(), aside.end(), [&, &item = item](const Aside& a) { return !a.back && same_item(a.entry.item, item); });
    if (moved != aside.end()) {
      moved->back = true;
      ORV_LOG(info, kLog, "trade: our {} from cell {} to cell {}", name_of(item), moved->cell, cell);
      // The item keeps its first bag slot however often it is moved inside the box.
      next.emplace(cell, OurCell{item, moved->entry.source});
      continue;
    }
    const SourceSlot source = find_source_slot(ledger, item, bag);
    std::string from;
    std::optional<std::uint8_t> slot;
    if (source.found && source.decided) {
      slot = source.slot;
      from = fmt::format("bag slot {}", *slot);
    } else if (source.found) {
      slot = source.slot;
      from = "the bag";
      // The bag may show the change a frame later than the box, so the system looks again on its
      // next run.
      ledger.pending_cells.push_back(cell);
    } else {
      from = "a slot not seen";
    }
    ORV_LOG(info, kLog, "trade: our {} into cell {}, from {}", name_of(item), cell, from);
    next.emplace(cell, OurCell{item, slot});
  }
  // What no box cell has claimed was taken out of the trade.
  for (const Aside& a : aside)
    if (!a.back) ORV_LOG(info, kLog, "trade: our {} out of cell {}, back to the bag", name_of(a.entry.item), a.cell);
  ledger.our_side = std::move(next);
}

// Compares what we should still have with what the server lists. With A and B in the bag, B given
// away and A and C listed, A is back, C is what we got and nothing is missing.
void settle_trade(Ledger& ledger, const LedgerEnd& end, std::vector<std::pair<std::uint8_t, items::Item>> listed) {
  std::vector<items::Item> expected;
  for (const auto& [slot, item] : end.bag) expected.push_back(item);
  // An empty result does not equal 1, so it counts as not done.
  const bool done = end.result == std::uint8_t{1};
  if (done) {
    for (const auto& [cell, entry] : end.our_side) {
      ORV_LOG(info, kLog, "trade: gave {} (cell {})", name_of(entry.item), cell);
      auto it = std::find_if(expected.begin(), expected.end(), [&, &entry = entry](const items::Item& i) { return same_item(i, entry.item); });
      // One entry goes for each item given, so a second equal item is still expected to be there.
      if (it != expected.end()) expected.erase(it);
    }
  }
  LedgerOutcome outcome;
  for (const items::Item& item : expected) {
    auto it = std::find_if(listed.begin(), listed.end(), [&](const auto& e) { return same_item(e.second, item); });
    if (it == listed.end()) {
      outcome.missing.push_back(item);
      continue;
    }
    outcome.back.emplace_back(it->first, item);
    // A listed item can answer for one expected item only; two equal items need two entries.
    listed.erase(it);
  }
  if (!done) {
    for (const auto& [cell, entry] : end.our_side) {
      auto back = std::find_if(outcome.back.begin(), outcome.back.end(), [&, &entry = entry](const auto& b) { return same_item(b.second, entry.item); });
      if (back != outcome.back.end())
        ORV_LOG(info, kLog, "trade: our {} (cell {}, from slot {}) is back in slot {}", name_of(entry.item), cell,
                entry.source ? std::to_string(*entry.source) : std::string("?"), back->first);
      else
        ORV_LOG(info, kLog, "trade: {} ({}) is not in the inventory the server sent after the trade ({}, result {}): the server kept it",
                name_of(entry.item), fmt::format("offered in cell {}", cell), end.reason, optional_number(end.result));
    }
  }
  // Whatever is still listed matched nothing we had: the gain of a finished trade, or something
  // unexpected after a failed one.
  for (const auto& [slot, item] : listed)
    ORV_LOG(info, kLog, "trade: {} {} slot {}", done ? "got" : "the server also lists", name_of(item), slot);
  ORV_LOG(info, kLog, "trade: settled ({}): {} items back, {} missing", end.reason, outcome.back.size(), outcome.missing.size());
  ledger.last = std::move(outcome);
  ledger.our_side.clear();
}

void trade_ledger_system(engine::World& world) {
  const Ledger& seen = world.resource<Ledger>();
  const auto* inventory = world.get_resource<inventory::Inventory>();
  const auto* open = world.get_resource<windows::Open>();
  const windows::WindowGrid* box = open && windows::side_is(*open, "trade") ? windows::find_grid(*open->side, windows::kTradeBoxGrid) : nullptr;
  const float now = game_clock(world);
  // Work on a copy, written back only when it changed: most frames change nothing.
  Ledger ledger = seen;
  const BagItems bag = bag_of(inventory);

  // 1. Cells whose source slot waited a frame.
  for (std::uint8_t cell : std::exchange(ledger.pending_cells, {})) {
    // The waiting list has just been emptied, so a cell gets this one further try; if still
    // undecided, it keeps the guessed slot.
    auto it = ledger.our_side.find(cell);
    if (it == ledger.our_side.end()) continue;
    const SourceSlot s = find_source_slot(ledger, it->second.item, bag);
    if (s.found && s.decided) {
      ORV_LOG(info, kLog, "trade: cell {}'s {} left bag slot {}", cell, name_of(it->second.item), *s.slot);
      it->second.source = s.slot;
    }
  }
  // 2. The box watched.
  if (box && ledger.tracking && box_differs(ledger, box->items)) sync_our_side(ledger, box->items, bag);

  // 3. The frame's messages.
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    if (const auto* moved = std::get_if<net::ItemMoved>(&event)) {
      if (moved->target != windows::kTradeBoxGrid || !moved->item) continue;
      const auto item = items::parse_item(*moved->item);
      if (!item) continue;
      // Without a box on screen there is no grid to watch, so the server's message itself is taken
      // as the change.
      if (ledger.tracking && !box) {
        auto have = ledger.our_side.find(moved->slot);
        if (have == ledger.our_side.end() || !same_item(have->second.item, *item)) {
          // The other cells are copied unchanged, because sync_our_side expects the full box and
          // would take absent cells for items withdrawn.
          auto next = side_items(ledger);
          next[moved->slot] = *item;
          sync_our_side(ledger, next, bag);
        }
      } else if (ledger.ended) {
        ORV_LOG(info, kLog, "trade: a late answer put our {} in cell {} after we cancelled", name_of(*item), moved->slot);
      }
    } else if (const auto* raw = std::get_if<net::Raw>(&event)) {
      const auto answer = decode_trade_packet(raw->bytes);
      if (!answer) continue;
      if (const auto* opened = std::get_if<answer::OpenAnswer>(&*answer)) {
        // Refused openings leave the record alone.
        if (opened->result == 1) start_ledger(ledger, bag);
      } else if (const auto* result = std::get_if<answer::Result>(&*answer)) {
        ORV_LOG(info, kLog, "trade: result {} ({}); our side: {}", result->result, result_name(result->result), our_side_text(ledger));
        // After our own cancel the ending already exists. The result completes it and restarts the
        // wait: cancelled at 50 with the result at 52, the time runs out after 57.
        if (ledger.ended) {
          ledger.ended->result = result->result;
          ledger.ended->time = now;
        } else {
          ledger.ended = LedgerEnd{bag, ledger.our_side, "the server ended it", now, result->result};
        }
        ledger.tracking = false;
      }
    } else if (const auto* list = std::get_if<net::InventoryList>(&event)) {
      // A list that arrives before the result may still show the bag as it was during the trade,
      // so it is not used.
      if (!ledger.ended || !ledger.ended->result) continue;
      std::vector<std::pair<std::uint8_t, items::Item>> listed;
      for (const net::ItemEntry& e : list->items)
        if (e.slot >= inventory::kBagFirst && e.slot < inventory::kStoreFirst)
          if (auto item = items::parse_item(e.bytes)) listed.emplace_back(e.slot, *item);
      // Moved out before the reset, as settling still needs the ending.
      const LedgerEnd end = std::move(*ledger.ended);
      ledger.ended.reset();
      settle_trade(ledger, end, std::move(listed));
    }
  }
  // 4. No inventory in time.
  if (ledger.ended && now - ledger.ended->time > 5.0f) {
    ORV_LOG(warn, kLog, "trade: no inventory from the server {} s after the trade ended ({}, result {}); the bag shows what it had", 5,
            ledger.ended->reason, optional_number(ledger.ended->result));
    ledger.ended.reset();
    ledger.our_side.clear();
  }
  // 5. The bag as last seen.
  if ((ledger.tracking || ledger.ended) && ledger.bag != bag) ledger.bag = bag;
  if (!(ledger == seen)) world.resource_mut<Ledger>() = std::move(ledger);
}

}  // namespace orv::trade
