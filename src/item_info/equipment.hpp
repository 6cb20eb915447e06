#pragma once
// The hero's worn equipment as the figures read it, and how an item kind's definition is found.
#include "items/item.hpp"
#include "items/item_def.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orv::item_info {

// Slots 0 right hand, 1 left hand, 2 to 6 the armour pieces, 7 wings, 8 pet, 9 pendant, 10 and
// 11 rings; an empty slot holds nothing.
inline constexpr std::size_t kEquipmentSlots = 12;
using Equipment = std::array<std::optional<items::Item>, kEquipmentSlots>;

namespace slot {
inline constexpr std::size_t kRightHand = 0, kLeftHand = 1, kHelm = 2, kArmour = 3, kPants = 4, kGloves = 5,
                             kBoots = 6, kWings = 7, kPet = 8, kPendant = 9, kRing1 = 10, kRing2 = 11;
}

// One entry of the hero's slot map: a slot number (0..11 equipment, 12 and up the bag, the
// extension blocks and the personal store's cells) and the item in it.
struct ItemSlot {
  std::uint8_t slot = 0;
  items::Item item;
  friend bool operator==(const ItemSlot&, const ItemSlot&) = default;
};

// The definition lookup; items::item_def unless a caller (a tool, a test) brings its own table.
using ItemDefLookup = std::optional<items::ItemDef> (*)(std::uint8_t group, std::uint16_t index);

}  // namespace orv::item_info
