// Wiki links: the page addresses of the targets, the sync token, the item extras, and opening a
// link, which logs it and posts its notice.
#include "wiki/wiki_target.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"
#include "web/wiki_target_kinds.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

struct Links : ::testing::Test {
  orv::test::ScopedEnv env;
  void SetUp() override {
    env.set("ORV_WIKI", "https://wiki.example///");
    env.set("ORV_OFFSCREEN", "1");
  }
  void TearDown() override { wiki::set_wiki_sync_token(std::nullopt); }
};

TEST_F(Links, EveryTargetsAddressWithAndWithoutTheToken) {
  const std::string b = "https://wiki.example";
  EXPECT_EQ(wiki::wiki_base(), b);
  items::Item item;
  item.group = 0;
  item.index = 5;
  item.level = 7;
  item.luck = true;
  item.excellent = 0b101;
  const std::pair<wiki::WikiTarget, std::string> plain[] = {
      {wiki::ItemPage{7, 21}, b + "/go.html?i=7-21"},
      {wiki::ItemLevelPage{7, 21, 3}, b + "/go.html?i=7-21-3"},
      {wiki::ItemOfPage{item}, b + "/go.html?i=0-5&lvl=7&luck=1&exc=1,3"},
      {wiki::MonsterPage{44}, b + "/go.html?m=44"},
      {wiki::MapPage{3}, b + "/go.html?p=map3"},
      {wiki::MarketPage{}, b + "/market.html"},
      {wiki::MarketPage{std::pair<std::uint8_t, std::uint16_t>{14, 13}}, b + "/market-item.html?i=14-13"},
      {wiki::HomePage{}, b + "/"},
      {wiki::PlayerPage{9}, b + "/"},
      {wiki::LetterPage{"Ann", "2025-01-02 03:04:05"}, b + "/messages.html?from=Ann&at=2025-01-02T03:04:05"},
      // Names from other players cannot add keys, anchors or paths.
      {wiki::ProfilePage{"50x:A&b=1#x"}, b + "/profile.html?who=50x:A%26b%3D1%23x"},
      {wiki::StallPage{"ab/ef"}, b + "/profile.html?who=ab:ef#showcase"},
  };
  for (const auto& [target, address] : plain) EXPECT_EQ(wiki::wiki_address(target), address) << wiki::debug_text(target);

  wiki::set_wiki_sync_token("tok");
  const std::pair<wiki::WikiTarget, std::string> synced[] = {
      {wiki::SkillPage{12}, b + "/guide-skills.html?sync=tok#skill-12"},
      {wiki::GuidePage{"guide-getting-started.html#keys"}, b + "/guide-getting-started.html?sync=tok#keys"},
      {wiki::StallPage{"ab/ef"}, b + "/profile.html?who=ab:ef&sync=tok#showcase"},
      {wiki::ProfilePage{"50x:Ann"}, b + "/profile.html?who=50x:Ann"},
      {wiki::ItemOfPage{item}, b + "/go.html?i=0-5&lvl=7&luck=1&exc=1,3&sync=tok"},
  };
  for (const auto& [target, address] : synced) EXPECT_EQ(wiki::wiki_address(target), address) << wiki::debug_text(target);
  EXPECT_EQ(wiki::debug_text(wiki::ItemPage{7, 21}), "Item(7, 21)");
  EXPECT_EQ(wiki::debug_text(wiki::MarketPage{}), "Market(None)");
}

TEST_F(Links, ItemsWithoutExtrasGetTheirLevelOrPlainPage) {
  items::Item ring;
  ring.group = 12;
  ring.index = 20;
  ring.level = 4;
  ring.luck = true;
  EXPECT_EQ(wiki::item_query_extras(ring), "");
  EXPECT_EQ(wiki::item_wiki_target(ring, false), (wiki::WikiTarget{wiki::ItemLevelPage{12, 20, 4}}));
  ring.level = 0;
  EXPECT_EQ(wiki::item_wiki_target(ring, false), (wiki::WikiTarget{wiki::ItemPage{12, 20}}));
  EXPECT_EQ(wiki::item_wiki_target(ring, true), (wiki::WikiTarget{wiki::GuidePage{"guide-tarn-gold-shop.html"}}))
      << "no item tables here: its content counts as off";
}

// Opening logs the two lines of a link and posts its notice; a base set empty makes addresses
// that begin with "/", which are posted like any other.
TEST_F(Links, OpeningLogsTheLinkAndPostsItsAddressWhenNotOpened) {
  chat::ChatLog log;
  wiki::open_wiki_target(wiki::MonsterPage{44}, "Pelk", log);
  ASSERT_FALSE(log.notice_ring.empty());
  EXPECT_EQ(log.notice_ring.back().text, "Wiki: https://wiki.example/go.html?m=44") << "headless: not opened, the address shown";

  env.set("ORV_WIKI", "");
  test::LogCapture lines;
  wiki::open_wiki_target(wiki::MapPage{3}, "", log);
  EXPECT_EQ(log.notice_ring.back().text, "Wiki: /go.html?p=map3");
  env.unset("ORV_WIKI");
  EXPECT_EQ(wiki::wiki_address(wiki::HomePage{}), "https://wiki.tarnvale.test/wiki/") << "the built-in wiki, path /wiki";
  EXPECT_EQ(lines.lines, (std::vector<std::string>{"lookup: open /go.html?p=map3", "wiki: Map(3) -> /go.html?p=map3 (not opened)"}));
}

// The pages the modules below the wiki ask for (the market's web buttons) open as the wiki's own
// links do: the address with the sync token, not opened headless, the notice in the chat log.
TEST_F(Links, APageAskedForByAnotherModuleOpensAsALink) {
  engine::App app;
  app.world().init_resource<chat::ChatLog>();
  app.add_systems(engine::Update, wiki::open_asked_wiki_targets);
  wiki::set_wiki_sync_token("tok");
  app.world().write(web::OpenWikiTarget{web::MarketPage{std::pair<std::uint8_t, std::uint16_t>{14, 13}}, "Jewel of Bless"});
  app.world().write(web::OpenWikiTarget{web::MarketPage{}, ""});
  app.update();
  const auto& ring = app.world().resource<chat::ChatLog>().notice_ring;
  ASSERT_EQ(ring.size(), 2u);
  EXPECT_EQ(ring[0].text, "Wiki: https://wiki.example/market-item.html?i=14-13&sync=tok");
  EXPECT_EQ(ring[1].text, "Wiki: https://wiki.example/market.html?sync=tok");
  app.update();
  EXPECT_EQ(app.world().resource<chat::ChatLog>().notice_ring.size(), 2u) << "each asked for once";
}

}  // namespace
