#pragma once
// The item rules of the windows' item handling: where an item kind is worn, the class a kind asks
// for, which upgrade jewel applies to an item, which sales ask first, which items a right click
// uses, why a drop is questioned, and whether a storage grid is open.
#include "items/item.hpp"
#include "item_info/equipment.hpp"
#include "items/item_def.hpp"
#include "windows_core/open.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orv::windows {

// The equipment slot of an item kind, or nothing for kinds that are not worn.
std::optional<std::uint8_t> wear_slot_of(std::uint8_t group, std::uint16_t index);

// Whether the kind's class byte lets a hero of that class code wear it (codes above 27, and a
// class number of 0, skip the check).
bool class_check_passes(const items::ItemDef& def, std::uint8_t class_code, std::uint32_t class_number);

// Whether upgrade jewel `jewel` (group 14) may be applied to the target item.
bool jewel_applies_to(std::uint16_t jewel, const items::Item& target);

// Whether selling the item asks first.
bool is_high_value_item(const items::Item& item);

// Whether a right click uses the item (potions and boxes within the content gate, scrolls, orbs).
bool right_click_usable(const items::Item& item, item_info::ItemDefLookup defs = items::item_def);

// Why dropping the item is questioned: "dead", "harmony" or "expensive"; nothing when it is not.
std::optional<std::string_view> drop_question(const items::Item& item, bool hero_dead);

// The open side window when it holds a storage grid (the vault, a mix box, or the trade box of a
// trade); null otherwise.
const Open* storage_window_open(const Open* open);

}  // namespace orv::windows
