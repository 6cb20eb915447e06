#pragma once
// Who leads for the siege: a guild master whose guild belongs to no alliance or heads its own.
// Both the castle windows and the siege war ask.
#include "guild_core/guild.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::siege_war {

inline constexpr std::uint16_t kHeroIndex = 512;
inline constexpr std::uint8_t kGuildMaster = 0x80;

struct OwnGuildEntry {
  std::string guild;
  std::string alliance;
  std::uint8_t rank = 0;
};

// The hero's guild and rank; nothing without a guild or without a record of it.
std::optional<OwnGuildEntry> own_guild_entry(const guild::Guild& guild);

// Whether the player (512: the hero) is a guild master heading an alliance of its own.
bool leads_alliance(const guild::Guild& guild, std::uint16_t index);

}  // namespace orv::siege_war
