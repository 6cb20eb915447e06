#pragma once
// The carried-item test of an NPC dialog: whether the hero's bag holds one of ten listed items.
#include <cstdint>

namespace orv::inventory {
struct Inventory;
}

namespace orv::effects {

// Whether the hero's bag (slots 12 up to 204) holds an item of entry n of the listed kinds; false
// for an entry past the list (n above 9).
bool carries_listed_item(const inventory::Inventory& inventory, std::uint32_t n);

}  // namespace orv::effects
