#pragma once
// The messenger's packets: the game server's friend, letter and chat-room packets read into
// plain records (a packet too short for its fields reads as nothing), and the packets the
// messenger sends. Names go into 10-byte fields cut at a character boundary.
#include "friends_core/messenger.hpp"
#include "net/packet.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv::friends {

using Bytes = std::span<const std::uint8_t>;

// C2 C0: the friend list; none for a 6-byte packet (the box size alone).
struct FriendListPacket {
  std::uint8_t letters_waiting = 0;
  std::uint8_t box_size = 0;
  std::optional<std::vector<Friend>> friends;
  friend bool operator==(const FriendListPacket&, const FriendListPacket&) = default;
};
// C1 C1 1.
struct FriendAdded {
  std::string name;
  std::uint8_t state = 0;
  friend bool operator==(const FriendAdded&, const FriendAdded&) = default;
};
// A message box: the game text, after the name and a space when there is one (C1 C1 0 and 3..6,
// C1 C3 0, C1 C8 0).
struct MessengerRefusal {
  std::uint32_t text = 0;
  std::optional<std::string> name;
  friend bool operator==(const MessengerRefusal&, const MessengerRefusal&) = default;
};
// C1 C2.
struct FriendAsks {
  std::string name;
  friend bool operator==(const FriendAsks&, const FriendAsks&) = default;
};
// C1 C3 1.
struct FriendDeleted {
  std::string name;
  friend bool operator==(const FriendDeleted&, const FriendDeleted&) = default;
};
// C1 C4.
struct FriendState {
  std::string name;
  std::uint8_t state = 0;
  friend bool operator==(const FriendState&, const FriendState&) = default;
};
// C1 C5: 1 sent.
struct LetterResult {
  std::uint8_t result = 0;
  friend bool operator==(const LetterResult&, const LetterResult&) = default;
};
// C3 C6: state 0 read, 1 unread, 2 just arrived.
struct LetterArrived {
  std::uint16_t id = 0;
  Letter letter;
  std::uint8_t state = 0;
  friend bool operator==(const LetterArrived&, const LetterArrived&) = default;
};
// C4 C7: no text for a packet shorter than 50 bytes; the text before the shown-slots marker.
struct LetterText {
  std::uint16_t id = 0;
  std::optional<std::string> text;
  friend bool operator==(const LetterText&, const LetterText&) = default;
};
// C1 C8 1.
struct LetterDeleted {
  std::uint16_t id = 0;
  friend bool operator==(const LetterDeleted&, const LetterDeleted&) = default;
};
// C1 F3 E1.
struct LetterShows {
  std::uint16_t id = 0;
  std::vector<ShownItem> items;
  friend bool operator==(const LetterShows&, const LetterShows&) = default;
};
// C3 CA: the server's answer to a chat-room request.
struct RoomAnswer {
  std::string address;  // the room server's, as the packet names it (only logged)
  std::uint16_t room = 0;
  std::uint32_t ticket = 0;
  std::string friend_name;
  std::uint8_t result = 0;  // 1 granted
  friend bool operator==(const RoomAnswer&, const RoomAnswer&) = default;
};
// C3 CB: the server's answer to an invitation.
struct InviteAnswer {
  std::uint8_t result = 0;  // 1 accepted, 3 refused
  std::uint32_t serial = 0;
  friend bool operator==(const InviteAnswer&, const InviteAnswer&) = default;
};

using MessengerPacket = std::variant<FriendListPacket, FriendAdded, MessengerRefusal, FriendAsks, FriendDeleted, FriendState,
                                     LetterResult, LetterArrived, LetterText, LetterDeleted, LetterShows, RoomAnswer,
                                     InviteAnswer>;

// The messenger's reading of one raw server packet (head byte first, deciphered); nothing for
// any other packet and for one that fails its length checks.
std::optional<MessengerPacket> parse_messenger_packet(Bytes packet);

// The marker the shown bag positions follow in a letter's body.
inline constexpr std::string_view kShowSlotMarker = "\x1fs:";

// The name in a 10-byte field: cut at a character boundary, NUL-padded.
std::vector<std::uint8_t> name_field(std::string_view name);

net::Packet add_friend_packet(std::string_view name);                  // C1 0D C1
net::Packet friend_answer_packet(bool accept, std::string_view name);  // C1 0E C2
net::Packet delete_friend_packet(std::string_view name);               // C1 0D C3
net::Packet delete_letter_packet(std::uint16_t id);                    // C1 06 C8 00
net::Packet read_letter_packet(std::uint16_t id);                      // C1 06 C7 00
net::Packet online_state_packet(bool accept_chats);                    // C1 04 C4
net::Packet room_request_packet(std::string_view name);                // C1 0D CA
net::Packet invite_packet(std::string_view name, std::uint16_t room, std::uint32_t serial);  // C1 13 CB

// "" without positions, else 1F "s:" and the positions in decimal joined by ",".
std::string show_slot_suffix(std::span<const std::uint8_t> positions);
// C4 C5: the letter with its body cut at a character boundary so that body and suffix keep to
// 999 bytes; the title cut to 60 bytes, the recipient to 10.
net::Packet build_letter_packet(std::uint32_t serial, std::string_view to, std::string_view title, std::string_view body,
                                std::span<const std::uint8_t> positions);

// The line as it goes to a room: the first 149 characters, cut further until 250 bytes at most.
std::string room_line_text(std::string_view text);

}  // namespace orv::friends
