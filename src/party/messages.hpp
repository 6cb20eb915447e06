#pragma once
// The server's party packets and "[Party] " notices turned into the party state, and the
// automatic or asked answer to an invitation or a join request.
#include "engine/core/world.hpp"
#include "guild_core/guild.hpp"
#include "party_core/party.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::party {

// A player in view as the party's answers see them.
struct SeenCharacter {
  std::uint16_t index = 0;
  std::string name;
  std::string class_name;  // empty when unknown
};

// What one packet asks of the world beyond the party state.
struct PartyOutcome {
  std::vector<std::vector<std::uint8_t>> sent;  // packets for the server
  std::vector<std::uint32_t> notices;           // game texts to post in the party's red
  struct Question {
    std::string text;
    std::int32_t index = 0;
  };
  std::vector<Question> questions;
};

// Everything the decisions read besides the state they change.
struct PartyView {
  std::string_view hero;
  std::span<const SeenCharacter> seen;
  std::span<const std::string> friends;
  const guild::Guild* guild = nullptr;
  const Settings* settings = nullptr;
};

bool is_guild_mate(const guild::Guild& guild, std::uint16_t index, std::string_view name);

// Applies one raw packet to the party state.
void apply_party_packet(std::span<const std::uint8_t> p, Party& party, Rules& rules, const PartyView& view,
                        PartyOutcome& out);

// The party answer: C1 06 41 <yes> <index high> <index low>.
std::vector<std::uint8_t> party_answer_packet(bool yes, std::uint16_t index);

// Reads the frame's party packets.
void party_messages(engine::World& world);

}  // namespace orv::party
