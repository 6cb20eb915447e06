#pragma once
// The server's item messages applied to the inventory: the full list, an item put in a slot, a
// durability, a deletion, a drop answer, a move answer matched against the pending moves, and the
// number of opened bag extensions from the character pick's answer (F3 03), which ORV_INV_EXT
// may override.
#include "engine/core/world.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orv::inventory {

// What one event does to the inventory, its items decoded.
struct NewItemList {
  std::vector<std::pair<std::uint8_t, items::Item>> records;  // the decoded ones, in the packet's order
};
struct PutItem {
  std::uint8_t slot = 0;
  items::Item item;
};
struct SetDurability {
  std::uint8_t slot = 0;
  std::uint8_t value = 0;
};
struct RemoveSlot {
  std::uint8_t slot = 0;
};
struct MoveAnswer {
  bool refused = false;
  std::uint8_t store = 0;
  std::uint8_t slot = 0;
  std::optional<items::Item> item;  // nothing when it did not decode
};
struct ExtensionCount {
  std::uint8_t count = 0;  // 0..4
};
using ItemChange = std::variant<NewItemList, PutItem, SetDurability, RemoveSlot, MoveAnswer, ExtensionCount>;

// ORV_INV_EXT: an optional "+" and decimal digits for 0..255; anything else counts as unset.
std::optional<std::uint8_t> parse_extension_switch(std::optional<std::string_view> value);

// The change an event makes, or nothing for events the inventory does not act on (an item that
// does not decode, a refused drop, other messages). `extension_switch` is ORV_INV_EXT's value as
// it stands for this event.
std::optional<ItemChange> item_change_of(const net::NetEvent& event, std::optional<std::uint8_t> extension_switch);

// Applies the change, logging it. A full list replaces the slot map and keeps the pending moves:
// each answer still arrives and still takes its source slot out of the new map.
void apply_item_change(Inventory& inventory, const ItemChange& change);

// Every frame, in every screen: the frame's session events in arrival order. `Inventory` is
// flagged changed for every event acted on, also when the map ends up as it was.
void apply_item_messages(engine::World& world);

// On leaving the world: the potion keys' items, the extension count, the pending moves and the
// drink state go back to their start. The slot map stays until the next list replaces it.
void reset_inventory_on_leave(engine::World& world);

}  // namespace orv::inventory
