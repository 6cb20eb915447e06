/*
 * Turns the frame's network events into inventory changes and applies them in two stages.
 * item_change_of decodes an event into at most one ItemChange without touching the inventory, and
 * apply_item_change writes that change into the slot map, the extension count or the queue of
 * pending moves. apply_item_messages runs both stages for a frame, keeping arrival order, because
 * a move answer is matched against whatever the earlier changes left in the map and the queue.
 * reset_inventory_on_leave clears the state that belongs to one session.
 */
#include "inventory/item_messages.hpp"

#include "engine/log/log.hpp"
#include "inventory/log_target.hpp"
#include "items/item_names.hpp"
#include "items/item_wire.hpp"
#include "net/item_messages.hpp"
#include "shell/switches.hpp"

#include <algorithm>
#include <string>

namespace orv::inventory {
namespace {

std::string named(const items::Item& item) { return items::item_name_suffixes(item).text; }

// A raw copy of the character pick's answer (code F3, sub code 03): the extension count it gives,
// with the switch's value in place of the server's byte when the switch holds a number.
std::optional<ExtensionCount> extension_count_of(std::span<const std::uint8_t> p, std::optional<std::uint8_t> override) {
  if (p.size() < 4 || p[2] != 0xF3 || p[3] != 0x03) return std::nullopt;
  // The count is read at index 88, so the server's form needs at least 89 bytes. With the switch
  // set that byte is not read, and the four bytes checked above are enough.
  const bool server_form = (p[0] == 0xC1 || p[0] == 0xC3) && p.size() >= 89;
  if (!override && !server_form) return std::nullopt;
  const std::uint8_t count = override ? *override : p[88];
  // Both sources are capped here, so a switch value of 200 becomes kExtensionBlocks.
  return ExtensionCount{std::min<std::uint8_t>(count, kExtensionBlocks)};
}

void apply_move_answer(Inventory& inv, const MoveAnswer& answer) {
  std::deque<PendingMove>& queue = inv.pending_moves;
  if (answer.refused) {
    ORV_LOG(info, kLog, "item move refused");
    // A refusal carries no usable slot, so it is charged to the oldest pending move, whose source
    // slot keeps its item.
    if (!queue.empty()) queue.pop_front();
    return;
  }
  ORV_LOG(info, kLog, "item moved to {}/{}", answer.store, answer.slot);
  // The oldest move is the fallback when the answer has no item or no source matches it. On an
  // empty queue begin() equals end(), and the removal below is skipped.
  auto taken = queue.begin();
  if (answer.item) {
    // Matches by content: the item now in the move's source slot must equal the answered one. With
    // two equal items queued, the earlier move is taken.
    const auto same = std::find_if(queue.begin(), queue.end(), [&](const PendingMove& m) {
      const items::Item* source = item_at(inv, m.slot);
      return m.from_bag == 1 && source != nullptr && *source == *answer.item;
    });
    if (same != queue.end()) taken = same;
  }
  if (taken != queue.end()) {
    // Copied first, because the erase below invalidates the iterator. With moves A, B, C queued
    // and B matched, A and B leave the queue, C stays, and only B's source slot is emptied.
    const PendingMove move = *taken;
    queue.erase(queue.begin(), taken + 1);  // the older entries were answered without a match
    if (move.from_bag == 1) inv.items.erase(move.slot);
  }
  // Must come after the source is erased, or a move answered with its own source slot would lose
  // the item. An answer for a store other than 0 only takes the item out of this map.
  if (answer.item && answer.store == 0) inv.items[answer.slot] = *answer.item;
}

}  // namespace

std::optional<std::uint8_t> parse_extension_switch(std::optional<std::string_view> value) {
  if (!value) return std::nullopt;
  std::string_view v = *value;
  // One plus sign is dropped, so "+3" gives 3, while "+" alone and "++3" both count as unset.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return std::nullopt;
  unsigned n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
    if (n > 255) return std::nullopt;  // checked per digit, so a long run of digits cannot wrap
  }
  return static_cast<std::uint8_t>(n);
}

std::optional<ItemChange> item_change_of(const net::NetEvent& event, std::optional<std::uint8_t> extension_switch) {
  if (const auto* raw = std::get_if<net::Raw>(&event)) {
    if (auto count = extension_count_of(raw->bytes, extension_switch)) return *count;
    return std::nullopt;
  }
  const std::optional<net::ItemMessage> message = net::item_message_of(event);
  if (!message) return std::nullopt;
  if (const auto* list = std::get_if<net::ItemListMessage>(&*message)) {
    NewItemList out;
    for (const net::ItemEntry& record : list->records)
      if (auto item = items::parse_item(record.bytes)) out.records.emplace_back(record.slot, *item);
    return out;
  }
  if (const auto* put = std::get_if<net::ItemIntoSlot>(&*message)) {
    auto item = items::parse_item(put->item);
    if (!item) return std::nullopt;
    return PutItem{put->slot, *item};
  }
  if (const auto* worn = std::get_if<net::DurabilityMessage>(&*message)) return SetDurability{worn->slot, worn->value};
  if (const auto* gone = std::get_if<net::ItemDeletedMessage>(&*message)) return RemoveSlot{gone->slot};
  if (const auto* drop = std::get_if<net::DropAnswerMessage>(&*message)) {
    if (!drop->dropped) return std::nullopt;
    return RemoveSlot{drop->slot};
  }
  const auto& move = std::get<net::MoveAnswerMessage>(*message);
  if (move.refused) return MoveAnswer{true, 0xFF, 0, std::nullopt};
  // An item that does not decode still yields a MoveAnswer, so the pending move is settled by
  // queue order even though nothing is placed in the target slot.
  return MoveAnswer{false, move.store, move.slot, move.item ? items::parse_item(*move.item) : std::nullopt};
}

void apply_item_change(Inventory& inv, const ItemChange& change) {
  if (const auto* list = std::get_if<NewItemList>(&change)) {
    inv.items.clear();
    // A later record wins. The moves still awaiting their answers stay queued: each answer
    // still takes its source slot out of the new map.
    for (const auto& [slot, item] : list->records) inv.items[slot] = item;
    std::string line;
    for (const auto& [slot, item] : inv.items) {
      if (!line.empty()) line += ", ";
      line += std::to_string(slot) + ":" + named(item);
    }
    ORV_LOG(info, kLog, "inventory: {}", line);
  } else if (const auto* put = std::get_if<PutItem>(&change)) {
    ORV_LOG(info, kLog, "inventory: slot {} gets {}", put->slot, named(put->item));
    inv.items[put->slot] = put->item;
  } else if (const auto* worn = std::get_if<SetDurability>(&change)) {
    ORV_LOG(info, kLog, "inventory: slot {} now holds {}", worn->slot, worn->value);
    // Looked up with find, not operator[], so a durability for an empty slot does not create an
    // item there.
    if (auto it = inv.items.find(worn->slot); it != inv.items.end()) it->second.durability = worn->value;
  } else if (const auto* gone = std::get_if<RemoveSlot>(&change)) {
    inv.items.erase(gone->slot);
  } else if (const auto* move = std::get_if<MoveAnswer>(&change)) {
    apply_move_answer(inv, *move);
  } else if (const auto* ext = std::get_if<ExtensionCount>(&change)) {
    if (ext->count != inv.open_extensions)
      ORV_LOG(info, kLog, "inventory: {} bag extension{}", ext->count, ext->count == 1 ? "" : "s");
    inv.open_extensions = ext->count;
  }
}

void apply_item_messages(engine::World& world) {
  // Changes are gathered before the inventory is fetched, so a frame without any returns early and
  // does not flag the resource.
  std::vector<ItemChange> changes;
  for (const net::NetEvent& event : world.read<net::NetEvent>()) {
    std::optional<std::uint8_t> extension_switch;
    if (const auto* raw = std::get_if<net::Raw>(&event); raw && raw->bytes.size() >= 4 && raw->bytes[2] == 0xF3 &&
                                                         raw->bytes[3] == 0x03) {
      const std::optional<std::string> text = shell::env_text("ORV_INV_EXT");
      // The view points into `text`, which must outlive the call; the parsed result is a plain
      // number and keeps no reference to it.
      extension_switch = parse_extension_switch(text ? std::optional<std::string_view>(*text) : std::nullopt);
    }
    if (auto change = item_change_of(event, extension_switch)) changes.push_back(std::move(*change));
  }
  if (changes.empty()) return;
  Inventory& inventory = world.init_resource<Inventory>();
  for (const ItemChange& change : changes) apply_item_change(inventory, change);
  world.resource_mut<Inventory>();  // acted on: flagged even when the map ends up as it was
}

void reset_inventory_on_leave(engine::World& world) {
  Inventory& inventory = world.resource_mut<Inventory>();
  inventory.quick_slots = {};
  inventory.open_extensions = 0;
  // A move asked in this session must not be answered by the next one's first answer.
  inventory.pending_moves.clear();
  world.resource_mut<Drinks>() = Drinks{};
}

}  // namespace orv::inventory
