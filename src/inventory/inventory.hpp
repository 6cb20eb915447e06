#pragma once
// What the hero carries and wears, as the server last said: the slot map with the equipment, the
// bag, the four extension blocks and the personal store's cells, the item moves that wait for
// the server's answer, the potion keys' items and the opened extension blocks. A request the
// client sends changes nothing here; only the server's item messages do (item_messages.hpp).
#include "item_info/equipment.hpp"
#include "items/item.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace orv::inventory {

using item_info::ItemSlot;

// Slot numbers: 0..11 equipment, 12..75 the 8 x 8 bag, 76..203 four extension blocks of 8 x 4
// (block k usable while k < open_extensions), 204 and up the personal store's cells.
inline constexpr std::uint8_t kEquipmentEnd = 12;
inline constexpr std::uint8_t kBagFirst = 12;
inline constexpr std::uint8_t kBagEnd = 76;
inline constexpr std::uint8_t kExtensionFirst = 76;
inline constexpr std::uint8_t kExtensionSlots = 32;
inline constexpr std::uint8_t kExtensionBlocks = 4;
inline constexpr std::uint8_t kStoreFirst = 204;

// An item move sent and not yet answered. `from_bag` is 1 when the moved item lies in the slot
// map (the inventory's own slots or the personal store's cells), 0 when it comes from another
// store (the vault, a trade box); `slot` is its source slot in the slot map's numbering.
struct PendingMove {
  std::uint8_t from_bag = 0;
  std::uint8_t slot = 0;
  friend bool operator==(const PendingMove&, const PendingMove&) = default;
};

// The item kind and level a potion key stands for.
struct QuickSlot {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t level = 0;
  friend bool operator==(const QuickSlot&, const QuickSlot&) = default;
};

struct Inventory {
  std::deque<PendingMove> pending_moves;                 // oldest first
  std::array<std::optional<QuickSlot>, 4> quick_slots{};  // keys Q, W, E, R
  std::map<std::uint8_t, items::Item> items;             // an item larger than a cell under its top-left slot
  std::uint8_t open_extensions = 0;                      // 0..4
  friend bool operator==(const Inventory&, const Inventory&) = default;
};

// The potion state: drinks sent that have not shown yet (the life or mana when each was sent),
// the time since each kind was last sent, and the server's wait on healing potions.
struct Drinks {
  std::optional<std::uint32_t> heal_pending;
  float heal_age = 0.0f;  // seconds
  std::optional<std::uint32_t> mana_pending;
  float mana_age = 0.0f;
  float wait = 0.0f;        // seconds left, down to 0
  float wait_total = 0.0f;  // the current wait's full length
  friend bool operator==(const Drinks&, const Drinks&) = default;
};

// Every sender of an item move appends its entry right after sending.
void push_pending_move(Inventory& inventory, std::uint8_t from_bag, std::uint8_t slot);

// The item in the slot, or null.
const items::Item* item_at(const Inventory& inventory, std::uint8_t slot);

// Slots 12..75.
constexpr bool is_bag_slot(unsigned slot) { return slot >= kBagFirst && slot < kBagEnd; }
// A slot of an extension block that is open.
bool is_open_extension_slot(const Inventory& inventory, unsigned slot);

// The equipment slots 0..11 as the hero's figures read them.
item_info::Equipment worn_equipment(const Inventory& inventory);
// The equipment slots that hold an item, in slot order.
std::vector<ItemSlot> worn_item_slots(const Inventory& inventory);

struct ItemKind {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
  friend bool operator==(const ItemKind&, const ItemKind&) = default;
};

// The first bag slot (then the open expansion blocks, at most four) where the item, with its cell
// size, stays inside its grid and overlaps nothing; the item at `ignore` does not count.
std::optional<std::uint8_t> free_bag_slot_for_item(const Inventory& inventory, const items::Item& item,
                                                   std::optional<std::uint8_t> ignore = std::nullopt);

}  // namespace orv::inventory
