// The hero's small systems in a world: gates walked into, the input hygiene of a lost focus and a
// lost modifier release, the hover cleared under a window, the weapon hidden during skill 41, and
// the control state the rest of the client reads.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "effects_core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/keys.hpp"
#include "engine/window/window.hpp"
#include "helper_core/helper.hpp"
#include "item_info/game_text.hpp"
#include "net/events.hpp"
#include "player/hero_gates.hpp"
#include "player/hero_model.hpp"
#include "player/input_hygiene.hpp"
#include "player/operate_spots.hpp"
#include "player/player_plugin.hpp"
#include "player_core/hero_state.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/hero_senses.hpp"
#include "player_fixture.hpp"
#include "windows_core/open.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/objects/object_entities.hpp"

#include <gtest/gtest.h>

namespace orv::player {
namespace {

// The text table is set once in a process, by whoever reads a text first: it is given here before
// any test runs.
const bool kGateTexts =
    item_info::provide_game_text_table({{350, "Level %d is needed to pass"}, {263, "Only wings carry you there"}});

// Fixture for walk_into_gates(): a hero on flat map 0, with the chat log that takes the notices,
// the stats that hold the level, and a server session whose outgoing packets can be read back.
// There is no Inventory resource, which the equipment rule treats as wearing nothing.
class Gates : public ::testing::Test {
 protected:
  Gates() {
    root = w.spawn();
    spawn_hero(w);
    w.flush();
    w.insert_resource(test::flat_map(0, root));
    w.init_resource<chat::ChatLog>();
    w.init_resource<canvas::Stats>();
    w.init_resource<engine::Time>();
    // The sending side moves into the world for the systems to use; session.out stays in the
    // fixture, where sent() reads it.
    w.insert_resource(std::move(session.server));
  }
  // Sets the Transform and Player::tile together so that the two agree, whichever one a system
  // reads. For example, stand(122, 232) puts the hero at (12250, 23250), the centre of that tile.
  void stand(std::int32_t x, std::int32_t y, float dx = 0.0f) {
    auto hero = w.single<engine::Transform>(engine::With<Player>{});
    std::get<1>(*hero).translation = {(x + 0.5f) * 100.0f + dx, (y + 0.5f) * 100.0f, 0.0f};
    for (auto [e, state] : w.query<Player>()) state.tile = {x, y};
  }
  std::size_t notices() { return w.resource<chat::ChatLog>().notice_ring.size(); }
  // Drains the queue, so each call returns just the packets sent since the call before. A test
  // that needs the same packets twice must keep the result.
  std::vector<net::Packet> sent() {
    std::vector<net::Packet> all;
    for (auto r = session.out.try_recv(); r.ok(); r = session.out.try_recv()) all.push_back(*r);
    return all;
  }
  void level(std::uint16_t l) { w.resource_mut<canvas::Stats>().level = l; }

  engine::World w;
  engine::Entity root;
  test::TestSession session;
};

TEST_F(Gates, LowLevelGetsOneNoticePerVisit) {
  level(19);
  stand(122, 232);
  // The hero stands on the same square for both calls. The first gives the notice and the second
  // has to stay quiet, as the visit is still going on.
  walk_into_gates(w);
  walk_into_gates(w);
  ASSERT_EQ(notices(), 1u);
  // Text 350 from kGateTexts with the gate's required level filled in.
  EXPECT_EQ(w.resource<chat::ChatLog>().notice_ring.back().text, "Level 20 is needed to pass");
  EXPECT_TRUE(sent().empty());
  stand(122, 230);  // off the gate
  walk_into_gates(w);
  stand(122, 232);
  walk_into_gates(w);
  EXPECT_EQ(notices(), 2u) << "coming back tries again";
  // The level is now high enough, yet nothing may be sent: a gate is judged on entry, and moving
  // from one of its squares to another is no new entry.
  level(20);
  stand(122, 233);  // the same gate: still the same visit
  walk_into_gates(w);
  EXPECT_TRUE(sent().empty());
}

TEST_F(Gates, EnoughLevelAsksToMoveThroughOnceTheSquareIsEntered) {
  w.resource_mut<world::TerrainMap>().record.map = 4;  // gate 30 on map 4 needs 80, 52 for class 4
  stand(190, 6);
  auto* look = w.get_mut<HeroLook>(std::get<0>(*w.single<const Player>()));
  // The class is read from HeroLook. Level 54 lies between the 52 asked of class 4 and the general
  // 80, so the packet goes out only if the class's own limit is applied.
  look->class_number = 4;
  level(54);
  walk_into_gates(w);
  // The gate number, 30, is the fifth byte of the eight; the second byte is the packet's length.
  EXPECT_EQ(sent(), (std::vector<net::Packet>{{0xC3, 0x08, 0x1C, 0x00, 30, 0, 0, 0}}));
  EXPECT_EQ(notices(), 0u);
}

// Gate 64 leads onto map 10: without wings the equipment rule refuses it with its game text, and
// nothing is asked of the server whatever the level.
TEST_F(Gates, TheEquipmentRuleRefusesWithItsText) {
  w.resource_mut<world::TerrainMap>().record.map = 10;
  // Far above a level limit, so the refusal can come only from the equipment rule.
  level(400);
  stand(15, 12);
  walk_into_gates(w);
  EXPECT_TRUE(sent().empty());
  ASSERT_EQ(notices(), 1u);
  EXPECT_EQ(w.resource<chat::ChatLog>().notice_ring.back().text, "Only wings carry you there");
}

TEST_F(Gates, TheHelperWalksNotThePlayer) {
  level(100);
  // With the helper running, the gate answers with a notice instead of a request, although level
  // 100 is enough for this gate.
  w.insert_resource(helper::Helper{std::nullopt, true});
  stand(122, 232);
  walk_into_gates(w);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(notices(), 1u);
  // Stepping off ends the visit. Without it the next walk_into_gates() on the gate would do
  // nothing, paused helper or not.
  stand(0, 0);
  walk_into_gates(w);
  // The clock is not advanced in this test, so a pause lasting until 100 s is still in force at
  // the next call.
  w.resource_mut<helper::Helper>().pause_until = 100.0f;
  stand(122, 232);
  walk_into_gates(w);
  EXPECT_EQ(sent().size(), 1u) << "a paused helper lets the player through";
}

// Only the messages and button states the two input systems work with; neither a hero nor a window
// entity is needed.
struct Hygiene : ::testing::Test {
  engine::World w;
  Hygiene() {
    w.add_message<engine::WindowFocused>();
    w.add_message<engine::ModifiersChanged>();
    w.init_resource<engine::ButtonInput<engine::MouseButton>>();
    w.init_resource<engine::ButtonInput<engine::KeyCode>>();
  }
  engine::ButtonInput<engine::MouseButton>& buttons() { return w.resource_mut<engine::ButtonInput<engine::MouseButton>>(); }
  engine::ButtonInput<engine::KeyCode>& keys() { return w.resource_mut<engine::ButtonInput<engine::KeyCode>>(); }
};

TEST_F(Hygiene, FocusLostLetsThePressGo) {
  buttons().press(engine::MouseButton::Left);
  release_mouse_on_focus_lost(w);
  EXPECT_TRUE(buttons().pressed(engine::MouseButton::Left)) << "no focus message: nothing";
  // Gaining focus uses the same message with true, so the system must look at the flag and not
  // just at the arrival of a message.
  w.write(engine::WindowFocused{engine::Entity::null(), true});
  release_mouse_on_focus_lost(w);
  EXPECT_TRUE(buttons().pressed(engine::MouseButton::Left));
  w.write(engine::WindowFocused{engine::Entity::null(), false});
  release_mouse_on_focus_lost(w);
  EXPECT_FALSE(buttons().pressed(engine::MouseButton::Left));
  // The press is dropped without a release edge. Code that acts on just_released() would otherwise
  // take the loss of focus for a finished click.
  EXPECT_FALSE(buttons().just_released(engine::MouseButton::Left)) << "no release for the click handling to read";
}

TEST_F(Hygiene, AModifierReportedUpReleasesItsHeldKeys) {
  keys().press(engine::KeyCode::ShiftLeft);
  keys().press(engine::KeyCode::ControlRight);
  keys().press(engine::KeyCode::KeyA);
  // Forgets the just-pressed edges but leaves the keys down, as if they had been held since an
  // earlier frame.
  keys().clear();
  // Shift is reported up and control down. Unlike the mouse case above, the stuck key gets a
  // proper release edge, so code waiting for the key to come up sees it.
  w.write(engine::ModifiersChanged{false, true, false, false});
  release_stuck_modifiers(w);
  EXPECT_FALSE(keys().pressed(engine::KeyCode::ShiftLeft));
  EXPECT_TRUE(keys().just_released(engine::KeyCode::ShiftLeft));
  EXPECT_TRUE(keys().pressed(engine::KeyCode::ControlRight)) << "control is still reported down";
  EXPECT_TRUE(keys().pressed(engine::KeyCode::KeyA));
}

TEST(HoverOperate, AWindowUnderThePointerClearsTheHover) {
  engine::World w;
  world::SeatSpot spot;
  spot.position = {10, 10, 0};
  // Starts with a seat already hovered, so the test shows that an old hover is removed and not
  // merely that no new one is set. The resource itself remains, equal to a default one.
  w.insert_resource(world::HoveredOperate{spot.position, spot, std::string(kSitCursor)});
  w.insert_resource(windows::PointerOverUi{true});
  w.insert_resource(test::flat_map(0, w.spawn()));
  hover_operate_spots(w);
  EXPECT_EQ(w.resource<world::HoveredOperate>(), world::HoveredOperate{});
}

TEST(WeaponHiding, Skill41HidesTheRightHandWeaponForFifteenPasses) {
  engine::World w;
  w.add_message<net::NetEvent>();
  spawn_hero(w);
  w.flush();
  const engine::Entity hero = std::get<0>(*w.single<const Player>());
  assets::Animated model;
  model.action = 65;
  model.frame = 2.0f;
  // The Animated is inserted by hand because own_model() does not run here; the system only needs
  // an action and a frame to read.
  w.insert(hero, std::move(model));
  w.insert_resource(effects::Clock{0.0f, 1, 0});
  // 512 is the hero's own index, so the message counts as the hero's use of skill 41. It is
  // written once, and the later passes live on what the system remembers.
  w.write(net::NetEvent{net::SkillUsed{41, 512, 3}});
  hide_weapon_for_skill(w);
  w.get_mut<assets::Animated>(hero)->frame = 5.0f;
  hide_weapon_for_skill(w);
  // Counted in the system's own memory; shown again after the passes run out.
  int hidden_frames = 1;
  for (int i = 0; i < 30; ++i) {
    // The hero has gone on to another action, which must not cut the hiding short.
    w.get_mut<assets::Animated>(hero)->action = 1;
    hide_weapon_for_skill(w);
    if (w.local<WeaponHideState>().hidden) ++hidden_frames;
  }
  EXPECT_EQ(hidden_frames, 14);
  EXPECT_FALSE(w.local<WeaponHideState>().hidden);
}

}  // namespace
}  // namespace orv::player

namespace orv::player {
namespace {

struct OperateSwitch : ::testing::Test {
  engine::World w;
  OperateSwitch() {
    spawn_hero(w);
    w.flush();
    w.init_resource<HeroControl>();
    engine::Time time;
    // Past the 10 s before which the switch does nothing; a test of the waiting time sets the
    // clock back itself.
    time.elapsed_secs = 11.0f;
    w.insert_resource(time);
    w.insert_resource(test::flat_map(0, w.spawn()));
  }
  // The environment belongs to the whole process, so the variable is removed after each test,
  // including a failed one, to keep it out of the next.
  ~OperateSwitch() override { unsetenv("ORV_OPERATE"); }
  Player& hero() { return *hero_state(w); }
  // Places the seat at the centre of its tile: (141, 126) becomes (14150, 12650). The kind is
  // stored as the seat's variant, from which the system derives the SeatKind; 2 gives Lean.
  void add_spot(std::int32_t x, std::int32_t y, std::uint8_t kind) {
    world::SeatSpot s;
    s.tile_x = x;
    s.tile_y = y;
    s.position = {(x + 0.5f) * 100.0f, (y + 0.5f) * 100.0f, 0.0f};
    s.variant = kind;
    w.resource_mut<world::TerrainMap>().seats.push_back(s);
  }
};

TEST_F(OperateSwitch, WalksToASpotWithinOneTileOnce) {
  setenv("ORV_OPERATE", "140,125", 1);
  add_spot(150, 150, 0);
  // One tile off on both axes from the requested (140, 125), so a diagonal neighbour counts as
  // near. The seat at (150, 150) comes first in the list and must be passed over.
  add_spot(141, 126, 2);
  w.resource_mut<engine::Time>().elapsed_secs = 9.0f;
  walk_to_operate_switch(w);
  EXPECT_FALSE(hero().operate) << "not before 10 s";
  // The early call must not use up the single attempt, or this one would find nothing to do.
  w.resource_mut<engine::Time>().elapsed_secs = 11.0f;
  walk_to_operate_switch(w);
  const auto& seat = hero().operate;
  ASSERT_TRUE(seat);
  EXPECT_EQ(seat->tile, (Tile{141, 126}));
  EXPECT_EQ(seat->kind, SeatKind::Lean);
  EXPECT_FALSE(hero().path.empty());
}

TEST_F(OperateSwitch, NoSpotNearIsNotRetried) {
  setenv("ORV_OPERATE", "12,34", 1);
  walk_to_operate_switch(w);
  // The seat appears on the exact tile asked for, but only after the first call has looked in
  // vain. That call spent the attempt, so the hero stays where it is.
  add_spot(12, 34, 0);
  walk_to_operate_switch(w);
  EXPECT_FALSE(hero().operate);
}

// An NPC's talk begun (a click on an NPC in reach opens it in the click's own frame, with no walk)
// and ended moves the hero's control state on, as the freeze watch reads it; a talk that goes on
// does not.
TEST(HeroControlMirror, ATalkBegunOrEndedMovesTheControlStateOn) {
  engine::World w;
  w.insert_resource(HeroControl{});
  w.insert_resource(windows::Open{});
  // Returns a copy, so idle and talking below are snapshots that later calls cannot alter.
  const auto counters = [&] { return w.resource<HeroControl>().control_counters; };
  // The first pass settles the mirrored state, so that a later difference in the counters comes
  // from the talk alone.
  mirror_hero_control(w);
  const auto idle = counters();
  w.resource_mut<windows::Open>().talk = windows::Open::Talk{"Vault Keeper", 124, 122, ""};
  mirror_hero_control(w);
  EXPECT_TRUE(w.resource<HeroControl>().npc_talk);
  EXPECT_NE(counters(), idle) << "the talk begun was no change";
  const auto talking = counters();
  mirror_hero_control(w);
  EXPECT_EQ(counters(), talking);
  w.resource_mut<windows::Open>().talk.reset();
  mirror_hero_control(w);
  EXPECT_FALSE(w.resource<HeroControl>().npc_talk);
  // Compared with the value during the talk: the end has to count as a change of its own.
  EXPECT_NE(counters(), talking);
}

}  // namespace
}  // namespace orv::player
