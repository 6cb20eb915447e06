/*
 * Plays server answers, clicks and dialog replies into the Brennisk plugin and checks what it
 * keeps, shows and sends. Each test builds a Rig, an app with a terrain, a hero and a recording
 * session, so outgoing packets can be read back. Incoming bytes enter as Raw network events, one
 * frame is run, and the result is read from the Brennisk resource, the dialog queue, messages or
 * components. In the packets here the second byte is the length, followed by the group 0xBD and a
 * sub-code; monster skills come under 0x69 instead.
 */
#include "brennisk/brennisk.hpp"

#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/transform.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "siege_war/brennisk.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using orv::brennisk::Brennisk;
using orv::net::Packet;

// Supplies short texts under the numbers that the plugin looks up, so tests can compare whole
// dialog boxes. GoogleTest runs this once, before the first test.
struct Texts : ::testing::Environment {
  void SetUp() override {
    orv::item_info::provide_game_text_table({{1953, "Contract made"}, {1954, "Stay"}, {2004, "Refused"}, {2008, "Full"},
                                             {2002, "Altar taken"}, {2003, "No contracts left"}, {2006, "%d left"},
                                             {2007, "Make it?"}, {1956, "Not mounted"}});
  }
};
// Registered while the program's statics are set up, since it must happen before the tests run.
// GoogleTest takes ownership of the object, so nothing here deletes it.
const auto* const kTexts = ::testing::AddGlobalTestEnvironment(new Texts);

// One playing session per test. The default map, 34, is the fortress; tests pass another number to
// show what happens elsewhere.
struct Rig : toolkit_test::Toolkit {
  engine::Receiver<Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  engine::Entity hero;

  explicit Rig(std::uint16_t map = 34) : Toolkit(false) {
    app.add_message<orv::net::NetEvent>();
    app.add_plugins(orv::brennisk::BrenniskPlugin{});
    world().init_resource<orv::windows::Open>();
    // Above the level of 260 that a contract needs, so the level does not interfere unless a test
    // lowers it.
    world().init_resource<orv::canvas::Stats>().level = 300;
    orv::world::TerrainMap terrain;
    // One attribute per cell of a 256 x 256 grid, all clear. The cell at x, y has index x + 256 x
    // y.
    terrain.terrain.attributes.assign(256 * 256, 0);
    terrain.record.map = map;
    world().insert_resource(std::move(terrain));
    world().insert_resource(test_support::recording_server(sent, session));
    orv::player::Player p;
    // The tests place their altars on this same tile, so the hero counts as standing at the altar
    // until a test moves it.
    p.tile = {100, 100};
    hero = world().spawn(p, engine::Transform{}, orv::assets::Animated{});
    // Comes last, so that the terrain, the session and the hero are there when the playing screen
    // is entered.
    go(orv::screen::Screen::Playing);
  }
  const Brennisk& b() { return world().resource<Brennisk>(); }
  // Empties the record as it reads, so each call returns only what was sent since the one before.
  std::vector<Packet> packets() { return test_support::drain(sent); }
  // Delivers one packet and runs one frame, so its effect can be checked on return.
  void raw(std::vector<std::uint8_t> bytes) {
    world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}});
    frame();
  }
  // The map number is changed before the message is written, so whoever reads the message already
  // finds the new map.
  void switch_to(std::uint16_t map) {
    world().resource_mut<orv::world::TerrainMap>().record.map = map;
    world().write(orv::world::MapSwitched{});
    frame();
  }
  // The questions stay in the queue when read. Call clear_boxes between steps, or older boxes show
  // up in the next check.
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& a : world().resource<orv::ui::Asks>().queue) out.push_back(a.text);
    return out;
  }
  void clear_boxes() { world().resource_mut<orv::ui::Asks>().queue.clear(); }
  template <class M>
  std::vector<M> messages() {
    std::vector<M> out;
    for (const M& m : world().read<M>()) out.push_back(m);
    return out;
  }
  orv::player::Player& control() { return *world().get_mut<orv::player::Player>(hero); }
};

const Packet kAskState{0xC1, 0x04, 0xBD, 0x00};

// The question goes out on arrival. A second switch from 34 to 34 is the same visit and sends
// nothing, while leaving for map 3 and coming back counts as a new one.
TEST(BrenniskPackets, ArrivalAsksTheStateOncePerVisit) {
  Rig r(3);
  EXPECT_TRUE(r.packets().empty());
  r.switch_to(34);
  r.switch_to(34);
  EXPECT_EQ(r.packets(), (std::vector<Packet>{kAskState}));
  r.switch_to(3);
  r.switch_to(34);
  EXPECT_EQ(r.packets(), (std::vector<Packet>{kAskState}));
}

TEST(BrenniskPackets, StateAnswersSetTheResultOnceAndABattleStartClearsTheScores) {
  Rig r;
  // The two data bytes are the occupation and the state. Occupation 2 is the war, so reaching
  // state 5 with it sets no result and plays no sound.
  r.raw({0xC1, 0x06, 0xBD, 0x00, 2, 5});
  EXPECT_FALSE(r.b().result) << "a war that ends is no result";
  EXPECT_TRUE(r.messages<orv::audio::Sfx>().empty());
  // Occupation 0 in state 5 sets the result to true. The same answer sent again below must leave
  // it as it is.
  r.raw({0xC1, 0x06, 0xBD, 0x00, 0, 5});
  r.world().write(orv::net::NetEvent{orv::net::Raw{{0xC1, 0x06, 0xBD, 0x00, 0, 5}}});
  r.frame();
  ASSERT_TRUE(r.b().result);
  EXPECT_TRUE(*r.b().result);

  // Old values are planted here so that the battle start in state 3 has something to clear.
  r.world().resource_mut<Brennisk>().heroes.push_back({"Old", 5, 1, 1});
  r.world().resource_mut<Brennisk>().contract = orv::brennisk::AltarContract{7, 100, 100};
  r.raw({0xC1, 0x06, 0xBD, 0x00, 0, 3});
  EXPECT_FALSE(r.b().result);
  EXPECT_TRUE(r.b().heroes.empty());
  EXPECT_EQ(r.b().drezhall_health, -1);
  EXPECT_TRUE(r.b().contract) << "contracts live on in state 3";
  // State 2 drops the contract that state 3 had left alone.
  r.raw({0xC1, 0x06, 0xBD, 0x00, 1, 2});
  EXPECT_FALSE(r.b().contract);
  EXPECT_EQ(r.b().occupation, 1);
  EXPECT_EQ(r.b().state, 2);
  // Length 5 leaves one data byte where two are needed, so the packet is dropped whole.
  r.raw({0xC1, 0x05, 0xBD, 0x00, 1});  // short: ignored
  EXPECT_EQ(r.b().occupation, 1);
}

TEST(BrenniskPackets, ShieldClockBossRankHeroesBonusAndBallista) {
  Rig r;
  // The shield takes four bytes and the altar bytes follow, so altars[1] is the tenth byte, 0x23.
  r.raw({0xC1, 0x0D, 0xBD, 0x02, 40, 0, 0, 0, 0x12, 0x23, 0x05, 0x00, 0x11});
  EXPECT_EQ(r.b().shield, 40);
  EXPECT_EQ(r.b().altars[1], 0x23);
  // Hours and minutes are joined: 1 x 60 + 30 = 90. Receiving the same time again does not restart
  // the timer but counts one repeat.
  r.raw({0xC1, 0x06, 0xBD, 0x04, 1, 30});
  r.raw({0xC1, 0x06, 0xBD, 0x04, 1, 30});
  ASSERT_TRUE(r.b().timer);
  EXPECT_EQ(r.b().timer->minutes, 90);
  EXPECT_EQ(r.b().timer->repeats, 1);
  // The counter is a byte that stops at 255. If it wrapped to 0, a clock that has long stood still
  // would look freshly set.
  r.world().resource_mut<Brennisk>().timer->repeats = 255;
  r.raw({0xC1, 0x06, 0xBD, 0x04, 1, 30});
  EXPECT_EQ(r.b().timer->repeats, 255);
  // 89 minutes differs from 90, so the count of repeats starts over.
  r.raw({0xC1, 0x06, 0xBD, 0x04, 1, 29});
  EXPECT_EQ(r.b().timer->repeats, 0);

  r.raw({0xC1, 0x09, 0xBD, 0x05, 55, 0, 0, 0, 3});
  EXPECT_EQ(r.b().drezhall_health, 55);
  EXPECT_EQ(r.b().dark_elves, 3);
  // The rank byte is followed by three unused ones and then the score, low byte first: 0x10, 0x27
  // is 0x2710 = 10000.
  r.raw({0xC1, 0x0C, 0xBD, 0x07, 7, 0, 0, 0, 0x10, 0x27, 0, 0});
  EXPECT_EQ(r.b().our_rank, (std::pair<std::uint8_t, std::uint32_t>{7, 10000}));
  // A rank without a letter gives a question mark instead of reading past the list.
  EXPECT_EQ(orv::brennisk::rank_letter(7), "?");
  EXPECT_EQ(orv::brennisk::rank_letter(4), "S");
  r.raw({0xC1, 0x05, 0xBD, 0x09, 15});
  EXPECT_EQ(r.b().bonus, 15);

  // The last two bytes become the shot's x and y, and the 10 becomes its side. The 20 between them
  // does not appear in the checks.
  r.world().write(orv::net::NetEvent{orv::net::Raw{{0xC1, 0x0A, 0xBD, 0x0C, 0x01, 0x02, 10, 20, 30, 40}}});
  r.frame();
  const auto shots = r.messages<orv::effects::TankerShot>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].x, 30);
  EXPECT_EQ(shots[0].y, 40);
  EXPECT_EQ(shots[0].side, 10);
}

// Builds a ranking answer whose announced count may differ from the rows it carries. `cut` then
// takes bytes off the end to make a broken one. The length must fit in one byte, which allows at
// most 12 rows: 5 + 12 x 20 = 245.
std::vector<std::uint8_t> heroes_packet(std::uint8_t count, std::size_t rows, std::size_t cut = 0) {
  std::vector<std::uint8_t> p{0xC1, 0, 0xBD, 0x08, count};
  for (std::size_t i = 0; i < rows; ++i) {
    std::vector<std::uint8_t> row(20, 0);
    row[0] = static_cast<std::uint8_t>(i);
    // Ten letters fill row bytes 1 to 10, the longest name used here; byte 11 stays zero.
    const std::string name = i == 0 ? "Tenletters" : "H" + std::to_string(i);
    std::copy(name.begin(), name.end(), row.begin() + 1);
    row[12] = static_cast<std::uint8_t>(100 + i);
    row[16] = 2;
    p.insert(p.end(), row.begin(), row.end());
  }
  p.resize(p.size() - cut);
  // Written after the cut, so the length byte matches the bytes really sent. The broken packet is
  // thus wrong only in its count of rows.
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

TEST(BrenniskPackets, HeroRankingReadsAtMostFiveRowsAndDropsACutAnswerWhole) {
  Rig r;
  // Nine are announced but five are sent and five are read.
  r.raw(heroes_packet(9, 5));
  ASSERT_EQ(r.b().heroes.size(), 5u);
  EXPECT_EQ(r.b().heroes[0], (orv::brennisk::HeroEntry{"Tenletters", 100, 0, 2}));
  EXPECT_EQ(r.b().heroes[4].name, "H4");
  r.raw(heroes_packet(3, 3, 5));  // 60 bytes: the third row lacks its class byte
  // The first two rows of the cut answer were complete, yet neither is taken over: the earlier
  // five stay.
  EXPECT_EQ(r.b().heroes.size(), 5u);
}

TEST(BrenniskPackets, ContractAnswerBoxesByOutcomeAndLevel) {
  Rig r;
  r.world().resource_mut<Brennisk>().pending_contract = orv::brennisk::AltarContract{0x0105, 100, 100};
  // The id comes high byte first with its top bit set: 0x81, 0x05 is read as 0x0105. It matches
  // the pending contract, which then becomes the real one.
  r.raw({0xC1, 0x08, 0xBD, 0x03, 1, 2, 0x81, 0x05});
  EXPECT_EQ(r.boxes(), (std::vector<std::string>{"Contract made\nStay"}));
  EXPECT_EQ(r.b().contract, (orv::brennisk::AltarContract{0x0105, 100, 100}));
  EXPECT_FALSE(r.b().pending_contract);
  r.clear_boxes();

  // The same refusal is sent at levels 259 and 260. Below 260 the box explains the level; from 260
  // on it shows the reason from the packet.
  r.world().resource_mut<orv::canvas::Stats>().level = 259;
  r.raw({0xC1, 0x08, 0xBD, 0x03, 0, 2, 0x01, 0x05});
  EXPECT_EQ(r.boxes(), (std::vector<std::string>{"Refused\nOnly level 260 and above can make a contract."}));
  r.clear_boxes();
  r.world().resource_mut<orv::canvas::Stats>().level = 260;
  r.raw({0xC1, 0x08, 0xBD, 0x03, 0, 2, 0x01, 0x05});
  EXPECT_EQ(r.boxes(), (std::vector<std::string>{"Full"}));
}

TEST(BrenniskAltars, ClickAsksByAltarByteAndAnswerSendsTheRequest) {
  Rig r;
  auto& b = r.world().resource_mut<Brennisk>();
  // Class 205 reads the first byte, 206 the second and 207 the third. 0x12 counts as taken. In the
  // others the low digit is the number of contracts left: 0x30 has none, 0x23 has 3. Class 204 is
  // the statue and asks nothing.
  b.altars[0] = 0x12;
  b.altars[1] = 0x30;
  b.altars[2] = 0x23;
  auto click = [&](std::uint16_t cls, std::uint16_t id) {
    r.world().write(orv::brennisk::AltarClick{100, 100, id, cls});
    r.frame();
  };
  click(205, 0x0101);
  click(206, 0x0102);
  click(204, 0x0103);
  EXPECT_EQ(r.boxes(), (std::vector<std::string>{"Altar taken", "No contracts left"}));
  // Neither notice leaves a contract pending; only the question for class 207 does.
  EXPECT_FALSE(r.b().pending_contract);
  r.clear_boxes();
  click(207, 0x0103);
  ASSERT_EQ(r.boxes(), (std::vector<std::string>{"3 left\nMake it?"}));
  EXPECT_EQ(r.b().pending_contract, (orv::brennisk::AltarContract{0x0103, 100, 100}));
  r.clear_boxes();
  // Throws away what was sent so far, so that the checks below see only the effect of the answers.
  r.packets();

  r.world().write(orv::ui::Answer{"brennisk_altar_x", 0x0103, 1});
  r.world().write(orv::ui::Answer{"brennisk", 0x0103, 1});
  r.frame();
  EXPECT_TRUE(r.packets().empty()) << "only the exact id is taken";

  // This item in slot 8 blocks the request outside the safe zone: a box appears and nothing is
  // sent. Inside the zone, below, the same item does not matter.
  r.control().worn[8] = orv::player::WornSlot{4, 13, 0, 0, 0};
  r.world().write(orv::ui::Answer{"brennisk_altar", 0x0103, 1});
  r.frame();
  EXPECT_EQ(r.boxes(), (std::vector<std::string>{"Not mounted"}));
  EXPECT_TRUE(r.packets().empty());

  r.control().in_safe_zone = true;
  r.world().write(orv::ui::Answer{"brennisk_altar", 0x0103, 1});
  r.frame();
  // The altar's id goes out high byte first, 0x0103 as 0x01, 0x03.
  EXPECT_EQ(r.packets(), (std::vector<Packet>{{0xC1, 0x06, 0xBD, 0x03, 0x01, 0x03}}));
}

TEST(BrenniskAltars, ContractKeepsTheHeroKneelingUntilItStepsAway) {
  Rig r;
  // Drops the packets sent while the Rig started, so the gesture can be counted alone.
  r.packets();
  r.world().resource_mut<Brennisk>().contract = orv::brennisk::AltarContract{9, 100, 100};
  r.frame();
  ASSERT_TRUE(r.control().pose);
  // Copied, because the pose is compared again after the contract has ended.
  const auto kneel = *r.control().pose;
  const auto first = r.packets();
  EXPECT_EQ(first.size(), 1u) << "one gesture packet";
  r.frame();
  EXPECT_TRUE(r.packets().empty()) << "the pose is not sent again";
  EXPECT_TRUE(r.b().contract);
  // One tile away from the contract's place is enough to end it. The pose is left as it was.
  r.control().tile = {101, 100};
  r.frame();
  EXPECT_FALSE(r.b().contract);
  EXPECT_EQ(kneel, *r.control().pose);
}

// The request hangs on the window opening, not on its being open: two frames with the same talk
// ask once. The frame run with the talk closed is needed, or the second opening would not be
// noticed. It works off the fortress too, here on map 3.
TEST(BrenniskAltars, MachineBonusIsAskedOncePerOpening) {
  Rig r(3);
  r.packets();
  auto& open = r.world().resource_mut<orv::windows::Open>();
  open.talk = orv::windows::Open::Talk{"Zaldrin Machine", 1, 1, "zaldrin"};
  r.frame();
  r.frame();
  r.world().resource_mut<orv::windows::Open>().talk.reset();
  r.frame();
  r.world().resource_mut<orv::windows::Open>().talk = orv::windows::Open::Talk{"Zaldrin Machine", 1, 1, "zaldrin"};
  r.frame();
  EXPECT_EQ(r.packets(), (std::vector<Packet>(2, Packet{0xC1, 0x04, 0xBD, 0x09})));
}

TEST(BrenniskActors, VeiledMonstersVanishOnTheFortressOnly) {
  Rig r;
  auto& buffs = r.world().init_resource<orv::effects::Buffs>();
  // Buffs are kept by the actor's index, so both actors carry the same buff and differ only in
  // their kind.
  buffs.by_index[40] = {27};
  buffs.by_index[41] = {27};
  orv::actors::Actor monster;
  monster.index = 40;
  orv::actors::Actor player;
  player.index = 41;
  player.kind = orv::actors::ActorKind::Player;
  const engine::Entity m = r.world().spawn(monster);
  const engine::Entity p = r.world().spawn(player);
  r.frame();
  EXPECT_EQ(*r.world().get<engine::Visibility>(m), engine::Visibility::Hidden);
  EXPECT_FALSE(r.world().has<engine::Visibility>(p)) << "players are never hidden";
  r.world().resource_mut<orv::effects::Buffs>().by_index[40].clear();
  r.frame();
  // Inherited rather than Visible, so a hidden parent would still hide the monster.
  EXPECT_EQ(*r.world().get<engine::Visibility>(m), engine::Visibility::Inherited);
  // Veiled again before the switch. The buff is still there afterwards, so it is the change of map
  // that brings the monster back.
  r.world().resource_mut<orv::effects::Buffs>().by_index[40] = {27};
  r.frame();
  r.switch_to(3);
  EXPECT_EQ(*r.world().get<engine::Visibility>(m), engine::Visibility::Inherited) << "back on leaving the fortress";
}

// The three times show that the full colour may shift in red, up to 0.3, while green and blue stay
// at 1. At a shield of 0 or 10 the colour does not move at all.
TEST(BrenniskActors, TheStatuesBarrierFollowsTheShieldOnlyInTheFortressWar) {
  // The colour by shield: full shield pale blue-white, an empty or nearly empty one plain red.
  for (float t : {0.0f, 0.4f, 1.3f}) {
    const glm::vec3 full = orv::brennisk::barrier_colour(100, t);
    EXPECT_GE(full.r, 0.0f);
    EXPECT_LE(full.r, 0.3f);
    EXPECT_EQ(full.g, 1.0f);
    EXPECT_EQ(full.b, 1.0f);
    EXPECT_EQ(orv::brennisk::barrier_colour(0, t), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(orv::brennisk::barrier_colour(10, t), glm::vec3(1.0f, 0.0f, 0.0f));
  }

  Rig r;
  orv::actors::Actor statue;
  statue.index = 60;
  statue.class_number = 204;
  orv::assets::Animated model;
  model.parts.resize(2);
  const engine::Entity e = r.world().spawn(statue, model);
  // Returns a copy of the parts as they are now, so each loop below sees the state after the
  // latest packet.
  const auto parts = [&] { return r.world().get<orv::assets::Animated>(e)->parts; };
  // Occupation 2 in state 4. The barrier needs both this and the map; the next two cases each take
  // one of them away.
  r.raw({0xC1, 0x06, 0xBD, 0x00, 2, 4});  // the war
  r.raw({0xC1, 0x0D, 0xBD, 0x02, 100, 0, 0, 0, 0, 0, 0, 0, 0});  // the shield at 100 %
  for (const auto& part : parts()) {
    EXPECT_TRUE(part.glow.on);
    EXPECT_EQ(part.glow.strength, 1.0f);
    ASSERT_TRUE(part.glow.colour);
    EXPECT_EQ(part.glow.colour->g, 1.0f);
  }
  r.raw({0xC1, 0x06, 0xBD, 0x00, 0, 4});  // the fortress holds: no barrier
  for (const auto& part : parts()) EXPECT_EQ(part.glow.strength, 0.0f);

  Rig elsewhere(33);
  // Set directly, so the only difference from the case above is the map. The glow stays switched
  // on and its strength of 0 hides it.
  elsewhere.world().resource_mut<Brennisk>().occupation = 2;
  const engine::Entity far = elsewhere.world().spawn(statue, model);
  elsewhere.frame();
  for (const auto& part : elsewhere.world().get<orv::assets::Animated>(far)->parts) {
    EXPECT_TRUE(part.glow.on);
    EXPECT_EQ(part.glow.strength, 0.0f) << "a war byte off the fortress raises nothing";
  }
}

TEST(BrenniskActors, AMonstersSkillPlaysItsActionTurnedToTheTarget) {
  // Nine bytes are one short of a full packet, so nothing is returned.
  EXPECT_FALSE(orv::brennisk::parse_monster_skill(std::vector<std::uint8_t>{0xC1, 0x09, 0x69, 0, 1, 0, 2, 0, 3}));
  // The skill comes high byte first, the two ids low byte first, and 0xEE between them is skipped.
  // The target reads 0x8578 and loses its top bit, leaving 0x0578.
  const auto use = orv::brennisk::parse_monster_skill(std::vector<std::uint8_t>{0xC1, 0x0A, 0x69, 0x01, 0x02, 0xEE, 0x34, 0x12, 0x78, 0x80 | 0x05});
  ASSERT_TRUE(use);
  EXPECT_EQ(use->skill, 0x0102);
  EXPECT_EQ(use->monster, 0x1234) << "the monster's id is little-endian";
  EXPECT_EQ(use->target, 0x0578) << "the target's top bit is cleared";

  Rig r(3);  // any map
  // Class 14 has six skills. A skill's position in the list decides the action: the first (5)
  // plays 3, the fourth (8) plays 9 and the fifth (9) plays 11.
  r.world().insert_resource(orv::brennisk::MonsterSkills{{{14, {5, 6, 7, 8, 9, 10}}}});
  auto& ids = r.world().init_resource<orv::actors::Actors>();
  orv::actors::Actor monster;
  monster.index = 50;
  monster.class_number = 14;
  monster.attack.speed = 6.0f;
  const engine::Entity m = r.world().spawn(monster, orv::assets::Animated{}, engine::Transform::from_xyz(100.0f, 100.0f, 0.0f));
  const engine::Entity foe = r.world().spawn(orv::actors::Actor{}, engine::Transform::from_xyz(200.0f, 100.0f, 0.0f));
  // Only 50 and 51 can be found by id. Target 0x7F therefore counts as out of view, and the
  // monster turns to the hero instead.
  ids.by_index[50] = m;
  ids.by_index[51] = foe;
  *r.world().get_mut<engine::Transform>(r.hero) = engine::Transform::from_xyz(100.0f, 300.0f, 0.0f);
  const auto yaw = [&] {
    // Holds for a rotation about the z axis alone. Yaw 0 faces -y, so the foe at +x needs half pi
    // and the hero at +y needs pi.
    const glm::quat q = r.world().get<engine::Transform>(m)->rotation;
    return 2.0f * std::atan2(q.z, q.w);
  };

  struct Case {
    std::uint8_t skill;
    std::uint8_t target;
    std::size_t action;
    float yaw;
  };
  for (const Case c : {Case{5, 51, 3, glm::half_pi<float>()}, Case{9, 0x7F, 11, glm::pi<float>()}, Case{8, 51, 9, glm::half_pi<float>()}}) {
    r.raw({0xC1, 0x0A, 0x69, 0x00, c.skill, 0, 50, 0, c.target, 0});
    const auto& model = *r.world().get<orv::assets::Animated>(m);
    EXPECT_EQ(model.action, c.action) << int(c.skill);
    EXPECT_EQ(model.speed, 6.0f);
    // remainder folds the difference into half a turn either way, so pi and -pi count as the same
    // direction.
    EXPECT_NEAR(std::remainder(yaw() - c.yaw, 2.0f * glm::pi<float>()), 0.0f, 1e-4f)
        << int(c.skill) << ": toward the target, or the hero when the target is not in view";
  }
  // Action 9 is what the last case left behind.
  r.raw({0xC1, 0x0A, 0x69, 0x00, 99, 0, 50, 0, 51, 0});
  EXPECT_EQ(r.world().get<orv::assets::Animated>(m)->action, 9u) << "a skill not in the list plays nothing";
}

TEST(BrenniskAltars, WalkMapFollowsTheOccupationAndAMissingFileIsTriedOnce) {
  // The walk maps lie in the per-user folder's "maps" (no install folder here).
  const std::filesystem::path home = std::filesystem::path(::testing::TempDir()) / "orv_brennisk_user";
  const std::filesystem::path maps = home / "orv-client" / "maps";
  std::filesystem::create_directories(maps);
  // Three bytes stand before the grid of 65536 cells and one after it, so the marked cell is x =
  // 5, y = 7.
  std::vector<char> file(3 + 65536 + 1, 0);
  file[3 + 5 + 256 * 7] = 4;
  std::ofstream(maps / "Terrain35_OCCUPIED.att", std::ios::binary).write(file.data(), file.size());
  // The folder has a fixed name and may survive from an earlier run, so the war map is removed to
  // be sure it is missing.
  std::filesystem::remove(maps / "Terrain35_WAR.att");
  // Set before the Rig is built, so that the plugin finds the folder from its first frame.
  setenv("XDG_DATA_HOME", home.c_str(), 1);

  Rig r;
  r.raw({0xC1, 0x06, 0xBD, 0x00, 2, 2});
  // The wanted map is noted even though its file could not be read, so the next frames do not try
  // it again.
  EXPECT_EQ(r.b().walk_map, 2);
  auto& grid = r.world().resource_mut<orv::world::TerrainMap>().terrain.attributes;
  EXPECT_EQ(grid[5 + 256 * 7], 0) << "a missing file leaves the grid";
  r.raw({0xC1, 0x06, 0xBD, 0x00, 1, 2});
  // The grid is fetched anew, since loading a map may have replaced the one referred to above.
  EXPECT_EQ(r.world().resource<orv::world::TerrainMap>().terrain.attributes[5 + 256 * 7], 4);
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
