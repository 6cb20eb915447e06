// The party's systems on a headless world with its plugin: the preferences file loaded at the
// entry, saved on a change and kept when it cannot be read; the rule presses of a solo hero, a
// leader and a plain member; kick, leave and the P key; the test hooks; the party window's crosses
// and markers; what the rules window lets change; the list card's look-up; the life bars over the
// heads.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "canvas/world_text.hpp"
#include "canvas/text_metrics.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "party/components.hpp"
#include "party/party_list.hpp"
#include "party/party_plugin.hpp"
#include "party/settings.hpp"
#include "party_core/party.hpp"
#include "pings/marks.hpp"
#include "player_core/hero_control.hpp"
#include "shell/switches.hpp"
#include "support/log_capture.hpp"
#include "support/recording_session.hpp"
#include "support/top_camera.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"
#include "ui/social.hpp"
#include "ui/toolkit_fixture.hpp"
#include "web/lookup.hpp"
#include "web/under.hpp"
#include "world/maps/map_display.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace orv;
using party::RuleBtn;
namespace fs = std::filesystem;

// The environment a test sets, taken back when it ends.
struct Env {
  std::vector<std::string> names;
  void set(const char* name, const std::string& value) {
    ::setenv(name, value.c_str(), 1);
    names.emplace_back(name);
  }
  ~Env() {
    for (const std::string& n : names) ::unsetenv(n.c_str());
  }
};

// The user folder: a fresh one per rig, with the files a test puts there before the entry.
struct Home {
  fs::path dir;
  Env env;
  explicit Home(const std::vector<std::pair<std::string, std::string>>& files) {
    dir = fs::temp_directory_path() / ("orv-party-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
    fs::create_directories(dir / "orv-client");
    env.set("XDG_DATA_HOME", dir.string());
    for (const auto& [name, text] : files) std::ofstream(dir / "orv-client" / name, std::ios::binary) << text;
  }
  ~Home() { fs::remove_all(dir); }
  std::string read(const std::string& name) const {
    std::ifstream in(dir / "orv-client" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

struct PartyRig : toolkit_test::Toolkit {
  Home home;
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;

  using Files = std::vector<std::pair<std::string, std::string>>;
  explicit PartyRig(const Files& files = {}, std::string hero = "Hero")
      : Toolkit(false), home(files) {
    app.add_message<net::NetEvent>();
    app.add_plugins(party::PartyPlugin{});
    world().insert_resource(engine::TimeUpdateStrategy{0.1});
    world().insert_resource(test_support::recording_server(out, shared));
    canvas::Stats stats;
    stats.name = std::move(hero);
    stats.level = 100;
    world().insert_resource(stats);
  }
  void enter() { go(screen::Screen::World); }
  party::Settings& settings() { return world().resource_mut<party::Settings>(); }
  void members(std::vector<std::string> names) {
    party::Party p;
    for (std::size_t i = 0; i < names.size(); ++i) {
      party::PartyMember m;
      m.name = names[i];
      m.number = static_cast<std::uint8_t>(i);
      p.members.push_back(std::move(m));
    }
    world().insert_resource(std::move(p));
  }
  // A button pressed for one frame, as the interface presses it.
  template <class B>
  void press(B button) {
    const engine::Entity e = world().spawn(std::move(button), engine::Interaction::Pressed);
    frame();
    world().despawn(e);
  }
  std::vector<net::Packet> packets() { return test_support::drain(out); }
  // The chat lines among the packets sent; the other packets are dropped.
  std::vector<std::string> lines() {
    std::vector<std::string> texts;
    for (const net::Packet& p : packets())
      if (p.size() >= 14 && p[0] == 0xC1 && p[2] == 0x00) texts.emplace_back(p.begin() + 13, p.end() - 1);
    return texts;
  }
};

constexpr const char* kFile = "party-Hero.txt";

TEST(PartyPreferences, LoadedAtTheEntryAndSavedOnAPressThatChangesThem) {
  Env env;
  env.set("ORV_PARTY_SET", "invites=anyone");
  PartyRig t(PartyRig::Files{{kFile, "pelk=shared join=off level=200 max=100"}});
  t.enter();
  const party::Settings& s = t.world().resource<party::Settings>();
  EXPECT_EQ(s.name, "Hero");
  EXPECT_TRUE(s.pelk_shared);
  EXPECT_EQ(s.max_level, 200) << "a max below the join level rises to it";
  EXPECT_EQ(s.auto_invites, party::AutoMode::Anyone) << "the switch's tokens win";
  EXPECT_EQ(t.lines(), std::vector<std::string>{"/partyprefs pelk shared join off"});

  // Solo: the press is the preference, saved whole, and the server told.
  t.press(RuleBtn{RuleBtn::Kind::PelkRule, {}});
  EXPECT_EQ(t.home.read(kFile), "pelk=picker\njoin=off\nrequests=ask\ninvites=anyone\nlevel=200\nmax=200\n");
  EXPECT_EQ(fs::status(t.home.dir / "orv-client" / kFile).permissions(), fs::perms::owner_read | fs::perms::owner_write)
      << "the player's file is the owner's alone";
  EXPECT_EQ(t.lines(), std::vector<std::string>{"/partyprefs pelk picker join off"}) << "no /partyrules while solo";
  // A press that changes nothing writes nothing.
  t.press(RuleBtn{RuleBtn::Kind::Window, {}});
  EXPECT_TRUE(t.lines().empty());

  // A plain member changes no rule; his own answers still save.
  t.members({"Wren", "Hero"});
  t.press(RuleBtn{RuleBtn::Kind::PelkRule, {}});
  EXPECT_TRUE(t.lines().empty());
  EXPECT_FALSE(t.world().resource<party::Settings>().pelk_shared);
  t.press(RuleBtn{RuleBtn::Kind::Requests, {}});
  EXPECT_NE(t.home.read(kFile).find("requests=anyone\n"), std::string::npos);

  // The leader's press asks the party's rule and, as his preference changed too, tells it.
  t.members({"Hero", "Wren"});
  t.press(RuleBtn{RuleBtn::Kind::Join, {}});
  const auto lines = t.lines();
  EXPECT_EQ(lines, (std::vector<std::string>{"/partyrules join on", "/partyprefs pelk picker join on"}))
      << "the party's rule was off: Join asks for it on, and the preference follows";
}

// Leaving the world, for the login screen or the character selection, forgets the party, a
// pending join request, the list's hover and the loaded preferences, so the next stay reads the
// character's file afresh; nothing is sent for it.
TEST(PartyPreferences, LeavingTheWorldForgetsThePartyAndTheNextStayReadsThemAfresh) {
  PartyRig t(PartyRig::Files{{kFile, "pelk=shared join=off level=200 max=250"}});
  t.enter();
  for (const auto& [to, file, join] : {std::tuple{screen::Screen::Front, "pelk=picker join=on", true},
                                       std::tuple{screen::Screen::Select, "pelk=picker join=off", false}}) {
    SCOPED_TRACE(static_cast<int>(to));
    ASSERT_EQ(t.world().resource<party::Settings>().name, "Hero");
    t.members({"Hero", "Wren"});
    party::Rules& rules = t.world().resource_mut<party::Rules>();
    rules.asker = "Orla";
    rules.asker_text = "Orla, level 90, asks to join";
    rules.asker_level = 90;
    rules.pelk_shared = rules.join_on = true;
    t.world().insert_resource(party::ListHover{1});
    (void)t.packets();
    t.go(to);
    EXPECT_TRUE(t.world().resource<party::Party>().members.empty());
    EXPECT_EQ(t.world().resource<party::Rules>(), party::Rules{});
    EXPECT_EQ(t.world().resource<party::ListHover>(), party::ListHover{});
    EXPECT_EQ(t.world().resource<party::Settings>(), party::Settings{});
    EXPECT_TRUE(t.packets().empty()) << "nothing answered or sent";
    std::ofstream(t.home.dir / "orv-client" / kFile) << file;
    t.enter();
    EXPECT_EQ(t.world().resource<party::Settings>().join_on, join) << "the file read afresh";
    EXPECT_TRUE(t.world().resource<party::Party>().members.empty());
  }
}

TEST(PartyPreferences, TheOlderFileServesOnlyWhenTheCharactersOwnIsMissing) {
  {
    PartyRig t(PartyRig::Files{{"party-auto-accept.txt", " on\n"}});
    t.enter();
    EXPECT_TRUE(t.world().resource<party::Settings>().join_on);
    EXPECT_EQ(t.world().resource<party::Settings>().auto_requests, party::AutoMode::Anyone);
    EXPECT_EQ(t.lines(), std::vector<std::string>{"/partyprefs pelk picker join on"});
  }
  PartyRig t(PartyRig::Files{{"party-auto-accept.txt", "on"}, {kFile, "join=off"}});
  t.enter();
  EXPECT_FALSE(t.world().resource<party::Settings>().join_on);
  EXPECT_TRUE(t.lines().empty()) << "both preferred rules off: nothing to tell";
}

// A file that stands there but cannot be read is the player's: a press keeps the new preference
// for the session and never writes over it.
TEST(PartyPreferences, AFileThatCannotBeReadIsNeverWrittenOver) {
  test::LogCapture log;
  const std::string big = "pelk=shared\n" + std::string(70 * 1024, '#');
  PartyRig t(PartyRig::Files{{kFile, big}});
  t.enter();
  EXPECT_FALSE(t.world().resource<party::Settings>().pelk_shared) << "too large to read: the defaults";
  t.press(RuleBtn{RuleBtn::Kind::PelkRule, {}});
  EXPECT_TRUE(t.world().resource<party::Settings>().pelk_shared) << "kept in memory";
  EXPECT_EQ(t.home.read(kFile), big) << "the file is as it was";
  EXPECT_EQ(log.count("party: settings not saved: "), 1);
  EXPECT_EQ(t.lines(), std::vector<std::string>{"/partyprefs pelk shared join off"});
}

TEST(PartyRequests, KickLeaveAndThePKey) {
  PartyRig t;
  t.enter();
  (void)t.packets();
  t.press(party::Kick{2});
  EXPECT_EQ(t.packets(), std::vector<net::Packet>{net::Packet({0xC1, 0x04, 0x43, 2})});
  // While the game menu holds the keys P does nothing.
  t.world().init_resource<menu::MenuOptions>().menu_open = true;
  t.tap(engine::KeyCode::KeyP);
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("party"));
  EXPECT_TRUE(t.packets().empty());
  t.world().resource_mut<menu::MenuOptions>().menu_open = false;
  // P opens the party window with a fresh list while an NPC window is open, as G and F do; while
  // the chat line has the keyboard it does nothing; again it closes without a request.
  t.world().resource_mut<canvas::Typing>().npc_window = true;
  t.tap(engine::KeyCode::KeyP);
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("party"));
  EXPECT_EQ(t.packets(), std::vector<net::Packet>{net::Packet({0xC1, 0x03, 0x42})});
  t.world().resource_mut<canvas::Typing>().chat_typing = true;
  t.tap(engine::KeyCode::KeyP);
  EXPECT_TRUE(t.world().resource<ui::Panes>().is_open("party"));
  t.world().resource_mut<canvas::Typing>().chat_typing = false;
  t.tap(engine::KeyCode::KeyP);
  EXPECT_FALSE(t.world().resource<ui::Panes>().is_open("party"));
  EXPECT_TRUE(t.packets().empty());
  // A join request names a character; a name that is none goes nowhere.
  t.world().write(ui::Social{ui::SocialAction::Join, "Wren"});
  t.world().write(ui::Social{ui::SocialAction::Join, "Wr en\n/x"});
  t.frame();
  EXPECT_EQ(t.lines(), std::vector<std::string>{"/partyjoin Wren"});
}

TEST(PartyRequests, TheLeaveHookLeavesOnceAndOnlyAParty) {
  {
    Env env;
    env.set("ORV_PARTY_LEAVE", "0.5");
    PartyRig t;
    t.enter();
    t.members({"Wren", "Hero"});
    for (int i = 0; i < 10; ++i) t.frame();
    EXPECT_EQ(t.packets(), std::vector<net::Packet>{net::Packet({0xC1, 0x04, 0x43, 1})}) << "the hero's own number";
  }
  Env env;
  env.set("ORV_PARTY_LEAVE", "0.5");
  PartyRig t;
  t.enter();
  for (int i = 0; i < 10; ++i) t.frame();
  t.members({"Wren", "Hero"});
  for (int i = 0; i < 10; ++i) t.frame();
  EXPECT_TRUE(t.packets().empty()) << "no party when it fired: it does not try again";
}

TEST(PartyRequests, TheFakePartyArrivesAsTheServersOwnPackets) {
  Env env;
  env.set("ORV_FAKE_PARTY", "1");
  PartyRig t;
  t.enter();
  for (int i = 0; i < 3; ++i) t.frame();
  const auto& members = t.world().resource<party::Party>().members;
  ASSERT_EQ(members.size(), 2u) << "one is two";
  EXPECT_EQ(members[0].name, "Hero");
  EXPECT_EQ(members[1].name, "Partner1");
}

// The invite hook waits for someone in view, then invites the character under the pointer or,
// with none there, the nearest one by tile distance, whatever its state, once.
TEST(PartyRequests, TheInviteHookWaitsForSomeoneAndInvitesTheNearestOnce) {
  Env env;
  env.set("ORV_PARTY_INVITE", "0.5");
  PartyRig t;
  t.enter();
  player::Player hero;
  hero.tile = {100, 100};
  t.world().spawn(hero);
  for (int i = 0; i < 10; ++i) t.frame();
  EXPECT_TRUE(t.packets().empty()) << "nobody in view yet";
  const auto spawn = [&](std::uint16_t index, actors::Tile tile, bool dying) {
    actors::Actor a;
    a.kind = actors::ActorKind::Player;
    a.index = index;
    a.tile = tile;
    a.dying = dying;
    t.world().spawn(a);
  };
  spawn(0x0107, {104, 97}, false);
  spawn(0x0203, {101, 102}, true);
  actors::Actor monster;
  monster.index = 9;
  monster.tile = {100, 100};
  t.world().spawn(monster);
  t.frame();
  t.frame();
  EXPECT_EQ(t.packets(), std::vector<net::Packet>{net::Packet({0xC1, 0x05, 0x40, 0x02, 0x03})});
  for (int i = 0; i < 5; ++i) t.frame();
  EXPECT_TRUE(t.packets().empty()) << "once";
}

// Before the character is known the fake party waits, unless ORV_MAP is there (whatever it holds):
// then the hero is "Hero".
TEST(PartyRequests, TheFakePartyOfANamelessHeroNeedsOnlyThePresenceOfTheMapSwitch) {
  Env env;
  env.set("ORV_FAKE_PARTY", "2");
  {
    PartyRig t({}, "");
    t.enter();
    for (int i = 0; i < 3; ++i) t.frame();
    EXPECT_TRUE(t.world().resource<party::Party>().members.empty());
  }
  env.set("ORV_MAP", "not a map number");
  PartyRig t({}, "");
  t.enter();
  for (int i = 0; i < 3; ++i) t.frame();
  const auto& members = t.world().resource<party::Party>().members;
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].name, "Hero");
}

// The party list: a card per member, red-dimmed without a hover wash while the member is not in
// view, washed green while his character carries effect 2, a cross only on the hero's own card
// for a plain member and none at all on the phone; the same lines keep the tree, a change of any
// member's tenths rebuilds it, and a long name shrinks to its box.
TEST(PartyList, CardsShowEachMembersStateAndOnlyAChangeRebuildsThem) {
  const engine::Color dimmed = engine::Color::linear_rgba(0.302f, 0, 0, 0.502f);
  const engine::Color marked = engine::Color::linear_rgba(0.2f, 1, 0.2f, 0.2f);
  struct Seen {
    std::size_t roots = 0, greys = 0, kicks = 0, dimmed = 0, marked = 0;
    engine::Entity root{};
  };
  const auto seen = [&](engine::World& w) {
    Seen out;
    for (auto [e, list] : w.query<const party::List>()) {
      ++out.roots;
      out.root = e;
    }
    for (auto [e, grey] : w.query<const party::CardGrey>()) ++out.greys;
    for (auto [e, kick] : w.query<const party::Kick>()) ++out.kicks;
    for (auto [e, colour] : w.query<const engine::BackgroundColor>()) {
      out.dimmed += colour.color == dimmed;
      out.marked += colour.color == marked;
    }
    return out;
  };
  const auto rig = [](PartyRig& t) {
    t.enter();
    actors::Actor wren;
    wren.name = "Wren";
    wren.kind = actors::ActorKind::Player;
    wren.index = 5;
    t.world().spawn(wren);
    t.world().init_resource<effects::Buffs>().by_index[5] = {2};
    t.members({"Wren", "Hero", "Mira"});  // Wren leads; Mira is not in view
    t.frame();
  };
  {
    PartyRig t;
    rig(t);
    const Seen first = seen(t.world());
    EXPECT_EQ(first.roots, 1u);
    EXPECT_EQ(first.greys, 2u) << "no hover wash on Mira's card";
    EXPECT_EQ(first.dimmed, 1u);
    EXPECT_EQ(first.marked, 1u);
    EXPECT_EQ(first.kicks, 1u) << "the hero's own card only";
    t.frame();
    EXPECT_EQ(seen(t.world()).root, first.root) << "the same lines keep the tree";
    t.world().resource_mut<party::Party>().members[2].hp_tenths = 4;
    t.frame();
    const Seen rebuilt = seen(t.world());
    EXPECT_EQ(rebuilt.roots, 1u);
    EXPECT_NE(rebuilt.root, first.root);
  }
  {
    // The layout's own phone switch is read once per run: taken here before ORV_PHONE is set, so
    // only the list, which reads it at each rebuild, sees the phone.
    (void)shell::orv_phone();
    Env env;
    env.set("ORV_PHONE", "");
    PartyRig t;
    rig(t);
    EXPECT_EQ(seen(t.world()).kicks, 0u);
  }
  EXPECT_EQ(party::card_name_factor("Wren", false), 1.0f);
  const float k = party::card_name_factor("MMMMMMMMMM", true);
  EXPECT_LT(k, 1.0f);
  EXPECT_NEAR(k * canvas::text_width("MMMMMMMMMM", canvas::WrapFont::Regular), 48.0f, 0.01f);
}

// The party list card under the pointer in the look-up leads to the party tools, titled with
// that member's name.
// The party window: a plain member sees one cross, on his own box; the leader sees one on every
// box; a lasting marker of a member on another map is named in the member's colour, a short ping
// or a marker on this map is not; with no party no box and no cross.
TEST(PartyWindow, CrossesForTheLeaderAndOneForAMemberAndMarkersOnOtherMaps) {
  PartyRig t;
  t.enter();
  const auto crosses = [&] {
    std::vector<std::uint8_t> numbers;
    for (auto [e, kick, part] : t.world().query<const party::Kick, const ui::Part>())
      if (part.pane == "party") numbers.push_back(kick.number);
    std::ranges::sort(numbers);
    return numbers;
  };
  const std::string marker = i18n::fill_placeholders(i18n::tr("party.marker_on"), {{"map", world::map_display_name(3)}});
  t.world().resource_mut<ui::Panes>().open_right("party");
  t.frame();
  t.frame();
  EXPECT_TRUE(crosses().empty());
  EXPECT_EQ(t.with<party::RuleBtn>().size(), 1u) << "the rules button stays without a party";

  t.members({"Mira", "Hero", "Tom"});
  pings::Marks marks;
  marks.marks = {{"Mira", 1, 1, 0.0f, 0, 1}, {"Hero", 1, 1, 0.0f, 3, 0}, {"Tom", 1, 1, 0.0f, 3, 1}, {"Tom", 2, 2, 0.0f, 4, 1}};
  t.world().insert_resource(std::move(marks));
  t.frame();
  t.frame();
  EXPECT_EQ(crosses(), std::vector<std::uint8_t>{1});
  const std::string_view marker_head = i18n::tr("party.marker_on").substr(0, i18n::tr("party.marker_on").find("{map}"));
  std::vector<std::pair<std::string, engine::Color>> markers;
  for (auto [e, part, text, colour] : t.world().query<const ui::Part, const engine::Text, const engine::TextColor>())
    if (part.pane == "party" && text.text.starts_with(marker_head)) markers.emplace_back(text.text, colour.color);
  ASSERT_EQ(markers.size(), 1u) << "only Tom's first lasting marker, on another map";
  EXPECT_EQ(markers[0].first, marker);
  EXPECT_EQ(markers[0].second, engine::Color::srgb_u8(110, 235, 90)) << "the third member's colour";

  t.members({"Hero", "Mira", "Tom"});
  t.frame();
  t.frame();
  EXPECT_EQ(crosses(), (std::vector<std::uint8_t>{0, 1, 2}));
}

// The rules window: alone, the pelk and join rules are buttons showing the preferences; a plain
// member sees them as grey texts of the party's rules; a leader of three gets two hand-over
// buttons at y 252 and 282; levels read "Any" for 0, else the join level with a plus.
TEST(PartyRulesWindow, WhatIsEditableFollowsTheLeadAndLevelsShowTheirSteps) {
  PartyRig t;
  t.enter();
  using Kind = RuleBtn::Kind;
  // The rules window's buttons: kind, name and top.
  const auto buttons = [&] {
    std::vector<std::tuple<Kind, std::string, float>> out;
    for (auto [e, b, part, at] : t.world().query<const RuleBtn, const ui::Part, const canvas::Virt>())
      if (part.pane == "party_rules") out.emplace_back(b.kind, b.name, at.y0);
    std::ranges::sort(out);
    return out;
  };
  // The label a button of this kind shows.
  const auto label = [&](Kind kind) {
    for (auto [e, b, part, children] : t.world().query<const RuleBtn, const ui::Part, const engine::Children>())
      if (part.pane == "party_rules" && b.kind == kind)
        for (engine::Entity c : children.entities)
          if (const auto* text = t.world().get<engine::Text>(c)) return text->text;
    return std::string("(none)");
  };
  const auto texts = [&] { return t.pane_texts("party_rules"); };
  const auto has = [&](std::string_view key) { return std::ranges::count(texts(), std::string(i18n::tr(key))) > 0; };
  t.world().resource_mut<ui::Panes>().open_right("party");
  t.frame();
  t.press(RuleBtn{Kind::Window, {}});
  t.frame();
  ASSERT_TRUE(t.world().resource<ui::Panes>().is_open("party_rules"));
  std::vector<Kind> kinds;
  for (const auto& [kind, name, y] : buttons()) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::PelkRule, Kind::Join, Kind::Requests, Kind::Invites, Kind::JoinLevel, Kind::MaxLevel}));
  EXPECT_EQ(label(Kind::JoinLevel), i18n::tr("party.any_level"));
  EXPECT_EQ(label(Kind::MaxLevel), i18n::tr("party.any_level"));

  t.settings().join_level = 150;
  t.settings().max_level = 300;
  t.members({"Mira", "Hero"});
  t.world().resource_mut<party::Rules>().pelk_shared = true;
  t.frame();
  t.frame();
  kinds.clear();
  for (const auto& [kind, name, y] : buttons()) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Requests, Kind::Invites, Kind::JoinLevel, Kind::MaxLevel}));
  EXPECT_TRUE(has("party.shared_equally")) << "the party's rule, not the preference";
  EXPECT_TRUE(has("party.only_the_leader_can_change"));
  EXPECT_EQ(label(Kind::JoinLevel), "150+");
  EXPECT_EQ(label(Kind::MaxLevel), "300");

  t.members({"Hero", "Mira", "Tom"});
  t.frame();
  t.frame();
  std::vector<std::pair<std::string, float>> hand_over;
  for (const auto& [kind, name, y] : buttons())
    if (kind == Kind::MakeLeader) hand_over.emplace_back(name, y);
  EXPECT_EQ(hand_over, (std::vector<std::pair<std::string, float>>{{"Mira", 252}, {"Tom", 282}}));
  EXPECT_FALSE(has("party.only_the_leader_can_change"));
}

TEST(PartyHelp, TheListCardIsTitledWithItsMember) {
  PartyRig t;
  t.enter();
  t.members({"Hero", "Wren"});
  t.world().insert_resource(web::Lookup{true});
  engine::ComputedNode card_node;
  card_node.size = {100.0f, 40.0f};
  t.world().spawn(party::Card{1}, card_node, engine::Interaction::Hovered);
  t.pointer(300, 200);
  t.frame();
  const web::Spot* spot = t.world().resource<web::Under>().find("party");
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->label, "Wren");
}

// The life bars over the heads: one per member in view, the hero's over the hero, 220 units above
// each character (its left edge 19 units short of the projected point), a step per tenth of
// life, pushed up above the HUD's overhead display, its tip on the pointer; hidden while the
// member's character is not shown, and all rebuilt when the members change.
TEST(PartyHeadBars, StandOverTheMembersHeadsWithTheirLifeAndTipAndFollowTheList) {
  PartyRig t;
  t.enter();
  const test_support::TopCamera camera = test_support::spawn_top_camera(t.world(), 640, 480);
  const auto at = [](float x) { return engine::GlobalTransform{glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 0))}; };
  t.world().spawn(player::Player{}, at(-150));
  actors::Actor rowan;
  rowan.name = "Rowan";
  rowan.kind = actors::ActorKind::Player;
  const engine::Entity rowan_entity = t.world().spawn(rowan, at(150));
  actors::Actor monster;
  monster.name = "Mira";  // a monster of a member's name is not the member
  monster.kind = actors::ActorKind::Monster;
  t.world().spawn(monster, at(0));
  t.members({"Hero", "Rowan", "Mira"});
  t.world().resource_mut<party::Party>().members[0].hp_tenths = 10;
  t.world().resource_mut<party::Party>().members[1].hp_tenths = 7;
  t.frame();
  t.frame();

  const auto bars = [&] {
    std::map<std::string, engine::Entity> out;
    for (auto [e, bar] : t.world().query<const party::Bar>()) out[bar.name] = e;
    return out;
  };
  const auto head = [&](float x) { return *engine::world_to_viewport(camera.computed, camera.eye, glm::vec3(x, 220, 0)); };
  const auto node = [&](engine::Entity e) { return *t.world().get<engine::Node>(e); };
  const auto steps_shown = [&](engine::Entity root) {
    int n = 0;
    for (engine::Entity c : *t.world().get<engine::Children>(root))
      if (t.world().has<party::Seg>(c)) n += *t.world().get<engine::Visibility>(c) != engine::Visibility::Hidden;
    return n;
  };
  const auto tip = [&](engine::Entity root) -> std::optional<std::string> {
    for (engine::Entity c : *t.world().get<engine::Children>(root))
      if (t.world().has<party::BarTip>(c) && *t.world().get<engine::Visibility>(c) != engine::Visibility::Hidden)
        return t.world().get<engine::Text>(c)->text;
    return std::nullopt;
  };
  auto shown = bars();
  ASSERT_EQ(shown.size(), 3u);
  for (const auto& [name, x, steps] : {std::tuple{"Hero", -150.0f, 10}, std::tuple{"Rowan", 150.0f, 7}}) {
    const engine::Node n = node(shown[name]);
    EXPECT_EQ(n.display, engine::Display::Flex) << name;
    EXPECT_EQ(n.left, engine::Val::px(std::round(head(x).x - 19.0f))) << name;
    EXPECT_EQ(n.top, engine::Val::px(std::round(head(x).y))) << name;
    EXPECT_EQ(std::pair(n.width, n.height), std::pair(engine::Val::px(43.0f), engine::Val::px(6.0f))) << name;
    EXPECT_EQ(steps_shown(shown[name]), steps) << name;
    EXPECT_FALSE(tip(shown[name])) << name;
  }
  EXPECT_EQ(node(shown["Mira"]).display, engine::Display::None) << "no player of that name in view";

  // The HUD's display over Rowan's head ends 3 units under the point: the bar ends 2 above it.
  const glm::vec2 over = head(150);
  t.world().init_resource<canvas::Overhead>().top_by_anchor[rowan_entity] = over.y - 3.0f;
  // The pointer on the left half of Rowan's bar shows the tip; its last 5 units on the right do not.
  t.pointer(over.x - 15.0f, over.y - 9.0f);
  t.frame();
  EXPECT_EQ(node(shown["Rowan"]).top, engine::Val::px(std::round(over.y - 11.0f)));
  EXPECT_EQ(tip(shown["Rowan"]), std::optional<std::string>("HP : 70%"));
  EXPECT_FALSE(tip(shown["Hero"]));
  t.pointer(over.x + 20.0f, over.y - 9.0f);
  t.frame();
  EXPECT_FALSE(tip(shown["Rowan"]));

  // Rowan's character dies away: his bar hides; his life drops: one step less.
  t.world().get_mut<actors::Actor>(rowan_entity)->dying = true;
  t.world().resource_mut<party::Party>().members[0].hp_tenths = 9;
  t.frame();
  EXPECT_EQ(node(shown["Rowan"]).display, engine::Display::None);
  EXPECT_EQ(steps_shown(shown["Hero"]), 9);

  // Another member in Mira's place: every bar is built anew.
  t.members({"Hero", "Rowan", "Ann"});
  t.frame();
  const auto rebuilt = bars();
  EXPECT_EQ(rebuilt.size(), 3u);
  EXPECT_TRUE(rebuilt.contains("Ann") && !rebuilt.contains("Mira"));
  EXPECT_FALSE(t.world().alive(shown["Hero"])) << "the hero's bar too";
}

}  // namespace
