/*
 * Turns a network index into guild text and colours in two lookups: the index gives a membership,
 * and its guild id gives the guild record. The hero's membership comes from the hero's own fields,
 * other characters' from the members map. When either lookup fails, the name and the lines come
 * back empty, while the colours still fall back to a friendly or neutral set.
 */
#include "actors/names/guild_lines.hpp"

#include "actors/actor.hpp"
#include "actors/names/guild_relation.hpp"
#include "item_info/game_text.hpp"

namespace orv::actors {
namespace {

struct Membership {
  std::int32_t guild_id = 0;
  std::uint8_t status = 0;
};

std::optional<Membership> membership_of(const guild::Guild& guild, std::uint16_t index) {
  if (index == kHeroIndex) {
    if (!guild.hero_in_guild) return std::nullopt;
    return Membership{guild.hero_guild_id, guild.hero_status};
  }
  const auto it = guild.members.find(index);
  if (it == guild.members.end()) return std::nullopt;
  return Membership{it->second.guild_id, it->second.status};
}

const guild::GuildRecord* record_of(const guild::Guild& guild, std::int32_t id) {
  const auto it = guild.guilds.find(id);
  return it == guild.guilds.end() ? nullptr : &it->second;
}

// A status outside the three named ranks still gets a text, 1330, so a guild line always has a
// rank part.
std::uint32_t rank_text(std::uint8_t status) {
  switch (status) {
    case guild::kOfficerLow: return 1302;
    case guild::kOfficerHigh: return 1301;
    case guild::kGuildMaster: return 1300;
    default: return 1330;
  }
}

}  // namespace

// The view points into the record held by `guild`, so it must not outlive that record or a change
// of its name.
std::optional<std::string_view> guild_name_of_index(const guild::Guild& guild, std::uint16_t index) {
  const auto member = membership_of(guild, index);
  if (!member) return std::nullopt;
  const guild::GuildRecord* record = record_of(guild, member->guild_id);
  if (!record) return std::nullopt;
  return std::string_view(record->name);
}

GuildColors guild_colors_of_index(const guild::Guild& guild, std::uint16_t index) {
  if (index == kHeroIndex) return kFriendlyColors;
  const auto it = guild.members.find(index);
  // A character without a guild is neutral to a hero who has one, and friendly to a hero who has
  // none.
  if (it == guild.members.end()) return guild.hero_in_guild ? kNeutralColors : kFriendlyColors;
  const std::int32_t id = it->second.guild_id;
  const guild::GuildRecord* record = record_of(guild, id);
  const bool ours = guild.hero_in_guild && guild.hero_guild_id == id;
  // Without a record there are no names to compare, so equal guild ids alone decide.
  if (!record) return ours ? kFriendlyColors : kNeutralColors;
  const GuildRelation relation = guild_relation(guild, *record);
  if (relation.allied || ours) return kFriendlyColors;
  return relation.hostile ? kHostileColors : kNeutralColors;
}

GuildLines guild_lines_of_index(const guild::Guild& guild, std::uint16_t index) {
  const auto member = membership_of(guild, index);
  if (!member) return {};
  const guild::GuildRecord* record = record_of(guild, member->guild_id);
  if (!record) return {};
  GuildLines out;
  out.guild = "[" + record->name + "] " + item_info::game_text(rank_text(member->status));
  if (record->alliance.empty()) return out;

  const GuildRelation relation = guild_relation(guild, *record);
  // 0 stands for no relation, and the alliance then shows without a word after it. The master of
  // guild A in alliance A, allied to the hero, gets 1296; any other allied member gets 1295.
  std::uint32_t word = 0;
  if (relation.allied) {
    const bool leading = record->alliance == record->name;
    word = leading && member->status == guild::kGuildMaster ? 1296 : 1295;
  } else if (relation.hostile) {
    word = member->status == guild::kGuildMaster ? 1298 : 1297;
  }
  out.alliance = "<" + record->alliance + ">" + (word != 0 ? " " + item_info::game_text(word) : std::string());
  return out;
}

}  // namespace orv::actors
