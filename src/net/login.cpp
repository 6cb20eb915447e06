/*
 * Builds the login and character requests byte by byte and decodes their answers, holding no state
 * between calls. parse_character_list and parse_create_answer yield KnownCharacter records; the
 * picked one goes into enter_world_events with the server's answer, because its name, level, stage
 * and class are taken from there and not from the packet. Once in the world, classify_world_packet
 * decides whether a packet ends the phase before it is parsed. Each decoder tests the length
 * before it reads, so short packets are answered without reading past their end.
 */
#include "net/login.hpp"

#include "net/login_records.hpp"
#include "net/wire.hpp"
#include "shell/unicode.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace orv::net {
namespace {

void append(Packet& p, const std::vector<std::uint8_t>& bytes) { p.insert(p.end(), bytes.begin(), bytes.end()); }

std::uint32_t le32_or0(const Packet& p, std::size_t at) { return p.size() >= at + 4 ? le32(p, at) : 0; }
std::uint16_t le16_or0(const Packet& p, std::size_t at) { return p.size() >= at + 2 ? le16(p, at) : 0; }

}  // namespace

std::vector<std::uint8_t> scrambled_field(std::string_view text, std::size_t width, const LoginKey& key) {
  std::vector<std::uint8_t> field = zero_padded(text, width);
  // The zero padding is XORed too, and the key position restarts with each field: the password's
  // first byte meets key[0], although ten account bytes came before it.
  for (std::size_t i = 0; i < field.size(); ++i) field[i] ^= key[i % 3];
  return field;
}

std::vector<std::string> login_name_candidates(std::string_view account) {
  std::vector<std::string> names;
  names.push_back(shell::unicode_lower(account));
  // "Bob" gives "bob" and then "Bob"; "bob" gives one name, so no name appears twice.
  if (names.front() != account) names.emplace_back(account);
  return names;
}

Packet login_request(std::string_view account, std::string_view password, const LoginKey& key,
                     std::string_view client_serial) {
  Packet p{0xC3, 0x3C, 0xF1, 0x01};
  // 4 + 10 + 20 + 4 + 5 + 16 + 1 = 60 = 0x3C, the size byte. Reserving before the password goes in
  // means the buffer doesn't move afterwards, so no scrambled copy stays behind in freed memory.
  p.reserve(60);
  append(p, scrambled_field(account, 10, key));
  std::vector<std::uint8_t> pass = scrambled_field(password, 20, key);
  append(p, pass);
  wipe(pass);
  p.insert(p.end(), 4, 0x00);
  p.insert(p.end(), kClientVersion.begin(), kClientVersion.end());
  append(p, zero_padded(client_serial, 16));
  p.push_back(0x00);
  return p;
}

LoginAnswer login_answer(const Packet& answer) {
  if (answer.size() < 5) return {LoginAnswer::Kind::short_reply, "short login reply"};
  std::uint8_t code = answer[4];
  auto refused = [](std::string text) { return LoginAnswer{LoginAnswer::Kind::refused, std::move(text)}; };
  switch (code) {
    case 1: return {LoginAnswer::Kind::logged_in, {}};
    case 0: return refused("Wrong password.");
    case 2: return refused("That account doesn't exist.");
    case 3: return refused("That account is already connected.");
    case 4: return refused("The server is full.");
    case 5: return refused("That account is blocked.");
    case 6: return refused("This client version is not accepted.");
    case 7: return refused("The server couldn't log you in (connection error). Try again.");
    case 8: return refused("Too many failed attempts.");
    case 10: return refused("The High XP Playground is for Golden Members. Become one in the Tarn Gold shop.");
    default: return refused(fmt::format("Login refused (code {}).", code));
  }
}

Packet character_list_request() { return {0xC1, 0x05, 0xF3, 0x00, 0x00}; }

Packet create_character_request(std::string_view name, std::uint8_t class_number) {
  Packet p{0xC1, 0x0F, 0xF3, 0x01};
  append(p, zero_padded(name, 10));
  // The class sits above two low bits left at zero: class 3 is sent as 0x0C.
  p.push_back(static_cast<std::uint8_t>(class_number << 2));
  return p;
}

Packet delete_character_request(std::string_view name, std::string_view phrase) {
  // The phrase field varies, so the size byte follows it: 7 bytes are padded to 10 and give 24, 25
  // are cut to 20 and give 34.
  std::size_t n = std::clamp<std::size_t>(phrase.size(), 10, 20);
  Packet p{0xC1, static_cast<std::uint8_t>(14 + n), 0xF3, 0x02};
  append(p, zero_padded(name, 10));
  append(p, zero_padded(phrase, n));
  return p;
}

Packet pick_request(std::string_view name) {
  Packet p{0xC1, 0x0E, 0xF3, 0x03};
  append(p, zero_padded(name, 10));
  return p;
}

Packet teleport_answer_ack() { return {0xC1, 0x04, 0xF3, 0x12}; }

std::optional<std::string> gates_notice_text(const Packet& packet) {
  if (packet.size() <= 13 || packet[0] != 0xC1 || packet[2] != 0x0D) return std::nullopt;
  std::string text = string_from_field(packet, 13, packet.size() - 13);
  static constexpr std::string_view kPrefix = "[gates] ";
  if (text.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
  return text.substr(kPrefix.size());
}

Expected<CharacterListAnswer> parse_character_list(const Packet& packet) {
  const std::size_t L = packet.size();
  if (L < 7) return Expected<CharacterListAnswer>::fail("short character list");
  CharacterListAnswer list;
  std::size_t count = packet[6];
  list.list_flags = packet[4];
  // The entry size is worked out from the length: 96 bytes with 2 entries give (96 - 8) / 2 = 44,
  // the full form; 76 bytes give 34, the short one. A zero count doesn't divide, and a stride that
  // is too small makes read_character_entry reject the entries, which leaves the list empty.
  std::size_t stride = (count != 0 && L >= 8) ? (L - 8) / count : 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (auto entry = read_character_entry(packet, stride, i)) {
      KnownCharacter known;
      known.entry = {std::move(entry->name), entry->class_kind, entry->gear, static_cast<std::int16_t>(entry->level),
                     entry->stage};
      known.class_number = entry->class_index;
      list.characters.push_back(std::move(known));
    }
  }
  return list;
}

std::optional<KnownCharacter> parse_create_answer(const Packet& a) {
  if (a.size() < 19 || a[4] != 1) return std::nullopt;
  KnownCharacter known;
  known.entry.name = string_from_field(a, 5, 10);
  // The class is in bits 5..7 and the stage bits in 3..4: 0x68 gives class 3 and stage bits 1.
  // Below 160 the class is 0..4 and its code is one more; 5..7 fall back to code 2.
  std::uint8_t u = a[18];
  known.class_number = u >> 5;
  known.entry.class_code = u < 160 ? known.class_number + 1u : 2u;
  known.entry.stage = stage_from_bits(known.class_number, (u >> 3) & 3);
  known.entry.level = static_cast<std::int16_t>(le16(a, 16));
  return known;
}

bool delete_succeeded(const Packet& answer) { return answer.size() > 4 && answer[4] == 1; }

CharacterList character_list_event(const std::vector<KnownCharacter>& characters, std::uint8_t list_flags) {
  CharacterList list;
  list.list_flags = list_flags;
  list.characters.reserve(characters.size());
  for (const KnownCharacter& c : characters) list.characters.push_back(c.entry);
  return list;
}

Expected<std::vector<NetEvent>> enter_world_events(const Packet& a, const KnownCharacter& picked) {
  const std::size_t L = a.size();
  if (L <= 7) return Expected<std::vector<NetEvent>>::fail("short character info");
  std::vector<NetEvent> events;
  EnteredWorld entered;
  entered.name = picked.entry.name;
  entered.level = picked.entry.level;
  entered.stage = picked.entry.stage;
  entered.class_code = picked.class_number < 5 ? picked.class_number + 1u : 2u;
  entered.x = a[4];
  entered.y = a[5];
  entered.map = le16(a, 6);
  entered.experience = L >= 16 ? be64(a, 8) : 0;
  // Fields from here on that a short packet lacks read as zero instead of failing the entry to the
  // world.
  entered.money = le32_or0(a, 68);
  events.push_back(std::move(entered));
  events.push_back(VitalsMax{le32_or0(a, 40), le32_or0(a, 48)});
  HeroStats stats;
  for (std::size_t k = 0; k < 5; ++k) stats.stats[k] = le16_or0(a, 26 + 2 * k);
  stats.points = le16_or0(a, 24);
  events.push_back(stats);
  events.push_back(Vitals{le32_or0(a, 36), le32_or0(a, 44)});
  events.push_back(Speeds{le16_or0(a, 82), le16_or0(a, 84)});
  events.push_back(Gauge{le32_or0(a, 64), le32_or0(a, 60)});
  events.push_back(Raw{a});
  events.push_back(Status{fmt::format("playing as {}", picked.entry.name)});
  return events;
}

WorldPacketAction classify_world_packet(const Packet& p) {
  WorldPacketAction action;
  const std::size_t L = p.size();
  // An empty packet gets offset 2 without its head being read; the length tests below then turn it
  // away. In C2/C4 packets byte 2 belongs to the size and could match a code by chance.
  std::size_t c = p.empty() ? 2 : code_offset(p[0]);
  // Logout answers and the teleport answer are C1/C3 packets: code at byte 2.
  if (c == 2 && L >= 4 && p[2] == 0xF1 && p[3] == 0x02) {
    if (L >= 5 && p[4] == 1) {
      action.kind = WorldPacketAction::Kind::back_to_characters;
    } else {
      action.kind = WorldPacketAction::Kind::logged_out;
      action.logout_type = L >= 5 ? p[4] : 0;
    }
    return action;
  }
  if (c == 2 && L >= 5 && p[2] == 0x1C && p[3] == 0x0F && p[4] == 0x01) action.answer_teleport = true;
  return action;
}

}  // namespace orv::net
