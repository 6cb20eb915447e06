// The raven's orders: arming by key, sending on a right click, the skill bar's order, and the
// worn-pet questions, read as the exact packets sent.
#include "actors/actor.hpp"
#include "assets/models/model_inputs.hpp"
#include "combat/hover.hpp"
#include "engine/core/transform.hpp"
#include "pet_fixture.hpp"
#include "support/top_camera.hpp"
#include "skills_core/skills.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <gtest/gtest.h>

namespace {

using namespace pet_test;
using engine::KeyCode;
using engine::NamedKey;
using Bytes = std::vector<std::uint8_t>;

struct RightSeen {
  bool just_pressed = false;
};
RightSeen g_right;
// Records what the hero's input systems would find. It runs in their set, so a press the pet
// plugin has taken is already gone from the button state here.
void watch_right_after_pets(engine::World& w) {
  g_right.just_pressed = w.resource<engine::ButtonInput<engine::MouseButton>>().just_pressed(engine::MouseButton::Right);
}

// Starts with the raven worn but no report from the server, so the orders tested here depend on
// the worn item and not on raven.present.
struct RavenWorld : PetWorld {
  RavenWorld() {
    app.add_systems(engine::Update, watch_right_after_pets).in_set(orv::player::HeroInput{});
    items()[1] = kRaven;
    frame();
    sent();  // the raven's info question
  }
  // Both keys are let go and a second frame is run, so the next call counts as a new press even
  // for the same digit.
  void shift_digit(KeyCode digit) {
    key(KeyCode::ShiftLeft, NamedKey::Shift);
    key(digit, NamedKey::Character);
    frame();
    key(digit, NamedKey::Character, std::nullopt, engine::ButtonState::Released);
    key(KeyCode::ShiftLeft, NamedKey::Shift, std::nullopt, engine::ButtonState::Released);
    frame();
  }
};

// The ground source holds a plain function, which can carry no state, so the map number reaches it
// through this global.
std::uint16_t g_map = 0;
std::optional<orv::assets::ModelGround> ground_of_map(engine::World&) { return orv::assets::ModelGround{g_map}; }

TEST(RavenCommands, ShiftDigitArmsAndEveryRightClickSendsThePick) {
  RavenWorld t;
  t.key(KeyCode::Digit3, NamedKey::Character);  // without Shift: nothing
  t.frame();
  EXPECT_FALSE(t.pets().armed);
  // Without this release the digit would still be down, and the press inside shift_digit would not
  // be a new one.
  t.key(KeyCode::Digit3, NamedKey::Character, std::nullopt, engine::ButtonState::Released);
  t.shift_digit(KeyCode::Digit3);
  EXPECT_TRUE(t.pets().armed);
  // Picks count from 0, so the digit 3 gives pick 2.
  EXPECT_EQ(t.pets().picked, 2);

  // Press and release are written out here because g_right has to be read in the frame of the
  // press; click_right() would already have run the release frame.
  t.right(engine::ButtonState::Pressed);
  t.frame();
  EXPECT_FALSE(g_right.just_pressed) << "the click is taken from the hero's systems";
  t.right(engine::ButtonState::Released);
  t.frame();
  t.click_right();
  // The fifth byte is the pick and the last two are the target, 0xFF 0xFF for an order without
  // one. Sending does not disarm, so the second click sends the same packet again.
  EXPECT_EQ(t.sent(), (std::vector<Bytes>{{0xC1, 0x07, 0xA7, 0x00, 0x02, 0xFF, 0xFF}, {0xC1, 0x07, 0xA7, 0x00, 0x02, 0xFF, 0xFF}}));
  EXPECT_TRUE(t.pets().armed);

  t.pets().armed = false;  // disarmed: the click is the hero's
  t.right(engine::ButtonState::Pressed);
  t.frame();
  EXPECT_TRUE(g_right.just_pressed);
  EXPECT_TRUE(t.sent().empty());
}

TEST(RavenCommands, TakingTheRavenOffDisarmsAndKeysStandDownWhileTyping) {
  RavenWorld t;
  t.shift_digit(KeyCode::Digit1);
  ASSERT_TRUE(t.pets().armed);
  t.items().erase(1);
  t.frame();
  EXPECT_FALSE(t.pets().armed);
  t.shift_digit(KeyCode::Digit2);
  EXPECT_FALSE(t.pets().armed) << "no raven, no pick";

  t.items()[1] = kRaven;
  // The raven is back on by now, so the typing flag is the one thing left to stop the pick. The
  // same kind of key press works again once the flag is cleared.
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = true;
  t.shift_digit(KeyCode::Digit2);
  EXPECT_FALSE(t.pets().armed);
  t.world().resource_mut<orv::canvas::Typing>().chat_typing = false;
  t.shift_digit(KeyCode::Digit4);
  EXPECT_TRUE(t.pets().armed);
  EXPECT_EQ(t.pets().picked, 3);
}

TEST(RavenCommands, ClicksAreLeftAloneOnCastleMapsOverPanelsAndWhenDead) {
  RavenWorld t;
  t.world().insert_resource(orv::assets::ModelGroundSource{&ground_of_map});
  t.world().init_resource<orv::windows::PointerOverUi>();
  t.pets().armed = true;
  t.pets().picked = 0;
  t.sent();
  struct Case {
    std::uint16_t map;
    bool over_ui, dead, taken;
  };
  // The first two rows are refused for their map alone, and the two on map 17 carry a panel or a
  // dead hero as well. The last row is the positive control: a taken click is hidden from the hero
  // and sends exactly one packet, while a refused one stays visible and sends none.
  for (Case c : {Case{20, false, false, false}, Case{53, false, false, false}, Case{17, true, false, false},
                 Case{17, false, true, false}, Case{24, false, false, true}}) {
    g_map = c.map;
    t.world().resource_mut<orv::windows::PointerOverUi>().value = c.over_ui;
    t.world().resource_mut<orv::player::HeroControl>().dead = c.dead;
    t.right(engine::ButtonState::Pressed);
    t.frame();
    EXPECT_EQ(g_right.just_pressed, !c.taken) << c.map;
    EXPECT_EQ(t.sent().size(), c.taken ? 1u : 0u) << c.map;
    // The button must come up before the next row, or its press would not count as just pressed.
    t.right(engine::ButtonState::Released);
    t.frame();
  }
}

// The Target order aims at the actor the combat module's hover finds under the pointer, a monster
// or a player but never an NPC: a camera 1000 units above the ground looks straight down, and the
// pointer is moved over each actor.
TEST(RavenCommands, TargetOrderSendsTheActorUnderThePointerBigEndianOrNothing) {
  RavenWorld t;
  // Hover is worked out in PreUpdate, after the test for the pointer being over a panel, so the
  // pet systems in Update use the actor under the pointer in the same frame as the click.
  t.app.add_systems(engine::PreUpdate, orv::combat::pick_hovered).after(orv::windows::PointerTest{});
  const test_support::TopCamera camera = test_support::spawn_top_camera(t.world(), 640, 480);

  orv::actors::Actor monster;
  monster.index = 0x1234;
  monster.plain_monster = true;  // shown without a name box, as monsters are
  monster.look[0].state = orv::actors::kNoLook;  // drawn as a monster
  // The copy keeps the monster's index, so an order wrongly aimed at the NPC would show up as a
  // packet with 0x12 0x34.
  orv::actors::Actor npc = monster;
  npc.class_number = 229;
  npc.plain_monster = false;  // a name box: an NPC, not a target
  orv::actors::Actor player;
  player.kind = orv::actors::ActorKind::Player;
  player.index = 0x0042;
  player.look[0].state = 0;  // drawn as a player
  player.player_look = true;
  const glm::vec3 monster_at{-300, 0, 0}, player_at{0, 0, 0}, npc_at{300, 0, 0}, ground{0, 300, 0};
  t.world().spawn(monster, engine::Transform::from_translation(monster_at));
  t.world().spawn(player, engine::Transform::from_translation(player_at));
  t.world().spawn(npc, engine::Transform::from_translation(npc_at));
  t.pets().armed = true;
  t.pets().picked = 3;
  t.sent();
  struct Case {
    glm::vec3 pointed_at;
    std::vector<Bytes> sent;
  };
  // The index goes out high byte first: 0x1234 as 12 34 and 0x0042 as 00 42. With no valid target
  // nothing is sent, not even an order with 0xFF 0xFF.
  for (const Case& c : {Case{monster_at, {{0xC1, 0x07, 0xA7, 0x00, 0x03, 0x12, 0x34}}},
                        Case{player_at, {{0xC1, 0x07, 0xA7, 0x00, 0x03, 0x00, 0x42}}}, Case{npc_at, {}},
                        Case{ground, {}}}) {
    // Aims 50 units above the actor's position rather than at the ground point itself.
    const auto on_screen = engine::world_to_viewport(camera.computed, camera.eye, c.pointed_at + glm::vec3(0, 0, 50));
    ASSERT_TRUE(on_screen);
    t.pointer(on_screen->x, on_screen->y);
    t.click_right();
    EXPECT_EQ(t.sent(), c.sent) << c.pointed_at.x << "," << c.pointed_at.y;
  }
}

TEST(RavenCommands, SkillBarOrderIsTakenOutAndSentOnlyWithTheRaven) {
  RavenWorld t;
  t.world().init_resource<orv::skills::Skills>();
  t.sent();
  auto& skills = t.world().resource_mut<orv::skills::Skills>();
  // The flag in the middle decides whether the target counts. With false the 7 is ignored and 0xFF
  // 0xFF is sent; with true 0x0105 goes out as 01 05. Neither arming nor a click is needed.
  skills.pending_raven = orv::skills::RavenOrder{1, false, 7};
  t.frame();
  EXPECT_EQ(t.sent(), (std::vector<Bytes>{{0xC1, 0x07, 0xA7, 0x00, 0x01, 0xFF, 0xFF}}));
  EXPECT_FALSE(t.world().resource<orv::skills::Skills>().pending_raven);
  t.world().resource_mut<orv::skills::Skills>().pending_raven = orv::skills::RavenOrder{3, true, 0x0105};
  t.frame();
  EXPECT_EQ(t.sent(), (std::vector<Bytes>{{0xC1, 0x07, 0xA7, 0x00, 0x03, 0x01, 0x05}}));
  t.items().erase(1);
  t.world().resource_mut<orv::skills::Skills>().pending_raven = orv::skills::RavenOrder{0, false, 0};
  t.frame();
  EXPECT_TRUE(t.sent().empty());
  // The order is removed even though it was not sent, so it cannot go off later when a raven is
  // put on.
  EXPECT_FALSE(t.world().resource<orv::skills::Skills>().pending_raven);
}

TEST(RavenCommands, NothingLeavesWhileOffline) {
  RavenWorld t;
  t.shared->online = false;
  t.pets().armed = true;
  t.click_right();
  EXPECT_TRUE(t.sent().empty());
}

// A question is C1 06 A9 followed by kind, place and slot, so the worn horse is 01 00 08. Two
// frames are run after a change to show that the question is not repeated while nothing changes.
TEST(WornPets, EquippingOpeningAndAskingSendEachQuestionOnce) {
  PetWorld t;
  t.frame();
  EXPECT_TRUE(t.sent().empty());
  t.items()[8] = kHorse;
  t.frame();
  t.frame();
  EXPECT_EQ(t.sent(), (std::vector<Bytes>{{0xC1, 0x06, 0xA9, 0x01, 0x00, 0x08}}));

  t.world().resource_mut<orv::ui::Panes>().open("pet", 260, 0, 190, 429);
  t.frame();
  t.frame();
  EXPECT_EQ(t.sent(), (std::vector<Bytes>{{0xC1, 0x06, 0xA9, 0x01, 0x00, 0x08}})) << "asked again on opening";

  t.items()[8].level = 3;  // any byte changed counts as another horse
  t.frame();
  EXPECT_EQ(t.sent().size(), 1u);

  t.pets().horse.present = 1;
  t.items().erase(8);
  t.frame();
  EXPECT_EQ(t.pets().horse.present, 0u);
  EXPECT_TRUE(t.sent().empty());

  // A posted question equal to the horse's own goes out once, not twice.
  t.items()[8] = kHorse;
  // The first field marks the request as present and the other three become the packet's last
  // bytes. Here they match the question that putting on the horse raises in the same frame, so the
  // two merge into one.
  t.pets().ask = pet::PetAsk{1, 1, 0, 8};
  t.frame();
  t.frame();
  EXPECT_EQ(t.sent(), (std::vector<Bytes>{{0xC1, 0x06, 0xA9, 0x01, 0x00, 0x08}}));
  // A question that matches no worn pet still goes out as posted, with place 254 sent as 0xFE.
  t.pets().ask = pet::PetAsk{1, 0, 254, 1};
  t.frame();
  EXPECT_EQ(t.sent(), (std::vector<Bytes>{{0xC1, 0x06, 0xA9, 0x00, 0xFE, 0x01}}));
}

TEST(WornPets, LeavingTheWorldForgetsAllButThePick) {
  PetWorld t;
  t.items()[1] = kRaven;
  t.frame();
  auto& pets = t.pets();
  pets.raven.present = 1;
  pets.tab = 1;
  pets.armed = true;
  pets.picked = 2;
  pets.mode = 3;
  t.go(orv::screen::Screen::Select);
  // Read again after the screen change, since leaving the world resets the record. The pick of 2
  // is the one value set above that must survive.
  const pet::Pets& after = t.world().resource<pet::Pets>();
  EXPECT_EQ(after.raven.present, 0u);
  EXPECT_FALSE(after.worn_raven);
  EXPECT_EQ(after.tab, 0u);
  EXPECT_FALSE(after.armed);
  EXPECT_EQ(after.mode, 0);
  EXPECT_EQ(after.picked, 2);
}

}  // namespace
