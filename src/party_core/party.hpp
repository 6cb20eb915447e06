#pragma once
// The hero's party as the server last described it, the party's announced rules, the hero's own
// party preferences and the party list card under the pointer. The party feature (party)
// fills them; the skills, effects, combat, chat and HUD read them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::party {

struct PartyMember {
  std::string name;  // at most 10 bytes
  std::uint32_t life = 0;
  std::uint32_t max_life = 0;
  std::uint8_t number = 0;  // the server's member number (leave, health and kick name it)
  std::uint8_t map = 0;
  std::uint8_t x = 0, y = 0;
  std::uint8_t hp_tenths = 0;  // 0..10
  friend bool operator==(const PartyMember&, const PartyMember&) = default;
};

struct Party {
  std::vector<PartyMember> members;  // empty while the hero is in no party; the first leads
  friend bool operator==(const Party&, const Party&) = default;
};

// Whether the hero leads: the first member carries the hero's name, byte for byte.
inline bool we_lead(const Party& party, std::string_view hero) {
  return !party.members.empty() && party.members.front().name == hero;
}

// The party's rules as the server last announced them, and a join request announced by notice
// whose request packet has not come yet.
struct Rules {
  std::optional<std::string> asker;
  std::optional<std::string> asker_text;
  std::uint16_t asker_has_level = 0;
  std::uint16_t asker_level = 0;
  bool pelk_shared = false;  // false: the picker keeps it
  bool join_on = false;
  friend bool operator==(const Rules&, const Rules&) = default;
};

// How a join request or an invitation is answered without the player.
enum class AutoMode : std::uint8_t { Ask = 0, Anyone = 1, Friends = 2 };

// The hero's own party preferences, per character.
struct Settings {
  std::string name;  // whose preferences these are; empty until loaded
  std::uint16_t join_level = 0;  // 0: any
  std::uint16_t max_level = 0;   // 0: no upper bound
  bool pelk_shared = false;
  bool join_on = false;
  AutoMode auto_requests = AutoMode::Ask;
  AutoMode auto_invites = AutoMode::Ask;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The party list card under the pointer (its position in `members`).
struct ListHover {
  std::optional<std::size_t> card;
  friend bool operator==(const ListHover&, const ListHover&) = default;
};

}  // namespace orv::party
