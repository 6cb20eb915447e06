// Fingers on the round buttons through the real touch controls, and what the aim pictures and the
// skills make of them: a Target press pulled out, the big button dragged while it carries the main
// skill, and the quick slot taps of the charged skill.
#include "actors/actor.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/skill_kinds.hpp"
#include "skills/skill_table.hpp"
#include "skills_core/skills.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/aim.hpp"
#include "touch_core/buttons.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/quick_slots.hpp"
#include "touch_core/touch.hpp"
#include "ui/toolkit_fixture.hpp"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

namespace {

using orv::touch::Fingers;
namespace tp = orv::touch_play;
namespace skills = orv::skills;
namespace actors = orv::actors;
using engine::TouchPhase;

engine::GlobalTransform at(float x, float y, float z) { return {engine::Transform::from_xyz(x, y, z).matrix()}; }

// A quarter turn about x: the camera's look down the world's y, and the map root's ground frame
// (x, y, height) turned into the world's (x, height, -y).
const glm::quat kDown{0.70710677f, -0.70710677f, 0.0f, 0.0f};

struct Hand : toolkit_test::Toolkit {
  Hand() : toolkit_test::Toolkit(true, 800, 400) {
    world().insert_resource(engine::TimeUpdateStrategy{0.02f});
    world().init_resource<Fingers>();
    world().init_resource<orv::touch::Aiming>();
    world().insert_resource(orv::touch::TouchPictures{});
    world().init_resource<skills::Skills>();
    app.add_systems(engine::PreUpdate, tp::touch_controls).before(engine::InputSystems{});
    app.add_systems(engine::Update, tp::track_aim);
    app.add_systems(engine::Update, tp::show_aim_pieces).after(tp::track_aim);
    world().resource_mut<Fingers>().touched = true;  // the buttons stand where a touch screen has them
    frame();
  }
  ~Hand() { orv::touch::set_touch_active(false); }
  skills::Skills& sk() { return world().resource_mut<skills::Skills>(); }
  // A camera 500 units above the ground (the world's y is up), looking down at the hero in the
  // window's middle, the ground's y up the screen.
  void hero_under_camera(bool hero = true) {
    const engine::Transform high{{0.0f, 500.0f, 0.0f}, kDown, glm::vec3(1.0f)};
    const engine::Entity camera = world().spawn(engine::Camera3d{}, high, engine::GlobalTransform{high.matrix()});
    engine::PerspectiveProjection lens;
    lens.aspect_ratio = 2.0f;
    lens.far = 5000.0f;
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.target_size = computed.viewport_size = {800, 400};
    computed.clip_from_view = engine::projection_matrix(engine::Projection::from(lens));
    world().insert(camera, computed);
    // The hero at the ground's origin, under a map root that turns the ground frame into the world's.
    const engine::Transform turn{glm::vec3(0.0f), kDown, glm::vec3(1.0f)};
    const engine::Entity root = world().spawn(turn, engine::GlobalTransform{turn.matrix()});
    if (hero) world().spawn(orv::player::Player{}, engine::Transform{}, engine::GlobalTransform{turn.matrix()}, engine::ChildOf{root});
  }
  // A plain monster on the ground at x, in view of the camera above.
  engine::Entity monster(std::uint16_t index, float x) {
    actors::Actor a;
    a.index = index;
    a.kind = actors::ActorKind::Monster;
    a.class_number = 1;
    a.plain_monster = true;
    return world().spawn(std::move(a), engine::Transform::from_xyz(x, 0.0f, 0.0f), at(x, 0.0f, 0.0f));
  }
  void lock_on(std::uint16_t index) {
    Fingers& f = world().resource_mut<Fingers>();
    f.lock = true;
    f.lock_player = index;
  }
  // The skill the big button carries; skill 3 (on one foe) reaches 6 tiles, so it aims at a target.
  void main_skill(std::uint16_t skill) {
    skills::SkillTable table;
    table.records.resize(20);
    table.records[3].name = "Ray";
    table.records[3].distance = 6;
    world().insert_resource(std::move(table));
    sk().main_skill = skill;
  }
  glm::vec2 centre(orv::touch::ButtonKind kind) {
    return orv::touch::touch_button_position({kind, 0}, tp::button_frame(world()));
  }
  bool right_held() { return world().resource<engine::ButtonInput<engine::MouseButton>>().pressed(engine::MouseButton::Right); }
  void touch(TouchPhase phase, std::uint64_t id, glm::vec2 p) {
    world().write(engine::TouchInput{phase, p, id, window});
    frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The pieces by kind (0 wheel, 1 halo, 2 dead zone, 3 knob): centre and side, or none when hidden.
  struct Shown {
    glm::vec2 centre;
    float side;
  };
  std::map<std::uint8_t, Shown> pieces() {
    std::map<std::uint8_t, Shown> out;
    for (auto [e, p, n, v] : world().query<const tp::AimPart, const engine::Node, const engine::Visibility>())
      if (v != engine::Visibility::Hidden)
        out[p.kind] = {{n.left.value + n.width.value / 2.0f, n.top.value + n.width.value / 2.0f}, n.width.value};
    return out;
  }
};

// The node's side for a drawn content size o (the pictures carry a 16 px margin on every side).
float side(std::uint8_t kind, float o) {
  constexpr std::array<float, 4> content{120.0f, 44.0f, 44.0f, 30.0f};
  return (content[kind] + 32.0f) * o / content[kind];
}

TEST(FingerAim, ATargetPressPulledPastTenUnitsDrawsTheSmallWheelOnTheTargetButton) {
  Hand t;
  const glm::vec2 c = t.centre(orv::touch::ButtonKind::Target);
  const float s = orv::touch::layout_scale(400.0f);
  t.touch(TouchPhase::Started, 7, c + glm::vec2(3.0f, 2.0f));
  t.touch(TouchPhase::Moved, 7, c + glm::vec2(13.0f, 2.0f));
  EXPECT_TRUE(t.pieces().empty()) << "a press moved by exactly 10 shows nothing";
  t.touch(TouchPhase::Moved, 7, c + glm::vec2(-200.0f, 2.0f));
  t.frames(20);  // faded in, the knob settled
  auto shown = t.pieces();
  ASSERT_EQ(shown.size(), 4u);
  for (const auto& [kind, p] : shown) {
    SCOPED_TRACE(int(kind));
    // The knob on its reach (58 - 18) * s toward the finger; the rest on the button's centre.
    const glm::vec2 at = kind == 3 ? c + glm::normalize(glm::vec2(-200.0f, 2.0f)) * 40.0f * s : c;
    EXPECT_NEAR(p.centre.x, at.x, 0.05f);
    EXPECT_NEAR(p.centre.y, at.y, 0.05f);
  }
  EXPECT_NEAR(shown[0].side, side(0, 116.0f * s), 0.01f);
  EXPECT_NEAR(shown[1].side, side(1, 2.0f * (19.0f + 3.0f) * s), 0.01f);
  EXPECT_NEAR(shown[2].side, side(2, 20.0f), 0.01f);
  EXPECT_NEAR(shown[3].side, side(3, 36.0f * s), 0.01f);

  t.touch(TouchPhase::Ended, 7, c + glm::vec2(-200.0f, 2.0f));
  EXPECT_EQ(t.pieces().size(), 4u) << "the knob springs back";
  t.frames(12);
  EXPECT_TRUE(t.pieces().empty());
}

TEST(FingerAim, TheBigButtonDraggedWithTheMainSkillAimsThatSkillFromItsOwnSize) {
  Hand t;
  t.main_skill(3);  // on one foe, with a reach: a target aim
  t.sk().hot_slots[5] = 9;
  const glm::vec2 c = t.centre(orv::touch::ButtonKind::Attack);
  const float s = orv::touch::layout_scale(400.0f);
  t.touch(TouchPhase::Started, 4, c);
  t.touch(TouchPhase::Moved, 4, c + glm::vec2(-40.0f, -30.0f));
  t.frames(20);
  const orv::touch::Aiming& aim = t.world().resource<orv::touch::Aiming>();
  EXPECT_TRUE(aim.active);
  EXPECT_EQ(aim.kind, 2) << "the main skill's shape, not a quick slot's";
  EXPECT_EQ(aim.size_class, 0);
  auto shown = t.pieces();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_NEAR(shown[0].side, side(0, 184.0f * s), 0.01f);
  EXPECT_NEAR(shown[1].side, side(1, 2.0f * (44.0f + 3.0f) * s), 0.01f);
  EXPECT_NEAR(shown[1].centre.x, c.x, 0.05f);
  t.touch(TouchPhase::Ended, 4, c + glm::vec2(-40.0f, -30.0f));
  EXPECT_FALSE(t.world().resource<orv::touch::Aiming>().active);
}

// A skill that the skill file's use type makes a buff is aimed as the cast flow casts it: not at a
// foe. Skill 4 is on one foe by the fixed list, with a reach.
TEST(FingerAim, ASkillTheFileMakesABuffDrawsNoTargetAim) {
  std::vector<std::uint8_t> use_types(5, 0);
  use_types[4] = 1;
  orv::player::offer_skill_use_types(use_types);
  Hand t;
  t.main_skill(4);
  t.world().resource_mut<skills::SkillTable>().records[4].name = "Lance";
  t.world().resource_mut<skills::SkillTable>().records[4].distance = 6;
  const glm::vec2 c = t.centre(orv::touch::ButtonKind::Attack);
  t.touch(TouchPhase::Started, 4, c);
  t.touch(TouchPhase::Moved, 4, c + glm::vec2(-40.0f, -30.0f));
  t.frames(2);
  EXPECT_EQ(t.world().resource<orv::touch::Aiming>().kind, orv::touch::AimShape{}.kind);
}

// A row of the skill file without a name is no skill's: its reach makes no target aim.
TEST(FingerAim, ASkillRowWithoutANameDrawsNoTargetAim) {
  Hand t;
  t.main_skill(3);
  t.world().resource_mut<skills::SkillTable>().records[3].name.clear();
  const glm::vec2 c = t.centre(orv::touch::ButtonKind::Attack);
  t.touch(TouchPhase::Started, 4, c);
  t.touch(TouchPhase::Moved, 4, c + glm::vec2(-40.0f, -30.0f));
  t.frames(2);
  EXPECT_EQ(t.world().resource<orv::touch::Aiming>().kind, orv::touch::AimShape{}.kind);
}

// A tap on the big button that finds nothing on screen keeps the right button held for the first
// target that shows up; with its finger gone, the next finger down lets it go, or leaving the world.
TEST(FingerAim, ASkillTapWithNothingInViewHoldsTheRightButtonUntilTheNextFingerOrTheWorldsEnd) {
  for (const bool next_finger : {true, false}) {
    SCOPED_TRACE(next_finger ? "the next finger" : "out of the world");
    Hand t;
    t.main_skill(3);
    const glm::vec2 c = t.centre(orv::touch::ButtonKind::Attack);
    t.touch(TouchPhase::Started, 4, c);
    t.touch(TouchPhase::Ended, 4, c);
    t.frames(3);
    EXPECT_TRUE(t.right_held());
    EXPECT_EQ(t.world().resource<Fingers>().attack_found, 0) << "held, with no target yet";
    t.frames(30);
    EXPECT_TRUE(t.right_held()) << "still waiting for a target";
    if (next_finger) t.touch(TouchPhase::Started, 9, {200.0f, 150.0f});
    else t.go(orv::screen::Screen::Select);
    t.frames(3);
    EXPECT_FALSE(t.right_held());
    EXPECT_EQ(t.world().resource<Fingers>().attack_found, orv::touch::kNone);
    if (next_finger)
      EXPECT_EQ(t.world().resource<Fingers>().first, std::optional<orv::touch::FingerId>(9)) << "and walks as any finger";
  }
}

// A held skill press with no target keeps the cursor on the hero; a foe's skill goes for the first
// monster that comes into view, a skill of our own stays on us.
TEST(FingerAim, AHeldSkillPressWaitsOnTheHeroAndOnlyAFoesSkillTakesTheNextMonster) {
  struct Case {
    const char* what;
    std::uint16_t skill;
    bool tap;  // else the finger stays on the button
    bool goes_for_the_monster;
  };
  for (const Case& c : {Case{"a foe's skill, tapped", 3, true, true}, Case{"a skill of our own, held", 18, false, false}}) {
    SCOPED_TRACE(c.what);
    Hand t;
    t.hero_under_camera();
    t.main_skill(c.skill);
    const auto cursor = [&] { return t.world().get<engine::Window>(t.window)->cursor_position.value_or(glm::vec2(-1.0f)); };
    const glm::vec2 b = t.centre(orv::touch::ButtonKind::Attack);
    t.touch(TouchPhase::Started, 4, b);
    if (c.tap) t.touch(TouchPhase::Ended, 4, b);
    t.frames(2);
    ASSERT_EQ(t.world().resource<Fingers>().attack_found, 0);
    EXPECT_NEAR(cursor().x, 400.0f, 0.5f) << "on the hero";
    EXPECT_NEAR(cursor().y, 200.0f, 0.5f);

    actors::Actor monster;
    monster.index = 257;
    monster.kind = actors::ActorKind::Monster;
    monster.class_number = 1;
    monster.plain_monster = true;
    t.world().spawn(std::move(monster), engine::Transform::from_xyz(60.0f, 0.0f, 0.0f), at(60.0f, 0.0f, 0.0f));
    t.frames(3);  // seen, then its release and new press one a frame
    const Fingers& f = t.world().resource<Fingers>();
    EXPECT_EQ(f.attack_found, c.goes_for_the_monster ? 1 : 0);
    EXPECT_EQ(cursor().x > 410.0f, c.goes_for_the_monster) << cursor().x;
    EXPECT_TRUE(t.right_held());
  }
}

// A teleport dragged from its slot lands where the finger lets go, unless the finger came back
// to where it landed.
TEST(FingerAim, ATeleportLetGoWhereItsFingerLandedGoesNowhere) {
  struct Case {
    const char* what;
    glm::vec2 lift;  // from where the finger landed
    bool cast;
  };
  for (const Case& c : {Case{"let go out on the ground", {40.0f, 0.0f}, true},
                        Case{"brought back onto the slot", {5.0f, 0.0f}, false}}) {
    SCOPED_TRACE(c.what);
    Hand t;
    t.hero_under_camera();
    t.sk().learned = {{0, 6}};
    t.sk().hot_slots[5] = 6;
    const glm::vec2 b = t.centre(orv::touch::ButtonKind::Slot);
    t.touch(TouchPhase::Started, 3, b);
    t.touch(TouchPhase::Moved, 3, b + glm::vec2(40.0f, -20.0f));
    t.touch(TouchPhase::Moved, 3, b + c.lift);
    t.touch(TouchPhase::Ended, 3, b + c.lift);
    EXPECT_EQ(t.sk().pending.has_value(), c.cast);
    if (c.cast) EXPECT_EQ(t.sk().pending->skill, 6);
  }
}

// A spot skill tapped from its slot with no monster near goes three tiles ahead of the hero on the
// ground, as the hero stands under the map root.
TEST(FingerAim, ASpotSkillWithNoMonsterNearGoesThreeTilesAheadOnTheGround) {
  Hand t;
  const engine::Transform root{glm::vec3(0.0f), kDown, glm::vec3(1.0f)};
  const engine::Transform ground = engine::Transform::from_xyz(1050.0f, 2050.0f, 0.0f);  // facing the model's -y
  t.world().spawn(orv::player::Player{}, ground, engine::GlobalTransform{root.matrix() * ground.matrix()});
  t.sk().learned = {{0, 5}};  // a skill cast at a spot
  t.sk().hot_slots[5] = 5;
  const glm::vec2 b = t.centre(orv::touch::ButtonKind::Slot);
  t.touch(TouchPhase::Started, 3, b);
  t.touch(TouchPhase::Ended, 3, b);
  EXPECT_EQ(t.sk().request, (skills::CastAim{skills::AimKind::Ground, 0, 10, 17}));
  EXPECT_EQ(t.sk().ground_point, (std::array<float, 2>{1050.0f, 1750.0f}));
}

// A slot whose skill can aim stays a tap until the finger has gone past 14 px: a drift of 11 to 14
// px still casts at the lift; 15 px aims, and its lift casts no tap.
TEST(FingerAim, ASlotThatCanAimIsTappedUpToFourteenPixelsOfDrift) {
  struct Case {
    float drift;
    bool cast;
  } cases[] = {{0.0f, true}, {11.0f, true}, {14.0f, true}, {15.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drift);
    Hand t;
    const engine::Transform root{glm::vec3(0.0f), kDown, glm::vec3(1.0f)};
    const engine::Transform ground = engine::Transform::from_xyz(1050.0f, 2050.0f, 0.0f);
    t.world().spawn(orv::player::Player{}, ground, engine::GlobalTransform{root.matrix() * ground.matrix()});
    t.sk().learned = {{0, 5}};  // a skill cast at a spot: a drag aims it on the ground
    t.sk().hot_slots[5] = 5;
    const glm::vec2 b = t.centre(orv::touch::ButtonKind::Slot);
    const glm::vec2 lift = b + glm::vec2(c.drift, 0.0f);
    t.touch(TouchPhase::Started, 3, b);
    if (c.drift > 0.0f) t.touch(TouchPhase::Moved, 3, lift);
    t.touch(TouchPhase::Ended, 3, lift);
    if (c.cast) {
      EXPECT_EQ(t.sk().request, (skills::CastAim{skills::AimKind::Ground, 0, 10, 17})) << "the tap casts three tiles ahead";
    } else {
      EXPECT_FALSE(t.sk().request) << "an aim's lift is no tap";
    }
  }
}

// A slot dragged up the screen aims its skill along the ground's direction that runs up the screen.
TEST(FingerAim, ASlotDraggedUpTheScreenAimsAlongTheGroundUpTheScreen) {
  Hand t;
  t.hero_under_camera();
  t.sk().learned = {{0, 3}};
  t.sk().hot_slots[5] = 3;  // on one foe: aimed along a direction
  const glm::vec2 b = t.centre(orv::touch::ButtonKind::Slot);
  t.touch(TouchPhase::Started, 3, b);
  t.touch(TouchPhase::Moved, 3, b + glm::vec2(0.0f, -40.0f));
  const skills::TouchAim& aim = t.world().resource<skills::Skills>().touch_aim;
  ASSERT_EQ(aim.mode, 1);
  EXPECT_NEAR(aim.direction[0], 0.0f, 1e-3f);
  EXPECT_NEAR(aim.direction[1], 1.0f, 1e-3f);
}

// The charge runs until the server lets it go or the hero dies: a tap on its slot meanwhile asks
// the cast flow again (which drops it), or only takes back a release request left standing.
TEST(FingerAim, TheChargedSkillsSlotAsksForItsChargeAndATapWhileItRunsLetsNothingGo) {
  Hand t;
  t.sk().learned = {{0, 40}};
  t.sk().hot_slots[5] = 40;
  t.sk().current_skill = 40;  // chosen as the big button's too
  const glm::vec2 c = orv::touch::touch_button_position({orv::touch::ButtonKind::Slot, 0}, tp::button_frame(t.world()));
  const auto tap = [&] {
    t.touch(TouchPhase::Started, 2, c);
    t.touch(TouchPhase::Ended, 2, c);
  };
  tap();
  ASSERT_TRUE(t.sk().pending);
  EXPECT_EQ(t.sk().pending->skill, 40) << "the cast flow starts the charge from this request";
  EXPECT_FALSE(t.sk().nova_release);
  t.sk().request.reset();
  t.sk().pending.reset();
  t.sk().nova_charging = t.sk().nova_by_slot = true;  // as the cast flow's start leaves it
  tap();
  EXPECT_FALSE(t.sk().nova_release) << "no release asked for";
  ASSERT_TRUE(t.sk().pending) << "the request goes to the cast flow, which drops it while the charge runs";
  EXPECT_EQ(t.sk().pending->skill, 40);
  t.sk().request.reset();
  t.sk().pending.reset();
  t.sk().nova_release = 512;  // a release request left standing
  tap();
  EXPECT_FALSE(t.sk().nova_release) << "taken back";
  EXPECT_FALSE(t.sk().request) << "nothing else";
  EXPECT_FALSE(t.sk().pending);
}

}  // namespace

namespace {

// The Attack button swings at the nearest plain monster: an NPC (a monster-kind actor too) nearer
// to the hero is passed over, a trap is not (only a finger on the world and a flick leave traps
// out). In a duel the opponent is the one player taken, before any monster; in players mode
// without a duel the nearest player.
TEST(FingerAim, AttackSwingsAtTheNearestMonsterNeverAnNpcAndInADuelAtTheOpponent) {
  struct Case {
    const char* what;
    std::optional<std::uint16_t> duel;
    bool players;
    bool trap;  // a trap-class monster between the NPC and monster 257
    std::uint16_t target;
  } cases[] = {
      {"no duel", std::nullopt, false, false, 257},
      {"a trap nearer than the monster", std::nullopt, false, true, 270},
      {"in a duel", 263, false, true, 263},
      {"in a duel in players mode", 263, true, false, 263},
      {"players mode without a duel", std::nullopt, true, true, 264},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Hand t;
    t.hero_under_camera();
    const auto spawn = [&](std::uint16_t index, actors::ActorKind kind, bool plain, float x, std::uint16_t number = 1) {
      actors::Actor a;
      a.index = index;
      a.kind = kind;
      a.class_number = plain ? number : 240;
      a.plain_monster = plain;
      t.world().spawn(std::move(a), engine::Transform::from_xyz(x, 0.0f, 0.0f), at(x, 0.0f, 0.0f));
    };
    spawn(262, actors::ActorKind::Monster, false, 30.0f);  // an NPC beside the hero
    if (c.trap) spawn(270, actors::ActorKind::Monster, true, 60.0f, 104);
    spawn(257, actors::ActorKind::Monster, true, 90.0f);
    spawn(263, actors::ActorKind::Player, false, 150.0f);  // the duel's opponent, farthest
    spawn(264, actors::ActorKind::Player, false, -20.0f);  // a bystander, nearest
    if (c.duel) {
      orv::combat::PkStates pk;
      pk.duel = 1;
      pk.duel_opponent_index = *c.duel;
      t.world().insert_resource(std::move(pk));
    }
    t.world().resource_mut<Fingers>().players_mode = c.players ? 1 : 0;
    t.frame();
    t.touch(TouchPhase::Started, 4, t.centre(orv::touch::ButtonKind::Attack));
    const Fingers& f = t.world().resource<Fingers>();
    EXPECT_EQ(f.attack_found, 1);
    EXPECT_EQ(f.attack_target, c.target);
    t.touch(TouchPhase::Ended, 4, t.centre(orv::touch::ButtonKind::Attack));
  }
}

}  // namespace

namespace {

// The lock is the target every choice is given, as it is: Attack swings at it though the hero's
// own position is not known (yet), and a monster nearer to the hero does not take its place.
TEST(FingerAim, AttackSwingsAtTheLockAsGivenWithoutTheHerosPosition) {
  Hand t;
  t.hero_under_camera(false);
  t.monster(257, 30.0f);
  t.monster(258, 120.0f);
  t.lock_on(258);
  t.frame();
  t.touch(TouchPhase::Started, 4, t.centre(orv::touch::ButtonKind::Attack));
  const Fingers& f = t.world().resource<Fingers>();
  EXPECT_TRUE(f.lock);
  EXPECT_EQ(f.attack_found, 1);
  EXPECT_EQ(f.attack_target, 258);
  t.touch(TouchPhase::Ended, 4, t.centre(orv::touch::ButtonKind::Attack));
}

// A lock whose monster dies in the very frame a held skill button presses its skill is let go
// before that press: the skill goes once, on the next monster, with no press on the dead one.
TEST(FingerAim, ALockThatDiesAsTheHeldSkillPressesIsGoneBeforeThePress) {
  Hand t;
  t.hero_under_camera();
  t.main_skill(3);
  t.monster(257, 60.0f);
  const engine::Entity locked = t.monster(258, 120.0f);
  t.lock_on(258);
  const glm::vec2 b = t.centre(orv::touch::ButtonKind::Attack);
  t.touch(TouchPhase::Started, 4, b);
  t.frames(2);
  Fingers& f = t.world().resource_mut<Fingers>();
  ASSERT_TRUE(f.slot_held) << "a drag would aim the main skill";
  ASSERT_TRUE(f.mouse_queue.empty());
  f.slot_time = orv::touch::kSlotHold - 0.01f;  // the hold fires in the next frame
  t.world().get_mut<actors::Actor>(locked)->dying = true;
  t.frame();
  EXPECT_FALSE(f.lock);
  EXPECT_EQ(f.attack_found, 1);
  EXPECT_EQ(f.attack_target, 257);
  ASSERT_EQ(f.mouse_queue.size(), 1u) << "one press, none taken back";
  EXPECT_EQ(f.mouse_queue.front(), (orv::touch::MouseEvent{engine::MouseButton::Right, engine::ButtonState::Pressed}));
}

}  // namespace
namespace {

// A swing held on a monster whose feet are in view but whose head is past the window's edge
// stays one press: no release and press again every frame, so the lift's release goes out at once.
TEST(FingerAim, ASwingOnAMonsterWithItsHeadOutOfViewIsPressedOnce) {
  Hand t;
  t.hero_under_camera();
  actors::Actor a;
  a.index = 258;
  a.kind = actors::ActorKind::Monster;
  a.class_number = 1;
  a.plain_monster = true;
  t.world().spawn(std::move(a), engine::Transform::from_xyz(0.0f, 0.0f, 170.0f), at(0.0f, 0.0f, 170.0f));
  const glm::vec2 b = t.centre(orv::touch::ButtonKind::Attack);
  t.touch(TouchPhase::Started, 4, b);
  t.frames(10);
  const Fingers& f = t.world().resource<Fingers>();
  ASSERT_EQ(f.attack_found, 1);
  EXPECT_EQ(f.attack_target, 258);
  EXPECT_TRUE(f.mouse_queue.empty()) << f.mouse_queue.size() << " events still waiting";
  const auto& mouse = t.world().resource<engine::ButtonInput<engine::MouseButton>>();
  EXPECT_TRUE(mouse.pressed(engine::MouseButton::Left));
  t.touch(TouchPhase::Ended, 4, b);
  t.frame();
  EXPECT_FALSE(t.world().resource<engine::ButtonInput<engine::MouseButton>>().pressed(engine::MouseButton::Left));
}

// While a slot's skill aims, a finger on the Attack button swings at nothing: the aim goes on and
// casts at its lift, and the Attack finger is the button's, not the world's.
TEST(FingerAim, WhileASlotAimsTheAttackButtonSwingsNothing) {
  Hand t;
  t.hero_under_camera();
  t.monster(257, 60.0f);
  t.sk().learned = {{0, 3}};
  t.sk().hot_slots[5] = 3;  // on one foe: aimed along a direction
  const glm::vec2 slot = t.centre(orv::touch::ButtonKind::Slot), attack = t.centre(orv::touch::ButtonKind::Attack);
  const auto left_held = [&] { return t.world().resource<engine::ButtonInput<engine::MouseButton>>().pressed(engine::MouseButton::Left); };
  t.touch(TouchPhase::Started, 3, slot);
  t.touch(TouchPhase::Moved, 3, slot + glm::vec2(0.0f, -40.0f));
  ASSERT_EQ(t.world().resource<skills::Skills>().touch_aim.mode, 1) << "slot 1 aims";
  t.touch(TouchPhase::Started, 4, attack);
  t.frames(3);
  const Fingers& f = t.world().resource<Fingers>();
  EXPECT_EQ(f.attack_found, orv::touch::kNone) << "no swing";
  EXPECT_FALSE(left_held());
  EXPECT_FALSE(f.first) << "no finger of the world";
  EXPECT_EQ(t.world().resource<skills::Skills>().touch_aim.mode, 1) << "the aim goes on";
  t.touch(TouchPhase::Ended, 4, attack);
  t.frames(3);
  EXPECT_FALSE(left_held());
  EXPECT_TRUE(t.world().resource<Fingers>().slot_held) << "the aim's finger still holds its slot";
}

// A second finger on the Attack button while the first holds its swing is the button's, not the
// world's: it takes no walk, and its lift does not let go of the swing the first finger holds.
TEST(FingerAim, ASecondFingerOnTheHeldAttackButtonLeavesTheSwingHeld) {
  Hand t;
  t.hero_under_camera();
  t.monster(257, 60.0f);
  const glm::vec2 b = t.centre(orv::touch::ButtonKind::Attack);
  t.touch(TouchPhase::Started, 4, b);
  t.frames(3);
  const auto left_held = [&] { return t.world().resource<engine::ButtonInput<engine::MouseButton>>().pressed(engine::MouseButton::Left); };
  ASSERT_TRUE(left_held());
  t.touch(TouchPhase::Started, 5, b + glm::vec2(3.0f, 0.0f));
  t.touch(TouchPhase::Moved, 5, b + glm::vec2(30.0f, -20.0f));
  t.touch(TouchPhase::Ended, 5, b + glm::vec2(30.0f, -20.0f));
  t.frames(3);
  const Fingers& f = t.world().resource<Fingers>();
  EXPECT_FALSE(f.first) << "no finger of the world";
  EXPECT_FALSE(f.stick);
  EXPECT_EQ(f.attack_found, 1);
  EXPECT_TRUE(left_held()) << "the swing is still held";
  t.touch(TouchPhase::Ended, 4, b);
  t.frame();
  EXPECT_FALSE(left_held());
}

}  // namespace
