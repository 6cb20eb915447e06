#pragma once
// The messenger's records: the friend list and friend requests, the letter box with the items a
// letter shows, the letter being written, and the chat rooms the player is in, each with the two
// channels of its own connection. The friends module's systems (friends) keep it; the chat
// window reads the friend list, the party recognises friends by name.
#include "items/item.hpp"
#include "net/chat_room.hpp"
#include "net/packet.hpp"

#include "engine/os/channel.hpp"
#include "engine/os/thread.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::friends {

// Letters from this sender are the staff's: a wider reading window with a figure in it.
inline constexpr std::string_view kStaffSender = "Tarn Team";
inline constexpr std::size_t kShowSlotCount = 5;
inline constexpr std::size_t kRoomWindowCount = 8;

// The panes of the chat rooms, by window number.
inline constexpr std::array<std::string_view, kRoomWindowCount> kRoomWindows = {
    "chat_room0", "chat_room1", "chat_room2", "chat_room3", "chat_room4", "chat_room5", "chat_room6", "chat_room7"};

// One friend of the friend list: the state byte as the server sent it; online while below 252.
struct Friend {
  std::string name;
  std::uint8_t status = 255;
  bool online() const { return status < 252; }
  friend bool operator==(const Friend&, const Friend&) = default;
};

struct Letter {
  std::string sender;
  std::string date;  // "2026-01-05 10:22": the day before the first space
  std::string title;
  bool read = false;
  friend bool operator==(const Letter&, const Letter&) = default;
};

// An item a letter shows: none when it is no longer with the sender.
struct ShownItem {
  std::optional<items::Item> item;
  std::uint8_t bag_slot = 0;
  bool still_with = false;
  friend bool operator==(const ShownItem&, const ShownItem&) = default;
};

struct ShownItems {
  std::uint16_t letter = 0;
  std::optional<std::vector<ShownItem>> items;
  friend bool operator==(const ShownItems&, const ShownItems&) = default;
};

// The letter whose text the server delivered.
struct ShownLetter {
  std::uint16_t id = 0;
  std::optional<std::string> text;
  friend bool operator==(const ShownLetter&, const ShownLetter&) = default;
};

// A bag item shown with the letter being written, as it was when picked.
struct ShowSlot {
  std::uint8_t bag_slot = 0;
  items::Item item;
  friend bool operator==(const ShowSlot&, const ShowSlot&) = default;
};

struct SentInvitation {
  std::string_view window;  // one of kRoomWindows
  std::uint32_t serial = 0;
  std::string friend_name;
  friend bool operator==(const SentInvitation&, const SentInvitation&) = default;
};

struct RoomMember {
  std::uint8_t number = 0;  // as the room server numbers its members
  std::string name;
  friend bool operator==(const RoomMember&, const RoomMember&) = default;
};

struct RoomLine {
  std::string text;
  bool system = false;  // a notice (joins, invitation results), drawn apart from what was said
  friend bool operator==(const RoomLine&, const RoomLine&) = default;
};

// A room's own connection: the packets for the room server, the events its reader reports, and
// the connection's thread. Dropping it says goodbye to the room server and joins the thread.
struct RoomLink {
  engine::Sender<net::Packet> outgoing;
  // Drained every frame without counting as a change of the messenger: only what the events
  // bring does.
  mutable engine::Receiver<net::ChatRoomEvent> events;
  engine::Worker connection;
};

// A rectangle of the 640x480 canvas: left, top, right, bottom.
struct CanvasBox {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  friend bool operator==(const CanvasBox&, const CanvasBox&) = default;
};

struct ChatRoom {
  std::optional<std::size_t> invite_selection;  // an index into the friend list
  RoomLink link;
  std::string partner;   // the friend the room was asked or answered for: the room's name in its title
  std::string own_name;  // the hero's name when the room was made
  std::vector<RoomMember> members;
  std::vector<RoomLine> lines;
  std::string last_sent;
  std::string_view window;  // one of kRoomWindows
  CanvasBox rect;           // where the window was or will be
  std::uint16_t room = 0;
  bool hidden = false;
  bool invite_panel = false;
};

// A room is one-to-one until a third member is listed; its peer then is the partner (no members
// yet) or the first member who is not the hero.
bool one_to_one(const ChatRoom& room);
std::optional<std::string_view> room_peer(const ChatRoom& room);

// A text field that should take the keyboard next: (pane, field).
using FocusRequest = std::pair<std::string_view, std::string_view>;

struct Messenger {
  std::optional<std::size_t> selected_friend;
  std::optional<std::size_t> armed_slot;  // the show slot waiting for a bag item
  std::vector<Friend> friend_list;        // in the server's order
  std::vector<std::string> friend_requests;  // a request's number is its position; never shrinks
  std::vector<std::int32_t> waiting_requests;  // request numbers waiting behind the one asked, oldest first
  std::vector<ChatRoom> rooms;
  std::vector<std::string> asked_chats;
  // The friends whose room the player asked for (the Chat button): such a room's window takes the
  // keyboard as it opens. A room the server opens by itself (a friend's invitation) shows without
  // taking it, so the keys stay with what the player is doing until a click on the window.
  std::vector<std::string> asked_by_player;
  std::vector<SentInvitation> sent_invitations;
  std::optional<std::string> pending_friend_deletion;
  ShownLetter shown_letter;
  ShownItems shown_items;
  std::uint32_t new_letter_flag = 0;
  float new_letter_time = 0.0f;  // engine clock seconds
  // Letter ids are positions in the server's box: a confirmed deletion of k lowers every id above k.
  std::map<std::uint16_t, Letter> letters;
  std::set<std::uint16_t> marked_letters;
  std::size_t list_scroll = 0;
  std::optional<FocusRequest> focus_request;
  std::optional<std::string_view> selected_room;  // a room's window
  std::optional<std::uint16_t> selected_letter;
  std::uint32_t letter_serial = 0;  // numbers letters and invitations sent
  std::array<std::optional<ShowSlot>, kShowSlotCount> show_slots{};
  bool refusing_chats = false;
  bool opened_by_request = false;  // "friends" opened by a friend request or the mailbox hook
  std::uint8_t letter_box_size = 0;  // 0 until the friend list came
  std::uint8_t tab = 0;              // 0 friends, 1 letters, 2 chat rooms
  // The connections of rooms left or rejoined, saying goodbye on their own threads: the frame
  // never waits for one (a room server that takes nothing holds a goodbye up to 2 s). Joined
  // once finished, or when the messenger goes at the end.
  engine::WorkerSet leaving_rooms;
};

ChatRoom* room_in(Messenger& messenger, std::string_view window);
const ChatRoom* room_in(const Messenger& messenger, std::string_view window);

// The static name of a room window ("chat_room3"), or nothing for any other text.
std::optional<std::string_view> room_window_name(std::string_view pane);

}  // namespace orv::friends
