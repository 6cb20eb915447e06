// The friends and chat-room actions of the messenger windows and the dispatch of every press.
#include "friends/actions.hpp"

#include "friends/answers.hpp"
#include "friends/friends_window.hpp"
#include "friends/log_target.hpp"
#include "friends/packets.hpp"
#include "friends/rooms.hpp"
#include "item_info/game_text.hpp"
#include "shell/utf8.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"

#include <algorithm>

namespace orv::friends {
namespace {

using item_info::game_text;

// Null when nothing is selected or when the stored index lies past the end of the list. The
// pointer is into friend_list, so it holds only until that list changes.
const Friend* selected_friend(const Messenger& m) {
  if (!m.selected_friend || *m.selected_friend >= m.friend_list.size()) return nullptr;
  return &m.friend_list[*m.selected_friend];
}

void chat_with(ActScene& s) {
  Messenger& m = s.messenger;
  const Friend* f = selected_friend(m);
  if (!f || f->status > 252) return;
  const std::string name = f->name;
  // A room already held with this friend is shown instead of asking for a second one. room_peer
  // gives nothing for three or more members, so a group that includes the friend does not count.
  for (const ChatRoom& room : m.rooms)
    if (room_peer(room) == std::optional<std::string_view>(name)) return show_room_window(m, s.panes, room.window);
  // A name still in asked_chats has a request under way, so pressing again sends nothing; neither
  // does a player who is refusing chats.
  if (m.refusing_chats || std::ranges::find(m.asked_chats, name) != m.asked_chats.end()) return;
  ORV_LOG(info, kLog, "friends: chat room with {} asked", name);
  send_to_server(s.world, room_request_packet(name));
  m.asked_chats.push_back(name);
  m.asked_by_player.push_back(name);
}

void invite(ActScene& s, std::string_view window) {
  Messenger& m = s.messenger;
  ChatRoom* room = room_in(m, window);
  // The selection is an index into a list that may have changed since the row was pressed, so its
  // range is checked here. A room with fewer than two members listed has nobody to invite into, or
  // has lost its connection.
  if (!room || !room->invite_selection || *room->invite_selection >= m.friend_list.size() || room->members.size() < 2) return;
  const std::string name = m.friend_list[*room->invite_selection].name;
  // Letters and invitations draw on this one counter; it is raised first, so the packet and the
  // record below carry the same new number.
  ++m.letter_serial;
  ORV_LOG(info, kLog, "friends: invite {} into room {}", name, room->room);
  send_to_server(s.world, invite_packet(name, room->room, m.letter_serial));
  // Stores the room's own window name, not the parameter: the record holds only a view and must
  // point at one of the static names.
  m.sent_invitations.push_back({room->window, m.letter_serial, name});
}

void toggle_invite_panel(ActScene& s, std::string_view window) {
  ChatRoom* room = room_in(s.messenger, window);
  const std::optional<canvas::Virt> r = s.panes.rect_of(window);
  if (!room || !r) return;
  room->invite_panel = !room->invite_panel;
  room->invite_selection.reset();
  // The panel adds 80 to the width and closing it takes 80 away. The left edge then moves only as
  // far as needed to stay on the 640-wide canvas: a window 250 wide at x 400 grows to 330 and
  // moves to 310. Closing the panel leaves it at 310.
  const float w = r->width() + (room->invite_panel ? 80.0f : -80.0f);
  s.panes.open(room->window, std::min(r->x0, 640.0f - w), r->y0, w, r->height());
}

// The last open pane that is not "friends".
std::optional<std::string_view> topmost_but_friends(const ui::Panes& panes) {
  for (auto it = panes.entries.rbegin(); it != panes.entries.rend(); ++it)
    if (it->name != "friends") return it->name;
  return std::nullopt;
}

}  // namespace

// Carries out one press that letter_action did not take. Cases that only change the selection do
// so before the double-click check, because chat_with and invite read the selection back from the
// messenger.
void friends_action(ActScene& s, const Act& act) {
  Messenger& m = s.messenger;
  switch (act.kind) {
    case ActKind::Tab:
      m.tab = static_cast<std::uint8_t>(act.number);
      m.list_scroll = 0;
      break;
    case ActKind::Scroll: {
      const std::size_t rows = tab_row_count(m);
      const std::int64_t largest = rows > kVisibleRows ? static_cast<std::int64_t>(rows - kVisibleRows) : 0;
      // Signed arithmetic, since scrolling up past the top would wrap a size_t. With three rows
      // more than fit, an offset of 2 moved by 5 stops at 3, and an offset of 1 moved by -4 stops
      // at 0.
      m.list_scroll = static_cast<std::size_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(m.list_scroll) + act.number, 0, largest));
      break;
    }
    case ActKind::RefuseToggle:
      // Accepting chats again takes effect at once. Refusing them only queues a question, and
      // refusing_chats stays as it is until that is answered.
      if (m.refusing_chats) {
        ORV_LOG(info, kLog, "friends: online state 1");
        send_to_server(s.world, online_state_packet(true));
        m.refusing_chats = false;
      } else {
        s.asks.queue.push_back(ui::Ask{game_text(1036), std::nullopt, "refuse_chat", std::nullopt, std::nullopt, 0, true});
      }
      break;
    case ActKind::Friend:
      m.selected_friend = static_cast<std::size_t>(act.number);
      if (s.double_click) chat_with(s);
      break;
    case ActKind::AddFriend:
      s.fields.set("friend_add", "name", "");
      s.panes.open("friend_add", 0, 329, 150, 100);
      m.focus_request = FocusRequest{"friend_add", "name"};
      break;
    case ActKind::AddFriendOk: {
      // A name of nothing but white space is not sent, yet the pane closes all the same.
      const std::string name(shell::trim_white_space(s.fields.get("friend_add", "name")));
      if (!name.empty()) send_add_friend(s.world, name);
      s.panes.close("friend_add");
      break;
    }
    case ActKind::AddFriendCancel: s.panes.close("friend_add"); break;
    case ActKind::ClosePane: s.panes.close(act.window); break;
    case ActKind::DeleteFriend:
      if (const Friend* f = selected_friend(m)) {
        s.asks.queue.push_back(
            ui::Ask{game_text(1024) + " " + f->name, std::nullopt, "friend_del", std::nullopt, std::nullopt, 0, true});
        // Kept by name and not by index, so a list that changes while the question is open cannot
        // point the deletion at another friend.
        m.pending_friend_deletion = f->name;
      }
      break;
    case ActKind::ChatWith: chat_with(s); break;
    case ActKind::Room:
      m.selected_room = act.window;
      if (s.double_click) {
        // A double click hides the room only if it is the frontmost pane apart from "friends"; a
        // room that is hidden or covered is brought up instead.
        if (topmost_but_friends(s.panes) == std::optional<std::string_view>(act.window)) hide_room_window(m, s.panes, act.window);
        else show_room_window(m, s.panes, act.window);
      }
      break;
    case ActKind::HideAllRooms:
      for (std::string_view window : kRoomWindows)
        if (s.panes.is_open(window)) hide_room_window(m, s.panes, window);
      break;
    case ActKind::InvitePanel: toggle_invite_panel(s, act.window); break;
    case ActKind::RoomFriend:
      if (ChatRoom* room = room_in(m, act.window)) {
        room->invite_selection = static_cast<std::size_t>(act.number);
        if (s.double_click) invite(s, act.window);
      }
      break;
    case ActKind::Invite: invite(s, act.window); break;
    // Nothing to do here: the press exists for the focus rule after the switch.
    case ActKind::RoomFocus: break;
    case ActKind::HideRoom: hide_room_window(m, s.panes, act.window); break;
    case ActKind::LeaveRoom: leave_room(m, s.panes, act.window); break;
    default: break;
  }
  const bool focus_rule = act.kind == ActKind::InvitePanel || act.kind == ActKind::RoomFriend ||
                          act.kind == ActKind::Invite || act.kind == ActKind::RoomFocus;
  // Checked after the action, so that only a pane still open gets the keyboard. room_window_name
  // swaps the act's text for the static name, because a FocusRequest holds views that outlive this
  // press.
  if (focus_rule && s.panes.is_open(act.window))
    if (const auto window = room_window_name(act.window)) m.focus_request = FocusRequest{*window, "line"};
}

void friends_window_actions(engine::World& world) {
  // The acts are copied out first, so that the query is finished before any action changes the
  // world.
  std::vector<Act> pressed;
  for (auto [e, act, interaction] : world.query<const Act, const engine::Interaction>(engine::Changed<engine::Interaction>{}))
    if (interaction == engine::Interaction::Pressed) pressed.push_back(act);
  if (pressed.empty()) return;
  struct Memory {
    float at = 0.0f;
    std::optional<Act> last;
  };
  Memory& memory = world.local<Memory>();
  const auto* time = world.get_resource<engine::Time>();
  const float now = time ? time->elapsed_secs : 0.0f;
  ActScene scene{world, world.resource_mut<Messenger>(), world.resource_mut<ui::Panes>(), world.resource_mut<ui::Asks>(),
                 world.resource_mut<ui::Fields>()};
  for (const Act& act : pressed) {
    // A double click is the same act twice in a row within kDoubleClickSecs. Every press is
    // remembered, the second one too, so a quick third press counts as another double click; a
    // different act in between breaks the pair.
    scene.double_click = memory.last == act && now - memory.at < kDoubleClickSecs;
    memory = {now, act};
    // The letter actions get the first look; an act they report as handled does not reach
    // friends_action.
    if (!letter_action(scene, act)) friends_action(scene, act);
  }
}

}  // namespace orv::friends
