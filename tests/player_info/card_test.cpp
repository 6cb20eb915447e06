// The player card on a headless world with its plugin and a front of the test's own: opening a
// card, the public profile, the buttons and their layout, the commands with their refusals, the
// commend and report requests (their bodies and where they may go) and the answers.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "cmdwin/command_state.hpp"
#include "cmdwin/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "guild_core/guild.hpp"
#include "item_info/game_text.hpp"
#include "net/server.hpp"
#include "net/server_address.hpp"
#include "party_core/party.hpp"
#include "player_info/card.hpp"
#include "player_info/card_actions.hpp"
#include "player_info/card_window.hpp"
#include "player_info/kudos.hpp"
#include "player_info/player_info_plugin.hpp"
#include "trade_core/state.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace {

using namespace orv;
using namespace orv::player_info;

// What the test's front was asked, and what it answers.
struct FakeFront {
  // Requests arrive on a job thread while the test reads the list, so the recording in the rig's
  // call and the copy made by asked() both take this lock.
  std::mutex mutex;
  std::vector<std::tuple<std::string, std::string, std::string>> asked;  // method, path, body
  // Given the method and the path, never the body. A test that cares about a body looks it up in
  // the recorded requests afterwards.
  std::function<web::FrontOutcome(std::string_view, std::string_view)> answer;
};

// Builds a world with the card's plugin and the resources its commands look at, then puts the fake
// front in the channel's place. Tests drive it by pressing buttons through the free functions and
// running frames, and read the results back from the world, the notices and the recorded requests.
struct CardRig : toolkit_test::Toolkit {
  std::shared_ptr<FakeFront> front = std::make_shared<FakeFront>();

  CardRig() : toolkit_test::Toolkit(false) {
    app.add_plugins(PlayerInfoPlugin{});
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    world().init_resource<chat::ChatLog>();
    world().init_resource<guild::Guild>();
    world().init_resource<party::Party>();
    world().init_resource<trade::Store>();
    canvas::Stats stats;
    stats.name = "Hero";
    stats.level = 50;
    world().insert_resource(stats);
    // Every request gets an empty 404 unless a test puts its own answer here, so by default a card
    // ends up answered but without a public profile.
    front->answer = [](std::string_view, std::string_view) { return web::FrontOutcome{web::FrontReply{404, ""}, {}}; };
    // The callback holds its own share of the front, so a job still running keeps it alive. The
    // request is recorded before the answer is made, both under one lock, so whoever sees an
    // answer also finds its request in the list.
    world().resource_mut<CardChannel>().call = [f = front](std::string_view method, std::string_view path,
                                                           std::string_view body, std::stop_token) {
      std::scoped_lock lock(f->mutex);
      f->asked.emplace_back(method, path, body);
      return f->answer(method, path);
    };
    // Entered last, once the resources and the fake front are in place, so nothing that runs on
    // the Playing screen meets a world half set up.
    go(screen::Screen::Playing);
  }

  Card& card() { return world().resource_mut<Card>(); }
  // 300 is the id that commands sent from this card must carry as their target. The frame
  // afterwards lets the plugin's systems see the new card before the test looks at it.
  void open(std::string name = "Alice", bool ours = false) {
    open_player_card(world(), 300, std::move(name), "Knight", std::optional<std::string>("Rune"), ours);
    frame();
  }
  // Frames until the condition holds (the front answers on a job thread).
  bool until(const std::function<bool()>& ok) {
    // Waits at least a second in all, 200 rounds of 5 ms. The condition is tested before each
    // sleep, so one that already holds costs no frame.
    for (int i = 0; i < 200; ++i) {
      if (ok()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      frame();
    }
    // The last round ends with a frame whose effect has not been tested yet, so the condition gets
    // one more look.
    return ok();
  }
  // Returns a copy, because a job may still be adding to the list after the lock is released.
  std::vector<std::tuple<std::string, std::string, std::string>> asked() {
    std::scoped_lock lock(front->mutex);
    return front->asked;
  }
  std::vector<std::string> notices() {
    std::vector<std::string> all;
    for (const chat::NoticeLine& n : world().resource<chat::ChatLog>().notice_ring) all.push_back(n.text);
    return all;
  }
  // Sending a login is how the account name and password get in place; they come back as the first
  // two lines of the kudos bodies. The server is a default one, since only the stored account
  // matters here.
  void set_account(std::string account, std::string password) {
    net::send_session_request(net::Server{}, net::LoginCommand{std::move(account), std::move(password)});
  }
};

// Four pieces of gear in a jumbled order, one of them with a slot word the parser does not know.
// The level 212 and the class text are used again by the class line's test.
constexpr std::string_view kProfile = R"({"inGame": {"equipment": true, "profile": true, "stall": true},
  "equipped": [{"slot": "ring2", "g": 13, "n": 9}, {"slot": "helm", "g": 7, "n": 2}, {"slot": "tail", "g": 1, "n": 1},
               {"slot": "off", "g": 6, "n": 3}],
  "class": {"name": "Blade Knight"}, "level": 212})";

TEST(PublicProfile, TheFrontsAnswerGivesTheGearInDisplayOrder) {
  const auto p = parse_public_profile(kProfile);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->equipment && p->profile && p->stall);
  ASSERT_EQ(p->gear.size(), 3u) << "an unknown slot word is skipped";
  // Display order is not the order of the slot numbers: 2 comes before 1, and 11 is last.
  EXPECT_EQ(p->gear[0].slot, 2);
  EXPECT_EQ(p->gear[1].slot, 1);
  EXPECT_EQ(p->gear[2].slot, 11);
  EXPECT_EQ(p->class_text, "Blade Knight");
  EXPECT_EQ(p->level, 212u);
  // An empty equipped list still counts as present. It is the key that keeps equipment public, not
  // its contents.
  const auto no_in_game = parse_public_profile(R"({"equipped": []})");
  ASSERT_TRUE(no_in_game);
  EXPECT_TRUE(no_in_game->equipment && no_in_game->profile && no_in_game->stall) << "no inGame: all public";
  EXPECT_FALSE(parse_public_profile(R"({"inGame": 1})")->equipment) << "inGame not an object: nothing public";
  // Equipment needs both the permission and the list: inGame says true here, yet without the
  // equipped key the gear stays hidden.
  EXPECT_FALSE(parse_public_profile(R"({"inGame": {"equipment": true}})")->equipment) << "no equipped key";
  // Text after the closing brace fails the whole parse, so the result is empty rather than a
  // profile with level 3.
  EXPECT_FALSE(parse_public_profile(R"({"level": 3} x)"));
  // These parse as JSON but hold no keys, so the defaults for missing keys apply: profile and
  // stall public, equipment not, because there is no equipped list.
  for (std::string_view other : {"null", "[]", " 3 "}) {
    const auto p = parse_public_profile(other);
    ASSERT_TRUE(p) << other << ": a well-formed answer that is no object";
    EXPECT_TRUE(p->profile && p->stall && !p->equipment && p->gear.empty() && !p->kudos_known) << other;
  }
  // This p is the first profile again, the loop's own having gone out of scope. Its answer has no
  // kudos key.
  EXPECT_FALSE(p->kudos_known);
  // The key's presence decides, not its value: zero, null and an object all count as known.
  for (std::string_view kudos : {"0", "null", R"({"count": 4})"})
    EXPECT_TRUE(parse_public_profile(R"({"level": 3, "kudos": )" + std::string(kudos) + "}")->kudos_known) << kudos;
  EXPECT_EQ(parse_stall_count(R"({"forSale": 4})"), 4u);
  // items wins when both keys are there; forSale is only the fallback, as the line above shows.
  EXPECT_EQ(parse_stall_count(R"({"items": 2, "forSale": 4})"), 2u);
}

TEST(Card, OpeningAsksTheFrontAndTheAnswerForAnotherCardIsDropped) {
  CardRig t;
  t.front->answer = [](std::string_view, std::string_view path) {
    if (path.starts_with("/stall")) return web::FrontOutcome{web::FrontReply{200, R"({"items": 5})"}, {}};
    return web::FrontOutcome{web::FrontReply{200, std::string(kProfile)}, {}};
  };
  // Both side panes are opened by hand first, to show that opening a card closes those left over
  // from the card before.
  t.world().resource_mut<ui::Panes>().open("playergear", 10, 10, 250, 170);
  t.world().resource_mut<ui::Panes>().open("playerpick", 10, 10, 190, 274);
  t.open("Al ice/x");
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("playergear"));
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("playerpick"));
  const auto at = t.world().resource<ui::Panes>().rect_of("playercard");
  ASSERT_TRUE(at);
  EXPECT_EQ(at->x0, 130);
  EXPECT_EQ(at->x1 - at->x0, 240);
  ASSERT_TRUE(t.until([&] { return t.world().resource<Card>().answered; }));
  const auto asked = t.asked();
  // The answered flag goes up only once both requests are through, so exactly two are expected:
  // the profile first, then the stall.
  ASSERT_EQ(asked.size(), 2u);
  // The space becomes %20 and the slash %2F. A bare slash would split the name into two segments
  // and ask for another page.
  EXPECT_EQ(std::get<1>(asked[0]), "/wiki-sync/50x/Al%20ice%2Fx") << "the name is one path segment";
  EXPECT_EQ(std::get<1>(asked[1]), "/stall/50x/Al%20ice%2Fx");
  EXPECT_EQ(t.world().resource<Card>().public_profile->stall_count, 5u);

  // Bob's front has nothing usable; an answer still on its way for the card replaced changes
  // nothing.
  t.front->answer = [](std::string_view, std::string_view) { return web::FrontOutcome{web::FrontReply{503, ""}, {}}; };
  // Opening Bob's card must also clear the answered flag and the profile that Alice's left, or the
  // checks below would see the old ones.
  t.open("Bob");
  ASSERT_TRUE(t.until([&] { return t.world().resource<Card>().answered; })) << "answered even without a profile";
  EXPECT_FALSE(t.world().resource<Card>().public_profile);
  // Sent by hand under the earlier name, through the channel the jobs use. The name in the answer
  // is compared with the open card's, so this profile must not land on Bob.
  t.world().resource<CardChannel>().sender.send(PublicAnswer{"Al ice/x", PublicProfile{}});
  t.frame();
  EXPECT_FALSE(t.world().resource<Card>().public_profile);
}

// Checks the layout as plain arithmetic, without a world: rows start at y 88, each takes 31, and
// 51 remain below the last one.
TEST(CardLayout, RowsAreCentredAndTheHeightFollowsTheButtons) {
  // Our own card with no profile and no commands still keeps one button, so the height is 88 + 31
  // + 51 = 170.
  const auto [ours, h] = lay_out_card(card_button_rows(true, std::nullopt, {}, 2), false);
  ASSERT_EQ(ours.size(), 1u);
  EXPECT_EQ(h, 88 + 31 + 51);
  const std::vector<CardCommand> three{{cmdwin::CommandKind::Trade, std::nullopt},
                                       {cmdwin::CommandKind::Party, std::nullopt},
                                       {cmdwin::CommandKind::Join, std::nullopt}};
  const auto [placed, height] = lay_out_card({{{{{CardButton::Kind::Cmd, 0}, std::nullopt},
                                                {{CardButton::Kind::Cmd, 2}, std::nullopt},
                                                {{CardButton::Kind::Cmd, 11}, std::nullopt}},
                                               2}},
                                             false);
  ASSERT_EQ(placed.size(), 3u);
  // Two buttons of 97 with a gap of 4 take 198 of the card's 240, which leaves 21 on each side.
  // The second starts at 21 + 97 + 4 = 122.
  EXPECT_FLOAT_EQ(placed[0].w, 97);
  EXPECT_FLOAT_EQ(placed[0].x, 21);
  EXPECT_FLOAT_EQ(placed[1].x, 122);
  // The third button is alone in its row and is centred by itself: (240 - 97) / 2 = 71.5.
  EXPECT_FLOAT_EQ(placed[2].x, 71.5f);
  EXPECT_FLOAT_EQ(placed[2].y, 88 + 31);
  const auto five = lay_out_card(card_button_rows(false, std::nullopt,
                                                  {three[0], three[1], three[2], three[0], three[1]}, 3),
                                 true);
  EXPECT_FLOAT_EQ(five.first[0].y, 73) << "the phone's first row";
}

TEST(CardCommands, TheMastersEntriesComeLastTheStoreFirstAndRefusalsGrey) {
  CardRig t;
  t.open();
  std::vector<cmdwin::CommandKind> kinds;
  for (const auto& [k, r] : card_commands(t.world())) kinds.push_back(k);
  // Refused commands stay in the list with their reason, so the count depends on what applies to
  // the player, not on what is allowed at the moment.
  EXPECT_EQ(kinds.size(), 8u);
  EXPECT_EQ(kinds.front(), cmdwin::CommandKind::Trade);
  // A store title under the target's id is what adds Buy, and it goes in front of Trade.
  t.world().resource_mut<trade::Store>().titles[300] = "Cheap!";
  guild::Guild& g = t.world().resource_mut<guild::Guild>();
  g.hero_in_guild = true;
  g.hero_status = guild::kGuildMaster;
  kinds.clear();
  for (const auto& [k, r] : card_commands(t.world())) kinds.push_back(k);
  // Five more than before: Buy at the front and the guild master's entries at the back, with
  // Soccer the very last.
  ASSERT_EQ(kinds.size(), 13u);
  EXPECT_EQ(kinds.front(), cmdwin::CommandKind::Buy);
  EXPECT_EQ(kinds.back(), cmdwin::CommandKind::Soccer);
  t.open("Hero", true);
  EXPECT_TRUE(card_commands(t.world()).empty()) << "our own card offers none";

  // A greyed trade explains itself and keeps the card; an allowed one runs and closes it.
  t.open();
  // Level 3 is below the 6 that the notice names. The hero is in no party, so inviting is still
  // allowed and the same world shows both outcomes.
  t.world().resource_mut<canvas::Stats>().level = 3;
  card_button_pressed(t.world(), {CardButton::Kind::Cmd, 0});
  t.frame();
  ASSERT_FALSE(t.notices().empty());
  EXPECT_TRUE(t.notices().back().ends_with(": level 6 needed")) << t.notices().back();
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("playercard"));
  std::vector<cmdwin::Command> sent;
  card_button_pressed(t.world(), {CardButton::Kind::Cmd, 2});
  // Read right after the press with no frame between, so the command must have been written by the
  // press itself.
  for (const cmdwin::Command& c : t.world().read<cmdwin::Command>()) sent.push_back(c);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, cmdwin::CommandKind::Party);
  EXPECT_EQ(sent[0].target, 300);
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("playercard"));
}

// Where the gear view and the pick menus open: right of the card when they fit the canvas, else
// left of it; at x 324 with no card (the menus at 320 + 4, y 90), the gear view at y 30; on the
// phone the menus are centred on the card. The profile's key is "1x:Alice", the showcase's
// "1x/Alice".
TEST(CardActions, TheSidePanesOpenBesideTheCardAndTheWikiKeysNameThePlayer) {
  orv::test::ScopedEnv env;
  env.set("ORV_OFFSCREEN", "1");
  orv::test::LogCapture log;
  CardRig t;
  t.open();
  using K = CardButton::Kind;
  // One placement: where the card is, if open, whether the phone layout is on, which button is
  // pressed, and the rectangle its pane must get.
  struct Case {
    std::optional<float> card_x;  // none: the card is closed
    bool phone;
    K button;
    float x, y, w, h;
  };
  // A card at 130 is 240 wide, so a pane goes to 130 + 240 + 4 = 374. From 400 that would be 644,
  // past the canvas's 640, so the gear view goes left to 400 - 4 - 250 = 146 and the report menu
  // to 400 - 4 - 190 = 206. On the phone the card is 250 wide and the menu is centred: 130 + (250
  // - 190) / 2 = 160.
  const Case cases[] = {
      {std::nullopt, false, K::Gear, 324, 30, 250, 170},   {std::nullopt, false, K::Commend, 324, 90, 190, 274},
      {std::nullopt, false, K::Report, 324, 90, 190, 227}, {130, false, K::Commend, 374, 50, 190, 274},
      {400, false, K::Gear, 146, 30, 250, 170},            {400, false, K::Report, 206, 50, 190, 227},
      {146, false, K::Gear, 390, 30, 250, 170},  // ends at 640 exactly: still right of the card
      {130, true, K::Commend, 160, 50, 190, 274},          {std::nullopt, true, K::Report, 130, 90, 190, 227},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << card_button_text({c.button}) << " card at " << c.card_x.value_or(-1)
                                    << (c.phone ? " phone" : ""));
    if (c.phone) env.set("ORV_PHONE", "1");
    else env.unset("ORV_PHONE");
    ui::Panes& panes = t.world().resource_mut<ui::Panes>();
    // Closed for every case, so that one without a card does not find the pane of the case before.
    // The Card resource stays, so the presses still concern Alice.
    panes.close(kCardPane);
    if (c.card_x) panes.open(kCardPane, *c.card_x, 50, c.phone ? 250 : 240, 200);
    card_button_pressed(t.world(), {c.button});
    // Looked up without running a frame: the press itself opens the pane.
    const auto at = t.world().resource<ui::Panes>().rect_of(c.button == K::Gear ? kGearPane : kPickPane);
    ASSERT_TRUE(at);
    EXPECT_EQ((std::vector<float>{at->x0, at->y0, at->x1 - at->x0, at->y1 - at->y0}),
              (std::vector<float>{c.x, c.y, c.w, c.h}));
  }
  env.unset("ORV_PHONE");
  // With this offset the world part of the keys reads 1x, where the other tests see 50x. It
  // belongs to no world object, so it is put back to 0 for the tests that follow.
  net::set_world_offset(1000);
  card_button_pressed(t.world(), {K::Stall, 3});
  card_button_pressed(t.world(), {K::Profile});
  net::set_world_offset(0);
  EXPECT_EQ(log.count(R"(wiki: Stall("1x/Alice"))"), 1);
  EXPECT_EQ(log.count(R"(wiki: Profile("1x:Alice"))"), 1);
}

TEST(CardCommands, TheDrawnListNamesEachCommandByItsLabelAndARefusalByItsName) {
  (void)item_info::provide_game_text_table({{944, "Invite"}});  // as the game's text table has it
  orv::test::LogCapture log;
  CardRig t;
  // Level 3 refuses both Trade and Duel. Being in a party with Mira, and not leading it, refuses
  // Party and Join for two different reasons.
  t.world().resource_mut<canvas::Stats>().level = 3;
  t.world().resource_mut<party::Party>().members = {{"Mira"}};
  // Opened only after level and party are set, since the line looked for below is logged for the
  // list as it is drawn.
  t.open();
  using K = cmdwin::CommandKind;
  // Builds an entry as the log writes it: the label, then the refusal's name in brackets if there
  // is one. An entry without a label keeps its brackets.
  const auto label = [](K k, std::string_view why = {}) {
    return cmdwin::social_entry_label(k) + (why.empty() ? std::string() : fmt::format(" ({})", why));
  };
  const std::vector<std::string> shown{label(K::Trade, "TradeLevel"), label(K::Party, "NotLeader"), label(K::Join, "InParty"),
                                       label(K::Whisper), label(K::Friend), label(K::Follow), label(K::Guild, "NotMaster"),
                                       label(K::Duel, "DuelLevel")};
  // Exactly one line, so the list is logged when it is drawn and not again on each frame.
  EXPECT_EQ(log.count(fmt::format("lookup: 8 commands on Alice: {}", fmt::join(shown, ", "))), 1);
  if (cmdwin::social_entry_label(K::Party) == "Invite") EXPECT_EQ(log.count("Invite (NotLeader)"), 1);
  // A command whose game text is missing shows no stand-in label: Trade's look-up name is drawn
  // nowhere on the card.
  t.frame();
  const std::string trade_look_up(i18n::tr(cmdwin::command_row(K::Trade).look_up_key));
  // The check below depends on this: only with no label for Trade could its look-up name have been
  // drawn as a substitute.
  ASSERT_EQ(cmdwin::social_entry_label(K::Trade), "") << "the fixture lacks Trade's game text";
  for (auto [e, text] : t.world().query<const engine::Text>()) EXPECT_NE(text.text, trade_look_up);
}

TEST(CardWindow, TheClassLineJoinsTheClassTextAndThePublicLevel) {
  for (const std::string cls : {"Knight", ""}) {
    CardRig t;
    t.front->answer = [](std::string_view, std::string_view path) {
      if (path.starts_with("/stall")) return web::FrontOutcome{web::FrontReply{404, ""}, {}};
      return web::FrontOutcome{web::FrontReply{200, std::string(kProfile)}, {}};
    };
    // Called directly because the rig's open() always passes Knight, and the empty class is the
    // case of interest.
    open_player_card(t.world(), 300, "Alice", cls, std::nullopt, false);
    ASSERT_TRUE(t.until([&] { return t.world().resource<Card>().answered; }));
    t.frame();
    const std::vector<std::string> texts = t.pane_texts("playercard");
    // The separator stays even when there is no class text, so the line then begins with a comma.
    const std::string want = cls.empty() ? ", level 212" : "Knight, level 212";
    EXPECT_NE(std::ranges::find(texts, want), texts.end()) << testing::PrintToString(texts);
  }
}

TEST(CardWindow, TheGearViewPutsItsPicturesAndLeavesOthersAlone) {
  CardRig t;
  t.front->answer = [](std::string_view, std::string_view path) {
    if (path.starts_with("/stall")) return web::FrontOutcome{web::FrontReply{500, ""}, {}};
    return web::FrontOutcome{web::FrontReply{200, std::string(kProfile)}, {}};
  };
  // A picture row of another window. The card shares this list and may add and remove only the
  // rows of its own pane.
  windows::Pictures others;
  others.entries.push_back({items::Item{}, "letter_show", 0, 0, 10, 10});
  t.world().insert_resource(others);
  t.open();
  ASSERT_TRUE(t.until([&] { return t.world().resource<Card>().answered; }));
  t.frame();
  card_button_pressed(t.world(), {CardButton::Kind::Gear});
  t.frame();
  const auto gear = t.world().resource<ui::Panes>().rect_of("playergear");
  ASSERT_TRUE(gear);
  EXPECT_EQ(gear->x0, 130 + 240 + 4);
  // Each piece of gear adds 30 to a base of 140, so three give 230. With no gear known the view is
  // 170 high, the room of one row.
  EXPECT_EQ(gear->y1 - gear->y0, 30 * 3 + 140);
  t.frame();
  const auto& rows = t.world().resource<windows::Pictures>().entries;
  // The foreign row plus one for each of the three pieces of gear.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].pane, "letter_show");
  EXPECT_EQ(rows[1].pane, "playergear");
  const std::vector<std::string> texts = t.pane_texts("playergear");
  EXPECT_NE(std::ranges::find(texts, "Shield"), texts.end()) << "an off-hand of group 6";
  EXPECT_NE(std::ranges::find(texts, "Ring"), texts.end());
  // The gear view and the commend menu overlap beside the card: the one opened last covers the
  // other, as every window opened later does.
  const auto z_range = [&](std::string_view pane) {
    // The range starts inside out, with ends beyond any real rank, so the first part of the pane
    // sets both.
    std::pair<std::int64_t, std::int64_t> out{std::int64_t{1} << 40, -(std::int64_t{1} << 40)};
    for (auto [e, part, rank] : t.world().query<const ui::Part, const engine::StackRank>())
      if (part.pane == pane) out = {std::min(out.first, rank.value), std::max(out.second, rank.value)};
    return out;
  };
  card_button_pressed(t.world(), {CardButton::Kind::Commend});
  t.frame();
  t.frame();
  // The menu's lowest part must lie above the gear's highest; comparing single parts would miss
  // panes whose layers are mixed.
  EXPECT_GT(z_range("playerpick").first, z_range("playergear").second) << "the menu over the gear";
  // The gear view is still open here, so pressing its button again must raise it.
  card_button_pressed(t.world(), {CardButton::Kind::Gear});
  t.frame();
  t.frame();
  EXPECT_GT(z_range("playergear").first, z_range("playerpick").second) << "the gear over the menu";
  t.world().resource_mut<ui::Panes>().close("playerpick");
  t.world().resource_mut<ui::Panes>().close("playergear");
  t.frame();
  // Closing the gear view takes its three rows away and leaves the letter's.
  EXPECT_EQ(t.world().resource<windows::Pictures>().entries.size(), 1u);
  // Leaving the Playing screen must reset the card to its default state, so no player or answer
  // carries over to the next session.
  t.go(screen::Screen::Select);
  EXPECT_EQ(t.world().resource<Card>(), Card{});
}

// The lines are account, password, world, name and kind. Reading leaves the kind empty but keeps
// the line feed before it, and taking back puts a minus in front of the kind.
TEST(Kudos, TheBodyHasFiveLinesAndRefusesControlCharacters) {
  EXPECT_EQ(kudos_body("acc", "pw", "50x", "Alice", KudosMode::Read, ""), "acc\npw\n50x\nAlice\n");
  EXPECT_EQ(kudos_body("acc", "pw", "1x", "Alice", KudosMode::Give, "helpful"), "acc\npw\n1x\nAlice\nhelpful");
  EXPECT_EQ(kudos_body("acc", "pw", "1x", "Alice", KudosMode::Undo, "helpful"), "acc\npw\n1x\nAlice\n-helpful");
  // Let through, this name would shift the lines: the player would read as Ali and the kind as
  // helpful, whatever was really chosen.
  EXPECT_FALSE(kudos_body("acc", "pw", "1x", "Ali\nhelpful", KudosMode::Give, "fair")) << "a line feed in a name";
  EXPECT_FALSE(kudos_body("acc", "pw\r", "1x", "Alice", KudosMode::Give, "fair"));
  // 0x7F is a control character too, though it lies above the printable range, so a test for
  // values below 0x20 alone would miss it.
  EXPECT_FALSE(kudos_body("acc", "pw", "1x", "Al\x7F", KudosMode::Give, "fair"));
}

// Without an account nothing goes out, and the menu keeps asking (kind presses refused) until the
// card opens again.
TEST(Kudos, WithoutAnAccountNothingIsSentAndTheMenuAsksUntilTheCardOpensAgain) {
  CardRig t;
  // The account slot outlives a rig, so a login from another test could still be in it.
  net::clear_account_slot();
  t.open();
  card_button_pressed(t.world(), {CardButton::Kind::Commend});
  t.frame();
  EXPECT_EQ(t.world().resource<Card>().pick, 0);
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("playerpick"));
  EXPECT_TRUE(t.world().resource<Card>().kudos.asking) << "no answer comes to clear it";
  const std::vector<std::string> texts = t.pane_texts("playerpick");
  EXPECT_NE(std::ranges::find(texts, "Asking the wiki..."), texts.end()) << testing::PrintToString(texts);
  pick_pressed(t.world(), "helpful");
  // A request would go out on a job thread of its own: give one the time to be heard.
  for (int i = 0; i < 30; ++i) {
    t.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(t.world().resource<Card>().kudos.asking) << "the press is refused while it asks";
  // The list need not be empty: opening the card asks for the profile and the stall. Only the
  // kudos path and the POST method must be absent.
  for (const auto& [method, path, body] : t.asked()) {
    EXPECT_NE(path, "/kudos") << "no commend without an account";
    EXPECT_NE(method, "POST");
  }
  t.open();
  EXPECT_FALSE(t.world().resource<Card>().kudos.asking) << "the card opened again";
}

TEST(Kudos, CountsComeBackAndEachAnswerGivesItsNotice) {
  CardRig t;
  t.set_account("tester", "secret");
  t.front->answer = [](std::string_view method, std::string_view path) {
    // Only the kudos requests are POSTs. The card's own requests get a 404, so the counts below
    // can come from nowhere else.
    if (method != "POST") return web::FrontOutcome{web::FrontReply{404, ""}, {}};
    return web::FrontOutcome{
        web::FrontReply{200, R"({"counts": {"helpful": 5000000000, "fair": -2, "party": 2.9, "fighter": "x"},
                                 "mine": ["fair", 3, "funny"]})"},
        {}};
  };
  t.open();
  ASSERT_TRUE(t.until([&] { return t.world().resource<Card>().answered; }));
  card_button_pressed(t.world(), {CardButton::Kind::Commend});
  ASSERT_TRUE(t.until([&] { return t.world().resource<Card>().kudos.loaded; }));
  const KudosView& k = t.world().resource<Card>().kudos;
  EXPECT_FALSE(k.asking);
  // Counts are brought into 32 bits: 5000000000 becomes 4294967295, -2 becomes 0, 2.9 is cut to 2,
  // and text counts as 0.
  EXPECT_EQ(k.counts, (std::vector<std::pair<std::string, std::uint32_t>>{
                          {"helpful", 4294967295u}, {"fair", 0}, {"party", 2}, {"fighter", 0}}));
  // The number 3 among the words is skipped without spoiling the rest of the list.
  EXPECT_EQ(k.mine, (std::vector<std::string>{"fair", "funny"}));
  // A kind we gave is taken back; one we did not is given; the body never leaves the job.
  pick_pressed(t.world(), "fair");
  EXPECT_TRUE(t.world().resource<Card>().kudos.asking);
  // Refused and not kept for later: the bodies below contain helpful only once, from the press
  // made after the answer.
  pick_pressed(t.world(), "helpful");  // waits for the last answer
  ASSERT_TRUE(t.until([&] { return !t.world().resource<Card>().kudos.asking; }));
  pick_pressed(t.world(), "helpful");
  ASSERT_TRUE(t.until([&] { return !t.world().resource<Card>().kudos.asking; }));
  std::vector<std::string> bodies;
  for (const auto& [method, path, body] : t.asked())
    if (path == "/kudos") bodies.push_back(body);
  // One body to read, one to take back fair, which was among ours, and one to give helpful, which
  // was not.
  EXPECT_EQ(bodies, (std::vector<std::string>{"tester\nsecret\n50x\nAlice\n", "tester\nsecret\n50x\nAlice\n-fair",
                                              "tester\nsecret\n50x\nAlice\nhelpful"}));
}

TEST(Kudos, FrontStatusesAndReports) {
  CardRig t;
  t.open();
  // The two sides of the limit: a refusal's words are shown up to 159 characters, and from 160 on
  // the general message takes their place.
  const std::string short_text(159, 'a'), long_text(160, 'a');
  struct Case {
    PostKind kind;
    KudosMode mode;
    web::FrontOutcome reply;
    std::string notice;
  };
  // A 200 counts as success even if its body does not parse. Other replies show the front's own
  // words, trimmed, as with gone. An empty 404 to a commend has a message of its own.
  const Case cases[] = {
      {PostKind::Commend, KudosMode::Give, {web::FrontReply{200, "{}"}, {}}, "You commended Alice: Helpful"},
      {PostKind::Commend, KudosMode::Undo, {web::FrontReply{200, "{} trailing"}, {}}, "You took back Helpful from Alice."},
      {PostKind::Commend, KudosMode::Give, {web::FrontReply{403, short_text}, {}}, short_text},
      {PostKind::Commend, KudosMode::Give, {web::FrontReply{403, long_text}, {}}, "That didn't go through. Try again in a minute."},
      {PostKind::Commend, KudosMode::Give, {std::nullopt, "no front service"}, "That didn't go through. Try again in a minute."},
      {PostKind::Report, KudosMode::Give, {web::FrontReply{200, ""}, {}}, "You reported Alice: Scam"},
      {PostKind::Report, KudosMode::Give, {web::FrontReply{404, " gone\n"}, {}}, "gone"},
      {PostKind::Commend, KudosMode::Give, {web::FrontReply{404, ""}, {}}, "Alice doesn't take Kudos (their wiki settings)."},
  };
  // The answers are sent in by hand with no press before them, so the open commend menu has to be
  // set up by hand too.
  t.card().pick = 0;
  t.world().resource_mut<ui::Panes>().open("playerpick", 374, 50, 190, 274);
  for (const Case& c : cases) {
    const std::string word = c.kind == PostKind::Report ? "scam" : "helpful";
    // Takes the same channel as a job's answer; the frame after it picks the answer up and writes
    // the notice.
    t.world().resource<CardChannel>().sender.send(PostedAnswer{c.reply, word, "Alice", c.kind, c.mode});
    t.frame();
    ASSERT_FALSE(t.notices().empty());
    EXPECT_EQ(t.notices().back(), c.notice);
  }
  // 2 stands for no menu, 0 for the commend menu. The 404 case is last in the table, so its effect
  // is still visible here.
  EXPECT_EQ(t.world().resource<Card>().pick, 2) << "a 404 on kudos closes the menu";
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("playerpick"));
}

// The answer's line carries the front's reply itself: its status and its words, or the error.
TEST(Kudos, TheAnswerLineCarriesTheReply) {
  orv::test::LogCapture log;
  CardRig t;
  t.open();
  t.card().pick = 0;
  // The reply is logged as it came, not trimmed as in the notice. A line feed is written out as
  // \x0A, which keeps each answer on one log line.
  const std::pair<web::FrontOutcome, std::string> cases[] = {
      {{web::FrontReply{200, R"({"counts": {"helpful": 3}})"}, {}},
       R"(player_info: Commend Give helpful to Alice: 200 {"counts": {"helpful": 3}})"},
      {{web::FrontReply{403, "Slow down.\n"}, {}}, "player_info: Commend Give helpful to Alice: 403 Slow down.\\x0A"},
      {{std::nullopt, "no front service"}, "player_info: Commend Give helpful to Alice: no front service"},
  };
  for (const auto& [reply, line] : cases) {
    t.world().resource<CardChannel>().sender.send(PostedAnswer{reply, "helpful", "Alice", PostKind::Commend, KudosMode::Give});
    t.frame();
    EXPECT_EQ(log.count(line), 1) << line;
  }
}

// Other windows take the pane list for writing every frame without changing it: the card's
// buttons must outlive that, or no press ever lands on them.
TEST(CardWindow, TheCardStaysDrawnBetweenChanges) {
  CardRig t;
  t.open();
  ASSERT_TRUE(t.until([&] { return t.world().resource<Card>().answered; }));
  // These frames let the answer's own redraw finish, so that the list taken next is a settled one.
  t.frame();
  t.frame();
  const auto first = t.with<CardButton>();
  ASSERT_FALSE(first.empty());
  // Taking the panes for writing may mark them as changed although nothing is different, so the
  // redraw must depend on the contents and not on the access.
  for (int i = 0; i < 3; ++i) {
    (void)t.world().resource_mut<ui::Panes>();
    t.frame();
  }
  EXPECT_EQ(t.with<CardButton>(), first) << "no redraw without a change";
  // Copied out, because opening the pane again below replaces the stored rectangle.
  const canvas::Virt at = *t.world().resource<ui::Panes>().rect_of(kCardPane);
  t.world().resource_mut<ui::Panes>().open(kCardPane, at.x0 + 10, at.y0, at.x1 - at.x0, at.y1 - at.y0);
  t.frame();
  // The counterpart of the check above: a shift of 10 is a real change, and buttons left where
  // they were would no longer match the card.
  EXPECT_NE(t.with<CardButton>(), first) << "a moved card is drawn again";
}
}  // namespace
