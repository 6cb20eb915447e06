// How a guild stands to ours: hostile by the hostility names, allied by a shared alliance.
#include "actors/names/guild_relation.hpp"
#include "guild_core/guild.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

// Each expected pair reads hostile first, then allied. The cases vary one field at a time from a
// hero in the Wolves under North.
TEST(GuildRelation, HostileAndAllied) {
  guild::Guild ours;
  ours.hero_in_guild = true;
  ours.hero_guild_id = 1;
  ours.guilds[1] = {1, "Wolves", "North"};
  const guild::GuildRecord ally{2, "Bears", "North"}, stranger{3, "Crows", ""}, rival{4, "Hawks", "South"};

  struct Case {
    const char* name;
    guild::Guild guild;
    guild::GuildRecord record;
    actors::GuildRelation want;
  };
  guild::Guild at_war = ours;
  at_war.hostile_name = "Crows";
  guild::Guild second = ours;
  // This name is the rival's alliance, not its guild name Hawks, so a match proves that alliances
  // are compared as well.
  second.hostile_second = "South";
  guild::Guild no_alliance = ours;
  // Two guilds that both lack an alliance must not count as sharing one.
  no_alliance.guilds[1].alliance = "";
  guild::Guild outside;  // the hero in no guild
  // Our guild's record is present but the hero is not a member, so a shared alliance must not make
  // anyone an ally.
  outside.guilds[1] = ours.guilds[1];
  const Case cases[] = {
      {"same alliance", ours, ally, {false, true}},
      {"no relation", ours, stranger, {false, false}},
      {"the hostility name", at_war, stranger, {true, false}},
      {"second name by alliance", second, rival, {true, false}},
      {"second name, other guild", second, stranger, {false, false}},
      {"our guild has no alliance", no_alliance, {5, "Moles", ""}, {false, false}},
      {"the hero in no guild", outside, ally, {false, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(actors::guild_relation(c.guild, c.record), c.want) << c.name;
}

}  // namespace
