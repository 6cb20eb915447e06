// The quest packets and the two quest windows on the running plugin.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "quest/quest_plugin.hpp"
#include "quest/quest_systems.hpp"
#include "quest_fixture.hpp"
#include "support/log_capture.hpp"
#include "support/recording_session.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"
#include "windows_core/records.hpp"

#include <algorithm>

namespace {

using orv::net::Packet;
using Packets = std::vector<Packet>;
using orv::quest::Quests;

// Runs the quest plugin in the toolkit with a recording session in place of a server. Tests feed
// server packets in through raw() and read what the client sent through packets(). The resources
// set here are those of other plugins, which this rig does not add.
struct QuestRig : toolkit_test::Toolkit {
  engine::Receiver<Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  QuestRig() : Toolkit(false) {
    app.add_message<orv::net::NetEvent>();
    app.add_plugins(orv::quest::QuestPlugin{});
    world().init_resource<orv::windows::Open>();
    world().init_resource<orv::menu::MenuOptions>();
    world().init_resource<orv::chat::ChatLog>();
    world().init_resource<orv::inventory::Inventory>();
    world().init_resource<orv::actors::Actors>();
    auto& stats = world().init_resource<orv::canvas::Stats>();
    stats.name = "Hero";
    stats.class_code = 1;
    // Level 10 and 5000 pelk pass quest 0's condition of level 5 and 1,000 pelk, so an answer that
    // proceeds is not held back.
    stats.level = 10;
    stats.pelk = 5000;
    world().insert_resource(test_support::recording_server(sent, session));
    go(orv::screen::Screen::Playing);
  }
  Quests& quests() { return world().resource_mut<Quests>(); }
  // Checks read through this const access; quests() is for the tests' own writes.
  const Quests& seen() { return world().resource<Quests>(); }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  // Draining empties the queue, so each check sees just the packets sent since the one before.
  Packets packets() { return test_support::drain(sent); }
  // Delivers one whole packet, header included, and runs a frame, so its effect can be checked as
  // soon as this returns.
  void raw(std::vector<std::uint8_t> bytes) {
    world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}});
    frame();
  }
  void talk() { world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"Ardel", 131, 120, "npc"}; }
  // Counts on from Digit0, so it holds for 0 to 9 and needs the digit keys to follow one another
  // in the enum.
  void tap_digit(int digit) { tap(static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit0) + digit)); }
};

TEST(QuestPackets, StatesWindowsResultsRewardsAndKills) {
  QuestRig t;
  // Each quest takes two bits, the lowest pair first: 10, 11, 01, 10 read from the right give 2,
  // 3, 1, 2. The count byte says five, but one state byte holds only four, so the fifth becomes 0.
  t.raw({0xC1, 0x05, 0xA0, 0x05, 0b10'01'11'10});
  EXPECT_EQ(t.seen().states, (std::vector<std::uint8_t>{2, 3, 1, 2, 0})) << "four packed states and a fifth past the frame";

  t.quests().states.clear();
  t.talk();
  // The state byte covers the group of four that quest 6 is in, quests 4 to 7. Quest 6 is the
  // third pair, 01, hence state 1. The list was cleared before, so it grows to eight with zeros in
  // front.
  t.raw({0xC1, 0x05, 0xA1, 0x06, 0b00'01'00'00});
  EXPECT_EQ(t.seen().states, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 1, 0}));
  EXPECT_TRUE(t.seen().npc_window_open);
  EXPECT_EQ(t.seen().highest_quest, 6);
  EXPECT_TRUE(t.world().resource<orv::ui::Panes>().is_open("quest npc"));

  t.quests().npc_window_open = false;
  // The bytes after the code are quest, result and new state. Result 1 refuses, so the state 2
  // that comes with it must not be taken over; result 0 below accepts the same state.
  t.raw({0xC1, 0x06, 0xA2, 0x00, 0x01, 0x02});
  EXPECT_EQ(t.seen().states[0], 0) << "a refused result only posts the red notice";
  EXPECT_EQ(t.world().resource<orv::chat::ChatLog>().notice_ring.size(), 1u);
  t.raw({0xC1, 0x06, 0xA2, 0x00, 0x00, 0x02});
  EXPECT_EQ(t.seen().states[0], 2);

  // The reward is ours when its 15-bit index, high byte first, is the hero's 512; the index 2 of
  // another player changes nothing.
  t.raw({0xC1, 0x07, 0xA3, 0x00, 0x02, 200, 5});
  EXPECT_EQ(t.world().resource<orv::canvas::Stats>().free_points, 0);
  // 0x82 0x00 without its top bit is 0x0200 = 512, the hero. In the packet above, 0x00 0x02 is 2:
  // read low byte first, it would have been taken for the hero.
  t.raw({0xC1, 0x07, 0xA3, 0x82, 0x00, 200, 5});
  EXPECT_EQ(t.world().resource<orv::canvas::Stats>().free_points, 5);
  // Reward 201 changes the class, not the points. No entry for the hero exists yet, so one is
  // added under the name in Stats; reward 204 below must then find and change it. The index works
  // without the top bit as well.
  t.raw({0xC1, 0x07, 0xA3, 0x02, 0x00, 201, 20});
  const auto& hero = t.world().resource<orv::windows::Hero>();
  ASSERT_EQ(hero.classes.size(), 1u);
  EXPECT_EQ(hero.classes[0], (orv::windows::Hero::Character{"Hero", 2}));
  t.raw({0xC1, 0x07, 0xA3, 0x82, 0x00, 204, 24});
  ASSERT_EQ(hero.classes.size(), 1u) << "the hero's entry takes the new code";
  EXPECT_EQ(hero.classes[0].class_code, 3);

  // Five pairs of 8 bytes follow an 8-byte head: 8 + 5 * 8 = 48. The second pair, at 16, is
  // monster 12 with 3 kills, and the fourth, at 32, monster 7 with 1. The empty pairs between are
  // left out of the list.
  std::vector<std::uint8_t> kills(48, 0);
  kills[0] = 0xC1, kills[1] = 48, kills[2] = 0xA4, kills[5] = 1;
  kills[16] = 12, kills[20] = 3, kills[32] = 7, kills[36] = 1;
  // Only the last byte is missing, and it belongs to an empty pair, yet the packet is dropped
  // whole and the two good pairs are not taken.
  t.raw(std::vector<std::uint8_t>(kills.begin(), kills.end() - 1));
  EXPECT_TRUE(t.seen().kills.empty()) << "47 bytes hold no five pairs";
  t.raw(kills);
  EXPECT_EQ(t.seen().kills, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{12, 3}, {7, 1}}));
}

// Follows quest 0 through its window: the offer, the answer that proceeds, the running page, the
// complete page once the kills are there, and the end of the talk.
TEST(QuestNpcWindow, AnswersMovePagesAndProceed) {
  QuestRig t;
  t.talk();
  t.raw({0xC1, 0x05, 0xA1, 0x00, 0x00});
  t.frame();
  EXPECT_EQ(t.seen().dialog, std::optional<std::int16_t>(10));
  const auto texts = t.pane_texts("quest npc");
  // The number before an answer is the digit key that picks it.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1) I will hunt them"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1,000"), texts.end()) << "the pelk cost";

  t.tap_digit(1);  // code 1, link 11: proceed (level and pelk pass), then page 11
  // The client asks for the quest with its index and waits: the page moves on at once, but the
  // state changes only with the server's result.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x05, 0xA2, 0x00, 0x01}}));
  EXPECT_EQ(t.seen().dialog, std::optional<std::int16_t>(11));

  t.raw({0xC1, 0x06, 0xA2, 0x00, 0x00, 0x01});  // the server: quest 0 active
  t.frame();
  EXPECT_EQ(t.seen().dialog, std::optional<std::int16_t>(11)) << "not yet";
  t.quests().kills = {{3, 2}};
  // The page is chosen while none is set. Clearing it makes the next frame choose again, now with
  // two kills of monster 3, which is just what quest 0 asks for.
  t.quests().dialog.reset();
  t.frame();
  EXPECT_EQ(t.seen().dialog, std::optional<std::int16_t>(12)) << "two kills: the complete page";
  t.frame();
  bool proceed = false;
  for (auto [e, b] : t.world().query<const orv::quest::ProceedButton>()) proceed = b.quest == 0;
  EXPECT_TRUE(proceed) << "every row met: the proceed button takes clicks";

  // Only the pane is closed while the talk is still on, which is how a player's closing looks to
  // the plugin.
  t.panes().close("quest npc");
  t.frame();
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}})) << "the player closed it: the talk ends";
  EXPECT_FALSE(t.seen().npc_window_open);
}

TEST(QuestNpcWindow, ARefusalShowsTheQuestWithoutProceeding) {
  QuestRig t;
  orv::actors::Actor npc;
  npc.class_number = 235;
  npc.kind = orv::actors::ActorKind::Monster;
  // The actor is filed under 0x105, the index the packet below carries as 0x81 0x05 with its top
  // bit set.
  t.world().resource_mut<orv::actors::Actors>().by_index[0x105] = t.world().spawn(npc);
  t.talk();
  std::vector<std::uint8_t> say{0xC1, 0, 0x01, 0x81, 0x05};
  for (char c : std::string("I have no quests for you.")) say.push_back(static_cast<std::uint8_t>(c));
  // The length is known only once the text is in: 5 + 25 = 30 bytes.
  say[1] = static_cast<std::uint8_t>(say.size());
  // Head and index alone, without any text, are no refusal.
  t.raw(std::vector<std::uint8_t>(say.begin(), say.begin() + 5));
  EXPECT_FALSE(t.seen().npc_window_open) << "5 bytes are ignored";
  t.raw(say);
  EXPECT_FALSE(t.seen().npc_window_open) << "class 235 gives no quest of its own in the table";
  // The same index now leads to an actor of class 229, which gives quests 0 and 1, so the same
  // packet opens the window.
  t.world().resource_mut<orv::actors::Actors>().by_index[0x105] = t.world().spawn([] {
    orv::actors::Actor a;
    a.class_number = 229;
    return a;
  }());
  t.raw(say);
  ASSERT_TRUE(t.seen().npc_window_open);
  EXPECT_TRUE(t.seen().refused);
  t.frame();
  // Quest 0 has no state, so its page would be 10, the offer with its answers.
  EXPECT_EQ(t.seen().dialog, std::optional<std::int16_t>(73)) << "the offer page becomes 73";
}

TEST(QuestWindow, OpensWithTTellsItsStateAndSendsTheTalkEndOnClose) {
  QuestRig t;
  t.tap(engine::KeyCode::KeyT);
  ASSERT_TRUE(t.world().resource<orv::ui::Panes>().is_open("quest"));
  // Tab 1 shows the current quest. Without any state that is quest 0, so its name and its offer
  // page appear.
  t.quests().tab = 1;
  t.frame();
  const auto texts = t.pane_texts("quest");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Wolf's Bane"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Dialog 10"), texts.end());
  t.panes().close("quest");
  t.frame();
  // No talk was set in this test, and still the packet goes out.
  EXPECT_EQ(t.packets(), (Packets{{0xC1, 0x03, 0x31}})) << "closing sends the talk end, talk or no talk";
}

// The window tells its tab on its first build and on each change of tab; closing it and opening
// it again on the same tab tells nothing new.
TEST(QuestWindow, TellsItsTabOnTheFirstBuildAndOnEachChange) {
  // Declared before the rig, so it is there for what the rig logs while being built and is
  // destroyed after it.
  orv::test::LogCapture log;
  QuestRig t;
  t.tap(engine::KeyCode::KeyT);
  t.frame();
  EXPECT_EQ(log.count("quest: window on tab"), 1);
  t.tap(engine::KeyCode::KeyT);
  t.frame();
  ASSERT_FALSE(t.world().resource<orv::ui::Panes>().is_open("quest"));
  EXPECT_TRUE(t.pane_texts("quest").empty()) << "the closed window's nodes are gone";
  t.tap(engine::KeyCode::KeyT);
  t.frame();
  ASSERT_TRUE(t.world().resource<orv::ui::Panes>().is_open("quest"));
  EXPECT_FALSE(t.pane_texts("quest").empty());
  EXPECT_EQ(log.count("quest: window on tab"), 1) << "the same tab as the last build";
  t.quests().tab = 1;
  t.frame();
  // The earlier counts match any tab by leaving out the number; this one asks for tab 1 alone.
  EXPECT_EQ(log.count("quest: window on tab 1"), 1);
}

}  // namespace
