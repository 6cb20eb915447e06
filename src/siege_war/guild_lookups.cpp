/*
 * Answers from the guild records alone and changes nothing; a missing record gives the negative
 * answer, no value or false.
 */
#include "siege_war/guild_lookups.hpp"

namespace orv::siege_war {

std::optional<OwnGuildEntry> own_guild_entry(const guild::Guild& guild) {
  if (!guild.hero_in_guild) return std::nullopt;
  const auto it = guild.guilds.find(guild.hero_guild_id);
  if (it == guild.guilds.end()) return std::nullopt;
  return OwnGuildEntry{it->second.name, it->second.alliance, guild.hero_status};
}

bool leads_alliance(const guild::Guild& guild, std::uint16_t index) {
  std::int32_t id = 0;
  std::uint8_t rank = 0;
  // The hero's guild and rank are read from fields of their own; other players are looked up in
  // the members map.
  if (index == kHeroIndex) {
    if (!guild.hero_in_guild) return false;
    id = guild.hero_guild_id;
    rank = guild.hero_status;
  } else {
    const auto it = guild.members.find(index);
    if (it == guild.members.end()) return false;
    id = it->second.guild_id;
    rank = it->second.status;
  }
  if (rank != kGuildMaster) return false;
  const auto record = guild.guilds.find(id);
  if (record == guild.guilds.end()) return false;
  // A master outside any alliance passes; guild A in alliance B does not.
  return record->second.alliance.empty() || record->second.alliance == record->second.name;
}

}  // namespace orv::siege_war
