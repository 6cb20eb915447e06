/*
 * Builds the client's outgoing messages as plain byte lists. In each of them the first byte is
 * 0xC1 or 0xC3, the second is the total length including these leading bytes, and the third is the
 * message code. The fixed messages write their length as a constant, so adding or removing a byte
 * means changing that constant too; chat lines compute it. The builders only return bytes and keep
 * no state.
 */
#include "net/builders.hpp"

#include "net/wire.hpp"
#include "shell/text.hpp"

#include <algorithm>

namespace orv::net {
namespace {

// 0x1234 splits into hi 0x12 and lo 0x34. Which half goes first depends on the message, so check
// each builder before copying a pattern.
std::uint8_t hi(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t lo(std::uint16_t v) { return static_cast<std::uint8_t>(v); }

}  // namespace

// The direction goes in the upper four bits: d = 3 gives 0x31 and then 0x30. Only the low four
// bits of d survive the shift, so 16 would be sent as 0.
Packet step_packet(std::uint8_t x, std::uint8_t y, std::uint8_t d) {
  auto n = static_cast<std::uint8_t>(d << 4);
  return {0xC1, 0x07, 0xD4, x, y, static_cast<std::uint8_t>(n | 1), n};
}

// Unlike in step_packet, d is sent as it is, without a shift.
Packet attack_packet(std::uint16_t target, std::uint8_t d) {
  return {0xC1, 0x07, 0x11, hi(target), lo(target), 0x78, d};
}

Packet skill_on_target_packet(std::uint16_t skill, std::uint16_t target) {
  return {0xC3, 0x07, 0x19, hi(skill), lo(skill), hi(target), lo(target)};
}

Packet skill_at_spot_packet(std::uint16_t skill, std::uint8_t x, std::uint8_t y, std::uint8_t r,
                            std::uint16_t target) {
  return {0xC3, 0x0D, 0x1E, hi(skill), lo(skill), x, y, r, 0x00, 0x00, hi(target), lo(target), 0x00};
}

// The gate number goes low byte first, as does the entry in warp_packet, while target and item
// numbers go high byte first.
Packet teleport_packet(std::uint16_t gate, std::uint8_t x, std::uint8_t y) {
  return {0xC3, 0x08, 0x1C, 0x00, lo(gate), hi(gate), x, y};
}

Packet warp_packet(std::uint16_t entry) {
  return {0xC1, 0x0A, 0x8E, 0x02, 0x00, 0x00, 0x00, 0x00, lo(entry), hi(entry)};
}

Packet talk_packet(std::uint16_t npc) { return {0xC3, 0x05, 0x30, hi(npc), lo(npc)}; }
Packet talk_end_packet() { return {0xC1, 0x03, 0x31}; }
Packet pick_up_packet(std::uint16_t index) { return {0xC3, 0x05, 0x22, hi(index), lo(index)}; }
Packet pet_command_packet(std::uint8_t command, std::uint16_t target) {
  return {0xC1, 0x07, 0xA7, 0x00, command, hi(target), lo(target)};
}
Packet pet_info_request_packet(std::uint8_t kind, std::uint8_t inventory_code, std::uint8_t slot) {
  return {0xC1, 0x06, 0xA9, kind, inventory_code, slot};
}
// Gives the same bytes as item_use_packet with target_slot 0.
Packet use_item_packet(std::uint8_t slot) { return {0xC3, 0x06, 0x26, slot, 0x00, 0x00}; }
Packet item_use_packet(std::uint8_t slot, std::uint8_t target_slot) {
  return {0xC3, 0x06, 0x26, slot, target_slot, 0x00};
}
Packet drop_item_packet(std::uint8_t x, std::uint8_t y, std::uint8_t slot) {
  return {0xC3, 0x06, 0x23, x, y, slot};
}
Packet item_move_packet(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t e) {
  return {0xC3, 0x07, 0x24, a, b, c, e};
}
Packet shop_buy_packet(std::uint8_t slot) { return {0xC3, 0x04, 0x32, slot}; }
Packet sell_item_packet(std::uint8_t slot) { return {0xC3, 0x04, 0x33, slot}; }
Packet add_stat_point_packet(std::uint8_t stat) { return {0xC1, 0x05, 0xF3, 0x06, stat}; }

// Both values go low byte first: a = 0x01020304 is sent as 04 03 02 01.
Packet alive_report_packet(std::uint32_t a, std::uint16_t b) {
  return {0xC3, 0x0C, 0x0E, 0x00,
          static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a >> 8),
          static_cast<std::uint8_t>(a >> 16), static_cast<std::uint8_t>(a >> 24),
          lo(b), hi(b), 0x00, 0x00};
}

// The 14 bytes around the text are three leading bytes, the ten-byte name field and the closing
// zero. A text of 5 bytes gives length 19; the limit of 60, counted in bytes, keeps the length at
// 74 or less, which fits its single byte.
Packet chat_line_packet(std::string_view name, std::string_view text) {
  std::size_t kept = std::min<std::size_t>(text.size(), 60);
  Packet p;
  p.reserve(14 + kept);
  p.push_back(0xC1);
  p.push_back(static_cast<std::uint8_t>(14 + kept));
  p.push_back(0x00);
  auto field = zero_padded(name, 10);
  p.insert(p.end(), field.begin(), field.end());
  p.insert(p.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept));
  p.push_back(0x00);
  return p;
}

Packet whisper_packet(std::string_view target, std::string_view text) {
  Packet p = chat_line_packet(target, text);
  // A whisper has the layout of a chat line with the target in the name field, so only the message
  // code changes.
  p[2] = 0x02;
  return p;
}

Packet logout_packet(std::uint8_t type) { return {0xC3, 0x05, 0xF1, 0x02, type}; }

// The space is part of the command: "/move" alone has five bytes and is refused, and "/mover"
// fails at the sixth. The length tests come first so that text[6] is read only when it exists.
bool is_move_command(std::string_view text) {
  if (text.size() < 6) return false;
  // A UTF-8 continuation byte at 6 means the sixth byte is inside a character.
  if (text.size() > 6 && (static_cast<std::uint8_t>(text[6]) & 0xC0) == 0x80) return false;
  return shell::starts_with_ascii_ignoring_case(text, "/move ");
}

}  // namespace orv::net
