// Fingers through the touch controls in a headless world: a finger on a choice pad clicks where the
// pointer stands, and the potion buttons take fingers only once the bottom bar is half away.
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/events.hpp"
#include "menu/menu_options.hpp"
#include "menu/menu_plugin.hpp"
#include "touch/buttons.hpp"
#include "touch/fingers.hpp"
#include "touch/pictures.hpp"
#include "touch/touch.hpp"
#include "touch_play/touch_nodes.hpp"
#include "touch_play/touch_plugin.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/pointer_over_ui.hpp"
#include "windows_core/records.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

namespace tp = orv::touch_play;

struct Seen {
  std::vector<engine::MouseButtonInput> mouse;
  std::vector<engine::KeyboardInput> keys;
};
void watch(engine::World& w) {
  Seen& s = w.resource_mut<Seen>();
  for (const auto& m : w.read<engine::MouseButtonInput>()) s.mouse.push_back(m);
  for (const auto& k : w.read<engine::KeyboardInput>()) s.keys.push_back(k);
}

struct FingerRig : toolkit_test::Toolkit {
  std::uint64_t next_id = 1;
  FingerRig() : toolkit_test::Toolkit(false, 800, 400) {
    world().insert_resource(engine::TimeUpdateStrategy{0.02f});
    world().init_resource<orv::touch::Fingers>();
    world().init_resource<orv::menu::MenuOptions>();
    world().init_resource<orv::menu::MenuState>();
    world().insert_resource(orv::touch::TouchPictures{});
    world().insert_resource(Seen{});
    app.add_systems(engine::PreUpdate, tp::touch_controls).before(engine::InputSystems{});
    app.add_systems(engine::Update, {tp::layout_touch_buttons, tp::show_choice_pads, orv::menu::ask_for_choice_pads, watch});
    go(orv::screen::Screen::Playing);
    world().resource_mut<orv::touch::Fingers>().touched = true;  // the device is used by touch
    frame();
  }
  ~FingerRig() {
    orv::touch::set_touch_active(false);
    orv::touch::set_bar_slide(0.0f);
  }
  Seen& seen() { return world().resource_mut<Seen>(); }
  // A finger down at p for a few frames (the queues leave one event a frame), then lifted.
  void tap(glm::vec2 p) {
    const std::uint64_t id = next_id++;
    world().write(engine::TouchInput{engine::TouchPhase::Started, p, id, window});
    for (int i = 0; i < 4; ++i) frame();
    world().write(engine::TouchInput{engine::TouchPhase::Ended, p, id, window});
    for (int i = 0; i < 4; ++i) frame();
  }
  std::vector<glm::vec2> pad_centres() {
    std::vector<glm::vec2> out;
    for (auto [e, n] : world().query<const engine::Node>(engine::With<tp::ChoicePad>{}))
      out.emplace_back(n.left.value + 26.0f, n.top.value + 26.0f);
    std::sort(out.begin(), out.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
    return out;
  }
};

using MB = engine::MouseButton;
using BS = engine::ButtonState;
std::vector<std::pair<MB, BS>> clicks(const Seen& s) {
  std::vector<std::pair<MB, BS>> out;
  for (const auto& m : s.mouse) out.emplace_back(m.button, m.state);
  return out;
}

// "Tap inspects" makes a tap only select; the menu then asks for the pads of the pointed item's
// two choices, and a finger on one carries it out with a click on the item under the pointer.
TEST(ChoicePadTaps, UnderTapInspectsAPadClicksTheItemUnderThePointer) {
  FingerRig t;
  t.world().insert_resource(orv::windows::Pointed{std::string("Move"), std::string("Sell"), 300.0f});
  t.frame();
  EXPECT_TRUE(t.pad_centres().empty()) << "tap inspects is off";
  EXPECT_FALSE(t.world().resource<orv::touch::Fingers>().tap_inspects);

  t.world().resource_mut<orv::menu::MenuState>().tap_inspects = true;
  t.frame();
  t.frame();
  EXPECT_TRUE(t.world().resource<orv::menu::MenuOptions>().choice_pads_wanted);
  EXPECT_TRUE(t.world().resource<orv::touch::Fingers>().tap_inspects);
  const std::vector<glm::vec2> pads = t.pad_centres();
  ASSERT_EQ(pads.size(), 2u);

  const glm::vec2 item{300.0f, 200.0f};
  t.world().get_mut<engine::Window>(t.window)->cursor_position = item;
  t.seen() = {};
  t.tap(pads[1] + glm::vec2(20.0f, 0.0f));
  EXPECT_EQ(clicks(t.seen()), (std::vector<std::pair<MB, BS>>{{MB::Right, BS::Pressed}, {MB::Right, BS::Released}}))
      << "the second pad: the item's right click, and its lift nothing more";
  EXPECT_EQ(t.world().get<engine::Window>(t.window)->cursor_position, item) << "the pointer stays on the item";
  t.seen() = {};
  t.tap(pads[0]);
  EXPECT_EQ(clicks(t.seen()), (std::vector<std::pair<MB, BS>>{{MB::Left, BS::Pressed}, {MB::Left, BS::Released}}));
  // Another finger still on the item holds the left button: the first pad's press must still be
  // a press.
  t.world().write(engine::MouseButtonInput{MB::Left, BS::Pressed, t.window});
  t.frame();
  t.seen() = {};
  bool pressed_again = false;
  const std::uint64_t id = t.next_id++;
  t.world().write(engine::TouchInput{engine::TouchPhase::Started, pads[0], id, t.window});
  for (int i = 0; i < 4; ++i) {
    t.frame();
    pressed_again |= t.world().resource<engine::ButtonInput<MB>>().just_pressed(MB::Left);
  }
  t.world().write(engine::TouchInput{engine::TouchPhase::Ended, pads[0], id, t.window});
  t.frame();
  EXPECT_EQ(clicks(t.seen()),
            (std::vector<std::pair<MB, BS>>{{MB::Left, BS::Released}, {MB::Left, BS::Pressed}, {MB::Left, BS::Released}}));
  EXPECT_TRUE(pressed_again);

  // Only a second choice: its pad stands alone in the second place and still clicks right.
  t.world().resource_mut<orv::windows::Pointed>().primary.reset();
  t.frame();
  t.frame();
  ASSERT_EQ(t.pad_centres().size(), 1u);
  t.seen() = {};
  t.tap(pads[0]);
  const auto rights = [&] { return std::ranges::count(clicks(t.seen()), std::pair{MB::Right, BS::Pressed}); };
  EXPECT_EQ(rights(), 0) << "no pad where the first stood";
  t.seen() = {};
  t.tap(pads[1]);
  EXPECT_EQ(rights(), 1);
}

// Taps on the interface under "Tap inspects" click nothing on their lift, yet each one still
// presses: a lift that let the left button stay held would swallow the next finger's press.
TEST(ChoicePadTaps, EveryTapThatOnlySelectsStillPresses) {
  FingerRig t;
  t.world().resource_mut<orv::menu::MenuState>().tap_inspects = true;
  t.world().insert_resource(orv::windows::PointerOverUi{true});  // the fingers land on a window
  t.frame();
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const std::uint64_t id = t.next_id++;
    bool pressed = false;
    t.world().write(engine::TouchInput{engine::TouchPhase::Started, {300, 200}, id, t.window});
    for (int i = 0; i < 3; ++i) {
      t.frame();
      pressed |= t.world().resource<engine::ButtonInput<MB>>().just_pressed(MB::Left);
    }
    t.world().write(engine::TouchInput{engine::TouchPhase::Ended, {300, 200}, id, t.window});
    for (int i = 0; i < 3; ++i) t.frame();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(t.world().resource<engine::ButtonInput<MB>>().pressed(MB::Left)) << "up with the finger";
  }
}

TEST(PotionButtons, HiddenAndUntouchableUntilTheBarIsHalfAway) {
  FingerRig t;
  const auto potion_pads = [&] {
    std::vector<bool> hidden;
    for (auto [e, pad, vis] : t.world().query<const tp::Pad, const engine::Visibility>())
      if (orv::touch::kButtons[pad.index].kind == orv::touch::ButtonKind::Potion) hidden.push_back(vis == engine::Visibility::Hidden);
    return hidden;
  };
  const auto key_q = [&] {
    for (const auto& k : t.seen().keys)
      if (k.key_code == engine::KeyCode::KeyQ && k.state == BS::Pressed) return true;
    return false;
  };
  struct Case {
    float slide;
    bool shown;
  } cases[] = {{0.0f, false}, {0.45f, false}, {1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slide);
    orv::touch::set_bar_slide(c.slide);
    t.frame();
    t.frame();
    EXPECT_EQ(potion_pads(), (std::vector<bool>{!c.shown, !c.shown}));
    const auto spots = orv::touch::button_spots(tp::button_frame(t.world()));
    t.seen() = {};
    t.tap(spots[9].centre);
    EXPECT_EQ(key_q(), c.shown);
  }
}

}  // namespace
