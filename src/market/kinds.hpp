#pragma once
// What one kind of item is on the market: its key for lots and variant rows, whether it is worn,
// and the category class it falls under.
#include "items/item.hpp"
#include "market/market.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::market {

bool wearable_kind(std::uint8_t group, std::uint16_t index);
// Items with options, luck, skill and the like have no key: each stands alone.
std::optional<KindKey> item_kind_key(const items::Item& item);
// 1 weapons, 2 shields, 3 armour, 4 wings, 5 jewels, 6 orbs and scrolls, 7 pets, 8 rings and
// pendants, 9 other.
std::uint8_t kind_class(std::uint8_t group, std::uint16_t index);
// What a stacked goods row adds to the item's name: its traits, else for a worn kind below its
// full durability "life {}/{}"; empty when there is neither.
std::string stack_row_detail(const items::Item& item);
// Classes 1..4 and 8 list one item a row; the others are stacked goods with price ladders.
inline bool unique_layout(std::uint8_t cls) { return (cls >= 1 && cls <= 4) || cls == 8; }

}  // namespace orv::market
