// The letter actions of the messenger windows, the letter's packet on its way out, and the bag
// pick of the show slots.
#include "friends/actions.hpp"

#include "chat/chat_log.hpp"
#include "chat/text_cuts.hpp"
#include "friends/answers.hpp"
#include "friends/log_target.hpp"
#include "friends/messages.hpp"
#include "friends/packets.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "net/wire.hpp"
#include "player/records.hpp"
#include "shell/switches.hpp"
#include "shell/utf8.hpp"
#include "ui/panel_pointer.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_queries.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_geometry.hpp"

#include "engine/input/button_input.hpp"
#include "engine/log/log.hpp"
#include "wiki/wiki_target.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace orv::friends {
namespace {

using item_info::game_text;

// Only queues the question and returns. Nothing is deleted or closed at this point, and the tag
// ("letter_del", "letter_del_one", "letter_quit") is what tells the queued questions apart.
void ask(ActScene& s, std::uint32_t text, std::string_view tag) {
  s.asks.queue.push_back(ui::Ask{game_text(text), std::nullopt, std::string(tag), std::nullopt, std::nullopt, 0, true});
}

void read_request(ActScene& s, std::uint16_t id) { send_to_server(s.world, read_letter_packet(id)); }

// Null when no id is given or the id is no longer in the list, so a stale selection is harmless to
// callers that check. The pointer leads into the messenger's own map and holds only while that
// entry stays there.
const Letter* letter_of(const Messenger& m, std::optional<std::uint16_t> id) {
  if (!id) return nullptr;
  const auto it = m.letters.find(*id);
  return it == m.letters.end() ? nullptr : &it->second;
}

// Fills the write window from a received letter. The title goes through text 1016 and is then cut
// to 32 characters; the cut is made at a byte offset counted in characters, so a multi-byte
// character is not split.
void reply_to(ActScene& s, const Letter& letter) {
  std::string title = item_info::game_text_fmt(1016, {letter.title});
  title.resize(chat::byte_after_chars(title, 32));
  start_unsent_letter(s.messenger, s.panes, s.fields, letter.sender, title);
  // Must come after start_unsent_letter, which sets a focus request of its own. This one replaces
  // it with the first field still empty, so an ordinary reply starts in the body.
  if (letter.sender.empty()) s.messenger.focus_request = FocusRequest{"letter_write", "to"};
  else if (title.empty()) s.messenger.focus_request = FocusRequest{"letter_write", "title"};
  else s.messenger.focus_request = FocusRequest{"letter_write", "body"};
}

// One click handler with three outcomes: a filled slot is emptied, the armed slot is disarmed, and
// another empty slot becomes the armed one. Only one slot is armed at a time, so with slot 0 armed
// a click on empty slot 1 moves the arming there. pick_shown_item later fills whichever slot is
// armed.
void show_slot(ActScene& s, std::size_t n) {
  Messenger& m = s.messenger;
  if (n >= kShowSlotCount) return;
  if (const auto& slot = m.show_slots[n]) {
    // Logged before the reset, because `slot` refers to the very entry that is emptied next.
    ORV_LOG(info, kLog, "friends: show slot {} emptied (bag slot {}, {}/{})", n, slot->bag_slot, slot->item.group,
            slot->item.index);
    m.show_slots[n].reset();
    return;
  }
  if (m.armed_slot == n) {
    m.armed_slot.reset();
    return;
  }
  m.armed_slot = n;
  ORV_LOG(info, kLog, "friends: show slot {} armed", n);
  // Looked at read-only first and taken for writing only if the inventory is shut. The hint to
  // pick an item is posted in that case alone, so arming with the bag already open stays silent.
  auto* open = s.world.get_resource<windows::Open>();
  if (open && !open->inventory_open) {
    s.world.resource_mut<windows::Open>().inventory_open = true;
    if (auto* log = s.world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*log, std::string(i18n::tr("friends.show_pick")), kFriendsNotice);
  }
}

// Checks the fields in the order to, title, body and stops at the first blank one with a message
// and the focus moved there. Trimming serves the check only: the text goes out as typed. Neither
// the fields nor the window are cleared here.
void send_letter(ActScene& s) {
  Messenger& m = s.messenger;
  const std::string to(s.fields.get("letter_write", "to"));
  const std::string title(s.fields.get("letter_write", "title"));
  const std::string body(s.fields.get("letter_write", "body"));
  const auto refuse = [&](std::uint32_t text, std::string_view field) {
    s.asks.tell(game_text(text));
    m.focus_request = FocusRequest{"letter_write", field};
  };
  if (shell::trim_white_space(to).empty()) return refuse(1006, "to");
  if (shell::trim_white_space(title).empty()) return refuse(1007, "title");
  if (shell::trim_white_space(body).empty()) return refuse(1008, "body");
  // Raised only after all three checks pass, so a refused letter uses up no serial. Disarming next
  // keeps a later click in the bag from still filling a show slot.
  ++m.letter_serial;
  m.armed_slot.reset();
  // Stands in when the world has no inventory; every shown item then fails its lookup and the
  // letter goes out with no positions.
  static const inventory::Inventory kEmpty{};
  const auto* inventory = s.world.get_resource<inventory::Inventory>();
  const std::vector<std::uint8_t> positions = letter_positions(m, inventory ? *inventory : kEmpty);
  // A letter's title is its writer's text: the info log keeps its byte count, the debug log the words.
  ORV_LOG(info, kLog, "friends: send letter to {}: ({} bytes), showing bag slots {}", to, title.size(), positions);
  ORV_LOG(debug, kLog, "friends: the letter to {}: {}", to, title);
  send_letter_packet(s.world, build_letter_packet(m.letter_serial, to, title, body, positions));
}

}  // namespace

// Starts from a clean state: show slots and arming are dropped, so items picked for an earlier
// letter do not travel with this one, and the old body is overwritten. Whatever was typed before
// is lost without a question.
void start_unsent_letter(Messenger& m, ui::Panes& panes, ui::Fields& fields, const std::string& to, const std::string& title) {
  m.show_slots = {};
  m.armed_slot.reset();
  fields.set("letter_write", "to", to);
  fields.set("letter_write", "title", title);
  fields.set("letter_write", "body", "");
  panes.open("letter_write", 100, 100, 250, 268);
  m.focus_request = FocusRequest{"letter_write", to.empty() ? "to" : "title"};
}

// Compares each show slot with the bag as it is now, since items may have moved after the pick. If
// bag slot 20 was picked and now holds a different item or none, it is left out. The result keeps
// the order of the show slots, closes up gaps and names a bag slot once at most.
std::vector<std::uint8_t> letter_positions(const Messenger& m, const inventory::Inventory& inventory) {
  std::vector<std::uint8_t> out;
  for (const auto& slot : m.show_slots) {
    if (!slot) continue;
    const items::Item* now = inventory::item_at(inventory, slot->bag_slot);
    if (now && *now == slot->item && std::ranges::find(out, slot->bag_slot) == out.end()) out.push_back(slot->bag_slot);
  }
  return out;
}

// With ORV_LETTER_DRY set to exactly "1" the packet is logged and dropped; any other value, or
// none, sends it.
void send_letter_packet(engine::World& world, net::Packet packet) {
  if (shell::env_text("ORV_LETTER_DRY") == std::optional<std::string>("1")) {
    std::string text;
    // Only the bytes from offset 82 on are decoded for the log: of a 100-byte packet the last 18.
    // A packet of 82 bytes or fewer logs an empty text.
    if (packet.size() > 82) text = net::utf8_lossy(net::Bytes(packet).subspan(82));
    std::string shown;
    // Makes the 0x1F control character visible in the log. Going byte by byte is sound in UTF-8,
    // where that value never occurs inside a multi-byte character.
    for (char c : text) shown += c == '\x1f' ? std::string("<1F>") : std::string(1, c);
    ORV_LOG(info, kLog, "friends: letter not sent (ORV_LETTER_DRY), {} bytes", text.size());
    ORV_LOG(debug, kLog, "friends: letter not sent (ORV_LETTER_DRY), text {}", shown);
    return;
  }
  send_to_server(world, std::move(packet));
}

void open_letter_on_wiki(engine::World& world, std::string_view sender, std::string_view date) {
  wiki::open_wiki_target(wiki::LetterPage{std::string(sender), std::string(date)}, i18n::tr("wiki.letters"),
                         world.init_resource<chat::ChatLog>());
}

// True means the kind belongs to the letters, even if there was nothing to do, as with no letter
// selected. False comes only from the default branch and leaves the act to the caller.
bool letter_action(ActScene& s, const Act& act) {
  Messenger& m = s.messenger;
  switch (act.kind) {
    case ActKind::Letter: {
      const auto id = static_cast<std::uint16_t>(act.number);
      // A single click only selects; the letter is requested from the server on a double click.
      m.selected_letter = id;
      if (s.double_click) read_request(s, id);
      return true;
    }
    case ActKind::ReadLetter:
      if (letter_of(m, m.selected_letter)) read_request(s, *m.selected_letter);
      return true;
    case ActKind::PrevLetter:
    case ActKind::NextLetter: {
      if (!m.shown_letter.text) return true;
      // Neighbours are found by id, starting from the letter being shown and not from the selected
      // one. With ids 3, 7 and 9 and letter 7 shown, the previous is 3 and the next is 9; the same
      // holds if 7 has since left the list. At either end `to` stays empty and nothing is
      // requested.
      const std::uint16_t at = m.shown_letter.id;
      std::optional<std::uint16_t> to;
      if (act.kind == ActKind::PrevLetter) {
        auto it = m.letters.lower_bound(at);
        if (it != m.letters.begin()) to = std::prev(it)->first;
      } else if (auto it = m.letters.upper_bound(at); it != m.letters.end()) {
        to = it->first;
      }
      if (!to) return true;
      m.selected_letter = *to;
      read_request(s, *to);
      return true;
    }
    case ActKind::Mark: {
      const auto id = static_cast<std::uint16_t>(act.number);
      // erase returns 0 when the id was not marked, so this one line toggles the mark.
      if (!m.marked_letters.erase(id)) m.marked_letters.insert(id);
      return true;
    }
    case ActKind::MarkAll:
      // Equal counts are taken as all marked. With 2 of 5 letters marked the first press marks all
      // 5, and the second clears them.
      if (m.marked_letters.size() == m.letters.size()) {
        m.marked_letters.clear();
      } else {
        m.marked_letters.clear();
        for (const auto& [id, letter] : m.letters) m.marked_letters.insert(id);
      }
      return true;
    case ActKind::DeleteMarked:
      if (m.marked_letters.empty()) s.asks.tell(game_text(1031));
      else ask(s, 1017, "letter_del");
      return true;
    case ActKind::DeleteShown: ask(s, 1017, "letter_del_one"); return true;
    case ActKind::WriteLetter: {
      std::string to;
      // The friend is used only on tab 0, and the index is checked against the list, which may
      // have become shorter since the selection. Otherwise the letter starts without a receiver
      // and the focus goes to that field.
      if (m.tab == 0 && m.selected_friend && *m.selected_friend < m.friend_list.size())
        to = m.friend_list[*m.selected_friend].name;
      start_unsent_letter(m, s.panes, s.fields, to, "");
      return true;
    }
    case ActKind::ReplySelected:
      // Hands over a copy, so reply_to does not depend on the map entry while it changes the
      // messenger.
      if (const Letter* letter = letter_of(m, m.selected_letter)) reply_to(s, Letter(*letter));
      return true;
    case ActKind::ReplyShown:
      if (m.shown_letter.text)
        if (const Letter* letter = letter_of(m, m.shown_letter.id)) reply_to(s, Letter(*letter));
      return true;
    case ActKind::CloseWrite: {
      // Unlike the check before sending, nothing is trimmed here: a single space in a field is
      // enough to bring up the question.
      const bool typed = !s.fields.get("letter_write", "to").empty() || !s.fields.get("letter_write", "title").empty() ||
                         !s.fields.get("letter_write", "body").empty();
      if (typed) ask(s, 1009, "letter_quit");
      else s.panes.close("letter_write");
      return true;
    }
    case ActKind::LetterWiki:
      if (m.shown_letter.text)
        if (const Letter* letter = letter_of(m, m.shown_letter.id)) {
          ORV_LOG(info, kLog, "friends: letter from {} on the wiki", letter->sender);
          open_letter_on_wiki(s.world, letter->sender, letter->date);
        }
      return true;
    case ActKind::ShowSlot: show_slot(s, static_cast<std::size_t>(act.number)); return true;
    case ActKind::SendLetter: send_letter(s); return true;
    default: return false;
  }
}

// Turns a click into the item for the armed show slot. It returns at once while no slot is armed,
// and the messenger is taken for writing only when something really changes. A closed write window
// or a right click disarms; a left click that hits no item leaves the slot armed for another try.
void pick_shown_item(engine::World& world) {
  const Messenger* seen = world.get_resource<Messenger>();
  if (!seen || !seen->armed_slot) return;
  const std::size_t n = *seen->armed_slot;
  const auto disarm = [&] {
    world.resource_mut<Messenger>().armed_slot.reset();
    ORV_LOG(info, kLog, "friends: show slot {} disarmed", n);
  };
  const auto* panes = world.get_resource<ui::Panes>();
  if (!panes || !panes->is_open("letter_write")) return disarm();
  auto* buttons = world.get_resource<engine::ButtonInput<engine::MouseButton>>();
  if (!buttons) return;
  if (buttons->just_pressed(engine::MouseButton::Right)) return disarm();
  if (!buttons->just_pressed(engine::MouseButton::Left)) return;
  const std::optional<ui::CanvasPoint> point = ui::panel_under_pointer(world);
  const auto* open = world.get_resource<windows::Open>();
  const auto* inventory = world.get_resource<inventory::Inventory>();
  if (!point || !open || !inventory) return;
  std::optional<std::pair<std::uint8_t, items::Item>> picked;
  const windows::DockLayout layout = windows::dock_slots(*open);
  if (layout.inventory.present && point->y < 429.0f && windows::over_inventory_column(layout, point->x, point->y)) {
    if (const auto slot = windows::item_under_pointer(inventory->items, inventory->open_extensions, layout, point->x, point->y))
      if (const items::Item* item = inventory::item_at(*inventory, *slot); item && *slot >= inventory::kBagFirst)
        picked = std::pair{*slot, *item};
  }
  // The store window is tried only when the inventory gave nothing.
  if (!picked && open->side && open->side->name == "store") {
    if (const auto hit = windows::trading_item_at(*open, point->x, point->y)) {
      for (const windows::WindowGrid& grid : open->side->grids) {
        if (grid.kind != hit->first) continue;
        // The hit counts from the start of its grid, so the grid's first slot is added: first slot
        // 204 and cell 10 give 214. The sum is kept wide because a bag slot is one byte; 204 and
        // 60 would give 264, which is refused instead of wrapping round to 8.
        const unsigned position = unsigned{grid.first_slot} + hit->second;
        if (position > 255) break;
        const auto bag = static_cast<std::uint8_t>(position);
        // The inventory's own item has precedence; the grid's listing, keyed by the cell within
        // the grid, is used only when the inventory has none there.
        if (const items::Item* item = inventory::item_at(*inventory, bag)) picked = std::pair{bag, *item};
        else if (auto listed = grid.items.find(hit->second); listed != grid.items.end()) picked = std::pair{bag, listed->second};
        break;
      }
    }
  }
  if (!picked) return;
  // From here on the click is used up: the press is cleared and marked as taken, so that code
  // running later does not act on it too. Clicks that picked nothing have returned above and stay
  // available to others.
  world.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear_just_pressed(engine::MouseButton::Left);
  if (auto* press = world.get_resource_mut<player::Press>()) press->taken = true;
  Messenger& m = world.resource_mut<Messenger>();
  m.armed_slot.reset();
  const std::uint8_t p = picked->first;
  const items::Item item = picked->second;
  // Duplicates are judged by bag slot, not by item, so two equal items from different slots may
  // both be shown. The slot has already been disarmed, so after this notice it must be armed
  // again.
  if (std::ranges::any_of(m.show_slots, [&](const auto& s) { return s && s->bag_slot == p; })) {
    ORV_LOG(info, kLog, "friends: bag slot {} is shown already", p);
    if (auto* log = world.get_resource_mut<chat::ChatLog>())
      chat::post_notice(*log, std::string(i18n::tr("friends.show_twice")), kFriendsNotice);
    return;
  }
  ORV_LOG(info, kLog, "friends: show slot {} = bag slot {} ({}/{}+{})", n, p, item.group, item.index, item.level);
  m.show_slots[n] = ShowSlot{p, item};
}

}  // namespace orv::friends
