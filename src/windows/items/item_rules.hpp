#pragma once
// The item rules of the windows' item handling: where an item kind is worn, the class a kind asks
// for, which upgrade jewel applies to an item, which sales ask first, which items a right click
// uses, why a drop is questioned, and whether a storage grid is open.
#include "items/item.hpp"
#include "canvas/canvas.hpp"
#include "item_info/equipment.hpp"
#include "item_info/item_rules.hpp"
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

// An item's requirements as the wearing rules compare them with the hero's base stats.
using WearNeeds = item_info::ItemRequirements;

// Whether the hero may put the item into the slot: the mount rules of the map, the slot fit (a
// one-handed weapon in the second hand for base classes 1 and 3, either ring slot), the class
// check, the stats and the level. Bag and block slots always; so does a hero not entered yet.
// `needs` are the item's requirements: item_requirements of the kind's definition unless given.
bool can_wear_in_slot(const items::Item& item, std::uint8_t slot, const canvas::Stats& stats, std::uint8_t class_code,
                      std::uint16_t map, std::optional<WearNeeds> needs = std::nullopt,
                      item_info::ItemDefLookup defs = items::item_def);
// The class check, the stats and the level alone.
bool meets_item_requirements(const items::Item& item, const canvas::Stats& stats, std::uint8_t class_code,
                             std::optional<WearNeeds> needs = std::nullopt, item_info::ItemDefLookup defs = items::item_def);

// What the carrying rules know of a carried item: where it came from (an inventory slot, or a
// side-window grid kind), the hero's items, and what the wearing rules read.
struct CarryContext {
  std::uint8_t source = 0;  // the inventory slot, or the grid kind for an item from a side window
  const SlotItems* inventory = nullptr;
  std::uint8_t open_blocks = 0;
  items::Item item;
  canvas::Stats stats;
  std::uint8_t class_code = 0;
  std::uint16_t map = 0;
  std::optional<WearNeeds> needs;  // the item's requirements unless given
  item_info::ItemDefLookup defs = items::item_def;
};
// Whether a carried inventory item may be put down at the target slot (`found`: the pointer gave
// one), or a carried side-window item.
bool may_place_carried_bag_item(bool found, std::uint8_t target, const CarryContext& c);
bool may_place_panel_item(bool found, std::uint8_t target, const CarryContext& c);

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
