// The helper's systems on a bare world: it runs only by the server's say (its state packet, or a
// system notice of the known text), it hunts through the hero's intents without sending a move,
// an attack or a cast itself, and its walks keep out of town while it drives the hero.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "helper_core/helper.hpp"
#include "helper_core/settings_block.hpp"
#include "helper/follow.hpp"
#include "helper/gather.hpp"
#include "helper/notices.hpp"
#include "helper/sync.hpp"
#include "helper/tick.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "inventory/inventory.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/path_search.hpp"
#include "skills_core/skills.hpp"
#include "shell/test_env.hpp"
#include "support/recording_session.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"
#include "helper_world.hpp"

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace helper = orv::helper;
namespace net = orv::net;
namespace player = orv::player;
namespace actors = orv::actors;
using namespace helper_test;

TEST(HelperStart, RunsOnlyWhileTheServerSaysSo) {
  HelperWorld w;
  w.world.write(helper::Play{});
  w.world.write(helper::Play{});  // two in a frame are one press
  w.frame(1.0f);
  const auto asked = w.sent();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), kStart), 1);
  EXPECT_FALSE(w.state().on) << "the press alone starts nothing";

  w.control().tile = {130, 121};
  w.raw(state_packet(0, 0, 0));
  w.frame(1.1f);
  ASSERT_TRUE(w.state().on);
  EXPECT_EQ(w.state().home, (player::Tile{130, 121})) << "home is where the hero stands at the server's Start";

  w.raw(state_packet(1, 120, 0));
  w.raw(state_packet(1, 80, 0));
  w.frame(1.2f);
  EXPECT_TRUE(w.state().on);
  EXPECT_EQ(w.state().spent, 200u);

  w.raw(state_packet(0, 0, 1));
  w.frame(1.3f);
  EXPECT_FALSE(w.state().on);
  EXPECT_TRUE(w.sent().empty()) << "the server's Stop needs no answer";
}

TEST(HelperStart, APressRefusedBelowLevelTwentyOrDeadAsksNothing) {
  for (const bool dead : {false, true}) {
    HelperWorld w;
    w.world.resource_mut<orv::canvas::Stats>().level = dead ? 50 : 19;
    w.control().dead = dead;
    w.world.write(helper::Play{});
    w.frame(1.0f);
    EXPECT_TRUE(w.sent().empty()) << dead;
  }
}

// Unsafe ask made safe: only a system notice of the known text takes the server's helper up or
// stops ours; a player's words quoting it, or an announcement, change nothing.
TEST(HelperStart, OnlyTheServersOwnNoticesStartOrStopIt) {
  {
    HelperWorld w;
    for (const auto& p : {notice_packet(0, "Tarn Helper is already running"),
                          notice_packet(1, "Bob: Tarn Helper is already running"),
                          notice_packet(1, "I heard Tarn Helper is already running, ha")}) {
      w.raw(p);
      w.frame(1.0f);
      EXPECT_FALSE(w.state().on) << std::string(p.begin() + 13, p.end() - 1);
    }
    w.raw(notice_packet(1, "Tarn Helper is already running"));
    w.frame(1.1f);
    EXPECT_TRUE(w.state().on) << "the server's notice with the purse covering a minute takes it up";
    EXPECT_TRUE(w.sent().empty());
  }
  {
    HelperWorld w;
    w.world.resource_mut<orv::canvas::Stats>().level = 100;
    w.world.resource_mut<orv::canvas::Stats>().pelk = 1599;  // a minute at level 100 costs 1600
    w.raw(notice_packet(1, "Tarn Helper is already running"));
    w.frame(1.0f);
    EXPECT_FALSE(w.state().on);
  }
  {
    HelperWorld w;
    w.started();
    ASSERT_TRUE(w.state().on);
    w.raw(notice_packet(0, "Tarn Helper requires 10 pelk"));
    w.raw(notice_packet(1, "Eve: Tarn Helper requires pelk"));
    w.frame(1.3f);
    EXPECT_TRUE(w.state().on);
    w.raw(notice_packet(1, "Tarn Helper requires 4,800 pelk a minute."));
    w.frame(1.5f);
    EXPECT_FALSE(w.state().on);
    EXPECT_TRUE(w.sent().empty()) << "the server stopped its own helper already";
  }
}

// ORV_HELPER_HOME moves the helper's home, and with it where the hero is walked: a test preset,
// taken only against this computer's server, on a take-up of the server's helper as on a start.
TEST(HelperStart, TheHomePresetMovesTheHomeOnATakeUpOnlyOnThisComputer) {
  for (const bool here : {true, false}) {
    orv::test::ScopedEnv env;
    env.set("ORV_HELPER_HOME", "0 140,130");
    HelperWorld w;
    w.world.resource_mut<net::Server>().state->host = here ? "127.0.0.1" : "192.0.2.7";
    w.raw(notice_packet(1, "Tarn Helper is already running"));
    w.frame(1.0f);
    ASSERT_TRUE(w.state().on) << here;
    for (float t = 1.25f; t < 3.0f; t += 0.25f) w.frame(t);
    EXPECT_EQ(w.state().home, (here ? player::Tile{140, 130} : player::Tile{128, 120})) << here;
  }
}

// The server starts the helper on this computer (where the presets act) with `name` set to `value`.
void start_with_preset(HelperWorld& w, orv::test::ScopedEnv& env, const char* name, const char* value) {
  env.set(name, value);
  w.world.resource_mut<net::Server>().state->host = "127.0.0.1";
  w.started();
}

// ORV_HELPER_ACTS presets the two activation skills when the server starts the helper: each
// entry a skill alone (on the condition) or a skill and its seconds (on the timer), trimmed, a
// leading "+" allowed, text after a second colon ignored; an entry whose skill does not read is
// skipped.
TEST(HelperStart, TheActsPresetSetsTheActivationSkillsOnAStart) {
  struct Case {
    const char* acts;
    std::array<std::uint16_t, 3> skills;
    std::array<bool, 3> timed, conditional;
    std::array<std::uint16_t, 3> every;  // the defaults 10 and 5 where no seconds were given
  };
  for (const Case& c : {Case{" 12:10 , 41, 99", {0, 12, 41}, {false, true, false}, {false, false, true}, {0, 10, 5}},
                        Case{"+7:x,12:30:99", {0, 7, 12}, {false, false, true}, {false, true, false}, {0, 10, 30}},
                        Case{":30, 12 : 30, 70000, +, 9", {0, 9, 0}, {false, false, false}, {false, true, false}, {0, 10, 5}}}) {
    orv::test::ScopedEnv env;
    HelperWorld w;
    start_with_preset(w, env, "ORV_HELPER_ACTS", c.acts);
    ASSERT_TRUE(w.state().on) << c.acts;
    EXPECT_EQ(w.setup().skills, c.skills) << c.acts;
    EXPECT_EQ(w.setup().act_delay_on, c.timed) << c.acts;
    EXPECT_EQ(w.setup().act_cond_on, c.conditional) << c.acts;
    EXPECT_EQ(w.setup().act_delay_secs, c.every) << c.acts;
  }
}

// ORV_HELPER_HEAL presets both heal levels from its first two entries, percentages in whole
// tenths held to 1..9; an entry missing or not a byte number gives 60 %, and a third is not read.
TEST(HelperStart, TheHealPresetTakesItsFirstTwoEntries) {
  struct Case {
    const char* heal;
    std::uint8_t self_at, party_at;
  };
  for (const Case& c : {Case{"50,70,80", 5, 7}, Case{"35", 3, 6}, Case{" x , 95", 6, 9}, Case{"5,300", 1, 6},
                        Case{",+20,", 6, 2}}) {
    orv::test::ScopedEnv env;
    HelperWorld w;
    start_with_preset(w, env, "ORV_HELPER_HEAL", c.heal);
    ASSERT_TRUE(w.state().on) << c.heal;
    EXPECT_TRUE(w.setup().heal_self && w.setup().heal_party) << c.heal;
    EXPECT_EQ(w.setup().heal_self_at, c.self_at) << c.heal;
    EXPECT_EQ(w.setup().heal_party_at, c.party_at) << c.heal;
  }
}

// The server charges by the settings it holds: a change of the price while the helper runs sends
// them at once; while it is off nothing goes.
TEST(HelperStart, APriceChangeWhileRunningSendsTheSettings) {
  HelperWorld w;
  w.setup().server_block = true;
  w.setup().party_buff = true;
  helper::helper_price_watch(w.world);
  EXPECT_TRUE(w.sent().empty()) << "off";
  w.started();
  w.setup().repair = true;
  helper::helper_price_watch(w.world);
  const auto sent = w.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], orv::helper::helper_settings_packet(w.world.resource<helper::Setup>()));
  EXPECT_EQ(w.world.resource<helper::Setup>().price, 150u);
  helper::helper_price_watch(w.world);
  EXPECT_TRUE(w.sent().empty()) << "once per change";
}

TEST(HelperStart, TeleportsKeepItWithinTwelveTilesOnTheSameMap) {
  HelperWorld w;
  w.started();
  w.world.write(net::NetEvent{net::Moved{.who = std::nullopt, .map = 0, .x = 140, .y = 120}});
  w.frame(1.3f);
  EXPECT_TRUE(w.state().on);
  EXPECT_EQ(w.state().home, (player::Tile{140, 120}));
  w.world.write(net::NetEvent{net::Moved{.who = std::nullopt, .map = 0, .x = 153, .y = 120}});
  w.frame(1.5f);
  EXPECT_FALSE(w.state().on);
  const auto sent = w.sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), kStop), 1);
}

// Key Z asks as the Play message does, but not with Shift held, while text entry holds the
// keyboard (the chat line, a field, an NPC's window) or while the game menu is open.
TEST(HelperStart, KeyZAsksOnlyWithoutShiftTypingOrTheMenu) {
  using Keys = engine::ButtonInput<engine::KeyCode>;
  struct Case {
    const char* what;
    std::function<void(HelperWorld&)> set;
    bool asks;
  };
  const Case cases[] = {
      {"Z alone", [](HelperWorld&) {}, true},
      {"Shift held", [](HelperWorld& w) { w.world.resource_mut<Keys>().press(engine::KeyCode::ShiftRight); }, false},
      {"the chat line", [](HelperWorld& w) { w.world.insert_resource(orv::canvas::Typing{.chat_typing = true}); }, false},
      {"a text field", [](HelperWorld& w) { w.world.insert_resource(orv::canvas::Typing{.in_field = true}); }, false},
      {"an NPC's window", [](HelperWorld& w) { w.world.insert_resource(orv::canvas::Typing{.npc_window = true}); }, false},
      {"the interface's own input", [](HelperWorld& w) { w.world.insert_resource(orv::canvas::Typing{.ui_input = true}); },
       true},
      {"the game menu", [](HelperWorld& w) { w.world.insert_resource(orv::menu::MenuOptions{.menu_open = true}); }, false},
  };
  for (const Case& c : cases) {
    HelperWorld w;
    w.setup().server_block = true;
    w.world.init_resource<Keys>();
    c.set(w);
    w.world.resource_mut<Keys>().press(engine::KeyCode::KeyZ);
    w.frame(1.0f);
    const auto sent = w.sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kStart), c.asks ? 1 : 0) << c.what;
  }
}

// Gather with an area skill is not asked for within 4 tiles of a safe tile, diagonally too; 5
// tiles off it is.
TEST(HelperStart, GatherIsNotAskedForBesideTown) {
  for (const auto& [safe, asks] : {std::pair{player::Tile{132, 124}, false}, std::pair{player::Tile{133, 120}, true}}) {
    HelperWorld w;
    w.setup().server_block = true;
    w.setup().gather = true;
    w.setup().home = false;
    w.setup().skills[0] = 8;  // an area skill round the hero
    w.world.resource_mut<orv::world::TerrainMap>().terrain.attributes[static_cast<std::size_t>(safe.first + 256 * safe.second)] = 1;
    w.world.write(helper::Play{});
    w.frame(1.0f);
    const auto sent = w.sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kStart), asks ? 1 : 0) << safe.first << "," << safe.second;
  }
}

// A new map under a running helper stops it on the server too and starts its state over.
TEST(HelperStart, ANewMapStopsItAndStartsItsStateOver) {
  HelperWorld w;
  w.started();
  w.raw(state_packet(1, 120, 0));
  w.frame(1.3f);
  ASSERT_EQ(w.state().spent, 120u);
  w.world.write(orv::world::MapSwitched{});
  w.frame(1.5f);
  const auto sent = w.sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), kStop), 1);
  EXPECT_FALSE(w.state().on);
  EXPECT_EQ(w.state().spent, 0u) << "the run state is fresh";
  EXPECT_EQ(w.state().home, (player::Tile{0, 0}));
}

// The server's settings come in with one mode (gather over follow over roam over home) and one
// way per activation skill (the delay over the condition); once the client's own went out, the
// server's echo changes nothing.
TEST(HelperStart, TheServersSettingsComeInWithOneModeUnlessOursWentOut) {
  struct Case {
    const char* what;
    bool roam, follow, gather;
    const char* kept;
  };
  for (const Case& c : {Case{"roam over home", true, false, false, "roam"}, Case{"follow over roam", true, true, false, "follow"},
                        Case{"gather over follow", true, true, true, "gather"}}) {
    HelperWorld w;
    helper::Setup server;
    server.roam = c.roam;
    server.follow = c.follow;
    server.gather = c.gather;
    server.skills = {8, 0, 0};  // an area skill, so gather travels
    server.act_delay_on[1] = server.act_cond_on[1] = true;
    server.hunt_range = 4;
    w.raw(orv::helper::helper_settings_packet(server));
    w.frame(1.0f);
    const helper::Setup& in = w.world.resource<helper::Setup>();
    EXPECT_TRUE(in.from_server) << c.what;
    EXPECT_EQ(in.hunt_range, 4) << c.what;
    const std::string kept = in.gather ? "gather" : in.follow ? "follow" : in.roam ? "roam" : "home";
    EXPECT_EQ(kept, c.kept) << c.what;
    EXPECT_EQ(int{in.home} + in.roam + in.follow + in.gather, 1) << c.what;
    EXPECT_TRUE(in.act_delay_on[1] && !in.act_cond_on[1]) << c.what;
  }
  HelperWorld w;
  w.setup().sent = true;
  helper::Setup server;
  server.hunt_range = 2;
  w.raw(orv::helper::helper_settings_packet(server));
  w.frame(1.0f);
  EXPECT_EQ(w.world.resource<helper::Setup>().hunt_range, 6) << "the echo of older settings is ignored";
}

// The helper writes the hero's intent and the player's systems carry it out: no step, attack or
// cast packet comes from it. The merchant nearer by is no prey (fault mended: NPCs came as
// monsters, and the helper kept handing one to a fight that refused it).
TEST(HelperTick, HuntsThroughTheHerosIntentsAndDrinksWhenHurt) {
  HelperWorld w;
  w.add_monster(300, {126, 120}, true);
  w.add_monster(257, {132, 120});
  w.started();
  for (float t = 1.3f; t < 2.5f; t += 0.25f) w.frame(t);
  EXPECT_EQ(w.control().attack_target, std::optional<std::uint16_t>(257));
  EXPECT_EQ(w.state().own_target, std::optional<std::uint16_t>(257));
  EXPECT_TRUE(w.sent().empty()) << "the helper itself sent a packet while hunting";

  orv::items::Item potion;
  potion.group = 14;
  potion.index = 3;
  potion.durability = 5;
  w.world.resource_mut<orv::inventory::Inventory>().items[20] = potion;
  orv::inventory::Drinks drinks;
  drinks.heal_age = drinks.mana_age = 10.0f;  // nothing drunk lately
  w.world.insert_resource(drinks);
  w.world.resource_mut<orv::canvas::Stats>().life = 80;  // 40%: at the threshold
  w.frame(2.75f);
  const auto sent = w.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][2], 0x26) << "the potion's use";
  EXPECT_EQ(sent[0][3], 20);
}

TEST(HelperTick, ItsWalksKeepOutOfTownWhileItDrivesTheHero) {
  HelperWorld w;
  w.frame(0.5f);
  EXPECT_FALSE(w.control().keep_out);
  w.started();
  w.frame(1.3f);
  EXPECT_TRUE(w.control().keep_out);
  EXPECT_TRUE(player::path_hero(w.control()).keep_out) << "every walk into reach reads it";

  // A town strip between the hero and a tile beyond it: the walks into reach go round it.
  auto& grid = w.world.resource_mut<orv::world::TerrainMap>().terrain.attributes;
  for (int y = 110; y <= 130; ++y) grid[y * 256 + 131] = 1;
  const player::WalkGrid walk{grid, 0};
  const auto path = player::find_path_to_tile(player::path_hero(w.control()), walk, 134, 120);
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(std::none_of(path.begin(), path.end(), [&](const player::Tile& t) { return grid[t.second * 256 + t.first] & 1; }));

  w.state().pause_until = 10.0f;
  w.frame(1.5f);
  EXPECT_FALSE(w.control().keep_out) << "a paused helper hands the hero back";
  w.state().pause_until.reset();
  w.frame(1.7f);
  EXPECT_TRUE(w.control().keep_out);
  w.raw(state_packet(0, 0, 1));
  w.frame(1.9f);
  EXPECT_FALSE(w.control().keep_out);
}

// Fault mended: the kept target is let go once it can no longer be hunted, so a dead or vanished
// monster never holds the helper.
TEST(HelperTick, TheKeptTargetIsDroppedWhenItCanNoLongerBeHunted) {
  HelperWorld w;
  w.add_monster(257, {130, 120});
  w.started();
  for (float t = 1.3f; t < 2.0f; t += 0.25f) w.frame(t);
  ASSERT_EQ(w.state().own_target, std::optional<std::uint16_t>(257));
  for (auto [e, a] : w.world.query<actors::Actor>()) a.dying = true;
  w.control().attack_target.reset();
  for (float t = 2.0f; t < 2.6f; t += 0.25f) w.frame(t);
  EXPECT_FALSE(w.state().own_target.has_value());
  EXPECT_FALSE(w.control().attack_target.has_value());
}

// Following the party leader: it starts with the leader in sight near home, walks after them
// once they pull away, keeps to the party list while they are out of sight, and ends when the
// list says they left the map; a jump of more than 3 tiles in sight is a teleport.
TEST(HelperFollow, WalksAfterTheLeaderAndFallsBackOnThePartyList) {
  HelperWorld w;
  w.world.resource_mut<orv::canvas::Stats>().name = "Hero";
  orv::party::Party party;
  party.members.push_back({.name = "Hero", .life = 200, .max_life = 200});
  party.members.push_back({.name = "Lead", .life = 200, .max_life = 200, .number = 1, .map = 0, .x = 131, .y = 120});
  w.world.insert_resource(party);
  w.world.resource_mut<helper::Setup>().follow = true;
  w.world.resource_mut<helper::Setup>().home = false;
  const engine::Entity lead = w.add_player("Lead", {131, 120});
  w.started();
  w.frame(1.3f);
  EXPECT_EQ(w.state().follow_state.tag, 1);
  EXPECT_EQ(w.state().home, (player::Tile{131, 120})) << "home follows the leader";
  ASSERT_FALSE(w.control().path.empty()) << "more than 2 tiles from the leader with nothing to fight";
  EXPECT_EQ(w.control().path.back(), (player::Tile{130, 120})) << "beside the leader, not on their tile";
  w.control().path.clear();

  float now = 1.5f;
  for (std::int32_t x = 132; x <= 135; ++x, now += 0.25f) {
    w.world.get_mut<actors::Actor>(lead)->tile = {x, 120};
    w.frame(now);
  }
  ASSERT_FALSE(w.control().path.empty()) << "the leader pulled away";
  ASSERT_TRUE(w.control().goal.has_value());
  EXPECT_LE(helper::tile_distance(*w.control().goal, {135, 120}), 2);
  EXPECT_NE(w.control().path.back(), *w.control().goal) << "the walk stops beside the leader";
  EXPECT_TRUE(w.sent().empty());

  // Out of sight: the party list is asked for, and after half a second its tile counts.
  w.world.despawn(lead);
  w.world.resource_mut<orv::party::Party>().members[1].x = 140;
  w.frame(now += 0.25f);
  const auto asked = w.sent();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), net::Packet{0xC1, 0x03, 0x42}), 1);
  EXPECT_EQ(w.state().follow_state.tag, 0);
  EXPECT_EQ(w.state().home, (player::Tile{135, 120})) << "the last known tile first";
  w.frame(now += 0.25f);
  w.frame(now += 0.25f);
  EXPECT_EQ(w.state().home, (player::Tile{140, 120})) << "then the party list's";

  w.world.resource_mut<orv::party::Party>().members[1].map = 3;
  w.frame(now += 0.25f);
  EXPECT_EQ(w.state().follow_state.tag, 2) << "the leader left the map";
  EXPECT_EQ(w.state().home, (player::Tile{140, 120})) << "home stays";
}

// When following starts, the hero goes to the leader before it fights anything near it.
TEST(HelperFollow, AStartWalksToTheLeaderFirst) {
  HelperWorld w;
  w.party_of({{"Lead", 10}});
  w.setup().follow = true;
  w.setup().home = false;
  w.add_player("Lead", {134, 120});
  w.add_monster(257, {129, 120});
  w.started();
  w.frame(1.3f);
  EXPECT_EQ(w.state().follow_state.tag, 1);
  ASSERT_FALSE(w.control().path.empty());
  EXPECT_EQ(w.control().goal, std::optional<player::Tile>(player::Tile{134, 120}));
  EXPECT_FALSE(w.control().attack_target.has_value());
}

TEST(HelperFollow, TheRuleStartsNearHomeAndEndsOnAJumpOrADeath) {
  using helper::FollowEnd;
  const helper::FollowState off{};
  helper::FollowInput far{.wanted = true, .seen = player::Tile{150, 120}, .hero = {128, 120}, .home = {128, 120}, .reach = 10};
  EXPECT_EQ(helper::update_follow(far, off).state.tag, 2) << "too far from home to start";
  helper::FollowInput near = far;
  near.seen = player::Tile{137, 121};
  const auto on = helper::update_follow(near, off);
  ASSERT_TRUE(on.started);
  EXPECT_EQ(on.state.tag, 1);
  EXPECT_TRUE(on.must_walk) << "a start 10 tiles from the leader walks to them first";
  helper::FollowInput beside = near;
  beside.hero = {136, 120};
  EXPECT_FALSE(helper::update_follow(beside, off).must_walk) << "a start beside the leader stays";

  helper::FollowInput jump = near;
  jump.seen = player::Tile{141, 121};  // 4 tiles in one tick
  EXPECT_EQ(helper::update_follow(jump, on.state).ended, FollowEnd::Teleported);
  helper::FollowInput step = near;
  step.seen = player::Tile{140, 121};
  EXPECT_EQ(helper::update_follow(step, on.state).ended, FollowEnd::None);

  helper::FollowInput dead = near;
  dead.seen.reset();
  dead.seen_dead = true;
  EXPECT_EQ(helper::update_follow(dead, on.state).ended, FollowEnd::Died);
  helper::FollowInput unwanted = near;
  unwanted.wanted = false;
  EXPECT_EQ(helper::update_follow(unwanted, on.state).ended, FollowEnd::NotWanted);
  EXPECT_EQ(helper::update_follow(unwanted, off).ended, FollowEnd::None) << "nothing ends that never began";
}

// The gather wave's states: a stack casts at once when nothing more is loose, pulls while two or
// more are; the pull turns back when one turns or after 12 s; the way back ends at home or after
// 20 s; the hold waits up to 8 s for the stack; danger drops the wave in any state.
TEST(HelperGather, TheWaveMovesThroughItsStates) {
  using helper::GatherFacts;
  using helper::GatherNext;
  const auto facts = [](std::size_t stack, std::size_t loose) {
    GatherFacts f;
    f.stack = stack;
    f.loose = loose;
    f.target = helper::gather_stack_target(stack, loose, 5);
    f.walk_out_empty = false;
    return f;
  };
  struct Case {
    const char* what;
    std::int32_t state;
    float since, now;
    GatherFacts f;
    GatherNext want;
  };
  GatherFacts turned = facts(0, 3);
  turned.turned = true;
  GatherFacts home = facts(1, 0);
  home.at_home = true;
  GatherFacts arrived = facts(0, 3);
  arrived.near_pull = true;
  GatherFacts danger = facts(4, 3);
  danger.danger = true;
  const Case cases[] = {
      {"a stack of 2, nothing loose", helper::kGatherIdle, 0, 5, facts(2, 0), {helper::kGatherIdle, 0, 4}},
      {"a stack of 2, 3 loose", helper::kGatherIdle, 0, 5, facts(2, 3), {helper::kGatherPull, 5, 1}},
      {"one alone, one loose", helper::kGatherIdle, 0, 5, facts(1, 1), {helper::kGatherIdle, 0, 0}},
      {"pulling", helper::kGatherPull, 5, 10, facts(0, 3), {helper::kGatherPull, 5, 1}},
      {"at the pull target", helper::kGatherPull, 5, 10, arrived, {helper::kGatherPull, 5, 3}},
      {"one turned", helper::kGatherPull, 5, 10, turned, {helper::kGatherBack, 10, 2}},
      {"12 s out", helper::kGatherPull, 5, 17.5f, facts(0, 3), {helper::kGatherBack, 17.5f, 2}},
      {"nothing left to pull", helper::kGatherPull, 5, 10, facts(2, 0), {helper::kGatherIdle, 5, 0}},
      {"back for 20.5 s", helper::kGatherBack, 5, 25.5f, facts(2, 0), {helper::kGatherIdle, 5, 0}},
      {"back at home", helper::kGatherBack, 5, 20, home, {helper::kGatherHold, 20, 3}},
      {"holding for the stack", helper::kGatherHold, 5, 10, facts(2, 3), {helper::kGatherHold, 5, 3}},
      {"held 8 s", helper::kGatherHold, 5, 13, facts(2, 3), {helper::kGatherIdle, 5, 4}},
      {"danger", helper::kGatherHold, 5, 6, danger, {helper::kGatherIdle, 5, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(helper::next_gather_state(c.state, c.since, c.now, c.f), c.want) << c.what;
  EXPECT_EQ(helper::gather_stack_target(1, 1, 8), 2u) << "never below 2";
  EXPECT_EQ(helper::gather_stack_target(4, 6, 5), 5u) << "capped by the setting";
}

struct GatherWorld : HelperWorld {
  GatherWorld() {
    world.resource_mut<orv::canvas::Stats>().name = "Hero";
    auto& s = world.resource_mut<helper::Setup>();
    s.gather = true;
    s.skills[0] = 8;  // an area skill around the hero
    s.stack = 5;
    s.home = false;
  }
  std::uint16_t next_index = 300;
  void loose_group() {
    for (const player::Tile& t : {player::Tile{134, 120}, player::Tile{135, 121}, player::Tile{134, 122}}) add_monster(next_index++, t);
  }
};

// Through the tick: the hero walks out toward the loose group, turns home when one of them comes
// closer, and at home with the stack around it the area skill's fight begins on the stack.
TEST(HelperGather, WalksOutBringsThemHomeAndFightsTheStack) {
  GatherWorld w;
  w.loose_group();
  w.started();
  w.frame(1.3f);
  EXPECT_EQ(w.state().gather_state.first, helper::kGatherPull);
  ASSERT_FALSE(w.control().path.empty()) << "no walk out";
  EXPECT_LT(helper::tile_distance(w.control().path.back(), {134, 120}), 4) << "the walk ends short of the group";
  EXPECT_FALSE(w.control().attack_target);

  // The hero got there; a second on, a monster has come closer: the way back.
  w.control().tile = w.control().path.back();
  w.control().path.clear();
  w.frame(1.6f);
  for (auto [e, a] : w.world.query<actors::Actor>())
    if (a.index == 300) a.tile = {w.control().tile.first + 1, w.control().tile.second};
  w.frame(2.7f);
  EXPECT_EQ(w.state().gather_state.first, helper::kGatherBack);
  ASSERT_FALSE(w.control().path.empty());
  EXPECT_EQ(w.control().path.back(), (player::Tile{128, 120})) << "the walk home";

  // Home with all three beside it: the stack is cast on.
  w.control().tile = {128, 120};
  w.control().path.clear();
  std::int32_t x = 129;
  for (auto [e, a] : w.world.query<actors::Actor>()) a.tile = {x--, 121};
  for (float t = 2.9f; t < 3.6f; t += 0.25f) w.frame(t);
  EXPECT_EQ(w.state().gather_state.first, helper::kGatherIdle);
  EXPECT_EQ(w.state().gather_action, 4);
  ASSERT_TRUE(w.state().own_target.has_value());
  EXPECT_EQ(*w.state().own_target, 301) << "the stack's centre";
  EXPECT_TRUE(w.sent().empty()) << "the helper sent a move or a cast itself";
}

// A pull whose walk out would pass within 3 tiles of a stranger is not started: the wave stays
// idle and leaves the fight to choose, so the hero does not take that walk. A stranger off the
// walk stops nothing; one nearer to the group than the hero takes the group from the candidates.
TEST(HelperGather, NoPullPastAStranger) {
  // The walk out with nobody about: toward the group, ending short of it.
  std::deque<player::Tile> walk_out;
  {
    GatherWorld w;
    w.loose_group();
    w.started();
    w.frame(1.3f);
    ASSERT_EQ(w.state().gather_state.first, helper::kGatherPull);
    walk_out = w.control().path;
    ASSERT_FALSE(walk_out.empty());
  }
  struct Case {
    const char* what;
    player::Tile stranger;
    bool pulls;
  };
  const Case cases[] = {
      {"a stranger beside the walk, farther from the group than the hero", {129, 117}, false},
      {"a stranger nearer to the group than the hero", {131, 121}, false},
      {"a stranger away from the walk", {128, 116}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GatherWorld w;
    w.loose_group();
    w.add_player("Stranger", c.stranger);
    w.started();
    w.frame(1.3f);
    if (c.pulls) {
      EXPECT_EQ(w.state().gather_state.first, helper::kGatherPull);
      EXPECT_EQ(w.control().path, walk_out);
      continue;
    }
    EXPECT_EQ(w.state().gather_state.first, helper::kGatherIdle);
    EXPECT_EQ(w.state().gather_action, 0);
    EXPECT_NE(w.control().path, walk_out) << "no walk out";
    EXPECT_TRUE(w.control().attack_target) << "the fight chose, as Stand does";
  }
}

// Supporting a party in the EE way with home off: the hero walks back to the nearest member once
// they are 5 tiles off, and stays while they are nearer.
TEST(HelperSupport, WalksBackToTheNearestMember) {
  HelperWorld w;
  w.world.resource_mut<orv::canvas::Stats>().name = "Hero";
  auto& s = w.world.resource_mut<helper::Setup>();
  s.party_buff = true;
  s.party_ee = true;
  s.home = false;
  orv::party::Party party;
  party.members.push_back({.name = "Hero", .life = 200, .max_life = 200});
  party.members.push_back({.name = "Ally", .life = 200, .max_life = 200, .number = 1, .x = 136, .y = 120});
  w.world.insert_resource(party);
  const engine::Entity ally = w.add_player("Ally", {131, 120});
  w.add_monster(257, {129, 121});
  w.started();
  w.frame(1.3f);
  EXPECT_TRUE(w.control().path.empty()) << "3 tiles off: no walk";
  EXPECT_FALSE(w.control().attack_target) << "no target is taken in support";
  w.world.get_mut<actors::Actor>(ally)->tile = {136, 120};
  w.frame(1.55f);
  ASSERT_FALSE(w.control().path.empty());
  EXPECT_EQ(w.control().path.back(), (player::Tile{136, 120}));
  EXPECT_TRUE(w.sent().empty());
}

}  // namespace
