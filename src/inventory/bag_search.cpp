#include "inventory/inventory.hpp"

#include <algorithm>

namespace orv::inventory {

std::optional<std::uint8_t> find_bag_item(const Inventory& inventory, std::span<const ItemKind> kinds,
                                          std::optional<std::uint8_t> level) {
  const unsigned last = 75u + 32u * std::min<unsigned>(inventory.open_blocks, 4u);
  for (const auto& [slot, item] : inventory.bag) {  // ascending slots
    if (slot < 12 || slot > last) continue;
    if (level && item.level != *level) continue;
    const bool kind = std::any_of(kinds.begin(), kinds.end(),
                                  [&, &item = item](const ItemKind& k) { return k.group == item.group && k.index == item.index; });
    if (kind) return slot;
  }
  return std::nullopt;
}

}  // namespace orv::inventory
