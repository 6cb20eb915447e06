// Guild names, label lines and relation colours by network index.
#include "actors/game_texts.hpp"
#include "actors/names/guild_lines.hpp"
#include "guild_core/guild.hpp"

#include <gtest/gtest.h>

namespace orv::actors {
namespace {

class GuildLinesTest : public testing::Test {
 protected:
  // The hero leads the Wolves (id 1), whose alliance North holds the Bears (2); the Crows (3) are
  // at war with us; the Hawks (4) are in no alliance.
  static guild::Guild world() {
    guild::Guild g;
    g.hero_in_guild = true;
    g.hero_guild_id = 1;
    g.hero_status = guild::kGuildMaster;
    g.guilds[1] = {1, "Wolves", "North"};
    g.guilds[2] = {2, "Bears", "North"};
    g.guilds[3] = {3, "Crows", "Crows"};
    g.guilds[4] = {4, "Hawks", ""};
    g.guilds[5] = {5, "North", "North"};
    g.hostile_name = "Crows";
    g.members[10] = {2, 0};                      // a Bear
    g.members[11] = {5, guild::kGuildMaster};    // the master of North's leading guild
    g.members[12] = {5, guild::kOfficerHigh};
    g.members[13] = {3, guild::kGuildMaster};    // the Crows' master
    g.members[14] = {3, guild::kOfficerLow};
    g.members[15] = {4, 0};
    g.members[16] = {99, 0};                     // a guild we have no record of
    g.members[17] = {1, 0};                      // one of ours
    return g;
  }
};

TEST_F(GuildLinesTest, LinesByIndex) {
  const guild::Guild g = world();
  struct Case {
    std::uint16_t index;
    std::optional<std::string> alliance;
    std::optional<std::string> guild;
  };
  const Case cases[] = {
      {512, "<North> Ally", "[Wolves] Master"},  // the hero's own entry; a member guild of North
      {10, "<North> Ally", "[Bears] Member"},
      {11, "<North> Alliance Master", "[North] Master"},
      {12, "<North> Ally", "[North] Assistant"},
      {13, "<Crows> Rival Master", "[Crows] Master"},
      {14, "<Crows> Rival", "[Crows] Battle Master"},
      {15, std::nullopt, "[Hawks] Member"},
      {16, std::nullopt, std::nullopt},
      {99, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const GuildLines lines = guild_lines_of_index(g, c.index);
    EXPECT_EQ(lines.alliance, c.alliance) << c.index;
    EXPECT_EQ(lines.guild, c.guild) << c.index;
  }
}

TEST_F(GuildLinesTest, AHostileGuildWithoutAllianceShowsOnlyItsGuildLine) {
  guild::Guild g = world();
  g.hostile_name = "Hawks";
  EXPECT_EQ(guild_lines_of_index(g, 15), (GuildLines{std::nullopt, "[Hawks] Member"}));
  EXPECT_EQ(guild_colors_of_index(g, 15), kHostileColors);
}

TEST_F(GuildLinesTest, ColoursByIndex) {
  const guild::Guild g = world();
  struct Case {
    std::uint16_t index;
    GuildColors want;
  };
  const Case cases[] = {
      {512, kFriendlyColors}, {10, kFriendlyColors}, {13, kHostileColors}, {15, kNeutralColors},
      {16, kNeutralColors},   {17, kFriendlyColors}, {99, kNeutralColors},
  };
  for (const Case& c : cases) EXPECT_EQ(guild_colors_of_index(g, c.index), c.want) << c.index;

  guild::Guild alone;  // the hero in no guild: strangers are friendly
  EXPECT_EQ(guild_colors_of_index(alone, 99), kFriendlyColors);
  guild::Guild ours_unknown = g;  // our own guild's record missing
  ours_unknown.guilds.erase(1);
  EXPECT_EQ(guild_colors_of_index(ours_unknown, 17), kFriendlyColors);
}

TEST_F(GuildLinesTest, GuildNames) {
  const guild::Guild g = world();
  EXPECT_EQ(guild_name_of_index(g, 512), "Wolves");
  EXPECT_EQ(guild_name_of_index(g, 13), "Crows");
  EXPECT_EQ(guild_name_of_index(g, 16), std::nullopt);
  EXPECT_EQ(guild_name_of_index(g, 99), std::nullopt);
  EXPECT_EQ(guild_name_of_index(guild::Guild{}, 512), std::nullopt);
}

}  // namespace
}  // namespace orv::actors
