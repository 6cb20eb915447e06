/*
 * Restates a parsed event as what it says about the hero's item slots by testing the variant's
 * types in turn; an event of another type gives nothing. No item bytes are copied, so the event
 * must outlive the result.
 */
#include "net/item_messages.hpp"

namespace orv::net {

std::optional<ItemMessage> item_message_of(const NetEvent& event) {
  if (const auto* list = std::get_if<InventoryList>(&event)) return ItemListMessage{list->items};
  if (const auto* got = std::get_if<ItemAdded>(&event)) return ItemIntoSlot{got->kind, got->bytes};
  // The parser's Blob comes only from C1 32 and C1 F3 14, both (slot, item).
  if (const auto* bought = std::get_if<Blob>(&event)) return ItemIntoSlot{bought->kind, bought->bytes};
  if (const auto* worn = std::get_if<BuffOn>(&event)) return DurabilityMessage{worn->buff, worn->value};
  if (const auto* gone = std::get_if<BuffOff>(&event)) return ItemDeletedMessage{gone->buff};
  if (const auto* drop = std::get_if<Toggle>(&event)) return DropAnswerMessage{drop->on, drop->value};
  if (const auto* moved = std::get_if<ItemMoved>(&event)) {
    // An absent item is the refusal; an empty but present one still counts as a move.
    if (!moved->item) return MoveAnswerMessage{true, 0xFF, 0, std::nullopt};
    return MoveAnswerMessage{false, moved->target, moved->slot, ItemBytes(*moved->item)};
  }
  return std::nullopt;
}

}  // namespace orv::net
