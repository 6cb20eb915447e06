// The chat's least services: notices into the log and the ring, the world's arrival notices, and
// the relation of a guild to ours.
#include "chat/chat_log.hpp"
#include "chat/chat_plugin.hpp"
#include "chat/guild_relation.hpp"
#include "engine/core/app.hpp"
#include "guild/guild.hpp"
#include "item_info/game_text.hpp"
#include "world/components.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

const engine::Color kBlue = engine::Color::linear_rgba(0.4f, 0.6f, 1.0f, 1.0f);

class Notices : public testing::Test {
 protected:
  static void SetUpTestSuite() { item_info::provide_game_text_table({{918, "(away)"}, {224, "Party"}}); }
};

TEST_F(Notices, SystemLineAndRingWithTheQuietTailKeptOutOfTheLog) {
  chat::ChatLog log;
  chat::post_notice(log, "", kBlue);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_TRUE(log.notice_ring.empty());

  chat::post_notice(log, "The gate opens", kBlue);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].channel, chat::kSystemChannel);
  EXPECT_EQ(log.lines[0].text, "The gate opens");
  EXPECT_TRUE(log.lines[0].sender.empty());
  ASSERT_EQ(log.notice_ring.size(), 1u);
  EXPECT_EQ(log.notice_ring[0].colour, kBlue);

  chat::post_notice(log, "Brannoc is (away)", kBlue);  // the ring only
  chat::post_notice(log, "Brannoc Party (away)", kBlue);  // the kept tail reaches the log too
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1].text, "Brannoc Party (away)");
  EXPECT_EQ(log.notice_ring.size(), 3u);
}

TEST_F(Notices, TheRingKeepsTheSixNewest) {
  chat::ChatLog log;
  for (int i = 0; i < 7; ++i) chat::post_notice(log, "notice " + std::to_string(i), kBlue);
  ASSERT_EQ(log.notice_ring.size(), 6u);
  EXPECT_EQ(log.notice_ring.front().text, "notice 1");
  EXPECT_EQ(log.notice_ring.back().text, "notice 6");
  EXPECT_EQ(log.lines.size(), 7u);
}

TEST_F(Notices, ArrivalNoticesOfTheWorldArePosted) {
  engine::App app;
  app.add_message<world::ArrivalNotice>();
  app.add_plugins(chat::ChatPlugin{});
  app.world().write(world::ArrivalNotice{"You are in Nowhere", kBlue});
  app.update();
  app.update();
  const auto& log = app.world().resource<chat::ChatLog>();
  ASSERT_EQ(log.notice_ring.size(), 1u);  // posted once, not once a frame
  EXPECT_EQ(log.notice_ring[0].text, "You are in Nowhere");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].channel, chat::kSystemChannel);
}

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
    chat::GuildRelation want;
  };
  guild::Guild at_war = ours;
  at_war.hostile_name = "Crows";
  guild::Guild second = ours;
  second.hostile_second = "South";
  guild::Guild no_alliance = ours;
  no_alliance.guilds[1].alliance = "";
  guild::Guild outside;  // the hero in no guild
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
  for (const Case& c : cases) EXPECT_EQ(chat::guild_relation(c.guild, c.record), c.want) << c.name;
}

}  // namespace
