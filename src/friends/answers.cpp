/*
 * Turns the player's answers, Enter presses and social actions into packets and into changes of
 * Messenger, the panes and the fields. The frame functions first copy out the messages that
 * concern them and only then act on the world. Packets built here leave through send_to_server,
 * while room lines go through say_in_room.
 */
#include "friends/answers.hpp"

#include "chat/text_cuts.hpp"
#include "friends/log_target.hpp"
#include "friends/packets.hpp"
#include "friends/rooms.hpp"
#include "net/config.hpp"
#include "shell/utf8.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/social.hpp"

#include "engine/log/log.hpp"


namespace orv::friends {
namespace {

// Enter in the body adds a line break only below this length: 998 characters grow to 999, and at
// 999 nothing is added.
constexpr std::size_t kBodyCharacters = 999;

}  // namespace

// False without a server resource or when the send fails. The callers in this file ignore the
// result, so their local changes stand even if the packet was dropped.
bool send_to_server(engine::World& world, net::Packet packet) {
  const auto* server = world.get_resource<net::Server>();
  return server && net::send_packet(*server, std::move(packet));
}

void send_add_friend(engine::World& world, std::string_view name) {
  ORV_LOG(info, kLog, "friends: add {}", name);
  send_to_server(world, add_friend_packet(name));
}

std::vector<net::Packet> delete_marked_packets(const std::set<std::uint16_t>& marked) {
  std::vector<net::Packet> out;
  // The set is sorted upwards, so walking it backwards turns {2, 5, 9} into requests for 9, 5, 2.
  for (auto it = marked.rbegin(); it != marked.rend(); ++it) out.push_back(delete_letter_packet(*it));
  return out;
}

void messenger_answers(engine::World& world) {
  std::vector<ui::Answer> answers;
  for (const ui::Answer& a : world.read<ui::Answer>())
    if (a.id == "friend_req" || a.id == "friend_del" || a.id == "letter_del" || a.id == "letter_del_one" ||
        a.id == "letter_quit" || a.id == "refuse_chat")
      answers.push_back(a);
  // Leaving before resource_mut matters: taking Messenger for writing marks it changed, which
  // makes draw_friends_windows redraw.
  if (answers.empty()) return;
  Messenger& m = world.resource_mut<Messenger>();
  ui::Panes& panes = world.resource_mut<ui::Panes>();
  for (const ui::Answer& a : answers) {
    const bool yes = a.button == 1;
    if (a.id == "friend_req") {
      // The value is an index into friend_requests. This question is handled ahead of the yes
      // check because a refusal also sends a packet.
      if (a.value < 0 || static_cast<std::size_t>(a.value) >= m.friend_requests.size()) continue;
      const std::string& name = m.friend_requests[static_cast<std::size_t>(a.value)];
      ORV_LOG(info, kLog, "friends: {} {}", yes ? "accept" : "refuse", name);
      send_to_server(world, friend_answer_packet(yes, name));
      continue;
    }
    // For the other questions a no changes nothing; even the pending deletion and the marks stay.
    if (!yes) continue;
    if (a.id == "friend_del") {
      // The exchange empties the pending name, so a second yes sends nothing.
      if (std::optional<std::string> name = std::exchange(m.pending_friend_deletion, std::nullopt))
        send_to_server(world, delete_friend_packet(*name));
    } else if (a.id == "letter_del") {
      const std::set<std::uint16_t> marked = std::exchange(m.marked_letters, {});
      for (auto it = marked.rbegin(); it != marked.rend(); ++it) ORV_LOG(info, kLog, "friends: delete letter {}", *it);
      for (net::Packet& p : delete_marked_packets(marked)) send_to_server(world, std::move(p));
    } else if (a.id == "letter_del_one") {
      if (m.shown_letter.text) send_to_server(world, delete_letter_packet(m.shown_letter.id));
      panes.close("letter_read");
    } else if (a.id == "letter_quit") {
      panes.close("letter_write");
    } else if (a.id == "refuse_chat") {
      ORV_LOG(info, kLog, "friends: online state 0");
      send_to_server(world, online_state_packet(false));
      m.refusing_chats = true;
      // Walks the fixed window names instead of m.rooms, so the loop does not depend on what
      // leaving does to that list.
      for (std::string_view window : kRoomWindows) leave_room(m, panes, window);
    }
  }
}

void messenger_submits(engine::World& world) {
  std::vector<ui::Submit> submits;
  for (const ui::Submit& s : world.read<ui::Submit>())
    if (s.pane == "letter_write" || s.pane == "friend_add" || (room_window_name(s.pane) && s.key == "line"))
      submits.push_back(s);
  if (submits.empty()) return;
  Messenger& m = world.resource_mut<Messenger>();
  ui::Fields& fields = world.resource_mut<ui::Fields>();
  for (const ui::Submit& s : submits) {
    if (s.pane == "letter_write") {
      // Enter walks from the recipient to the title to the body; in the body it appends a line
      // break at the end of the text.
      if (s.key == "to") m.focus_request = FocusRequest{"letter_write", "title"};
      else if (s.key == "title") m.focus_request = FocusRequest{"letter_write", "body"};
      else if (s.key == "body") {
        std::string body(fields.get("letter_write", "body"));
        if (chat::char_count(body) < kBodyCharacters) fields.set("letter_write", "body", body + "\n");
      }
    } else if (s.pane == "friend_add") {
      if (s.key != "name") continue;
      const std::string name(shell::trim_white_space(fields.get("friend_add", "name")));
      if (!name.empty()) send_add_friend(world, name);
      // The box closes even when the trimmed name was empty and nothing was sent.
      world.resource_mut<ui::Panes>().close("friend_add");
    } else if (const auto window = room_window_name(s.pane)) {
      // The configuration is loaded for each line; if that fails, the line is logged as not sent
      // and the next submit is handled.
      auto config = net::load_net_config();
      if (!config) {
        ORV_LOG(warn, kLog, "friends: room line not sent: {}", config.error);
        continue;
      }
      // The field keeps its text: Enter again on the same line sends nothing (the room's last line).
      (void)say_in_room(m, *window, std::string(fields.get(*window, "line")), config->chat_line_key);
    }
  }
}

void add_friend_on_social(engine::World& world) {
  std::vector<std::string> names;
  for (const ui::Social& s : world.read<ui::Social>())
    if (s.action == ui::SocialAction::Friend) names.push_back(s.target);
  for (const std::string& name : names) send_add_friend(world, name);
}

}  // namespace orv::friends
