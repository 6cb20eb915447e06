/*
 * Compares the names in the hero's guild state with one guild record and sets two independent
 * flags, so a guild can come out both hostile and allied.
 */
#include "actors/names/guild_relation.hpp"

namespace orv::actors {

GuildRelation guild_relation(const guild::Guild& guild, const guild::GuildRecord& record) {
  GuildRelation out;
  if (guild.hostile_name) {
    out.hostile = *guild.hostile_name == record.name;
  }
  if (!out.hostile && !guild.hostile_second.empty())
    out.hostile = guild.hostile_second == record.name || guild.hostile_second == record.alliance;
  if (guild.hero_in_guild) {
    const auto own = guild.guilds.find(guild.hero_guild_id);
    // Guilds without an alliance both hold an empty name; the empty check keeps them from matching
    // as allies.
    out.allied = own != guild.guilds.end() && !own->second.alliance.empty() && own->second.alliance == record.alliance;
  }
  return out;
}

}  // namespace orv::actors
