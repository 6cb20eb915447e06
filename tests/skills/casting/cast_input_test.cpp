// The right button's skill input: the pure picks as tables, then the system in a small world with
// a hero, a few actors and a session that keeps what is sent.
#include "actors/actor.hpp"
#include "cast_fixture.hpp"
#include "canvas/canvas.hpp"
#include "combat_core/hovered.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/os/channel.hpp"
#include "helper_core/helper.hpp"
#include "menu/game_options.hpp"
#include "net/server.hpp"
#include "orv/terrain/terrain.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "skills/casting/cast_input.hpp"
#include "skills/casting/casting.hpp"
#include "skills/skill_table.hpp"
#include "skills_core/skills.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/terrain/terrain_map.hpp"
#include "support/recording_session.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace orv::skills {
namespace {

// ---- pure picks

TEST(TouchAimPick, SmallestAngleThenNearestWithinThreeDegrees) {
  // Angles are measured from the hero's aim direction. In the second row tile (150, 100) is at 0
  // degrees and (120, 101) at about 2.9, so both stay in and the nearer wins, while (110, 101) at
  // about 5.7 is out. In the third row (110, 111) is 2.7 degrees off the diagonal and (105, 104)
  // is 6.3 off; the gap of 3.6 shuts the nearer one out. The fourth row picks a monster a full 90
  // degrees to the side, so a wide angle alone rules nothing out.
  struct Case {
    const char* what;
    std::vector<AimCandidate> monsters;
    std::array<float, 2> direction;
    float reach;
    std::optional<std::uint16_t> expected;
  };
  // The hero stands on tile (100, 100).
  const std::vector<Case> cases = {
      {"straight ahead beats a nearer one off to the side", {{1, 102, 101}, {2, 105, 100}}, {1, 0}, 6, 2},
      {"within 3 degrees of the smallest the nearer wins", {{1, 150, 100}, {2, 120, 101}, {3, 110, 101}}, {1, 0}, 60, 2},
      {"3 degrees count from the smallest angle", {{1, 110, 111}, {2, 105, 104}}, {1, 1}, 20, 1},
      {"beyond the reach is never picked", {{1, 107, 100}, {2, 100, 103}}, {1, 0}, 6, 2},
      {"the hero's own tile is never picked", {{1, 100, 100}}, {1, 0}, 6, std::nullopt},
      {"exactly at the reach counts", {{1, 100, 106}}, {0, 1}, 6, 1},
      {"equal distance and angle: the first found", {{4, 100, 97}, {3, 100, 97}}, {0, -1}, 6, 4},
      {"no direction picks nothing", {{1, 101, 100}}, {0, 0}, 6, std::nullopt},
      {"nothing in view", {}, {1, 0}, 6, std::nullopt},
  };
  for (const Case& c : cases) {
    // A tie keeps the order of the input list, so monster 4 wins over monster 3 because it comes
    // first, not because of its index.
    EXPECT_EQ(touch_aim_pick(c.monsters, 100, 100, c.direction, c.reach), c.expected) << c.what;
  }
}

// A card is a position in the name list, and the name found there is matched first with the hero's
// name and then with the players in view. Card 2 is "Borin", seen as index 40, so the target is
// member 40; card 0 is "Aria", who is in the list but not in view. Our own card yields 512, the
// index that stands for us in the skill packets as well.
TEST(PartyCardTarget, OwnCardVisibleMemberOutOfSightAndNoCard) {
  const std::vector<std::string> names{"Aria", "Hero", "Borin"};
  const std::vector<SeenPlayer> seen{{40, "Borin"}, {41, "Someone"}};
  using K = CardTarget::Kind;
  struct Case {
    std::optional<std::size_t> card;
    std::string_view hero;
    CardTarget expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, "Hero", {K::NoCard, 0}},
      {1, "Hero", {K::Own, 512}},
      {2, "Hero", {K::Member, 40}},
      {0, "Hero", {K::OutOfSight, 0}},
      {3, "Hero", {K::NoCard, 0}},  // a card past the list
      {1, "", {K::OutOfSight, 0}},  // before the hero's name is known no card is ours
  };
  // The 99 is just a label in the failure message for the row that has no card.
  for (const Case& c : cases) EXPECT_EQ(party_card_target(c.card, names, c.hero, seen), c.expected) << c.card.value_or(99);
}

TEST(PlayerUnderRay, OnlyLivingPlayersNearestAndLowerIndexOnTies) {
  // Builds an actor with just the fields this pick depends on; the quiet and dying flags are set
  // further down on the two players that must be passed over.
  const auto actor = [](std::uint16_t index, actors::ActorKind kind) {
    actors::Actor a;
    a.index = index;
    a.kind = kind;
    return a;
  };
  actors::Actor near_player = actor(9, actors::ActorKind::Player), far_player = actor(8, actors::ActorKind::Player);
  actors::Actor twin = actor(7, actors::ActorKind::Player), monster = actor(3, actors::ActorKind::Monster);
  actors::Actor quiet = actor(2, actors::ActorKind::Player), dying = actor(1, actors::ActorKind::Player);
  quiet.quiet = true;
  dying.dying = true;
  // The entities are plain handles and no world is behind them, because the pick works on the
  // candidate list alone. The candidates point at the local actors above, which therefore have to
  // outlive each call.
  const engine::Entity e1{1, 0}, e2{2, 0}, e3{3, 0}, e4{4, 0};
  // Along +x at chest height through players standing on the line y = 2000.
  const MapAxesRay ray{{0.0f, 2000.0f, 60.0f}, {1.0f, 0.0f, 0.0f}};
  const auto pick = [&](std::vector<PickCandidate> c) { return player_under_ray(c, ray, false); };
  EXPECT_EQ(pick({{e1, &far_player, {1500, 2000, 0}}, {e2, &near_player, {1000, 2000, 0}}}), e2) << "the nearer";
  // Both players stand on the same spot, so distance can't decide. The lower actor index does,
  // even though that player comes second in the list.
  EXPECT_EQ(pick({{e1, &near_player, {1000, 2000, 0}}, {e2, &twin, {1000, 2000, 0}}}), e2) << "7 before 9";
  EXPECT_EQ(pick({{e1, &far_player, {1500, 2000, 0}}, {e3, &monster, {1000, 2000, 0}}}), e1) << "a monster is passed over";
  // Quiet and dying players are skipped outright, even with nobody else on the ray, so the result
  // is empty instead of a fallback to one of them.
  EXPECT_EQ(pick({{e3, &quiet, {1000, 2000, 0}}, {e4, &dying, {900, 2000, 0}}}), std::nullopt);
  // The pick box is lopsided in y. The ray runs along y = 2000, which is 59 units to the -y side
  // of a player at 2059 and so inside the 60. For a player at 1959 the ray is 41 units to the +y
  // side, one more than the 40 allowed, and at 1961 it is 39 and hits again.
  EXPECT_EQ(pick({{e1, &near_player, {1000, 2059, 0}}}), e1) << "the box reaches 60 units to -y";
  EXPECT_EQ(pick({{e1, &near_player, {1000, 1959, 0}}}), std::nullopt) << "and only 40 to +y";
  EXPECT_EQ(pick({{e1, &near_player, {1000, 1961, 0}}}), e1);
  EXPECT_EQ(pick({{e1, &near_player, {-100, 2000, 0}}}), std::nullopt) << "behind the camera";
}

TEST(ManaWaitDropReason, FirstMatchWins) {
  // The first field is the skill that was picked when the wait began, the third the time it ends
  // and the last the skill to cast. The first is compared with the current pick to notice a
  // change; the last plays no part in that comparison.
  const ManaWait wait{19, CastAim{AimKind::Monster, 7}, 10.0, 19};
  struct Case {
    WaitFacts facts;
    std::optional<std::string_view> reason;
  };
  // The first row makes all four reasons true at once, and the following rows take them away from
  // the front, which pins the order of the checks. The end time itself already counts as too late:
  // 10.0 drops the wait and 9.99 keeps it. Having no skill picked any more is also a change.
  const std::vector<Case> cases = {
      {{true, true, 21, 11.0}, "a click"},
      {{false, true, 21, 11.0}, "we died"},
      {{false, false, 21, 11.0}, "another skill picked"},
      {{false, false, std::nullopt, 1.0}, "another skill picked"},
      {{false, false, 19, 10.0}, "no mana in time"},
      {{false, false, 19, 9.99}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(mana_wait_drop_reason(wait, c.facts), c.reason) << c.reason.value_or("none");
  // The wait began with no skill picked, so picking 19 drops it although 19 is the very skill it
  // wants to cast.
  const ManaWait none_current{std::nullopt, CastAim{}, 10.0, 19};
  EXPECT_EQ(mana_wait_drop_reason(none_current, {false, false, 19, 1.0}), "another skill picked")
      << "a change from no skill counts";
}

TEST(StartsAutoAttack, OptionMapsAndSkills) {
  EXPECT_TRUE(starts_auto_attack(true, 0, 19));
  EXPECT_FALSE(starts_auto_attack(false, 0, 19));
  // 18, 20 and 23 sample a closed run of maps whose outer neighbours 17 and 24 are open in the
  // next line. 6 and 53 are single maps, checked against 5, 7 and 52 in the same way.
  for (std::uint16_t map : {6, 18, 20, 23, 53}) EXPECT_FALSE(starts_auto_attack(true, map, 19)) << map;
  for (std::uint16_t map : {5, 7, 17, 24, 52}) EXPECT_TRUE(starts_auto_attack(true, map, 19)) << map;
  for (std::uint16_t skill : {40, 48, 51, 58, 63, 64, 67, 70, 72}) EXPECT_FALSE(starts_auto_attack(true, 0, skill)) << skill;
  for (std::uint16_t skill : {1, 9, 66, 73}) EXPECT_TRUE(starts_auto_attack(true, 0, skill)) << skill;
}

// ---- the system

// A session that is online and keeps what is sent.
struct Session {
  // The receiver and the shared state are handed to recording_server while the server is being
  // built, so they must stay declared before it: members are constructed in the order of their
  // declaration.
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  net::Server server;
  Session() : server(test_support::recording_server(out, shared)) {}
};

constexpr std::uint16_t kTargetSkill = 19;  // one foe
constexpr std::uint16_t kAroundSkill = 9;   // an area around us
constexpr std::uint16_t kBuffSkill = 16;
constexpr std::uint16_t kAllySkill = 15;
constexpr std::uint16_t kNovaSkill = 40;

// A world with the resources mouse_skill_input works on, a hero on tile (100, 100) and one
// monster. The tests set up input and state, run frame() and read the result from Skills, the hero
// or the sent packets. The cast system does not run here, so a request stays until a test takes it
// with cast_taken().
struct CastInput : ::testing::Test {
  CastInput() {
    Skills skills;
    skills.current_skill = kTargetSkill;
    w.insert_resource(std::move(skills));
    SkillTable table;
    // Records are looked up by skill number, so the table has to be longer than the highest skill
    // a test uses.
    table.records.resize(80);
    for (std::size_t i = 0; i < table.records.size(); ++i) table.records[i].name = "skill " + std::to_string(i);
    // The cost that the mana wait tests count on: 5 mana is short of it and 25 covers it.
    table.records[kTargetSkill].mana = 20;
    w.insert_resource(std::move(table));
    w.init_resource<engine::ButtonInput<engine::MouseButton>>();
    w.init_resource<engine::ButtonInput<engine::KeyCode>>();
    w.init_resource<engine::Time>();
    w.init_resource<combat::Hovered>();
    // The party cards compare their names with this one to find our own card, so it must match the
    // "Hero" entry of the party list.
    w.insert_resource(combat::PkStates{.hero_name = "Hero"});
    w.init_resource<actors::Actors>();
    w.init_resource<menu::GameOptions>();
    w.init_resource<helper::Helper>();
    w.init_resource<canvas::Stats>();
    w.init_resource<windows::PointerOverUi>();
    world::TerrainMap map;
    map.terrain.heights.assign(terrain::kCells, 0.0f);
    // One attribute per tile, addressed as x + 256 * y. All start at 0, an ordinary tile; a test
    // writes 1 to make the hero's tile a safe one.
    map.terrain.attributes.assign(terrain::kCells, 0);
    w.insert_resource(std::move(map));
    // The server moves into the world, but its packets still arrive at session.out, which stays in
    // the fixture for sent() to read.
    w.insert_resource(std::move(session.server));
    player::Player p;
    p.tile = {100, 100};
    hero = w.spawn(std::move(p));
    // Three tiles from the hero along +x, which puts it straight ahead and within the reach of 6
    // in the touch aim test.
    monster = spawn_actor(7, actors::ActorKind::Monster, "Goblin", {103, 100});
  }

  engine::Entity spawn_actor(std::uint16_t index, actors::ActorKind kind, std::string name, actors::Tile tile) {
    actors::Actor a;
    a.index = index;
    a.kind = kind;
    a.name = std::move(name);
    a.tile = tile;
    a.plain_monster = kind == actors::ActorKind::Monster;
    const engine::Entity e = w.spawn(std::move(a), engine::Transform{});
    // Requests and the automatic attack name their target by actor index, so the entity has to be
    // entered here to be found again. Spawning a second actor with the same index would replace
    // the first in this table.
    w.resource_mut<actors::Actors>().by_index[index] = e;
    return e;
  }

  Skills& skills() { return w.resource_mut<Skills>(); }
  player::Player& hero_state() { return *w.get_mut<player::Player>(hero); }
  engine::ButtonInput<engine::MouseButton>& mouse() { return w.resource_mut<engine::ButtonInput<engine::MouseButton>>(); }
  void hover(std::optional<engine::Entity> e) { w.resource_mut<combat::Hovered>().entity = e; }
  void at(double t) { w.resource_mut<engine::Time>().elapsed_secs_f64 = t; }
  // One frame: the system, then the "just" states of the buttons end.
  void frame() {
    // The order matters: clearing first would hide a fresh press from the system. A press made
    // before frame() is new for that one call and counts as held in later calls until the test
    // releases it.
    mouse_skill_input(w);
    mouse().clear();
  }
  // The cast system's part: the request is taken and the next cast waits.
  void cast_taken(float hold) {
    skills().request.reset();
    // Nothing in this fixture counts the hold down, so a test that wants it to run out writes 0 to
    // cast_hold itself.
    hero_state().cast_hold = hold;
  }
  // Takes the packets out of the channel as it reads, so a call returns just what was sent since
  // the call before it. An empty result therefore means that nothing was sent in between.
  std::vector<net::Packet> sent() {
    std::vector<net::Packet> all;
    for (auto r = session.out.try_recv(); r.ok(); r = session.out.try_recv()) all.push_back(*r);
    return all;
  }

  // Declared before the world so that it is destroyed after it: the server living in the world
  // goes first and the receiver later.
  Session session;
  engine::World w;
  engine::Entity hero;
  engine::Entity monster;
};

const CastAim kMonster7{AimKind::Monster, 7};

TEST_F(CastInput, HoldingTheRightButtonWritesOneRequestPerCast) {
  hover(monster);
  // A target left over from an ordinary attack click. It has to be cleared when a skill request is
  // written, or the hero would have two orders at once.
  hero_state().attack_target = 7;
  mouse().press(engine::MouseButton::Right);
  frame();
  EXPECT_EQ(skills().request, kMonster7);
  EXPECT_FALSE(hero_state().attack_target) << "a request lets the click's target go";
  EXPECT_FALSE(skills().auto_attack) << "the option is off";

  frame();  // the request is still there: nothing new
  EXPECT_EQ(skills().request, kMonster7);

  cast_taken(0.3f);
  frame();
  EXPECT_FALSE(skills().request) << "the cast hold has not run out";
  hero_state().cast_hold = 0.0f;
  frame();
  EXPECT_EQ(skills().request, kMonster7);

  // With no hold left and the request taken, the released button is the one thing that can keep a
  // new request from being written.
  cast_taken(0.0f);
  mouse().release(engine::MouseButton::Right);
  frame();
  EXPECT_FALSE(skills().request) << "let go: no more requests";
}

TEST_F(CastInput, RightButtonAimsByUseKind) {
  const engine::Entity other = spawn_actor(30, actors::ActorKind::Player, "Rival", {101, 101});
  struct Case {
    const char* what;
    std::uint16_t skill;
    std::optional<engine::Entity> hovered;
    bool ctrl;
    std::uint8_t hero_tile_attribute;
    std::optional<CastAim> expected;
  };
  // The hovered actor, the kind of skill and the hero's own tile decide together. A buff that
  // finds no player falls back to us, while an ally move without a player gives no request at all.
  // For an attack on a player Ctrl is needed and still isn't enough when the hero stands on a safe
  // tile.
  const std::vector<Case> cases = {
      {"an attack on a monster", kTargetSkill, monster, false, 0, kMonster7},
      {"an attack on a player needs Ctrl", kTargetSkill, other, false, 0, std::nullopt},
      {"with Ctrl it goes", kTargetSkill, other, true, 0, CastAim{AimKind::Player, 30}},
      {"never from a safe tile", kTargetSkill, other, true, 1, std::nullopt},
      {"an attack on nothing", kTargetSkill, std::nullopt, false, 0, std::nullopt},
      {"a buff on a player", kBuffSkill, other, false, 0, CastAim{AimKind::Player, 30}},
      {"a buff on a monster is ours", kBuffSkill, monster, false, 0, CastAim{AimKind::Me}},
      {"an ally move on nothing", kAllySkill, std::nullopt, false, 0, std::nullopt},
      {"an own skill", 18, monster, false, 0, CastAim{AimKind::Me}},
  };
  for (const Case& c : cases) {
    skills().current_skill = c.skill;
    skills().request.reset();
    hover(c.hovered);
    // The hero's tile (100, 100), not the target's: it is where we stand that forbids the attack.
    w.resource_mut<world::TerrainMap>().terrain.attributes[100 + 256 * 100] = c.hero_tile_attribute;
    auto& keys = w.resource_mut<engine::ButtonInput<engine::KeyCode>>();
    keys.reset_all();
    if (c.ctrl) keys.press(engine::KeyCode::ControlLeft);
    mouse().press(engine::MouseButton::Right);
    frame();
    // Let go after the frame so that the next row starts with a new press instead of a button that
    // is still held.
    mouse().release(engine::MouseButton::Right);
    EXPECT_EQ(skills().request, c.expected) << c.what;
  }
}

TEST_F(CastInput, ARightClickOnAMonsterKeepsCastingWithTheOption) {
  w.resource_mut<menu::GameOptions>().auto_attack_option = 1;
  // The click asks for the same cast on all five maps; just the automatic attack that follows it
  // depends on the map.
  for (std::uint16_t map : {0, 6, 18, 23, 53}) {
    w.resource_mut<world::TerrainMap>().record.map = map;
    skills().auto_attack.reset();
    skills().request.reset();
    hover(monster);
    mouse().press(engine::MouseButton::Right);
    frame();
    mouse().release(engine::MouseButton::Right);
    EXPECT_EQ(skills().request, kMonster7) << map;
    EXPECT_EQ(skills().auto_attack.has_value(), map == 0) << map;
  }

  // Back on map 0: after the button is let go the skill keeps going, once per cast.
  w.resource_mut<world::TerrainMap>().record.map = 0;
  // Set by hand because the last map of the loop, 53, left it empty. With the cursor over nothing
  // and the button up, a request below can come from the automatic attack alone.
  skills().auto_attack = 7;
  hover(std::nullopt);
  cast_taken(0.3f);
  frame();
  EXPECT_FALSE(skills().request);
  hero_state().cast_hold = 0.0f;
  frame();
  EXPECT_EQ(skills().request, kMonster7);

  // The monster falls: the attack ends.
  cast_taken(0.0f);
  // The hold is 0 and the request slot is free here, so the monster's death is what stops the next
  // request.
  w.get_mut<actors::Actor>(monster)->dying = true;
  frame();
  EXPECT_FALSE(skills().auto_attack);
  EXPECT_FALSE(skills().request);

  // A left click ends it too, over the interface as well.
  w.get_mut<actors::Actor>(monster)->dying = false;
  skills().auto_attack = 7;
  // The pointer is over the interface, where a left click would not be a click into the world, and
  // the attack still has to end.
  w.resource_mut<windows::PointerOverUi>().value = true;
  mouse().press(engine::MouseButton::Left);
  frame();
  EXPECT_FALSE(skills().auto_attack);
  EXPECT_FALSE(skills().request);
}

TEST_F(CastInput, TheHelperTurningOnLetsTheAutoAttackGo) {
  skills().auto_attack = 7;
  // The request has the same target as the automatic attack and no pending skill, which is how it
  // is recognised as the attack's own and withdrawn with it.
  skills().request = kMonster7;
  w.resource_mut<helper::Helper>().on = true;
  frame();
  EXPECT_FALSE(skills().auto_attack);
  EXPECT_FALSE(skills().request) << "its own request is withdrawn";

  // A request bound to a pending skill is not the automatic attack's.
  skills().auto_attack = 7;
  skills().request = kMonster7;
  // With a pending skill bound to the same aim the request belongs to that cast, so ending the
  // attack must leave it in place.
  skills().pending = PendingCast{kAroundSkill, kMonster7};
  frame();
  EXPECT_FALSE(skills().auto_attack);
  EXPECT_EQ(skills().request, kMonster7);
}

TEST_F(CastInput, AWaitingCastIsAskedAgainUntilManaArrives) {
  at(1.0);
  // Skill 19 was picked when the wait began and is also the skill to cast, and the wait runs until
  // 3.5. As the pick is unchanged at time 1.0, nothing drops it.
  skills().mana_wait = ManaWait{kTargetSkill, kMonster7, 3.5, kTargetSkill};
  w.resource_mut<canvas::Stats>().mana = 5;
  frame();
  EXPECT_EQ(skills().request, kMonster7);
  EXPECT_TRUE(skills().mana_wait) << "mana is still short: the cast flow refuses it again";
  // The waiting skill is the current one, so the request alone is enough to cast it and no skill
  // has to be bound.
  EXPECT_FALSE(skills().pending);

  cast_taken(0.25f);
  frame();
  EXPECT_FALSE(skills().request) << "not while the refusal's hold lasts";

  hero_state().cast_hold = 0.0f;
  // 25 covers the cost of 20, so the cast is asked for one last time and the wait ends in the same
  // frame.
  w.resource_mut<canvas::Stats>().mana = 25;
  frame();
  EXPECT_EQ(skills().request, kMonster7);
  EXPECT_FALSE(skills().mana_wait) << "mana in";
}

TEST_F(CastInput, AWaitingCastOfAnotherSkillIsBoundToItsAim) {
  at(1.0);
  skills().current_skill = kAroundSkill;
  // The pick is still the one the wait began with, so the wait lives on, but the skill to cast is
  // a different one. A bare request would be cast with the current skill; the pending entry binds
  // skill 19 to this aim.
  skills().mana_wait = ManaWait{kAroundSkill, kMonster7, 3.5, kTargetSkill};
  frame();
  EXPECT_EQ(skills().request, kMonster7);
  ASSERT_TRUE(skills().pending);
  EXPECT_EQ(skills().pending->skill, kTargetSkill);
  EXPECT_EQ(skills().pending->aim, kMonster7);
}

TEST_F(CastInput, AWaitingCastIsDroppedForEachReason) {
  struct Case {
    const char* reason;
    std::function<void(CastInput&)> make;
  };
  const std::vector<Case> cases = {
      {"another skill picked", [](CastInput& t) { t.skills().current_skill = kAroundSkill; }},
      {"no mana in time", [](CastInput& t) { t.at(3.5); }},
      {"a click", [](CastInput& t) { t.mouse().press(engine::MouseButton::Left); }},
      {"we died", [](CastInput& t) { t.hero_state().dead = true; }},
  };
  // Each row changes something that would also drop the wait of the next one, so time, skill, life
  // and mouse are put back before a new wait is set. The row's own change comes last, just before
  // the frame.
  for (const Case& c : cases) {
    at(1.0);
    skills().current_skill = kTargetSkill;
    skills().request.reset();
    hero_state().dead = false;
    mouse().reset_all();
    skills().mana_wait = ManaWait{kTargetSkill, kMonster7, 3.5, kTargetSkill};
    c.make(*this);
    frame();
    EXPECT_FALSE(skills().mana_wait) << c.reason;
    EXPECT_FALSE(skills().request) << c.reason;
  }
}

TEST_F(CastInput, PartyCardsGiveBuffsToMembersAndToUs) {
  // The order gives the card numbers: 0 is us, 1 is Borin and 2 is Aria. No actor is spawned for
  // Aria, which makes her the member out of sight.
  w.insert_resource(party::Party{{{"Hero"}, {"Borin"}, {"Aria"}}});
  spawn_actor(40, actors::ActorKind::Player, "Borin", {110, 110});
  struct Case {
    std::uint16_t skill;
    std::size_t card;
    std::optional<CastAim> expected;
  };
  const std::vector<Case> cases = {
      {kBuffSkill, 0, CastAim{AimKind::Me}},
      {kAllySkill, 0, std::nullopt},
      {kBuffSkill, 1, CastAim{AimKind::Player, 40}},
      {kAllySkill, 1, CastAim{AimKind::Player, 40}},
      {kBuffSkill, 2, std::nullopt},  // out of sight
  };
  // The monster stays under the cursor to show that a card takes precedence. A buff over a monster
  // would otherwise go to us, yet the card of the member out of sight must yield no request.
  hover(monster);
  for (const Case& c : cases) {
    skills().current_skill = c.skill;
    skills().request.reset();
    w.insert_resource(party::ListHover{c.card});
    mouse().press(engine::MouseButton::Right);
    frame();
    mouse().release(engine::MouseButton::Right);
    EXPECT_EQ(skills().request, c.expected) << c.skill << " on card " << c.card;
  }
}

TEST_F(CastInput, APickedPlayerGetsTheBuffForEightSeconds) {
  spawn_actor(41, actors::ActorKind::Player, "Aria", {120, 120});
  skills().current_skill = kBuffSkill;
  // Player 41 was picked at 10.0. At 17.9 the pick is 7.9 s old and still used; at 18.0 it is
  // exactly 8 s old and no longer counts.
  skills().picked_player = std::pair<std::uint16_t, double>{41, 10.0};
  at(17.9);
  mouse().press(engine::MouseButton::Right);
  frame();
  EXPECT_EQ(skills().request, (CastAim{AimKind::Player, 41}));

  skills().request.reset();
  at(18.0);
  frame();
  EXPECT_EQ(skills().request, CastAim{AimKind::Me}) << "too old: the buff is ours";
}

TEST_F(CastInput, TouchAimWritesMonsterOrGroundRequests) {
  TouchAim aim;
  // Mode 1 looks for a monster along the direction, here the one three tiles ahead. Mode 0 further
  // down aims at the ground point.
  aim.mode = 1;
  aim.reach = 6.0f;
  aim.direction = {1.0f, 0.0f};
  aim.skill = kAroundSkill;
  skills().touch_aim = aim;
  frame();
  EXPECT_EQ(skills().request, kMonster7);
  ASSERT_TRUE(skills().pending) << "the touch skill is not the current one";
  EXPECT_EQ(skills().pending->skill, kAroundSkill);

  cast_taken(0.0f);
  aim.mode = 0;
  // A tile is 100 map units wide and the fraction is cut off, so (1234, 567.9) becomes tile (12,
  // 5). The exact point and the direction are kept beside the request.
  aim.point = {1234.0f, 567.9f};
  aim.direction = {0.0f, -1.0f};
  skills().touch_aim = aim;
  frame();
  EXPECT_EQ(skills().request, (CastAim{AimKind::Ground, 0, 12, 5}));
  EXPECT_EQ(skills().ground_point, (std::array<float, 2>{1234.0f, 567.9f}));
  EXPECT_EQ(skills().aim_dir, (std::array<float, 2>{0.0f, -1.0f}));

  cast_taken(0.0f);
  aim.point = {std::nanf(""), 0.0f};
  skills().touch_aim = aim;
  frame();
  EXPECT_FALSE(skills().request) << "a point that is no number aims nowhere";
}

TEST_F(CastInput, TheChargeStartsOnThePressAndGoesOffOnTheRelease) {
  skills().current_skill = kNovaSkill;
  w.resource_mut<canvas::Stats>().mana = 60;
  hover(monster);
  mouse().press(engine::MouseButton::Right);
  frame();
  EXPECT_TRUE(skills().nova_charging);
  EXPECT_FALSE(skills().request) << "the charge is no request";
  frame();  // held
  // Two frames with the button down give one packet, so the start is sent on the press and not
  // repeated while it is held. It carries skill 58 and the target 0x0200, high byte first, which
  // is 512 and means us, although a monster is hovered.
  EXPECT_EQ(sent(), (std::vector<net::Packet>{{0xC3, 0x07, 0x19, 0x00, 58, 0x02, 0x00}}));

  mouse().release(engine::MouseButton::Right);
  frame();
  EXPECT_FALSE(skills().nova_charging);
  // The release is sent as skill 40, and now the hovered monster 7 is the target.
  EXPECT_EQ(sent(), (std::vector<net::Packet>{{0xC3, 0x07, 0x19, 0x00, 40, 0x00, 7}}));
  EXPECT_FLOAT_EQ(hero_state().cast_hold, 0.5f);

  // A teleport 1.5 s before the press holds the charge back; with nothing under the cursor the
  // release goes at us.
  at(10.0);
  // At 10.0 this teleport is 1.5 s old and the charge does not start. With the time set to 8.0
  // below it is 2 s old and the charge starts.
  skills().teleport_at = 8.5;
  hover(std::nullopt);
  mouse().press(engine::MouseButton::Right);
  frame();
  EXPECT_FALSE(skills().nova_charging);
  // Let go and pressed again without a frame in between, so that the next frame sees a new press;
  // holding on from the refused one would not start a charge.
  mouse().release(engine::MouseButton::Right);
  skills().teleport_at = 8.0;
  mouse().press(engine::MouseButton::Right);
  frame();
  EXPECT_TRUE(skills().nova_charging);
  mouse().release(engine::MouseButton::Right);
  frame();
  const auto packets = sent();
  // One start and one release: the press that was held back has sent nothing.
  ASSERT_EQ(packets.size(), 2u);
  EXPECT_EQ(packets[1], (net::Packet{0xC3, 0x07, 0x19, 0x00, 40, 0x02, 0x00}));
}

// Only the server's release or the hero's death end a charge a slot started: a quick slot's
// release request lets nothing go and sends nothing.
TEST_F(CastInput, ASlotsChargeIsNotLetGoByARequest) {
  // A monster's index and our own 512, so neither kind of target makes the request end the charge.
  for (const std::uint16_t asked : {std::uint16_t{7}, std::uint16_t{512}}) {
    SCOPED_TRACE(asked);
    skills().nova_charging = skills().nova_by_slot = true;
    skills().nova_release = asked;
    hero_state().cast_hold = 0.0f;
    frame();
    EXPECT_TRUE(skills().nova_charging);
    EXPECT_TRUE(skills().nova_by_slot);
    EXPECT_TRUE(sent().empty());
    EXPECT_FLOAT_EQ(hero_state().cast_hold, 0.0f);
  }
}

TEST_F(CastInput, DyingWhileChargingBySlotSendsNothing) {
  // The button is not down here. A charge started by the button would go off in this frame, but
  // one started by a slot must go on.
  skills().nova_charging = true;
  skills().nova_by_slot = true;
  frame();
  EXPECT_TRUE(skills().nova_charging) << "a slot's charge ignores the button";
  hero_state().dead = true;
  frame();
  EXPECT_FALSE(skills().nova_charging);
  EXPECT_FALSE(skills().nova_by_slot);
  // Death ends the charge without the release packet that letting the button go would send.
  EXPECT_TRUE(sent().empty());
}

// ---- the input and the cast flow in one frame

TEST(RightButtonAndCastFlow, AHeldButtonOverAMonsterCastsOncePerHold) {
  constexpr std::uint8_t kAttack = 1;  // one foe
  cast_test::CastWorld w;
  w.world.init_resource<engine::ButtonInput<engine::MouseButton>>();
  w.record(kAttack).distance = 3;
  w.world.resource_mut<combat::Hovered>().entity = w.add_monster(0x0101, {102, 100});
  w.sk().current_skill = kAttack;
  w.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Right);
  // Runs input before casting, so that a request written in a frame is cast in that same frame,
  // and returns how many packets went out in it. The just-pressed state is cleared last, as in a
  // real frame.
  const auto frame = [&](double now) {
    w.set_time(now, 0.1f);
    mouse_skill_input(w.world);
    w.cast();
    w.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();
    return w.sent().size();
  };
  // The last two bytes are the target's index 0x0101.
  const cast_test::Bytes packet{0xC3, 0x07, 0x19, 0x00, kAttack, 0x01, 0x01};
  // The first frame is written out instead of calling frame(), because here the bytes are compared
  // and not just their number.
  w.set_time(10.0, 0.1f);
  mouse_skill_input(w.world);
  w.cast();
  w.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();
  EXPECT_EQ(w.sent(), std::vector<cast_test::Bytes>{packet}) << "written and sent in the same frame";
  EXPECT_FALSE(w.sk().request);
  std::size_t during_hold = 0;
  for (int i = 1; i <= 2; ++i) during_hold += frame(10.0 + 0.1 * i);
  EXPECT_EQ(during_hold, 0u) << "the next cast waits for the 0.3 s hold";
  std::size_t after_hold = 0;
  // Covers 10.3 to 10.5. Whichever of these frames the hold runs out in, the following cast is at
  // least another 0.3 s away and falls outside, so rounding of the 0.1 s steps can't change the
  // count.
  for (int i = 3; i <= 5; ++i) after_hold += frame(10.0 + 0.1 * i);
  EXPECT_EQ(after_hold, 1u) << "then one more while the button is held";
  w.world.resource_mut<engine::ButtonInput<engine::MouseButton>>().release(engine::MouseButton::Right);
  std::size_t let_go = 0;
  // Seven frames, longer than two holds, so a button that still counted as held would show up as a
  // packet.
  for (int i = 6; i <= 12; ++i) let_go += frame(10.0 + 0.1 * i);
  EXPECT_EQ(let_go, 0u);
  EXPECT_FALSE(w.sk().request);
}

}  // namespace
}  // namespace orv::skills
