// The console in a headless world: who may open it, the player list from "#who" answers, the
// commands and the question before Kick, the item maker's line, the script and the reset.
#include "engine/ui/text.hpp"
#include "gm/command_table.hpp"
#include "gm_rig.hpp"
#include "items/item_def.hpp"
#include "gm/item_maker.hpp"
#include "items/item_tables.hpp"  // install_item_tables
#include "online/session_record.hpp"
#include "shell/test_env.hpp"
#include "ui/asks.hpp"
#include "ui/components.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace gm_test {

using namespace gm::act;

std::vector<std::string> drawn_texts(GmRig& rig) {
  std::vector<std::string> out;
  for (auto [e, text] : rig.world().query<const engine::Text>()) out.push_back(text.text);
  return out;
}

bool drawn(const std::vector<std::string>& texts, std::string_view text) { return std::ranges::find(texts, text) != texts.end(); }

TEST(ConsoleRight, OnlyTheMarkOpensItAndItsLossClosesIt) {
  GmRig stranger(false);
  stranger.say("  /gm ");
  stranger.frame();
  EXPECT_FALSE(stranger.open());
  ASSERT_FALSE(stranger.notices().empty());
  EXPECT_EQ(stranger.notices().back(), "Only a game master can open the GM window.");

  GmRig rig;
  // The button and a typed "/GM" in one frame are one request: the console opens.
  const engine::Entity button = rig.world().spawn(engine::Interaction::None, gm::ConsoleButton{});
  rig.frame();
  rig.set_interaction(button, engine::Interaction::Pressed);
  rig.say("/GM");
  rig.frame();
  EXPECT_TRUE(rig.open());
  EXPECT_EQ(rig.lines(), (std::vector<std::string>{"/who"}));
  // Not the console's: another word after /gm, or a whisper.
  rig.say("/gm now");
  rig.world().write(orv::chat::Said{"/gm", std::string("Abc")});
  rig.frame();
  EXPECT_TRUE(rig.open());
  rig.mark(false);
  rig.frame();
  EXPECT_FALSE(rig.open());
}

TEST(ConsoleRight, SkinOnlyForAGameMasterWithOneNumber) {
  GmRig rig;
  const auto skin = [&] { return rig.world().resource<gm::Skin>().monster; };
  rig.say("/skin +249");
  rig.frame();
  EXPECT_EQ(skin(), 249);
  for (const char* ignored : {"/skin 65536", "/skin 12 more", "/skin -3"}) {
    rig.say(ignored);
    rig.frame();
    EXPECT_EQ(skin(), 249) << ignored;
  }
  rig.say("/SKIN 0");
  rig.frame();
  EXPECT_EQ(skin(), std::nullopt);
  rig.mark(false);
  rig.say("/skin 7");
  rig.frame();
  EXPECT_EQ(skin(), std::nullopt);
}

TEST(PlayerList, WhoAnswersFillTheListAndOtherNoticesAnswerCommands) {
  orv::online::reset_session_record();
  GmRig rig;
  rig.act(Toggle{});
  rig.frame();
  ASSERT_EQ(rig.lines(), (std::vector<std::string>{"/who"}));
  EXPECT_TRUE(rig.console().who_asked_at);
  rig.notice("#who Stray acc 1 1 0 1 1 real 0");  // before any begin: dropped
  rig.notice("#who begin 1 99999999999");           // an absurd count is only a hint
  rig.notice("#who Lost acc 1 1 0 1 1 real 0");
  rig.notice("#who begin 2 2");
  rig.notice("#who Hero hero 50 1 0 130 120 gm 0");
  rig.notice("#who Rowan bots 30 2 0 134 121 ai 0");
  rig.notice("#who end", 0);  // not a type-1 notice: never read
  rig.frame();
  EXPECT_TRUE(rig.console().players.empty());
  rig.notice("#who end");
  rig.frame();
  ASSERT_EQ(rig.console().players.size(), 2u);
  EXPECT_EQ(rig.console().players[1].name, "Rowan");
  EXPECT_EQ(rig.console().server_number, 2);
  EXPECT_EQ(rig.console().server_patched, true);
  EXPECT_FALSE(rig.console().who_asked_at);
  EXPECT_TRUE(rig.lines().empty());  // a list came: no new /who
  // Other players' accounts, which the list logs: the reports learn them, and only the listed ones.
  EXPECT_EQ(orv::online::accounts_seen(), (std::vector<std::string>{"hero", "bots"}));
  orv::online::reset_session_record();

  // A command's answer shows in the status line while it is awaited, not later.
  rig.set("char", "Rowan");
  rig.act(PlayerAction{2});
  rig.frame();
  EXPECT_EQ(rig.lines(), (std::vector<std::string>{"/charinfo Rowan"}));
  rig.notice("#who GM Rowan");
  rig.frame();
  ASSERT_TRUE(rig.console().status);
  EXPECT_EQ(rig.console().status->text, "#who GM Rowan");
  for (int i = 0; i < 45; ++i) rig.frame();
  rig.notice("late");
  rig.frame();
  EXPECT_EQ(rig.console().status->text, "#who GM Rowan");
}

TEST(PlayerList, AnUnansweredWhoTimesOutOnceAndRefusesGiveLines) {
  GmRig rig;
  rig.act(Toggle{});
  rig.frame();
  const float asked = *rig.console().who_asked_at;
  while (rig.now() - asked <= 6.0f) {
    EXPECT_EQ(rig.console().server_patched, std::nullopt);
    rig.frame();
  }
  rig.frame();
  EXPECT_EQ(rig.console().server_patched, false);
  EXPECT_EQ(rig.lines(), (std::vector<std::string>{"/who"}));
  rig.act(PickItem{0, 1});
  rig.set("count", "2");
  rig.act(Create{});
  rig.frame();
  EXPECT_TRUE(rig.lines().empty());
  EXPECT_EQ(rig.console().status->text,
            "This server has no /give yet (gm-console.patch): only for yourself, durability 0, count 1");
  rig.set("count", "1");
  rig.act(Create{});
  rig.frame();
  EXPECT_EQ(rig.lines(), (std::vector<std::string>{"/item 0 1 0 0 0 0 0 0 1"}));
}

// A dead session behind the disconnect box: nothing goes out, and the console says so in the
// error colour; the /who that never left judges nothing of the server, so /give stays allowed.
TEST(PlayerList, OfflineNothingIsSentAndNothingIsCalledSent) {
  GmRig rig;
  rig.session->online = false;
  rig.act(Toggle{});
  rig.frame();
  EXPECT_FALSE(rig.console().who_asked_at) << "no answer is awaited";
  ASSERT_TRUE(rig.console().status);
  EXPECT_EQ(rig.console().status->text, "Not sent (not connected): /who");
  EXPECT_EQ(rig.console().status->colour, gm::kErrorColour);
  const float opened = rig.now();
  while (rig.now() - opened <= 7.0f) rig.frame();
  EXPECT_EQ(rig.console().server_patched, std::nullopt);
  rig.act(PickItem{0, 1});
  rig.set("count", "2");
  rig.act(Create{});
  rig.frame();
  EXPECT_EQ(rig.console().status->text.rfind("Not sent (not connected): /give ", 0), 0u) << rig.console().status->text;
  EXPECT_EQ(rig.console().status->colour, gm::kErrorColour);
  EXPECT_TRUE(rig.lines().empty());

  rig.session->online = true;
  rig.act(Group{3});
  rig.act(Command{0});
  rig.act(SendCommand{});
  rig.frame();
  EXPECT_EQ(rig.lines().size(), 1u);
  EXPECT_EQ(rig.console().status->text.rfind("Sent /createmonster", 0), 0u) << rig.console().status->text;
  EXPECT_EQ(rig.console().status->colour, gm::kSentColour);
}

TEST(PlayerList, ScrollOffsetsStayInsideTheShownRows) {
  GmRig rig;
  rig.act(Toggle{});
  rig.frame();
  rig.set("filter", "bob");
  rig.frame();
  rig.console_mut().scroll = {10, 0, 0};
  rig.notice("#who begin 1 40");
  for (int i = 0; i < 40; ++i) rig.notice("#who " + std::string(i < 3 ? "Bob" : "Ann") + std::to_string(i) + " acc 1 1 0 1 1 real 0");
  rig.notice("#who end");
  rig.frame();
  EXPECT_EQ(rig.console().players.size(), 40u);
  EXPECT_EQ(rig.console().scroll[0], 2u);
  rig.set("filter", "");
  rig.frame();
  EXPECT_EQ(rig.console().scroll[0], 0u);  // a new filter starts at the top
  rig.act(Scroll{-3, 0});
  rig.act(Scroll{100, 1});  // the Players group's 13 commands fit
  rig.frame();
  EXPECT_EQ(rig.console().scroll, (std::array<std::uint32_t, 3>{0, 0, 0}));
  rig.act(Scroll{100, 0});
  rig.frame();
  EXPECT_EQ(rig.console().scroll[0], 25u);

  // The wheel scrolls the list it is over by two rows, and nothing elsewhere (the list ends at
  // canvas y 303).
  const auto wheel = [&](float x, float y, float lines) {
    rig.pointer(x, y);
    rig.world().write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, lines, rig.window});
    rig.frame();
    return rig.console().scroll[0];
  };
  EXPECT_EQ(wheel(100, 150, 1), 23u) << "up";
  EXPECT_EQ(wheel(100, 302, -1), 25u) << "down";
  EXPECT_EQ(wheel(100, 303, 1), 25u) << "below the list";
}

// Names are folded in full Unicode on both sides: a filter typed in lower case finds a name
// written with capital letters beyond ASCII.
TEST(PlayerList, TheFilterFindsNamesInAnyLetterCaseBeyondAscii) {
  GmRig rig;
  rig.act(Toggle{});
  rig.frame();
  rig.notice("#who begin 1 3");
  for (std::string_view name : {"Élodie", "ΣΟΦΙΑ", "Ann"})
    rig.notice("#who " + std::string(name) + " acc 1 1 0 1 1 real 0");
  rig.notice("#who end");
  rig.frame();
  struct Case {
    std::string_view filter, shown, hidden;
  };
  for (const Case& c : {Case{" élo ", "Élodie", "Ann"}, Case{"σοφ", "ΣΟΦΙΑ", "Élodie"}}) {
    rig.set("filter", std::string(c.filter));
    rig.frame();
    const std::vector<std::string> texts = drawn_texts(rig);
    EXPECT_TRUE(drawn(texts, c.shown)) << c.filter;
    EXPECT_FALSE(drawn(texts, c.hidden)) << c.filter;
  }
}

TEST(ConsoleFrame, RebuildsOnlyWhenItsKeyChanges) {
  GmRig rig;
  rig.act(Toggle{});
  rig.frame();
  const gm::FieldsKey built = rig.console().fields_built_for;
  EXPECT_NE(built.mode, 2);
  rig.set("char", "Abc");
  rig.frame();
  EXPECT_EQ(rig.console().fields_built_for, built);
  rig.world().resource_mut<orv::ui::Panes>().open(gm::kPane, 21.0f, 24.0f, 580.0f, 368.0f);
  rig.frame();
  EXPECT_EQ(rig.console().fields_built_for.rect[0], 21.0f);
  EXPECT_EQ(rig.field("char"), "Abc");
  rig.act(Toggle{});
  rig.frame();
  rig.frame();
  EXPECT_EQ(rig.console().fields_built_for.mode, 2);
}

// On the Commands tab the frame gives every placeholder a label and every free-text one a field
// (a choice placeholder is the body's drop-down); an idle frame keeps its nodes, so a field's
// caret and focus survive.
TEST(ConsoleFrame, TheCommandFieldsAreTheFreeTextPlaceholdersAndAnIdleFrameIsKept) {
  GmRig rig;
  rig.act(Toggle{});
  rig.act(Tab{1});
  rig.act(Group{1});  // Travel; its first row is "/move {char} {map} {x?} {y?}"
  rig.frame();
  const auto fields = [&] {
    std::vector<std::pair<std::string, engine::Entity>> out;
    for (auto [e, box] : rig.world().query<const orv::ui::FieldBox>())
      if (box.pane == gm::kPane) out.emplace_back(std::string(box.key), e);
    std::ranges::sort(out);
    return out;
  };
  const auto frame_texts = [&] {
    std::vector<std::string> out;
    for (auto [e, text, part] : rig.world().query<const engine::Text, const orv::ui::Part>())
      if (part.pane == gm::kPane) out.push_back(text.text);
    return out;
  };
  const auto move = fields();
  ASSERT_EQ(move.size(), 3u);
  EXPECT_EQ(move[0].first, "char");
  EXPECT_EQ(move[1].first, "x");
  EXPECT_EQ(move[2].first, "y");
  for (std::string_view label : {"Character", "Map", "X", "Y"}) EXPECT_TRUE(drawn(frame_texts(), label)) << label;
  rig.set("char", "Abc");
  rig.frame();
  rig.frame();
  EXPECT_EQ(fields(), move) << "typing and idle frames rebuild nothing";
  rig.act(Command{1});  // "/trace {char}"
  rig.frame();
  const auto trace = fields();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].first, "char");
  EXPECT_NE(trace[0].second, move[0].second) << "a new command builds the frame anew";
  EXPECT_EQ(rig.field("char"), "Abc");
  EXPECT_FALSE(drawn(frame_texts(), "Map"));
  rig.act(Group{6});  // Self; "/hide" has no placeholder
  rig.frame();
  EXPECT_TRUE(fields().empty());
}

// The body is drawn again once a second on the Players tab (its "s ago" counts move), and only on
// a change elsewhere.
TEST(ConsoleBody, ThePlayersTabIsRedrawnOnceASecondTheOthersOnlyOnAChange) {
  GmRig rig;
  rig.act(Toggle{});
  rig.frame();
  rig.frame();
  const auto tab_label = [&]() -> std::optional<engine::Entity> {
    for (auto [e, text] : rig.world().query<const engine::Text>())
      if (text.text == "Players") return e;
    return std::nullopt;
  };
  ASSERT_EQ(rig.console().tab, gm::ConsoleTab::Players);
  const auto first = tab_label();
  ASSERT_TRUE(first);
  int redraws = 0;
  std::optional<engine::Entity> last = first;
  for (int i = 0; i < 30; ++i) {  // 3 s at 0.1 s a frame
    rig.frame();
    const auto now = tab_label();
    ASSERT_TRUE(now);
    if (*now != *last) ++redraws;
    last = now;
  }
  EXPECT_EQ(redraws, 3);
  rig.act(Tab{1});
  rig.frame();
  const auto commands = tab_label();
  ASSERT_TRUE(commands);
  EXPECT_NE(*commands, *last) << "the tab change draws the body";
  for (int i = 0; i < 30; ++i) rig.frame();
  EXPECT_EQ(tab_label(), commands) << "an idle Commands tab is not drawn again";
}

TEST(Commands, TemplatesPresetsAndMoveLeaveAsChatLines) {
  GmRig rig;
  rig.act(Toggle{});
  rig.frame();
  (void)rig.lines();
  EXPECT_EQ(rig.field("pelk"), "10000000");
  // Group 9 is the last group, Self; Create monster fills its default number once.
  rig.act(Group{3});
  rig.act(Command{0});
  rig.frame();
  EXPECT_EQ(rig.field("monster"), "3");
  rig.act(Choose{1, gm::shared_placeholder_name("fights")});
  rig.act(SendCommand{});
  rig.frame();
  EXPECT_EQ(rig.lines(), (std::vector<std::string>{"/createmonster 3 0"}));
  rig.set("char", "  Abc  ");
  rig.set("level", "");
  rig.act(PlayerPreset{1});
  rig.act(PlayerPreset{0});
  rig.act(Choose{16, gm::shared_placeholder_name("map")});
  rig.set("x", "120");
  rig.act(MovePlayer{});
  rig.frame();
  EXPECT_EQ(rig.lines(), (std::vector<std::string>{"/chatban Abc 60", "/move Abc 82 120"}));
  rig.act(PlayerPreset{1});
  rig.frame();
  EXPECT_EQ(rig.console().status->text, "Set level: Level is needed");
  rig.act(Group{9});
  rig.frame();
  EXPECT_EQ(rig.console().group, 6u);
  // Kick asks first with the name as typed; yes sends the line, no drops it.
  rig.act(PlayerAction{5});
  rig.frame();
  EXPECT_TRUE(rig.lines().empty());
  const auto& asks = rig.world().resource<orv::ui::Asks>();
  ASSERT_FALSE(asks.queue.empty());
  rig.world().write(orv::ui::Answer{"gm", 0, 1});
  rig.frame();
  EXPECT_EQ(rig.lines(), (std::vector<std::string>{"/disconnect Abc"}));
  rig.act(PlayerAction{6});
  rig.frame();
  rig.world().write(orv::ui::Answer{"gm", 0, 0});
  rig.frame();
  EXPECT_TRUE(rig.lines().empty());
  EXPECT_EQ(rig.console().status->text, "Cancelled");
  // An empty name is needed first.
  rig.set("char", "  ");
  rig.act(PlayerAction{0});
  rig.frame();
  EXPECT_TRUE(rig.lines().empty());
  EXPECT_EQ(rig.console().status->text, "Go to: Character is needed (pick a player)");
}

TEST(Commands, TheMapListOpensAboveAFieldNearTheBottomAndAPickedRowIsChosen) {
  GmRig rig;
  rig.act(Toggle{});
  rig.frame();
  rig.act(OpenChoice{gm::shared_placeholder_name("map")});
  rig.frame();
  const auto rows = [&] {
    std::vector<std::pair<engine::Entity, orv::canvas::Virt>> out;
    for (auto [e, hit, at] : rig.world().query<const gm::Hit, const orv::canvas::Virt>())
      if (std::holds_alternative<Choose>(hit.act)) out.emplace_back(e, at);
    std::ranges::sort(out, {}, [](const auto& r) { return r.second.y0; });
    return out;
  };
  // The Players tab's map field stands at canvas y 357, 14 high: the 18 rows (238 high) would end
  // below 410, so the list opens above it.
  const auto open = rows();
  ASSERT_EQ(open.size(), 18u);
  EXPECT_FLOAT_EQ(open.front().second.y0, 357.0f - 238.0f + 2.0f);
  EXPECT_FLOAT_EQ(open.back().second.y1, 357.0f - 2.0f);
  rig.set_interaction(open[16].first, engine::Interaction::Pressed);
  rig.frame();
  EXPECT_EQ(rig.console().choices.at(gm::shared_placeholder_name("map")), 16u);
  EXPECT_FALSE(rig.console().open_choice);
  rig.frame();
  EXPECT_TRUE(rows().empty()) << "the list is closed";
}

TEST(ItemMaker, PickingAKindLearnsWhetherItTakesAnOptionAndLuck) {
  struct Case {
    std::uint8_t group;
    std::uint16_t index;
    bool opt, luck;
  };
  for (const Case& c : {Case{0, 1, true, true}, Case{4, 7, false, false}, Case{12, 3, true, true}}) {
    GmRig rig;
    rig.act(Toggle{});
    rig.act(Tab{5});
    rig.act(PickItem{c.group, c.index});
    rig.frame();
    ASSERT_TRUE(rig.console().has_plan);
    EXPECT_EQ(rig.console().takes.opt, c.opt) << int(c.group) << "/" << c.index;
    EXPECT_EQ(rig.console().takes.luck, c.luck) << int(c.group) << "/" << c.index;
  }
  // Each excellent row the kind takes gets its check box, whose click toggles its bit.
  GmRig rig;
  rig.act(Toggle{});
  rig.act(Tab{5});
  rig.act(PickItem{0, 1});
  rig.frame();
  ASSERT_EQ(rig.console().takes.exc.size(), 6u);
  std::vector<std::uint8_t> bits;
  for (auto [e, hit] : rig.world().query<const gm::Hit>())
    if (const auto* t = std::get_if<ToggleExcellent>(&hit.act)) bits.push_back(t->bit);
  std::ranges::sort(bits);
  EXPECT_EQ(bits, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5}));
}

TEST(ItemMaker, CreateReadsTheTrimmedFieldsAndKeepsRecentUnique) {
  GmRig rig;
  rig.act(Toggle{});
  rig.act(Tab{5});
  rig.frame();
  (void)rig.lines();
  EXPECT_EQ(rig.console().tab, gm::ConsoleTab::Items);
  rig.act(Create{});
  rig.frame();
  EXPECT_EQ(rig.console().status->text, "Create: pick an item from the list first");
  rig.act(PickItem{0, 1});
  rig.act(LevelStep{14});
  rig.act(LevelStep{3});
  rig.act(OptionStep{-5});
  rig.act(ToggleExcellent{9});
  rig.set("dur", " +7 ");
  rig.set("count", " 25 ");
  rig.act(Create{});
  rig.act(Create{});
  rig.frame();
  EXPECT_EQ(rig.lines(), (std::vector<std::string>{"/give Hero 0 1 15 32 0 0 0 0 1 7 20", "/give Hero 0 1 15 32 0 0 0 0 1 7 20"}));
  ASSERT_EQ(rig.console().recent.size(), 1u);
  EXPECT_EQ(rig.console().recent[0].count, 20);
  rig.act(Target{1});
  rig.set("char", " ");
  rig.act(Create{});
  rig.frame();
  EXPECT_TRUE(rig.lines().empty());
  EXPECT_EQ(rig.console().status->text, "Create: pick a player on the Players tab first");
  for (std::uint16_t i = 2; i <= 6; ++i) {
    rig.act(Target{0});
    rig.act(PickItem{0, i});
    rig.act(Create{});
  }
  rig.frame();
  ASSERT_EQ(rig.console().recent.size(), 5u);
  EXPECT_EQ(rig.console().recent.front().index, 6);
  EXPECT_EQ(rig.console().recent.back().index, 2);
  rig.set("dur", "");
  rig.act(KindStep{-1});
  rig.act(PickRecent{0});
  rig.frame();
  EXPECT_EQ(rig.console().kind_filter, 16u);
  EXPECT_EQ(rig.field("dur"), "7");
}

// The item maker's rows in the shared picture list: nine catalogue rows from the scroll offset
// (clamped to the last hit), the planned item with its durability rule and shine, and another
// window's rows left first and as they were.
void pictures_follow_the_list_and_the_plan() {
  GmRig rig;
  orv::windows::Picture other;
  other.pane = "inv";
  other.item.index = 77;
  rig.world().insert_resource(orv::windows::Pictures{{other}});
  rig.act(Toggle{});
  rig.act(Tab{2});
  rig.frame();
  const auto rows = [&](bool plan) {
    std::vector<orv::windows::Picture> out;
    for (const auto& r : rig.world().resource<orv::windows::Pictures>().entries)
      if (r.pane == gm::kPane && (r.x0 - 20.0f > 100.0f) == plan) out.push_back(r);
    return out;
  };
  const auto hits = gm::search_item_catalogue("", 0);
  ASSERT_GE(hits.size(), 10u);
  ASSERT_EQ(rows(false).size(), 9u);
  EXPECT_EQ(rig.world().resource<orv::windows::Pictures>().entries.front(), other) << "another window's row kept first";
  EXPECT_EQ(rows(false)[0].item.index, hits[0].index);
  EXPECT_FLOAT_EQ(rows(false)[8].y0, 24.0f + 81 + 22 * 8);
  EXPECT_FLOAT_EQ(rows(false)[0].x1, 20.0f + 31);
  EXPECT_EQ(rows(false)[0].item.durability, 1);
  rig.console_mut().scroll[2] = static_cast<std::uint32_t>(hits.size() + 40);
  rig.frame();
  ASSERT_EQ(rows(false).size(), 1u) << "an offset past the list counts as its last hit";
  EXPECT_EQ(rows(false)[0].item.index, hits.back().index);
  EXPECT_TRUE(rows(true).empty()) << "no plan, no plan row";

  rig.act(PickItem{0, 1});
  rig.frame();
  const auto def = orv::items::item_def(0, 1);
  ASSERT_TRUE(def);
  struct Case {
    const char* typed;
    int durability;
  };
  for (const Case& c : {Case{"", std::clamp<int>(def->durability, 1, 255)}, Case{"0", std::clamp<int>(def->durability, 1, 255)},
                        Case{" 1 ", 1}, Case{"300", std::clamp<int>(def->durability, 1, 255)}}) {
    rig.set("dur", c.typed);
    rig.frame();
    ASSERT_EQ(rows(true).size(), 1u);
    EXPECT_EQ(rows(true)[0].item.durability, c.durability) << "typed \"" << c.typed << "\"";
    EXPECT_FLOAT_EQ(rows(true)[0].y1, 24.0f + 135);
  }
  rig.console_mut().plan.ancient = 5;
  rig.console_mut().plan.ancient_bonus = 0;
  rig.frame();
  EXPECT_EQ(rows(true)[0].item.ancient_bonus, 1);
  rig.console_mut().plan.ancient_bonus = 5;
  rig.frame();
  EXPECT_EQ(rows(true)[0].item.ancient_bonus, 2);
  rig.act(Tab{0});
  rig.frame();
  EXPECT_TRUE(rows(false).empty() && rows(true).empty()) << "another tab: the rows go in that frame";
  EXPECT_EQ(rig.world().resource<orv::windows::Pictures>().entries, std::vector<orv::windows::Picture>{other});
}

// In a process of its own, so that the catalogue is built from this test's twelve names.
TEST(ItemMaker, ItsPicturesFollowTheListAndThePlan) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  orv::test::TempDir data;
  std::string names;
  for (int i = 0; i < 12; ++i) names += "0 " + std::to_string(i) + " Blade " + std::to_string(i) + "\n";
  data.write("Local/item_names.txt", names);
  orv::test::ScopedEnv env;
  env.set("ORV_DATA", data.path().string()).unset("ORV_BUNDLE_DATA").unset("ORV_CONTENT");
  const auto run = [&] {
    orv::items::install_item_tables();
    pictures_follow_the_list_and_the_plan();
    std::filesystem::remove_all(data.path());  // the child's own folder; exit skips destructors
    return !::testing::Test::HasFailure();
  };
  EXPECT_EXIT(std::exit(run() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// The search text typed into the Item maker's field finds item names in any letter case, accented
// capitals included. Run in a process of its own, so that the catalogue is built from this test's
// name table.
TEST(ItemMaker, TheSearchFindsItemNamesInAnyLetterCaseBeyondAscii) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  orv::test::TempDir data;
  data.write("Local/item_names.txt", "0 0 Épée courte\n0 1 Short ÉPÉE\n14 3 Healing Potion\n");
  orv::test::ScopedEnv env;
  env.set("ORV_DATA", data.path().string()).unset("ORV_BUNDLE_DATA").unset("ORV_CONTENT");
  const auto found_both = [&] {
    orv::items::install_item_tables();  // as start-up does
    GmRig rig;
    rig.act(Toggle{});
    rig.act(Tab{2});
    rig.frame();
    rig.set("search", " épée ");
    rig.frame();
    const std::vector<std::string> texts = drawn_texts(rig);
    const bool ok = drawn(texts, "Épée courte") && drawn(texts, "Short ÉPÉE") && !drawn(texts, "Healing Potion") &&
                    drawn(texts, "All kinds (2)");
    if (!ok)
      for (const std::string& t : texts) std::fprintf(stderr, "drawn: %s\n", t.c_str());
    std::filesystem::remove_all(data.path());  // the child's own folder; exit skips destructors
    return ok;
  };
  EXPECT_EXIT(std::exit(found_both() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(Console, TheScriptPlaysOneDueStepPerFrame) {
  ::setenv("ORV_GM", "0 open:items;; 0 item:0/3 ; now level:7; 0 Tab:players; 0 set:nothing=1; 0 set:char=A=B; 99 create", 1);
  GmRig rig;
  rig.frame();
  EXPECT_TRUE(rig.open());
  EXPECT_EQ(rig.console().tab, gm::ConsoleTab::Items);
  rig.frame();
  EXPECT_TRUE(rig.console().has_plan);
  EXPECT_EQ(rig.console().plan.index, 3);
  rig.frame();
  EXPECT_EQ(rig.console().plan.level, 7);
  for (int i = 0; i < 4; ++i) rig.frame();
  EXPECT_EQ(rig.console().tab, gm::ConsoleTab::Items);  // "Tab" is no verb
  EXPECT_EQ(rig.field("char"), "A=B");
  EXPECT_EQ(rig.lines(), std::vector<std::string>{});  // the create waits for 99 s
  ::unsetenv("ORV_GM");
}

TEST(Console, LeavingTheWorldResetsEverything) {
  GmRig rig;
  rig.act(Toggle{});
  rig.act(Tab{2});
  rig.act(PickItem{0, 1});
  rig.frame();
  rig.notice("#who begin 1 1");
  rig.say("/skin 5");
  rig.frame();
  const auto gm_pictures = [&] {
    return std::ranges::count(rig.world().resource<orv::windows::Pictures>().entries, std::string_view(gm::kPane),
                              &orv::windows::Picture::pane);
  };
  ASSERT_EQ(gm_pictures(), 1) << "the picked kind's picture";
  rig.go(orv::screen::Screen::Playing);
  EXPECT_EQ(rig.console().tab, gm::ConsoleTab::Players);
  EXPECT_FALSE(rig.console().incoming);
  EXPECT_FALSE(rig.console().has_plan);
  EXPECT_EQ(rig.console().server_patched, std::nullopt);
  EXPECT_EQ(rig.world().resource<gm::Skin>().monster, std::nullopt);
  EXPECT_EQ(gm_pictures(), 0);
}

}  // namespace gm_test
