/*
 * Turns the game server's raw messenger bytes into changes of the messenger state, the open panes,
 * the asks and the chat log. messenger_messages parses a frame's packets, builds one
 * MessengerScene and passes them on in order; std::visit then picks the apply overload for the
 * packet's type. Letter ids are positions that shift on deletion, so arrival order matters and
 * state that stores an id has to be renumbered. The reading pane's size follows from the shown
 * letter, which must therefore be stored before size_letter_read runs.
 */
#include "friends/messages.hpp"

#include "canvas/canvas.hpp"
#include "friends/friend_requests.hpp"
#include "friends/log_target.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "net/server_address.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"

#include <algorithm>

namespace orv::friends {
namespace {

// The chat log is optional; without one the notice is dropped.
void notice(MessengerScene& s, std::string text) {
  if (s.log) chat::post_notice(*s.log, std::move(text), kFriendsNotice);
}

// A letter id after the deletion of letter k: none for k itself, one less above it.
std::optional<std::uint16_t> renumbered(std::uint16_t id, std::uint16_t k) {
  if (id == k) return std::nullopt;
  return id > k ? static_cast<std::uint16_t>(id - 1) : id;
}

// Moves the stored letter ids together: the box, the marks, the selection, the shown text and the
// shown items. Deleting 2 from 1, 2, 3, 5 leaves 1, 2, 4. A new field that holds a letter id must
// be renumbered here too, or it would point at the neighbouring letter.
void letter_deleted(Messenger& m, std::uint16_t k) {
  std::map<std::uint16_t, Letter> letters;
  // The map is rebuilt because its keys cannot be changed in place. The shift cannot make two ids
  // collide, since k itself drops out.
  for (auto& [id, letter] : m.letters)
    if (auto to = renumbered(id, k)) letters.emplace(*to, std::move(letter));
  m.letters = std::move(letters);
  std::set<std::uint16_t> marked;
  for (std::uint16_t id : m.marked_letters)
    if (auto to = renumbered(id, k)) marked.insert(*to);
  m.marked_letters = std::move(marked);
  if (m.selected_letter) m.selected_letter = renumbered(*m.selected_letter, k);
  // The id means something only while the text is set, so losing the letter empties the text and
  // leaves the id alone.
  if (m.shown_letter.text) {
    if (auto to = renumbered(m.shown_letter.id, k)) m.shown_letter.id = *to;
    else m.shown_letter.text.reset();
  }
  if (m.shown_items.items) {
    if (auto to = renumbered(m.shown_items.letter, k)) m.shown_items.letter = *to;
    else m.shown_items.items.reset();
  }
  ORV_LOG(info, kLog, "friends: letter {} deleted", k);
}

void apply(MessengerScene& s, const FriendListPacket& p) {
  s.messenger.letter_box_size = p.box_size;
  // A packet without a list still updates the box size, and the friends already known stay. A list
  // that is present replaces the old one whole, even when empty.
  if (!p.friends) return;
  s.messenger.friend_list = *p.friends;
  ORV_LOG(info, kLog, "friends: init {} friends, {} letters", p.friends->size(), p.letters_waiting);
  if (p.letters_waiting != 0) notice(s, item_info::game_text_fmt(1072, {p.letters_waiting, p.box_size}));
}

void apply(MessengerScene& s, const FriendAdded& p) {
  // A name already listed is not added twice and keeps its present status; the notice is posted
  // either way.
  if (std::ranges::find(s.messenger.friend_list, p.name, &Friend::name) == s.messenger.friend_list.end())
    s.messenger.friend_list.push_back({p.name, p.state});
  ORV_LOG(info, kLog, "friends: added {}", p.name);
  notice(s, item_info::game_text(1075));
}

void apply(MessengerScene& s, const MessengerRefusal& p) {
  // Some refusals concern a named friend, and the name then goes in front of the game text.
  std::string text = p.name ? *p.name + " " + item_info::game_text(p.text) : item_info::game_text(p.text);
  ORV_LOG(info, kLog, "friends: refused: {}", text);
  s.asks.tell(std::move(text));
}

void apply(MessengerScene& s, const FriendAsks& p) {
  // The window opens for a request that will be asked; a repeat or one past the cap opens nothing.
  const bool was_open = s.panes.is_open("friends");
  // The request call stands first so that it runs even when the window is already open; swapping
  // the operands would lose such requests. was_open is read beforehand, so it tells the state
  // before this request.
  if (!friend_request_arrived(s.messenger, s.asks, p.name) || was_open) return;
  s.messenger.opened_by_request = true;
  s.panes.open("friends", 390, 259, 250, 170);
}

void apply(MessengerScene& s, const FriendDeleted& p) {
  std::erase_if(s.messenger.friend_list, [&](const Friend& f) { return f.name == p.name; });
  // The selection is cleared whichever friend was deleted.
  s.messenger.selected_friend.reset();
  ORV_LOG(info, kLog, "friends: deleted {}", p.name);
}

void apply(MessengerScene& s, const FriendState& p) {
  auto it = std::ranges::find(s.messenger.friend_list, p.name, &Friend::name);
  // A state for a name not in the list changes no friend, but still ends a pending chat ask below.
  if (it != s.messenger.friend_list.end()) it->status = p.state;
  ORV_LOG(info, kLog, "friends: {} server {}", p.name, p.state);
  std::erase(s.messenger.asked_chats, p.name);
}

void apply(MessengerScene& s, const LetterResult& p) {
  if (p.result == 1) {
    ORV_LOG(info, kLog, "friends: letter sent");
    // Only success closes the writing window; a refusal leaves it open.
    s.panes.close("letter_write");
    notice(s, item_info::game_text_fmt(1046, {1000}));
    return;
  }
  ORV_LOG(info, kLog, "friends: letter refused ({})", p.result);
  // Results 2 to 7 index the table, so 2 gives 1061 and 7 gives 423. Result 0 and those above 7
  // fall back to 1053, and the range test also guards the unsigned subtraction.
  constexpr std::uint32_t kTexts[] = {1061, 1064, 1065, 1053, 1068, 423};
  s.asks.tell(item_info::game_text(p.result >= 2 && p.result <= 7 ? kTexts[p.result - 2] : 1053));
}

void apply(MessengerScene& s, const LetterArrived& p) {
  Messenger& m = s.messenger;
  // An id already in the box is overwritten, its read mark included.
  m.letters.insert_or_assign(p.id, p.letter);
  // The title is the sender's text: its byte count at info, its words at debug.
  ORV_LOG(info, kLog, "friends: letter {} from {} ({} bytes) state {}", p.id, p.letter.sender, p.letter.title.size(), p.state);
  ORV_LOG(debug, kLog, "friends: letter {} title '{}'", p.id, p.letter.title);
  // Only state 2 announces a new letter; other states just fill the box silently.
  if (p.state != 2) return;
  notice(s, item_info::game_text(1062));
  m.new_letter_flag = 1;
  m.new_letter_time = s.now;
  // The letter is already inserted, so it counts: with a box of 50 the fiftieth letter brings the
  // notice. A size of 0 never counts as full.
  if (m.letter_box_size != 0 && m.letters.size() >= m.letter_box_size) notice(s, item_info::game_text(1073));
}

void apply(MessengerScene& s, const LetterText& p) {
  Messenger& m = s.messenger;
  // The letter is marked read even if the packet carries no text.
  if (auto it = m.letters.find(p.id); it != m.letters.end()) it->second.read = true;
  if (!p.text) return;
  ORV_LOG(info, kLog, "friends: read {}: ({} bytes)", p.id, p.text->size());
  ORV_LOG(debug, kLog, "friends: read {}: {}", p.id, *p.text);
  // This must come before size_letter_read, which looks up the shown id to choose the width.
  m.shown_letter = {p.id, *p.text};
  // Items that arrived ahead of their own letter's text are kept; those of another letter go.
  if (m.shown_items.items && m.shown_items.letter != p.id) m.shown_items.items.reset();
  size_letter_read(m, s.panes, 182.0f, 247.0f);
}

void apply(MessengerScene& s, const LetterDeleted& p) { letter_deleted(s.messenger, p.id); }

void apply(MessengerScene& s, const LetterShows& p) {
  Messenger& m = s.messenger;
  const auto held = std::ranges::count_if(p.items, &ShownItem::still_with);
  // Stored even if another letter is on screen, since draw_letter_read compares the ids.
  m.shown_items = {p.id, p.items};
  ORV_LOG(info, kLog, "friends: letter {} shows {} items ({} still with sender)", p.id, p.items.size(), held);
  // The pane grows by 52 for the strip while its highest allowed top falls by 52: 247 + 182 and
  // 195 + 234 both put the bottom at 429 or above.
  if (m.shown_letter.text && m.shown_letter.id == p.id && !p.items.empty()) size_letter_read(m, s.panes, 234.0f, 195.0f);
}

void apply(MessengerScene& s, const RoomAnswer& p) {
  // Any answer ends the pending ask, whether or not a room opens.
  std::erase(s.messenger.asked_chats, p.friend_name);
  if (p.result != 1) {
    // A refused ask is over: a later room with that friend the server opens on its own is unasked.
    std::erase(s.messenger.asked_by_player, p.friend_name);
    ORV_LOG(info, kLog, "friends: no chat room with {} ({})", p.friend_name, p.result);
    s.asks.tell(item_info::game_text(p.result == 2 ? 1070 : 1069));
    return;
  }
  open_room(s.messenger, s.panes, p, s.hero, s.connect, s.host);
}

void apply(MessengerScene& s, const InviteAnswer& p) {
  Messenger& m = s.messenger;
  auto sent = std::ranges::find(m.sent_invitations, p.serial, &SentInvitation::serial);
  // An answer to an invitation no longer listed is ignored.
  if (sent == m.sent_invitations.end()) return;
  // Copied because the erase invalidates the iterator, while the name and window are needed below.
  const SentInvitation invitation = *sent;
  m.sent_invitations.erase(sent);
  std::string text = p.result == 1   ? invitation.friend_name + " " + item_info::game_text(1057)
                     : p.result == 3 ? item_info::game_text(1074)
                                     : item_info::game_text(1056);
  ORV_LOG(info, kLog, "friends: invite {}: {}", invitation.friend_name, text);
  // The room may have been closed since; the answer is then only logged.
  if (ChatRoom* room = room_in(m, invitation.window)) room->lines.push_back({std::move(text), true});
}

}  // namespace

bool reading_staff_letter(const Messenger& m) {
  const auto it = m.letters.find(m.shown_letter.id);
  return it != m.letters.end() && it->second.sender == kStaffSender;
}

void size_letter_read(const Messenger& m, ui::Panes& panes, float height, float max_top) {
  const float w = reading_staff_letter(m) ? 370.0f : 250.0f;
  if (const std::optional<canvas::Virt> r = panes.rect_of("letter_read")) {
    // A pane of the right size is left where it stands, even if its top is below max_top.
    if (r->width() == w && r->height() == height) return;
    // The left edge moves only as far as needed: a pane at 300 widened to 370 goes to 640 - 370 =
    // 270.
    panes.open("letter_read", std::min(r->x0, 640.0f - w), r->y0 < max_top ? r->y0 : max_top, w, height);
    return;
  }
  panes.open("letter_read", std::min(100.0f, 640.0f - w), 100.0f, w, height);
}

void apply_messenger_packet(MessengerScene& scene, const MessengerPacket& packet) {
  // A packet type without an apply overload fails to compile here, so a new one cannot be
  // forgotten.
  std::visit([&](const auto& p) { apply(scene, p); }, packet);
}

void messenger_messages(engine::World& world) {
  // Packets are collected before any resource is taken for change, so the event read is over by
  // then and a frame without messenger packets leaves the resources alone.
  std::vector<MessengerPacket> packets;
  for (const net::NetEvent& event : world.read<net::NetEvent>())
    if (const auto* raw = std::get_if<net::Raw>(&event))
      if (auto packet = parse_messenger_packet(raw->bytes)) packets.push_back(std::move(*packet));
  if (packets.empty()) return;
  const auto* stats = world.get_resource<canvas::Stats>();
  const auto* time = world.get_resource<engine::Time>();
  const auto* connector = world.get_resource<RoomConnector>();
  // Kept in a named local because the scene holds only a view of it.
  const std::string host = net::parse_host_port(net::server_address()).host;
  // Messenger, Panes and Asks are taken as present, while the log, clock, hero name and connector
  // may be missing and have fallbacks. A RoomConnector with a function set replaces
  // connect_room_line.
  MessengerScene scene{world.resource_mut<Messenger>(),
                       world.resource_mut<ui::Panes>(),
                       world.resource_mut<ui::Asks>(),
                       world.get_resource_mut<chat::ChatLog>(),
                       time ? time->elapsed_secs : 0.0f,
                       stats ? std::string_view(stats->name) : std::string_view(),
                       host,
                       connector && connector->connect ? connector->connect : connect_room_line};
  for (const MessengerPacket& packet : packets) apply_messenger_packet(scene, packet);
}

}  // namespace orv::friends
