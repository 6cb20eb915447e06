#pragma once
// The player's party actions turned into packets and chat commands, and the test hooks that
// drive the same paths without a player.
#include "engine/core/world.hpp"

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::party {

void party_key(engine::World& world);
void party_social(engine::World& world);
void party_answer(engine::World& world);
void party_kick(engine::World& world);
void party_invite_hook(engine::World& world);
void party_leave_hook(engine::World& world);
void fake_party_hook(engine::World& world);

// The fake party's member list and health packets for the hero's name, n members (2..5) and
// the tick counter.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> fake_party_packets(std::string_view name,
                                                                                   unsigned n, std::uint8_t counter);

}  // namespace orv::party
