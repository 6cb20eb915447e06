/*
 * Translates between wire bytes and the messenger's typed packets in both directions.
 * parse_messenger_packet picks a reader by head byte and code, and lengths are checked before
 * fields are read; what is unknown or too short becomes nullopt. The builders return complete
 * frames whose length bytes must match what is appended. Names go through name_field, which gives
 * them a fixed width. Byte order differs from field to field, so copy it from the matching reader
 * or builder and not from a neighbour.
 */
#include "friends/packets.hpp"

#include "chat/text_cuts.hpp"
#include "items/item_wire.hpp"
#include "net/wire.hpp"

#include <algorithm>

namespace orv::friends {
namespace {

using net::le16;
using net::string_from_field;

// Shared by the typed body and the show-slot suffix; draw_letter_write limits its field by the
// same number.
constexpr std::size_t kBodyBytes = 999;

std::optional<MessengerPacket> friend_list(Bytes p) {
  if (p.size() < 6) return std::nullopt;
  FriendListPacket out{p[4], p[5], std::nullopt};
  // Six bytes carry the box size alone, which leaves the list unset and not empty, so the receiver
  // keeps its friends.
  if (p.size() == 6) return out;
  std::vector<Friend> friends;
  const std::size_t n = p[6];
  for (std::size_t i = 0; i < n; ++i) {
    // A row is a 10-byte name and a state byte. If the count says 3 but the packet has 29 bytes,
    // rows start at 7 and 18, the third would need byte 39, and two friends are kept.
    const std::size_t at = 7 + 11 * i;
    if (at + 10 >= p.size()) break;  // the state byte must lie inside the packet
    friends.push_back({string_from_field(p, at, 10), p[at + 10]});
  }
  out.friends = std::move(friends);
  return out;
}

std::optional<MessengerPacket> friend_outcome(Bytes p) {
  if (p.size() < 4) return std::nullopt;
  // The name occupies bytes 4 to 13, hence the 14 bytes asked for.
  const auto named = [&](std::uint32_t text) -> std::optional<MessengerPacket> {
    if (p.size() < 14) return std::nullopt;
    return MessengerRefusal{text, string_from_field(p, 4, 10)};
  };
  switch (p[3]) {
    case 0: return named(1047);
    case 1:
      if (p.size() < 15) return std::nullopt;
      return FriendAdded{string_from_field(p, 4, 10), p[14]};
    case 3: return MessengerRefusal{1048, std::nullopt};
    case 4: return named(1049);
    case 5: return MessengerRefusal{1050, std::nullopt};
    case 6: return MessengerRefusal{1068, std::nullopt};
    default: return std::nullopt;
  }
}

std::optional<MessengerPacket> letter_text(Bytes p) {
  if (p.size() < 6) return std::nullopt;
  LetterText out{le16(p, 4), std::nullopt};
  // Without the full 50-byte header only the id is passed on, enough to mark the letter read. At
  // exactly 50 the text is present but empty.
  if (p.size() < 50) return out;
  std::string text = string_from_field(p, 50, p.size() - 50);
  // build_letter_packet hides the shown item positions behind this marker at the end of the body;
  // cutting there keeps them out of the displayed text.
  if (const auto marker = text.find(kShowSlotMarker); marker != std::string::npos) text.resize(marker);
  out.text = std::move(text);
  return out;
}

std::optional<MessengerPacket> shown_items(Bytes whole) {
  if (whole.size() < 7 || whole[3] != 0xE1) return std::nullopt;
  const std::size_t n = whole[1];
  // The packet's own length byte bounds the parse, so bytes after its end are not taken for items.
  if (n < 7 || n > whole.size()) return std::nullopt;
  const Bytes p = whole.first(n);
  LetterShows out{le16(p, 4), {}};
  std::size_t at = 7;
  for (std::size_t k = 0; k < p[6]; ++k) {
    // An entry is two bytes, followed by an item record only when the second is not zero. Two
    // items no longer held therefore end at 7 + 2 + 2 = 11.
    if (at + 2 > n) return std::nullopt;
    ShownItem item{std::nullopt, p[at], p[at + 1] != 0};
    at += 2;
    if (item.still_with) {
      const items::ItemRecordLen len = items::item_record_len(p.subspan(at));
      // Records vary in length, so after one that cannot be measured the next entry's start is
      // unknown, and the whole packet is dropped.
      if (!len.complete || !len.length) return std::nullopt;
      item.item = items::parse_item(p.subspan(at, *len.length));
      if (!item.item) return std::nullopt;
      at += *len.length;
    }
    out.items.push_back(std::move(item));
  }
  return out;
}

// The first `chars` characters, then as many more cut as keep it within `bytes`.
std::string_view cut_chars_then_bytes(std::string_view text, std::size_t chars, std::size_t bytes) {
  return chat::cut_at_boundary(text.substr(0, chat::byte_after_chars(text, chars)), bytes);
}

void append(net::Packet& p, std::span<const std::uint8_t> bytes) { p.insert(p.end(), bytes.begin(), bytes.end()); }

}  // namespace

std::optional<MessengerPacket> parse_messenger_packet(Bytes p) {
  if (p.size() < 3) return std::nullopt;
  const std::uint8_t head = p[0];
  // These heads are followed by two length bytes, which moves the code from byte 2 to byte 3.
  if (head == 0xC2 || head == 0xC4) {
    if (p.size() < 4) return std::nullopt;
    if (head == 0xC2 && p[3] == 0xC0) return friend_list(p);
    if (head == 0xC4 && p[3] == 0xC7) return letter_text(p);
    return std::nullopt;
  }
  const std::uint8_t code = p[2];
  if (head == 0xC1) {
    switch (code) {
      case 0xC1: return friend_outcome(p);
      case 0xC2:
        if (p.size() < 13) return std::nullopt;
        return FriendAsks{string_from_field(p, 3, 10)};
      case 0xC3:
        if (p.size() < 4) return std::nullopt;
        // A success too short to hold the name matches neither branch and yields nothing.
        if (p[3] == 1 && p.size() >= 14) return FriendDeleted{string_from_field(p, 4, 10)};
        if (p[3] == 0) return MessengerRefusal{1052, std::nullopt};
        return std::nullopt;
      case 0xC4:
        if (p.size() < 14) return std::nullopt;
        return FriendState{string_from_field(p, 3, 10), p[13]};
      case 0xC5:
        if (p.size() < 4) return std::nullopt;
        return LetterResult{p[3]};
      case 0xC8:
        if (p.size() < 4) return std::nullopt;
        if (p[3] == 1 && p.size() >= 6) return LetterDeleted{le16(p, 4)};
        if (p[3] == 0) return MessengerRefusal{1055, std::nullopt};
        return std::nullopt;
      case 0xF3: return shown_items(p);
      default: return std::nullopt;
    }
  }
  if (head == 0xC3) {
    // The last field read is the state at byte 78, hence 79 bytes. State 0 marks the letter as
    // already read.
    if (code == 0xC6 && p.size() >= 79) {
      Letter letter{string_from_field(p, 6, 10), string_from_field(p, 16, 30), string_from_field(p, 46, 32), p[78] == 0};
      return LetterArrived{le16(p, 4), std::move(letter), p[78]};
    }
    if (code == 0xCA && p.size() >= 36)
      return RoomAnswer{string_from_field(p, 3, 15), le16(p, 18), net::le32(p, 20), string_from_field(p, 25, 10), p[35]};
    // The serial is read high byte first, as invite_packet writes it, so it can be matched with
    // the sent invitation.
    if (code == 0xCB && p.size() >= 8) return InviteAnswer{p[3], net::be32(p, 4)};
  }
  return std::nullopt;
}

// The result has exactly 10 bytes, on which the constant lengths in the builders rely: 3 + 10 =
// 0x0D and 4 + 10 = 0x0E. A name of 10 bytes fills the field and has no zero after it.
std::vector<std::uint8_t> name_field(std::string_view name) { return net::zero_padded(chat::cut_at_boundary(name, 10), 10); }

net::Packet add_friend_packet(std::string_view name) {
  net::Packet p{0xC1, 0x0D, 0xC1};
  append(p, name_field(name));
  return p;
}

net::Packet friend_answer_packet(bool accept, std::string_view name) {
  net::Packet p{0xC1, 0x0E, 0xC2, static_cast<std::uint8_t>(accept ? 1 : 0)};
  append(p, name_field(name));
  return p;
}

net::Packet delete_friend_packet(std::string_view name) {
  net::Packet p{0xC1, 0x0D, 0xC3};
  append(p, name_field(name));
  return p;
}

// The id goes low byte first, so 0x0102 is sent as 02 01.
net::Packet delete_letter_packet(std::uint16_t id) {
  return {0xC1, 0x06, 0xC8, 0x00, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
}

net::Packet read_letter_packet(std::uint16_t id) {
  return {0xC1, 0x06, 0xC7, 0x00, static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8)};
}

net::Packet online_state_packet(bool accept_chats) {
  return {0xC1, 0x04, 0xC4, static_cast<std::uint8_t>(accept_chats ? 1 : 0)};
}

net::Packet room_request_packet(std::string_view name) {
  net::Packet p{0xC1, 0x0D, 0xCA};
  append(p, name_field(name));
  return p;
}

net::Packet invite_packet(std::string_view name, std::uint16_t room, std::uint32_t serial) {
  // 0x13 is 19: 3 header bytes, 10 for the name, 2 for the room and 4 for the serial. Room and
  // serial go high byte first.
  net::Packet p{0xC1, 0x13, 0xCB};
  append(p, name_field(name));
  p.push_back(static_cast<std::uint8_t>(room >> 8));
  p.push_back(static_cast<std::uint8_t>(room));
  for (int shift = 24; shift >= 0; shift -= 8) p.push_back(static_cast<std::uint8_t>(serial >> shift));
  return p;
}

std::string show_slot_suffix(std::span<const std::uint8_t> positions) {
  // No positions means no marker either, so a letter without items goes out as typed. Positions 12
  // and 7 give the marker followed by "12,7".
  if (positions.empty()) return {};
  std::string out(kShowSlotMarker);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(positions[i]);
  }
  return out;
}

net::Packet build_letter_packet(std::uint32_t serial, std::string_view to, std::string_view title, std::string_view body,
                                std::span<const std::uint8_t> positions) {
  const std::string suffix = show_slot_suffix(positions);
  // The body gives way and not the suffix: with a 20-byte suffix at most 979 bytes of body are
  // kept, cut at a character boundary. The test keeps the unsigned subtraction from wrapping.
  const std::size_t room = suffix.size() >= kBodyBytes ? 0 : kBodyBytes - suffix.size();
  std::string text(chat::cut_at_boundary(body, room));
  text += suffix;
  if (text.size() > kBodyBytes) text.resize(kBodyBytes);  // a suffix alone longer than the body
  // The two zero bytes hold the place of the frame length, known only once the text is in.
  net::Packet p{0xC4, 0x00, 0x00, 0xC5};
  for (int shift = 0; shift < 32; shift += 8) p.push_back(static_cast<std::uint8_t>(serial >> shift));
  append(p, name_field(to));
  append(p, net::zero_padded(chat::cut_at_boundary(title, 60), 60));
  p.push_back(0x8F);
  p.push_back(0x02);
  // The text length goes low byte first, the frame length below high byte first.
  p.push_back(static_cast<std::uint8_t>(text.size()));
  p.push_back(static_cast<std::uint8_t>(text.size() >> 8));
  p.insert(p.end(), text.begin(), text.end());
  // 82 bytes precede the text, so the longest letter has 82 + 999 = 1081 bytes, stored as 04 39.
  p[1] = static_cast<std::uint8_t>(p.size() >> 8);
  p[2] = static_cast<std::uint8_t>(p.size());
  return p;
}

// Both limits matter: 149 one-byte characters pass whole, while of 149 three-byte ones only 83
// remain, 249 bytes, as one more would make 252.
std::string room_line_text(std::string_view text) { return std::string(cut_chars_then_bytes(text, 149, 250)); }

}  // namespace orv::friends
