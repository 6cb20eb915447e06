#pragma once
// The login exchange and the character phase as pure functions: request bytes, answer decoding
// and the events each answer publishes. The session thread strings them together.
#include "net/events.hpp"
#include "net/gear.hpp"
#include "net/packet.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::net {

using LoginKey = std::array<std::uint8_t, 3>;

inline constexpr std::string_view kClientVersion = "20404";

// `width` bytes: the text's bytes cut or zero-padded, then byte i XORed with key[i % 3].
std::vector<std::uint8_t> scrambled_field(std::string_view text, std::size_t width, const LoginKey& key);

// The account in the full Unicode lower case first (shell::unicode_lower), then as typed when
// that differs.
std::vector<std::string> login_name_candidates(std::string_view account);

// The 60-byte login request (C3 3C F1 01 ...). It holds the scrambled password: wipe() it once sent.
Packet login_request(std::string_view account, std::string_view password, const LoginKey& key,
                     std::string_view client_serial);

struct LoginAnswer {
  enum class Kind : std::uint8_t { logged_in, refused, short_reply } kind = Kind::short_reply;
  std::string text;  // the refusal text, or "short login reply"
};
LoginAnswer login_answer(const Packet& answer);

// Character phase requests.
Packet character_list_request();                                    // C1 05 F3 00 00
Packet create_character_request(std::string_view name, std::uint8_t class_number);
Packet delete_character_request(std::string_view name, std::string_view phrase);
Packet pick_request(std::string_view name);                         // C1 0E F3 03 [name: 10]
Packet teleport_answer_ack();                                       // C1 04 F3 12

// The "[gates] " notice before the list: the text after the prefix, when the packet is one.
std::optional<std::string> gates_notice_text(const Packet& packet);

struct CharacterListAnswer {
  std::vector<KnownCharacter> characters;
  std::uint8_t list_flags = 0;
};
// "short character list" when the packet is shorter than 7 bytes.
Expected<CharacterListAnswer> parse_character_list(const Packet& packet);

// The character a create answer adds; nothing when the server refused.
std::optional<KnownCharacter> parse_create_answer(const Packet& answer);
inline constexpr std::string_view kCreateRefusedText = "That name is taken or not allowed.";

bool delete_succeeded(const Packet& answer);

// The entries without their class numbers, as CharacterList carries them.
CharacterList character_list_event(const std::vector<KnownCharacter>& characters, std::uint8_t list_flags);

// The world-entry events for a pick answer: EnteredWorld, VitalsMax, HeroStats, Vitals, Speeds,
// Gauge, Raw, Status "playing as {}". "short character info" when the answer has 7 bytes or fewer.
Expected<std::vector<NetEvent>> enter_world_events(const Packet& answer, const KnownCharacter& picked);

// What the world phase does with one packet before parsing it.
struct WorldPacketAction {
  enum class Kind : std::uint8_t { publish, back_to_characters, logged_out } kind = Kind::publish;
  std::uint8_t logout_type = 0;    // for logged_out
  bool answer_teleport = false;    // send teleport_answer_ack() first
};
WorldPacketAction classify_world_packet(const Packet& packet);

}  // namespace orv::net
