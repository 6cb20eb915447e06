// The said-line interpreter: the 60-byte cut, whispers, the command table with its gates and
// refusals, the social commands on the player in front of the hero, the filter and whisper
// switches, gestures, the level-reset notice, the item help of a slashed item name and everything
// else to the server.
#include "actors/actor.hpp"
#include "audio_core/sfx.hpp"
#include "chat/slash_commands.hpp"
#include "chat_rig.hpp"
#include "chat_texts.hpp"
#include "engine/core/transform.hpp"
#include "inventory/inventory.hpp"
#include "item_info/equipment.hpp"
#include "items/item_def.hpp"
#include "party_core/party.hpp"
#include "player_core/gestures.hpp"
#include "player_core/hero_control.hpp"
#include "shell/name_table.hpp"
#include "support/log_capture.hpp"
#include "tooltip/tooltip.hpp"
#include "ui/panes.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace orv;

// Every test gets a fresh rig with a hero and drives the interpreter through say(). What a line
// did is then read back from the rig: the notice ring, the log, the messages written and the
// packets sent.
struct Slash : testing::Test {
  chat_test::ChatRig rig;
  engine::Entity hero;
  static void SetUpTestSuite() { chat_test::provide_chat_texts(); }
  void SetUp() override {
    rig.w.add_message<audio::Sfx>();
    player::Player p;
    // The tile matters to the social commands: facing_player() stands its actor on {101, 100},
    // right beside this one.
    p.tile = {100, 100};
    hero = rig.w.spawn(p, engine::Transform{});
  }
  // Writes one Said message and runs the interpreter at once, so all its effects can be checked as
  // soon as this returns. Without `to` the line is ordinary; with a name it is a whisper to that
  // name.
  void say(const std::string& text, std::optional<std::string> to = std::nullopt) {
    rig.w.write(chat::Said{text, std::move(to)});
    rig.run(chat::said_line_interpreter);
  }
  void on_map(std::uint16_t map) {
    world::TerrainMap terrain;
    terrain.record.map = map;
    rig.w.insert_resource(std::move(terrain));
  }
  // A player one tile east of the hero, turned to face it.
  engine::Entity facing_player(const std::string& name, std::uint16_t index) {
    actors::Actor a;
    a.name = name;
    a.kind = actors::ActorKind::Player;
    a.index = index;
    a.tile = {101, 100};
    return rig.w.spawn(a, engine::Transform{glm::vec3(0.0f), player::heading_rotation(180.0f), glm::vec3(1.0f)});
  }
  // A player in view, far from the hero.
  void spawn_merchant() {
    // He stands 40 tiles off on both axes, so only a command that looks players up by name can
    // reach him.
    actors::Actor seller;
    seller.name = "Merchant";
    seller.kind = actors::ActorKind::Player;
    seller.index = 77;
    seller.tile = {140, 140};
    rig.w.spawn(seller);
  }
  // Returns the texts of the lines sent since the packets were last read; the tests rely on an
  // earlier line not coming up again.
  std::vector<std::string> sent_texts() {
    std::vector<std::string> out;
    // Drops the 13 bytes before the text and the one byte after it: "/trade" travels in 20 bytes,
    // and 20 - 14 leaves its 6. It fits only packets that carry a line of text, since substr
    // throws on one shorter than 13 bytes.
    for (const net::Packet& p : rig.sent()) out.push_back(chat_test::bytes_of(p).substr(13, p.size() - 14));
    return out;
  }
};

TEST_F(Slash, LinesAreCutToSixtyBytesOnACharacterBoundary) {
  // The sign takes three bytes, the 60th to the 62nd. A plain cut at 60 would keep the first of
  // them alone, which is broken UTF-8, so the cut has to fall back to 59.
  say(std::string(59, 'a') + "\xE2\x82\xAC" + "tail");  // the euro sign straddles byte 60
  EXPECT_EQ(sent_texts(), (std::vector<std::string>{std::string(59, 'a')}));
}

TEST_F(Slash, AWhisperGoesOutAsAWhisper) {
  say("meet me", "Ysolde");
  const auto sent = rig.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][2], 0x02);
  // The whisper is also entered in the hero's own log, under the name it went to.
  EXPECT_EQ(rig.log().lines[0].peer, "Ysolde");
}

TEST_F(Slash, TheCommandTableAndItsWordBoundaries) {
  // An empty code means that the line must match no command; the argument is then not compared.
  struct Case {
    std::string line;
    std::optional<std::uint8_t> code;
    std::string argument;
  };
  // A command has to end at the end of the line or at a space, which is why "/chatter" is not
  // "/chat". Some commands are two words or more: "/suspend hostilities now" leaves just "now".
  // The argument loses its outer spaces, so "/move  Arenhold " yields "Arenhold".
  const std::vector<Case> cases = {
      {"/guildwar X", std::nullopt, ""},  // neither /guild nor /guild and a space
      {"/GUILD", 2, ""},
      {"/view store off", 10, ""},
      {"/view store on", 10, ""},
      {"/move  Arenhold ", 11, "Arenhold"},
      {"/suspend hostilities now", 5, "now"},
      {"/chat", 14, ""},
      {"/chatter", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto m = chat::match_slash_command(c.line);
    // Stops the test on a mismatch, because the code is dereferenced below for every line that did
    // match.
    ASSERT_EQ(m.has_value(), c.code.has_value()) << c.line;
    if (!m) continue;
    EXPECT_EQ(m->row->code, *c.code) << c.line;
    EXPECT_EQ(m->argument, c.argument) << c.line;
  }
  // Both lines share code 10 and leave no argument text; the number in the matched row is what
  // tells on (1) from off (0).
  EXPECT_EQ(chat::match_slash_command("/view store off")->row->argument, 0);
  EXPECT_EQ(chat::match_slash_command("/view store on")->row->argument, 1);
}

TEST_F(Slash, SocialCommandsAimAtThePlayerInFront) {
  orv::test::LogCapture capture;
  // The typed name is not looked up. With nobody in front of the hero the command ends in a log
  // line, without a message or a notice.
  say("/party Bob");
  EXPECT_TRUE(rig.messages<ui::Social>().empty());
  EXPECT_EQ(capture.count("chat: /party Bob: nobody pointed at"), 1);
  EXPECT_TRUE(rig.log().notice_ring.empty());

  const engine::Entity ysolde = facing_player("Ysolde", 42);
  // The typed "whoever" is ignored again: the index 42 and the name in the notice come from the
  // actor in front.
  say("/party whoever");
  const auto social = rig.messages<ui::Social>();
  ASSERT_EQ(social.size(), 1u);
  EXPECT_EQ(social[0].action, ui::SocialAction::Party);
  EXPECT_EQ(social[0].index, 42);
  EXPECT_EQ(rig.log().notice_ring.back().text, "Ysolde is invited");
  EXPECT_TRUE(rig.sent().empty());

  // A player in front of the hero is aimed at whatever his actor's state.
  rig.w.get_mut<actors::Actor>(ysolde)->dying = true;
  say("/trade");
  const auto trade = rig.messages<ui::Social>();
  ASSERT_EQ(trade.size(), 1u);
  EXPECT_EQ((std::pair{trade[0].action, trade[0].index}), (std::pair{ui::SocialAction::Trade, std::uint16_t{42}}));
}

TEST_F(Slash, TheStoreTitlesCommandsCarryTheirSwitch) {
  // Each pass expects exactly one message, so it also relies on messages() handing out only what
  // was written since the last read.
  for (const auto& [line, shown] : {std::pair{"/view store on", true}, std::pair{"/view store off", false}}) {
    say(line);
    const auto social = rig.messages<ui::Social>();
    ASSERT_EQ(social.size(), 1u) << line;
    EXPECT_EQ(social[0].action, ui::SocialAction::StoreTitles) << line;
    EXPECT_EQ(social[0].flag, shown) << line;
  }
}

TEST_F(Slash, RefusalsByTheCommandsGates) {
  // One below the level that trading asks for. The level is then raised to 20, which is enough to
  // trade but still short of the 30 for a duel.
  rig.stats().level = 5;
  say("/trade");
  EXPECT_EQ(rig.log().notice_ring.back().text, "Trade at 6");
  rig.stats().level = 20;
  say("/duelstart");
  EXPECT_EQ(rig.log().notice_ring.back().text, "Duel at 30");
  party::Party party;
  // The order counts: Leader comes first and Hero second, which makes the hero an ordinary member,
  // and /pt is refused to him.
  party.members = {{"Leader"}, {"Hero"}};
  rig.w.insert_resource(party);
  say("/pt");
  EXPECT_EQ(rig.log().notice_ring.back().text, "Not the leader");
  say("/alliance");
  EXPECT_EQ(rig.log().notice_ring.back().text, "No guild");
  // Covers all four lines at once: a command refused by its gate stays in the client.
  EXPECT_TRUE(rig.sent().empty());
}

TEST_F(Slash, ZaldrinCastleRefusesMostCommandsButSendsThem) {
  on_map(20);
  say("/trade");
  EXPECT_EQ(rig.log().notice_ring.back().text, "Not here");
  // Unlike a refusal by a gate, the one on this map shows its notice and still lets the line go to
  // the server.
  EXPECT_EQ(sent_texts(), (std::vector<std::string>{"/trade"}));
  // The whisper switch is one of the commands that still work here, and it is handled without
  // sending anything.
  say("/whisper off");
  EXPECT_TRUE(rig.chat().whispers_blocked);
  EXPECT_TRUE(rig.sent().empty());
}

TEST_F(Slash, FilterAndWhisperSwitchesAnswerInTheSystemLine) {
  rig.log().hidden_channels.clear();
  // Six words are given and five are kept; the sixth is dropped without failing the command.
  say("/filter a b c d e f");
  EXPECT_EQ(rig.log().filter_words, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(rig.log().box_lines.back().text, "Filter on");
  // Without words the command empties the list, which turns the filter off.
  say("/filter");
  EXPECT_TRUE(rig.log().filter_words.empty());
  EXPECT_EQ(rig.log().box_lines.back().text, "Filter off");
  EXPECT_EQ(rig.log().box_lines.back().kind, chat::ChatKind::System);
  say("/whisper off");
  say("/whisper on");
  // Off and then on again: the second command has to clear the flag that the first one set.
  EXPECT_FALSE(rig.chat().whispers_blocked);
  EXPECT_EQ(rig.log().box_lines.back().text, "Whispers on");
}

TEST_F(Slash, BuyNamesAPlayerInView) {
  orv::test::LogCapture capture;
  spawn_merchant();
  // The name is matched without regard to case, and the message carries the actor's own spelling,
  // "Merchant". Nobody needs to stand in front of the hero.
  say("/buy merchant");
  auto social = rig.messages<ui::Social>();
  ASSERT_EQ(social.size(), 1u);
  EXPECT_EQ(social[0].action, ui::SocialAction::Buy);
  EXPECT_EQ(social[0].target, "Merchant");
  say("/buy nobody");
  EXPECT_EQ(capture.count("chat: /buy nobody: not in view"), 1);
}

TEST_F(Slash, BuyIsRefusedWhileAShopVaultMachineOrTradeWindowIsOpen) {
  spawn_merchant();
  rig.w.init_resource<windows::Open>();
  // The first three names are the kind of a talk, while a trade is a side window, so both places
  // where an open window is recorded get checked.
  for (const char* name : {"shop", "vault", "zaldrin", "trade"}) {
    windows::Open& open = rig.w.resource_mut<windows::Open>();
    // Clears the window of the pass before, so that each refusal comes from the one window under
    // test.
    open = {};
    // `name` is a plain char pointer, so it is wrapped in a string_view to compare the characters
    // and not the addresses.
    if (std::string_view(name) == "trade") open.side = windows::SideWindow{.name = name};
    else open.talk = windows::Open::Talk{"Keeper", 1, 2, name};  // the talk's kind, from the server's answer
    say("/buy merchant");
    EXPECT_TRUE(rig.messages<ui::Social>().empty()) << name;
    // The ring must hold something before back() may be called on it.
    ASSERT_FALSE(rig.log().notice_ring.empty()) << name;
    EXPECT_EQ(rig.log().notice_ring.back().text, "A window is open") << name;
    EXPECT_EQ(sent_texts(), (std::vector<std::string>{"/buy merchant"})) << name << ": the server sees the line";
  }
  rig.w.resource_mut<windows::Open>() = {};
  rig.w.resource_mut<windows::Open>().side = windows::SideWindow{.name = "store"};
  say("/buy merchant");
  EXPECT_EQ(rig.messages<ui::Social>().size(), 1u) << "the hero's own store does not stop a purchase";
  // Empties the record first, so that the pane named "trade" is the only trace of a window.
  rig.w.resource_mut<windows::Open>() = {};
  rig.w.init_resource<ui::Panes>().open("trade", 0.0f, 0.0f, 0.0f, 0.0f);
  say("/buy merchant");
  EXPECT_EQ(rig.messages<ui::Social>().size(), 1u) << "only the windows' own record of an open window stops it";
}

TEST_F(Slash, GesturesPlayUnlessTheHeroIsBusyAndTheLineStillGoesOut) {
  say("hello there");
  auto gestures = rig.messages<chat::Gesture>();
  ASSERT_EQ(gestures.size(), 1u);
  EXPECT_EQ(gestures[0].action, 187u);
  EXPECT_EQ(gestures[0].code, 131);
  EXPECT_EQ(gestures[0].direction, chat::gesture_direction(0.0f));
  EXPECT_EQ(sent_texts(), (std::vector<std::string>{"hello there"}));

  // One step left on the path is enough to count as walking.
  rig.w.get_mut<player::Player>(hero)->path.push_back({101, 100});
  say("hello again ;");
  EXPECT_TRUE(rig.messages<chat::Gesture>().empty());  // walking: no gesture
  EXPECT_EQ(sent_texts().size(), 1u);

  // Riding (a mount worn in the pet slot): no gesture, unless the hero stands off its mount.
  rig.w.get_mut<player::Player>(hero)->path.clear();
  // The path was cleared just before, so the worn mount is now the only thing that can hold the
  // gesture back.
  rig.w.init_resource<inventory::Inventory>().items[item_info::slot::kPet] = items::Item{.index = 2, .group = 13};
  say("hello on the mount");
  EXPECT_TRUE(rig.messages<chat::Gesture>().empty()) << "riding";
  rig.w.get_mut<player::Player>(hero)->mount_off = true;
  say("hello off the mount");
  EXPECT_EQ(rig.messages<chat::Gesture>().size(), 1u) << "off the mount";
  EXPECT_EQ(sent_texts().size(), 2u) << "both lines go out";

  // Each direction spans 45 degrees around its centre, so the border between 1 and 2 lies at 22.5:
  // 22.4 still gives 1 and 22.6 gives 2. On the other side -22.6 gives 0, as does 315, which is
  // the same heading as -45.
  const std::vector<std::pair<float, std::uint8_t>> directions = {{0.0f, 1}, {22.4f, 1}, {22.6f, 2}, {-22.6f, 0}, {315.0f, 0}};
  for (const auto& [yaw, want] : directions) EXPECT_EQ(chat::gesture_direction(yaw), want) << yaw;
}

TEST_F(Slash, AnItemsNameAfterTheSlashOpensItsHelpWindow) {
  shell::NameTable names;
  names.names.assign(1, "Kris");  // the kind (0, 0)
  items::set_item_name_table(std::move(names));
  test::LogCapture log;
  say("/KRIS");
  // The name table is shared by the whole process. It is emptied before the first ASSERT, since a
  // failing ASSERT leaves the test and the name would stay behind for others.
  items::set_item_name_table({});
  ASSERT_TRUE(rig.w.get_resource<tooltip::ItemHelp>());
  EXPECT_EQ(rig.w.resource<tooltip::ItemHelp>().kind, (tooltip::ItemKind{0, 0}));
  const ui::PaneEntry* pane = rig.w.resource<ui::Panes>().find("item help");
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->rect, canvas::Virt{}) << "opened with an empty rectangle";
  const auto sounds = rig.messages<audio::Sfx>();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].path, "Sound/iButtonClick.wav");
  EXPECT_EQ(log.count("chat: item help Kris -> 0/0"), 1);
  EXPECT_TRUE(rig.sent().empty()) << "nothing goes to the server";
}

TEST_F(Slash, LevelResetsAndLinesForTheServer) {
  // With offset 0 the client answers /reset itself with a notice; with 1000, further down, the
  // same line goes to the server.
  net::set_world_offset(0);
  say("/reset");
  EXPECT_EQ(rig.log().notice_ring.back().text, "No level resets here. /resetstats gives all your stat points back, free.");
  EXPECT_TRUE(rig.sent().empty());
  say("/resetstats");
  net::set_world_offset(1000);
  say("/reset");
  say("/gm");
  // Three lines were said since the packets were last read, and "/gm" is missing from the result:
  // it is not passed on.
  EXPECT_EQ(sent_texts(), (std::vector<std::string>{"/resetstats", "/reset"}));
}

}  // namespace
