/*
 * Goes once through the slot map, keeping the best slot so far and adding up the stacks of all
 * slots that pass the filters. search_place is both the first filter, as equipment, closed blocks
 * and store cells have no place, and the source of the column and row that better_place compares.
 */
#include "inventory/bag_search.hpp"

#include "shell/content.hpp"

#include <algorithm>

namespace orv::inventory {
namespace {

// Where a searched slot stands: bag (block -1) or extension block 0..3, with its column and row.
struct SearchPlace {
  int block = -1;
  int column = 0, row = 0;
};

std::optional<SearchPlace> search_place(const Inventory& inventory, unsigned slot) {
  // Slot 29 is 17 cells into the bag: column 17 % 8 = 1, row 17 / 8 = 2.
  if (is_bag_slot(slot)) return SearchPlace{-1, static_cast<int>(slot - kBagFirst) % 8, static_cast<int>(slot - kBagFirst) / 8};
  if (!is_open_extension_slot(inventory, slot)) return std::nullopt;
  // Slot 110 is 34 cells past the first extension slot: block 34 / 32 = 1, cell 2, so column 2,
  // row 0.
  const int block = static_cast<int>(slot - kExtensionFirst) / kExtensionSlots;
  const int at = static_cast<int>(slot - kExtensionFirst) % kExtensionSlots;
  return SearchPlace{block, at % 8, at / 8};
}

// The better of two slots of one kind.
bool better_place(const SearchPlace& a, const SearchPlace& b) {
  if (a.block != b.block) return a.block < b.block;  // the bag (-1) first, then the lower block
  if (a.column != b.column) return a.column > b.column;
  return a.row > b.row;
}

std::uint32_t carried_of(const items::Item& item) {
  if (item.group == 14 && (item.index == 9 || item.index == 10 || item.index == 20)) return 1;
  return item.durability == 0 ? 1 : item.durability;
}

}  // namespace

BagFind find_bag_item(const Inventory& inventory, std::span<const ItemKind> kinds, bool match_level,
                      std::uint8_t level) {
  BagFind out;
  // One past the last rank, so the first match is taken without comparing it with the unset
  // `best`.
  std::size_t best_kind = kinds.size();
  SearchPlace best{};
  for (const auto& [slot, item] : inventory.items) {
    const std::optional<SearchPlace> place = search_place(inventory, slot);
    if (!place) continue;
    const auto kind = std::find(kinds.begin(), kinds.end(), ItemKind{item.group, item.index});
    if (kind == kinds.end()) continue;
    if (!shell::content_enabled(shell::item_content_tier(item.group, item.index))) continue;
    if (match_level && item.level != level && !is_healing_potion(item.group, item.index)) continue;
    // Added before the ranking, so slots that lose to a better one still count.
    out.carried += carried_of(item);
    const auto rank = static_cast<std::size_t>(kind - kinds.begin());
    if (rank < best_kind || (rank == best_kind && better_place(*place, best))) {
      best_kind = rank;
      best = *place;
      out.found = true;
      out.slot = slot;
    }
  }
  return out;
}

}  // namespace orv::inventory
