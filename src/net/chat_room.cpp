/*
 * Builds the packets a chat-room line sends and turns received bytes into events.
 * read_chat_room_packet cuts one packet out of the byte source by its size field;
 * parse_chat_room_packet checks the length before it reads a field and gives nothing for a packet
 * it does not know. No state is kept between calls: the key starts again at its first byte with
 * every text, so each line can be read on its own.
 */
#include "net/chat_room.hpp"

#include "net/wire.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace orv::net {

std::uint16_t chat_room_port(std::uint16_t world_offset) {
  return static_cast<std::uint16_t>(kChatRoomBasePort + world_offset);
}

Packet chat_room_join(std::uint16_t room, std::uint32_t ticket, const LoginKey& key) {
  // The size byte 0x10 counts these six bytes and the ten of the ticket field, so they must change
  // together.
  Packet p{0xC1, 0x10, 0x00, 0x00, static_cast<std::uint8_t>(room), static_cast<std::uint8_t>(room >> 8)};
  std::vector<std::uint8_t> field = scrambled_field(std::to_string(ticket), 10, key);
  p.insert(p.end(), field.begin(), field.end());
  return p;
}

Packet chat_room_say(std::string_view text, const LoginKey& key) {
  const std::size_t n = std::min<std::size_t>(text.size(), 250);
  Packet p{0xC1, static_cast<std::uint8_t>(n + 5), 0x04, 0x00, static_cast<std::uint8_t>(n)};
  for (std::size_t i = 0; i < n; ++i) p.push_back(static_cast<std::uint8_t>(text[i]) ^ key[i % 3]);
  return p;
}

Packet chat_room_keep_alive() { return {0xC1, 0x03, 0x05}; }
Packet chat_room_leave() { return {0xC1, 0x03, 0x01}; }

bool chat_room_host_allowed(std::string_view host, std::string_view game_host,
                            std::span<const std::string> official_hosts) {
  // Refused before the comparisons, as an empty host would equal an empty game_host.
  if (host.empty()) return false;
  if (shell::equals_ascii_ignoring_case(host, game_host)) return true;
  return std::any_of(official_hosts.begin(), official_hosts.end(),
                     [&](const std::string& h) { return shell::equals_ascii_ignoring_case(h, host); });
}

Expected<Packet> read_chat_room_packet(const ByteSource& source) {
  std::string error;
  std::uint8_t start[3];
  if (source.read(start, 2, error) != ReadStatus::ok) return Expected<Packet>::fail(error);
  std::size_t header = 2, size = start[1];
  if (start[0] == 0xC2 || start[0] == 0xC4) {
    if (source.read(start + 2, 1, error) != ReadStatus::ok) return Expected<Packet>::fail(error);
    header = 3;
    size = (static_cast<std::size_t>(start[1]) << 8) | start[2];
  }
  // A size below the header's own length is raised to it, so the subtraction below cannot wrap: C1
  // 00 becomes a two-byte packet, which parse_chat_room_packet drops.
  std::size_t total = std::max(size, header);
  Packet packet(total, 0);
  std::memcpy(packet.data(), start, header);
  if (total > header && source.read(packet.data() + header, total - header, error) != ReadStatus::ok) {
    return Expected<Packet>::fail(error);
  }
  return packet;
}

std::optional<ChatRoomEvent> parse_chat_room_packet(const Packet& p, const LoginKey& key) {
  const std::size_t L = p.size();
  if (L <= 2) return std::nullopt;
  if (p[0] == 0xC1 && p[2] == 0x01) {
    if (L < 15) return std::nullopt;
    std::string name = string_from_field(p, 5, 10);
    if (p[3] == 0x00) return ChatRoomJoined{p[4], std::move(name)};
    if (p[3] == 0x01) return ChatRoomLeft{p[4], std::move(name)};
    return std::nullopt;
  }
  if (p[0] == 0xC1 && p[2] == 0x04) {
    if (L < 5) return std::nullopt;
    std::size_t n = p[4];
    // n is the sender's count and may exceed what arrived; the copy below relies on this test.
    if (L < 5 + n) return std::nullopt;
    std::vector<std::uint8_t> text(p.begin() + 5, p.begin() + 5 + static_cast<std::ptrdiff_t>(n));
    for (std::size_t i = 0; i < n; ++i) text[i] ^= key[i % 3];
    return ChatRoomLine{p[3], string_from_field(text, 0, n)};
  }
  if (p[0] == 0xC2 && L >= 7 && p[3] == 0x02) {
    ChatRoomMembers list;
    std::size_t count = p[6];
    for (std::size_t k = 0; k < count; ++k) {
      std::size_t at = 8 + 11 * k;
      // Entries take 11 bytes from offset 8, so the second starts at 19 and needs L of at least
      // 30. One that runs past the end is left out; those before it stay.
      if (at + 11 > L) continue;
      list.members.emplace_back(p[at], string_from_field(p, at + 1, 10));
    }
    return list;
  }
  return std::nullopt;
}

}  // namespace orv::net
