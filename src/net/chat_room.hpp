#pragma once
// The chat-room line's packets: the join request, the lines said, the plain framing the chat
// server uses, and the events its packets carry to the friends module. The two 3-byte XOR keys
// (the ticket's and the lines') are a scrambling of the format, shared with the room server
// through the settings; they hide nothing, and a room is no private channel.
#include "net/framing.hpp"
#include "net/login.hpp"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orv::net {

inline constexpr std::uint16_t kChatRoomBasePort = 55980;

struct ChatRoomMembers {
  std::vector<std::pair<std::uint8_t, std::string>> members;
  bool operator==(const ChatRoomMembers&) const = default;
};
struct ChatRoomJoined { std::uint8_t index = 0; std::string name; bool operator==(const ChatRoomJoined&) const = default; };
struct ChatRoomLeft { std::uint8_t index = 0; std::string name; bool operator==(const ChatRoomLeft&) const = default; };
struct ChatRoomLine { std::uint8_t index = 0; std::string text; bool operator==(const ChatRoomLine&) const = default; };
struct ChatRoomClosed { bool operator==(const ChatRoomClosed&) const = default; };

using ChatRoomEvent = std::variant<ChatRoomMembers, ChatRoomJoined, ChatRoomLeft, ChatRoomLine, ChatRoomClosed>;

// 55980 plus the world offset, wrapping in 16 bits.
std::uint16_t chat_room_port(std::uint16_t world_offset);

// C1 10 00 00 [room LE] [ticket in decimal, zero-padded to 10, XORed with the ticket key].
Packet chat_room_join(std::uint16_t room, std::uint32_t ticket, const LoginKey& ticket_key);
// C1 [n + 5] 04 00 [n] [the text's n bytes, byte i XORed with key[i % 3]]; the text at most 250
// bytes (the caller cuts it).
Packet chat_room_say(std::string_view text, const LoginKey& line_key);
Packet chat_room_keep_alive();  // C1 03 05
Packet chat_room_leave();       // C1 03 01

// The chat server is trusted only when it is the game server's own host or an official host.
bool chat_room_host_allowed(std::string_view host, std::string_view game_host,
                            std::span<const std::string> official_hosts);

// One packet in the chat server's plain framing (any head; C2/C4 have a two-byte size).
Expected<Packet> read_chat_room_packet(const ByteSource& source);

std::optional<ChatRoomEvent> parse_chat_room_packet(const Packet& packet, const LoginKey& line_key);

}  // namespace orv::net
