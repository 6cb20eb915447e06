// Fingers through the touch controls in a headless world, on a low (small) touch screen: the
// loading screen's guard, the snap of a finger onto a small button, the desktop bottom bar's keys
// while it stands, and which presses are taps that wait for a second one.
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "engine/input/input.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "fan/fan_state.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "shell/test_env.hpp"
#include "skills_core/skills.hpp"
#include "touch/finger_cover.hpp"
#include "touch/touch_nodes.hpp"
#include "touch/touch_plugin.hpp"
#include "touch_core/fingers.hpp"
#include "touch_core/pictures.hpp"
#include "touch_core/touch.hpp"
#include "ui/canvas_placement.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "ui/window_env.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "world/maps/loading_screen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

namespace tp = orv::touch_play;
using MB = engine::MouseButton;
using BS = engine::ButtonState;
using engine::TouchPhase;

struct RuleSeen {
  std::vector<std::pair<MB, BS>> mouse;
  std::vector<std::pair<engine::KeyCode, BS>> keys;
  int wheel = 0;
};
void watch_rules(engine::World& w) {
  RuleSeen& s = w.resource_mut<RuleSeen>();
  for (const auto& m : w.read<engine::MouseButtonInput>()) s.mouse.emplace_back(m.button, m.state);
  for (const auto& k : w.read<engine::KeyboardInput>()) s.keys.emplace_back(k.key_code, k.state);
  for (const auto& m : w.read<engine::MouseWheel>()) s.wheel += static_cast<int>(m.y);
}

struct RuleRig : toolkit_test::Toolkit {
  RuleRig() : toolkit_test::Toolkit(false, 800, 400) {
    world().insert_resource(engine::TimeUpdateStrategy{0.02f});
    world().init_resource<orv::touch::Fingers>();
    world().init_resource<orv::menu::MenuOptions>();
    world().init_resource<orv::menu::MenuState>();
    world().init_resource<orv::skills::Skills>();
    world().insert_resource(orv::touch::TouchPictures{});
    world().insert_resource(RuleSeen{});
    app.add_systems(engine::PreUpdate, tp::touch_controls).before(engine::InputSystems{});
    app.add_systems(engine::Update, watch_rules);
    go(orv::screen::Screen::Playing);
    fingers().touched = true;  // the device is used by touch
    frame();
  }
  ~RuleRig() {
    orv::touch::set_touch_active(false);
    orv::touch::set_bar_slide(0.0f);
  }
  orv::touch::Fingers& fingers() { return world().resource_mut<orv::touch::Fingers>(); }
  RuleSeen& seen() { return world().resource_mut<RuleSeen>(); }
  void touch(TouchPhase phase, std::uint64_t id, glm::vec2 p, int frames = 1) {
    world().write(engine::TouchInput{phase, p, id, window});
    for (int i = 0; i < frames; ++i) frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  bool left_held() { return world().resource<engine::ButtonInput<MB>>().pressed(MB::Left); }
  // A canvas point in the window, by the interface's canvas or by the bottom bar's.
  glm::vec2 on_canvas(glm::vec2 c) {
    const orv::ui::CanvasPlacement fit = tp::cover_of(world()).fit;
    return glm::vec2(fit.x, fit.y) + c * fit.scale;
  }
  glm::vec2 on_bar(glm::vec2 c) {
    const auto metrics = orv::ui::primary_window_metrics(world());
    const orv::ui::CanvasPlacement bar = orv::ui::ui_canvas_fit_sliding(*metrics, orv::ui::placement_env());
    return glm::vec2(bar.x, bar.y) + c * bar.scale;
  }
};

// While the loading screen covers the window no finger acts, and the button a finger held down
// before it is let go once it lifts (the finger's own lift fell under it).
TEST(TouchGuard, UnderTheLoadingScreenTheControlsStandStill) {
  RuleRig t;
  const glm::vec2 ground{300.0f, 150.0f};
  t.touch(TouchPhase::Started, 1, ground, 3);
  ASSERT_TRUE(t.left_held()) << "walking under the finger";
  const engine::Entity loading = t.world().spawn(orv::world::Loading{});
  t.frame();
  EXPECT_FALSE(t.fingers().first) << "the records start afresh";
  EXPECT_TRUE(t.fingers().touched) << "the device stays a touch one";
  t.touch(TouchPhase::Ended, 1, ground, 2);
  t.seen() = {};
  t.touch(TouchPhase::Started, 2, ground, 3);
  t.touch(TouchPhase::Ended, 2, ground, 3);
  EXPECT_TRUE(t.seen().mouse.empty()) << "a tap under the loading screen does nothing";
  EXPECT_FALSE(t.fingers().first);
  t.world().despawn(loading);
  t.frames(3);
  EXPECT_EQ(t.seen().mouse, (std::vector<std::pair<MB, BS>>{{MB::Left, BS::Released}}));
  EXPECT_FALSE(t.left_held());
  EXPECT_FALSE(t.fingers().first) << "no finger acts from before the lift";
}

// A finger going down near a button drawn smaller than a fingertip, on an open pane, acts at the
// button's centre until it lifts; with the full map open nothing snaps.
TEST(TouchSnap, AFingerNearASmallButtonActsAtItsCentreUntilItLifts) {
  RuleRig t;
  t.world().resource_mut<orv::ui::Panes>().open("test pane", 100, 100, 200, 150);
  const glm::vec2 centre = t.on_canvas({150.0f, 150.0f});
  const float scale = tp::cover_of(t.world()).fit.scale;
  engine::ComputedNode box;  // 20 x 20 canvas units
  box.size = glm::vec2(20.0f * scale);
  box.transform[2] = glm::vec3(centre, 1.0f);
  const engine::Entity button = t.world().spawn(engine::Button{}, box, engine::InheritedVisibility{true});
  t.world().insert_resource(engine::UiStack{{button}});
  t.frame();
  const glm::vec2 finger = centre + glm::vec2(14.0f, 12.0f) * scale;  // off the button, inside its 36 x 38 box
  t.touch(TouchPhase::Started, 5, finger);
  ASSERT_EQ(t.fingers().snaps.size(), 1u);
  EXPECT_EQ(t.fingers().first_start, centre);
  EXPECT_EQ(t.world().get<engine::Window>(t.window)->cursor_position, centre);
  t.touch(TouchPhase::Moved, 5, finger + glm::vec2(3.0f, 0.0f));
  EXPECT_EQ(t.fingers().first_pos, centre + glm::vec2(3.0f, 0.0f)) << "its moves keep the offset";
  t.touch(TouchPhase::Ended, 5, finger + glm::vec2(3.0f, 0.0f), 3);
  EXPECT_TRUE(t.fingers().snaps.empty());
  t.touch(TouchPhase::Started, 6, centre + glm::vec2(30.0f, 0.0f) * scale);
  EXPECT_TRUE(t.fingers().snaps.empty()) << "outside the grown box";
  t.touch(TouchPhase::Ended, 6, centre + glm::vec2(30.0f, 0.0f) * scale, 3);
  t.world().resource_mut<orv::ui::Panes>().open("map", 0, 0, 640, 430);
  t.frame();
  t.touch(TouchPhase::Started, 7, finger);
  EXPECT_TRUE(t.fingers().snaps.empty()) << "the open full map";
}

// While the desktop bottom bar stands, its potion keys press Q, W, E, R and its skill slots their
// digits; a slot held with the skill list open stores the skill in use. Slid away it takes nothing.
TEST(TouchBottomBar, ItsPotionKeysAndSkillSlotsWhileItStands) {
  RuleRig t;
  const auto pressed_keys = [&] {
    std::vector<engine::KeyCode> out;
    for (const auto& [k, s] : t.seen().keys)
      if (s == BS::Pressed) out.push_back(k);
    return out;
  };
  const auto tap = [&](glm::vec2 p, std::uint64_t id, int held_frames) {
    t.seen() = {};
    t.touch(TouchPhase::Started, id, p, held_frames);
    t.touch(TouchPhase::Ended, id, p, 4);
  };
  tap(t.on_bar({150.0f, 440.0f}), 1, 2);
  EXPECT_EQ(pressed_keys(), (std::vector<engine::KeyCode>{engine::KeyCode::KeyR}));
  tap(t.on_bar({381.0f, 440.0f}), 2, 2);
  EXPECT_EQ(pressed_keys(), (std::vector<engine::KeyCode>{engine::KeyCode::Digit5})) << "slot 4 of the first page";
  EXPECT_TRUE(t.seen().mouse.empty()) << "the bar's keys click nothing";
  tap(t.on_bar({200.0f, 440.0f}), 3, 2);
  EXPECT_TRUE(pressed_keys().empty()) << "between the potions and the slots";
  // Held 0.5 s with the list open: the skill in use goes into the slot, no digit.
  auto& skills = t.world().resource_mut<orv::skills::Skills>();
  skills.current_skill = 40;
  skills.list_open = true;
  tap(t.on_bar({230.0f, 440.0f}), 4, 25);
  EXPECT_EQ(t.world().resource<orv::skills::Skills>().hot_slots[0], 40);
  EXPECT_TRUE(pressed_keys().empty());
  orv::touch::set_bar_slide(1.0f);
  tap(t.on_bar({150.0f, 440.0f}), 5, 2);
  EXPECT_TRUE(pressed_keys().empty()) << "slid away: the potion buttons stand in for it";
}

// A tap on the interface's items waits 0.3 s for a second tap (a double tap is the item's right
// click); a press on a button is the button's at once; a drag from the current-skill box on the
// bottom bar scrolls nothing.
TEST(TouchTaps, ItemTapsWaitForASecondButtonsAndTheBarDoNot) {
  RuleRig t;
  t.world().insert_resource(orv::windows::PointerOverUi{true});  // the fingers land on a window
  const glm::vec2 item{300.0f, 150.0f};
  t.touch(TouchPhase::Started, 1, item, 3);
  t.seen() = {};
  t.touch(TouchPhase::Ended, 1, item, 2);
  EXPECT_TRUE(t.fingers().defer_taps);
  EXPECT_TRUE(t.fingers().tap_pending) << "the tap waits";
  EXPECT_TRUE(t.seen().mouse.empty());
  t.touch(TouchPhase::Started, 2, item + glm::vec2(5.0f, 0.0f), 3);
  t.touch(TouchPhase::Ended, 2, item + glm::vec2(5.0f, 0.0f), 4);
  EXPECT_EQ(std::ranges::count(t.seen().mouse, std::pair{MB::Right, BS::Pressed}), 1) << "the double tap's right click";
  t.frames(20);
  EXPECT_FALSE(t.left_held());

  // On a hovered button the press is the button's: the lift lets go at once, nothing waits.
  const engine::Entity button = t.world().spawn(engine::Button{}, engine::Interaction::Hovered);
  t.frame();
  t.touch(TouchPhase::Started, 3, item, 3);
  t.seen() = {};
  t.touch(TouchPhase::Ended, 3, item, 2);
  EXPECT_FALSE(t.fingers().tap_pending);
  EXPECT_EQ(t.seen().mouse, (std::vector<std::pair<MB, BS>>{{MB::Left, BS::Released}}));
  t.world().despawn(button);

  // A finger dragged up from the current-skill box sends no wheel steps.
  const glm::vec2 box = t.on_bar({400.0f, 450.0f});
  t.seen() = {};
  t.touch(TouchPhase::Started, 4, box, 3);
  t.touch(TouchPhase::Moved, 4, box - glm::vec2(0.0f, 45.0f), 3);
  t.touch(TouchPhase::Ended, 4, box - glm::vec2(0.0f, 45.0f), 3);
  EXPECT_EQ(t.seen().wheel, 0);
}

// A finger held still on a window for 0.45 s inspects: the hold is passed on once, at where the
// finger went down, its lift where it lifts, and the lift clicks nothing.
struct HoldSeen {
  std::vector<glm::vec2> held, lifted;
};
void watch_holds(engine::World& w) {
  HoldSeen& s = w.resource_mut<HoldSeen>();
  for (const auto& m : w.read<orv::fan::Held>()) s.held.emplace_back(m.x, m.y);
  for (const auto& m : w.read<orv::fan::Lifted>()) s.lifted.emplace_back(m.x, m.y);
}

TEST(TouchTaps, AHoldInspectsOnceAndItsLiftIsPassedOn) {
  RuleRig t;
  t.app.add_message<orv::fan::Held>();
  t.app.add_message<orv::fan::Lifted>();
  t.world().insert_resource(HoldSeen{});
  t.app.add_systems(engine::Update, watch_holds);
  t.world().insert_resource(orv::windows::PointerOverUi{true});  // the finger lands on a window
  const glm::vec2 item{300.0f, 150.0f};
  const auto& seen = t.world().resource<HoldSeen>();
  t.touch(TouchPhase::Started, 1, item, 20);  // 0.4 s at 0.02 s a frame
  EXPECT_TRUE(seen.held.empty()) << "not yet";
  t.touch(TouchPhase::Moved, 1, item + glm::vec2(3.0f, 0.0f), 40);
  EXPECT_EQ(seen.held, (std::vector<glm::vec2>{item})) << "once, where it went down";
  EXPECT_TRUE(seen.lifted.empty());
  t.seen() = {};
  const glm::vec2 lift = item + glm::vec2(4.0f, 2.0f);
  t.touch(TouchPhase::Ended, 1, lift, 20);
  EXPECT_EQ(seen.lifted, (std::vector<glm::vec2>{lift}));
  EXPECT_EQ(seen.held.size(), 1u);
  EXPECT_EQ(t.seen().mouse, (std::vector<std::pair<MB, BS>>{{MB::Left, BS::Released}})) << "the lift clicks nothing";
  EXPECT_FALSE(t.fingers().tap_pending);

  // A short tap neither inspects nor passes its lift on.
  t.touch(TouchPhase::Started, 2, item, 5);
  t.touch(TouchPhase::Ended, 2, item, 30);
  EXPECT_EQ(seen.held.size(), 1u);
  EXPECT_EQ(seen.lifted.size(), 1u);
}

// The touch plugin is the same on every platform: on a desktop without the phone switch its
// controls wait idle, and the first finger on a touch screen brings the round buttons.
TEST(TouchPlugin, WithoutThePhoneSwitchTheFirstFingerBringsTheControls) {
  orv::test::ScopedEnv env;
  env.unset("ORV_PHONE");
  toolkit_test::Toolkit t(false, 800, 400);
  t.world().insert_resource(engine::TimeUpdateStrategy{0.02f});
  t.world().init_resource<engine::Assets<engine::Image>>();
  t.app.add_plugins(orv::touch::TouchPlugin{});
  t.go(orv::screen::Screen::Playing);
  const auto pads = [&] {
    std::size_t n = 0;
    for (auto&& row : t.world().query<const tp::Pad>()) n += (static_cast<void>(row), 1);
    return n;
  };
  for (int i = 0; i < 3; ++i) t.frame();
  EXPECT_FALSE(t.world().resource<orv::touch::Fingers>().touched);
  EXPECT_EQ(pads(), 0u) << "idle on a desktop nobody touched";
  EXPECT_TRUE(t.world().get_resource<orv::touch::TouchPictures>()) << "the pictures are there from the start";
  t.world().write(engine::TouchInput{TouchPhase::Started, {300.0f, 150.0f}, 1, t.window});
  t.frame();
  t.frame();
  EXPECT_TRUE(t.world().resource<orv::touch::Fingers>().touched);
  EXPECT_TRUE(orv::touch::touch_active());
  EXPECT_EQ(pads(), 11u);
  t.world().write(engine::TouchInput{TouchPhase::Ended, {300.0f, 150.0f}, 1, t.window});
  t.frame();
  orv::touch::set_touch_active(false);
}

}  // namespace
