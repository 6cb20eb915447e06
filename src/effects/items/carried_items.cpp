/*
 * Looks up entry n in a fixed table of group and index pairs, then scans the inventory until an
 * item in the bag matches both numbers.
 */
#include "effects/items/carried_items.hpp"

#include "inventory/inventory.hpp"

#include <array>

namespace orv::effects {
namespace {

struct Listed {
  std::uint8_t group;
  std::uint16_t index;
};
constexpr std::array<Listed, 10> kListedItems{{{14, 13}, {14, 14}, {14, 16}, {14, 22}, {14, 31},
                                               {14, 41}, {14, 42}, {12, 15}, {14, 43}, {14, 44}}};
constexpr std::uint8_t kFirstBagSlot = 12;
constexpr std::uint8_t kBagSlotEnd = 204;

}  // namespace

bool carries_listed_item(const inventory::Inventory& inventory, std::uint32_t n) {
  if (n >= kListedItems.size()) return false;  // no such entry: never carried
  const Listed want = kListedItems[n];
  for (const auto& [slot, item] : inventory.items) {
    // The end is exclusive: slots 12 to 203 count, while a listed item in slot 11 or 204 is passed
    // over.
    if (slot < kFirstBagSlot || slot >= kBagSlotEnd) continue;
    if (item.group == want.group && item.index == want.index) return true;
  }
  return false;
}

}  // namespace orv::effects
