// Game events as System lines of the chat: kills and deaths, picked-up items, party pick-ups, PK
// status changes, the self-defence notices with their countdowns, and the post wait as shown.
#include "actors/actor.hpp"
#include "chatwin/chatwin_rig.hpp"
#include "chatwin/lines/notices.hpp"
#include "shell/test_env.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

namespace {

using namespace chatwin_test;

// The tests write an event, run post_chat_notices once, then read and empty the log through
// posted(). The clock moves only when a test sets it.
struct Notices : ::testing::Test {
  Rig rig;
  orv::test::ScopedEnv env;
  void SetUp() override {
    env.unset("ORV_POST_NOWAIT").unset("ORV_PHONE");
    rig.w.init_resource<orv::actors::Actors>();
    rig.w.init_resource<orv::windows::Hero>();
  }
  void actor(std::uint16_t index, std::string name, bool player) {
    orv::actors::Actor a;
    a.name = std::move(name);
    a.kind = player ? orv::actors::ActorKind::Player : orv::actors::ActorKind::Monster;
    rig.w.resource_mut<orv::actors::Actors>().by_index[index] = rig.w.spawn(std::move(a));
  }
  // Puts an empty log in place of the one it read, so each check sees only the lines since the
  // last one. Hidden channels and the notice ring go with the old log, so a test has to set or
  // read them before the next call.
  std::vector<std::string> posted() {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < rig.log().lines.size(); ++i) out.push_back(rig.log().lines[i].text);
    rig.w.insert_resource(orv::chat::ChatLog{});
    return out;
  }
  void event(orv::net::NetEvent e) {
    rig.w.write(std::move(e));
    rig.run(orv::chatwin::post_chat_notices);
  }
  // The text begins after 13 bytes and ends with a zero byte. The bytes before it stay the same
  // whatever the length of the text.
  void notice(const std::string& text) {
    std::vector<std::uint8_t> p{0xC1, 0, 0x0D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    p.insert(p.end(), text.begin(), text.end());
    p.push_back(0);
    event(orv::net::Raw{p});
  }
};

TEST_F(Notices, KillsAndDeaths) {
  actor(300, "Wolf", false);
  actor(301, "Rival", true);
  event(orv::net::Killed{300, 512});
  EXPECT_TRUE(posted().empty()) << "a monster";
  event(orv::net::Killed{301, 512});
  EXPECT_EQ(posted(), std::vector<std::string>{"You killed Rival."});
  // No victim means that the hero died, and the second value is then the killer. Its kind picks
  // the wording, and an index without an actor, like 999, names nobody.
  event(orv::net::Killed{std::nullopt, 300});
  EXPECT_EQ(posted(), std::vector<std::string>{"You were killed by Wolf."});
  event(orv::net::Killed{std::nullopt, 301});
  EXPECT_EQ(posted(), std::vector<std::string>{"Rival killed you."});
  event(orv::net::Killed{std::nullopt, 999});
  EXPECT_EQ(posted(), std::vector<std::string>{"You died."});
}

TEST_F(Notices, PickUpsOurOwnAndTheParty) {
  // An item in its wire form: code, level, durability, flags (0x02 luck).
  event(orv::net::ItemAdded{{0x00, 0x05, 0, 20, 0x02}, 0});
  std::vector<std::string> lines = posted();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("You picked up ") && lines[0].ends_with(" +Luck.")) << lines[0];
  event(orv::net::ItemAdded{{0x00, 0x05, 0, 20, 0x00}, 0});
  lines = posted();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find("Luck"), std::string::npos) << lines[0];
  event(orv::net::ItemAdded{{0x00, 0x05, 0}, 0});
  EXPECT_TRUE(posted().empty()) << "too short to be an item";
  notice("[Party] Brannoc picked up Jewel of Bless");
  // The log is read directly because posted() returns texts only, and here the sender and the
  // channel matter as well.
  const auto& log = rig.log().lines;
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].sender, "Brannoc");
  EXPECT_EQ(log[0].channel, 8u);
  EXPECT_NE(log[0].text.find("Jewel of Bless"), std::string::npos) << log[0].text;
}

TEST_F(Notices, SelfDefenceCountsDownAndEnds) {
  rig.at(10.0f);
  notice("Self defense is initiated by Rogue's attack to HERO!");
  EXPECT_EQ(posted(), std::vector<std::string>{"Rogue attacked you: you can hit back for 60 s."});
  EXPECT_EQ(rig.win().self_defence_secs, std::vector<std::uint32_t>{60});
  rig.at(40.0f);
  // Both "HERO" and "Hero" match the hero's name, so the comparison ignores case. The entry for
  // Rogue now runs from 40 s to 100 s.
  notice("Self defense is initiated by Rogue's attack to Hero!");
  EXPECT_EQ(rig.win().self_defence.size(), 1u) << "restarted, not doubled";
  // 100 - 45.2 leaves 54.8 s, rounded up to 55. Without the restart at 40 s it would be 25.
  rig.at(45.2f);
  rig.run(orv::chatwin::post_chat_notices);
  EXPECT_EQ(rig.win().self_defence_secs, std::vector<std::uint32_t>{55});
  notice("Self defense of Rogue against Hero diminishes.");
  // The log was not emptied after the notice at 40 s, so only its last line is checked.
  EXPECT_EQ(posted().back(), "Rogue's self-defence against you ended.");
  EXPECT_TRUE(rig.win().self_defence.empty());
  notice("Self defense is initiated by A's attack to B!");
  EXPECT_TRUE(posted().empty()) << "neither is the hero";
  notice("[Party] Ally picked up a Jewel");
  EXPECT_EQ(posted(), std::vector<std::string>{"Ally picked up a Jewel."});
}

TEST_F(Notices, PkStatusChangesAfterTheFirstLevelSeen) {
  // The first level seen is only remembered; otherwise entering the world would already post a
  // status line.
  rig.w.resource_mut<orv::windows::Hero>().pk_level = 2;
  rig.run(orv::chatwin::post_chat_notices);
  EXPECT_TRUE(posted().empty());
  rig.w.resource_mut<orv::windows::Hero>().pk_level = 4;
  rig.run(orv::chatwin::post_chat_notices);
  EXPECT_EQ(posted(), std::vector<std::string>{"Your PK status: Outlaw."});
  // Set after posted() has put in a new log, which would have lost it. Hiding channel 8 keeps the
  // line out of the notice ring but not out of the log.
  rig.log().hidden_channels = {8};
  rig.w.resource_mut<orv::windows::Hero>().pk_level = 1;
  rig.run(orv::chatwin::post_chat_notices);
  EXPECT_TRUE(rig.log().notice_ring.empty()) << "System kept out of the bottom chat: the log only";
  EXPECT_EQ(posted(), std::vector<std::string>{"Your PK status: Hero."});
}

TEST_F(Notices, ThePostWaitAsShown) {
  rig.w.insert_resource(orv::chatwin::PostGate{100.0f});
  // A post at 100 s blocks the next one for 10 s: at 104.2 s there are 5.8 s left, shown as 6, and
  // at 110 s the wait is over.
  rig.at(104.2f);
  rig.run(orv::chatwin::post_chat_notices);
  EXPECT_TRUE(rig.win().post_wait_shown);
  EXPECT_EQ(rig.win().post_wait_secs, 6u);
  rig.at(110.0f);
  rig.run(orv::chatwin::post_chat_notices);
  EXPECT_FALSE(rig.win().post_wait_shown);
  env.set("ORV_POST_NOWAIT", "1");
  // By the clock 9 s would be left here, so only the variable can explain that no wait is shown.
  rig.at(101.0f);
  rig.run(orv::chatwin::post_chat_notices);
  EXPECT_FALSE(rig.win().post_wait_shown);
}

}  // namespace
