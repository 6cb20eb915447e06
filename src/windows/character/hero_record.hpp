#pragma once
// The hero record from the game session's raw packets: the class of every character of the
// account, the hero's fruit counts and PK level, and whether the vault is extended. Runs on every
// screen, so it also sees the character list before the world.
#include "engine/core/world.hpp"
#include "windows_core/records.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orv::windows {

// Applies one raw packet (head byte first) to the record; `hero_name` is the hero's name for the
// class change, `vault_switch` the ORV_VAULT_EXT value when it is set. True when the packet was
// one of the record's.
bool apply_hero_packet(Hero& hero, std::span<const std::uint8_t> packet, std::string_view hero_name,
                       const std::optional<std::string>& vault_switch);

void track_hero_record(engine::World& world);

}  // namespace orv::windows
