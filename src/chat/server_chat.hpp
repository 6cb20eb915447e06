#pragma once
// What the game server says, turned into what the player reads: public chat, party, guild and
// alliance lines, whispers, speech by a character's index, the server's notices, the set of
// game-master names, and NPC speech in balloons.
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::chat {

enum class PinKind : std::uint8_t { Off, Ping, Pin };
struct PinTag {
  PinKind kind = PinKind::Off;
  std::uint16_t first = 0;
  std::uint8_t second = 0, third = 0;
  friend bool operator==(const PinTag&, const PinTag&) = default;
};
// "[pin:off]", "[ping:a:b:c]" or "[pin:a:b:c]" (a 0..65535, b and c 0..255, each with an optional
// "+"), the whole text; anything else is none.
std::optional<PinTag> parse_pin_tag(std::string_view text);

struct AttackNotice {
  std::uint8_t form = 0;  // 0 self defence initiated, 1 it diminishes
  std::string first, second;
  friend bool operator==(const AttackNotice&, const AttackNotice&) = default;
};
std::optional<AttackNotice> parse_attack_notice(std::string_view text);

struct PartyPickup {
  std::string who;      // empty when the rest names nobody
  std::string message;  // what the notice shows
  friend bool operator==(const PartyPickup&, const PartyPickup&) = default;
};
// "[Party] " and more than nothing after it: "{name} picked up {item}." for a pick-up, else the
// rest with its first word (trailing colons removed; "Rules" is nobody) as who.
std::optional<PartyPickup> parse_party_pickup(std::string_view text);

// The text without every leading repetition of `pattern`.
std::string_view strip_leading(std::string_view text, std::string_view pattern);

// The decoded fields of the server's chat packets (lengths checked; invalid UTF-8 replaced).
struct ServerLine {
  std::string name;
  std::string text;
};
std::optional<ServerLine> read_chat_packet(const std::vector<std::uint8_t>& bytes);     // C1 00 and C1 02
struct SpeechLine {
  std::uint16_t index = 0;
  std::string text;
};
std::optional<SpeechLine> read_speech_packet(const std::vector<std::uint8_t>& bytes);   // C1 01
struct ServerNotice {
  std::uint8_t type = 0;
  std::string text;
};
std::optional<ServerNotice> read_notice_packet(const std::vector<std::uint8_t>& bytes);  // C1 0D
struct InViewMark {
  std::string name;
  bool gm = false;  // effect 28 in the list
};
std::optional<InViewMark> read_in_view_packet(const std::vector<std::uint8_t>& bytes);  // C2 12

// The system: every new NetEvent (server chat, whispers, speech, notices, characters in view),
// then the frame's NpcSay messages (the last one per speaker).
void read_server_chat(engine::World& world);

}  // namespace orv::chat
