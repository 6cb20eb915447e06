#pragma once
// The session's events that speak of the hero's items, under the names the inventory gives them.
// The parser numbers its events by position (a C1 2A packet arrives as BuffOn, a C1 28 as
// BuffOff, a C1 23 as Toggle); this view says what each one means for the item slots.
#include "net/events.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace orv::net {

using ItemBytes = std::span<const std::uint8_t>;

// C4 F3 10: the whole slot map, (slot, item bytes) records in the packet's order.
struct ItemListMessage {
  std::span<const ItemEntry> records;
};
// C3 22 (picked up), C1 32 (bought from an NPC), C1 F3 14 (added): the item now lies in the slot.
struct ItemIntoSlot {
  std::uint8_t slot = 0;
  ItemBytes item;
};
// C1 2A: the slot's durability byte (a stack's count) is now `value`.
struct DurabilityMessage {
  std::uint8_t slot = 0;
  std::uint8_t value = 0;
};
// C1 28: the slot was emptied.
struct ItemDeletedMessage {
  std::uint8_t slot = 0;
};
// C1 23: the answer to a drop of the slot; `dropped` when the server took it.
struct DropAnswerMessage {
  bool dropped = false;
  std::uint8_t slot = 0;
};
// C3 24: the answer to an item move; nothing but `refused` when the server refused it.
struct MoveAnswerMessage {
  bool refused = false;
  std::uint8_t store = 0;
  std::uint8_t slot = 0;
  std::optional<ItemBytes> item;
};

using ItemMessage = std::variant<ItemListMessage, ItemIntoSlot, DurabilityMessage, ItemDeletedMessage,
                                 DropAnswerMessage, MoveAnswerMessage>;

// The item meaning of an event, or nothing for the others. The spans point into the event.
std::optional<ItemMessage> item_message_of(const NetEvent& event);

}  // namespace orv::net
