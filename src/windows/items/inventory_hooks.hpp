#pragma once
// What the inventory asks of the windows: the bag slot under the pointer (the potion keys tie a
// key to the potion there) and an item's value in pelk (the description's price rows).
#include "engine/core/world.hpp"
#include "inventory/potions.hpp"
#include "items/item.hpp"

#include <cstdint>
#include <optional>

namespace orv::windows {

// Nothing unless the inventory shows and the pointer lies above canvas row 429 over its column;
// else the bag or extension slot whose item lies under it, if any.
std::optional<inventory::PointedBagSlot> bag_slot_under_pointer(engine::World& world);

std::int64_t inventory_item_value(const items::Item& item, bool selling);

}  // namespace orv::windows
