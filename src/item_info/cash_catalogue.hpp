#pragma once
// The item kinds the cash shop sells for Tarn Gold (and its hidden wallet), as the item name
// colours read them: the cash shop replaces the list each time its catalogue arrives; empty
// until then. Repeats are kept, in catalogue order.
#include <cstdint>
#include <utility>
#include <vector>

namespace orv::item_info {

using ItemKindPair = std::pair<std::uint8_t, std::uint16_t>;  // (group, index)

// Replaces the list (under the write lock).
void replace_cash_shop_catalogue(std::vector<ItemKindPair> kinds);

// Whether the kind is in the list (searched under the read lock).
bool in_cash_shop_catalogue(std::uint8_t group, std::uint16_t index);

}  // namespace orv::item_info
