#pragma once
// How a guild stands to the hero's own guild: hostile, allied, or neither.
#include "guild_core/guild.hpp"

namespace orv::actors {

struct GuildRelation {
  bool hostile = false;
  bool allied = false;
  friend bool operator==(const GuildRelation&, const GuildRelation&) = default;
};

// Hostile: the hostility name is present and equals the record's guild name, or else the second
// hostility name is not empty and equals its guild or alliance name. Allied: the hero's guild is
// known, has an alliance, and it is the record's alliance.
GuildRelation guild_relation(const guild::Guild& guild, const guild::GuildRecord& record);

}  // namespace orv::actors
