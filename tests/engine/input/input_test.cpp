/*
 * Drives the input plugin through an App one frame at a time: events are written into the World,
 * update() turns them into state resources such as ButtonInput, Modifiers and Touches, and the
 * checks read those resources. An event written before update() counts in that same frame, while
 * one written by a system during Update counts in the next. Just-pressed and just-released marks
 * last a single frame, so the order of writes, updates and checks matters in each test. Every test
 * builds its own App, so no input state passes from one to another.
 */
#include "engine/input/input.hpp"
#include "engine/input/synthetic_keys.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using engine::App;
using engine::KeyCode;
using engine::World;

// Fills in just the key code and the state and leaves the other fields at their defaults, which is
// enough for checks on ButtonInput and Modifiers. Tests that look at the logical key, text or
// window use synthetic_key instead.
engine::KeyboardInput key(KeyCode code, engine::ButtonState state) {
  engine::KeyboardInput k;
  k.key_code = code;
  k.state = state;
  return k;
}

// A resource that systems append to while a frame runs, so that the test can check afterwards what
// each one saw and in which order.
struct Seen {
  std::vector<std::string> lines;
};

TEST(Input, PressHoldReleaseAcrossFrames) {
  App app;
  app.add_plugins(engine::InputPlugin{});
  World& w = app.world();
  w.write(key(KeyCode::KeyA, engine::ButtonState::Pressed));
  app.update();
  // This reference is used only up to the next update; the later checks fetch the resource again
  // and so do not depend on it staying in place.
  auto& keys = w.resource<engine::ButtonInput<KeyCode>>();
  EXPECT_TRUE(keys.just_pressed(KeyCode::KeyA));
  EXPECT_TRUE(keys.pressed(KeyCode::KeyA));
  // Nothing is written for this frame: the just-pressed mark has to go by itself while the key
  // stays held.
  app.update();
  EXPECT_FALSE(w.resource<engine::ButtonInput<KeyCode>>().just_pressed(KeyCode::KeyA));
  EXPECT_TRUE(w.resource<engine::ButtonInput<KeyCode>>().pressed(KeyCode::KeyA));
  w.write(key(KeyCode::KeyA, engine::ButtonState::Released));
  app.update();
  EXPECT_TRUE(w.resource<engine::ButtonInput<KeyCode>>().just_released(KeyCode::KeyA));
  EXPECT_FALSE(w.resource<engine::ButtonInput<KeyCode>>().pressed(KeyCode::KeyA));
}

// A quick click whose press and release come in one frame is held in that frame and released in
// the next; a second click in the same frame is pressed again as the first is released (a release
// and a press in one frame are taken together), and released a frame later.
TEST(Input, APressAndItsReleaseInOneFrameAreSeenOverTwoFrames) {
  App app;
  app.add_plugins(engine::InputPlugin{});
  World& w = app.world();
  using engine::ButtonState;
  using engine::MouseButton;
  // The lambda returns by value, so each call takes a copy of the state as it is then. It has to
  // be called again after an update to see the new frame.
  auto mouse = [&] { return w.resource<engine::ButtonInput<MouseButton>>(); };
  auto keys = [&] { return w.resource<engine::ButtonInput<KeyCode>>(); };
  for (ButtonState s : {ButtonState::Pressed, ButtonState::Released, ButtonState::Pressed, ButtonState::Released})
    w.write(engine::MouseButtonInput{MouseButton::Left, s});
  w.write(key(KeyCode::KeyI, ButtonState::Pressed));
  w.write(key(KeyCode::KeyI, ButtonState::Released));
  w.write(engine::MouseButtonInput{MouseButton::Right, ButtonState::Pressed});  // another button goes its own way
  app.update();
  EXPECT_TRUE(mouse().just_pressed(MouseButton::Left));
  EXPECT_TRUE(mouse().pressed(MouseButton::Left));
  EXPECT_TRUE(keys().just_pressed(KeyCode::KeyI));
  EXPECT_TRUE(keys().pressed(KeyCode::KeyI));
  EXPECT_TRUE(mouse().pressed(MouseButton::Right));

  // (held, just pressed, just released) of the left button in the frames that follow.
  const std::vector<std::array<bool, 3>> expected = {{true, true, true}, {false, false, true}, {false, false, false}};
  // Frame 0 here is the second update since the writes. It takes the first release with the second
  // press, so all three flags are true; frame 1 takes the last release, and frame 2 has nothing
  // left to take.
  for (std::size_t f = 0; f < expected.size(); ++f) {
    app.update();
    const auto m = mouse();
    EXPECT_EQ((std::array<bool, 3>{m.pressed(MouseButton::Left), m.just_pressed(MouseButton::Left), m.just_released(MouseButton::Left)}),
              expected[f])
        << "frame " << f + 1;
    // KeyI had one press and one release, so its held-back release comes in the first following
    // frame, with no new press beside it.
    if (f == 0) {
      EXPECT_TRUE(keys().just_released(KeyCode::KeyI));
      EXPECT_FALSE(keys().pressed(KeyCode::KeyI));
    }
  }
  // The right button was pressed once and never released; holding back the left button's events
  // must not change it.
  EXPECT_TRUE(mouse().pressed(MouseButton::Right));

  // A held key released and pressed again with Shift in one frame (Shift+3 typed fast): the new
  // press comes in that frame, with Shift held.
  w.write(key(KeyCode::Digit3, ButtonState::Pressed));
  // This update makes Digit3 an already held key. Without it, the next events would follow a press
  // of the same frame, which is the split case tested above.
  app.update();
  w.write(key(KeyCode::Digit3, ButtonState::Released));
  w.write(key(KeyCode::ShiftLeft, ButtonState::Pressed));
  w.write(key(KeyCode::Digit3, ButtonState::Pressed));
  app.update();
  // Digit3 was down before this frame, so its release and new press are both taken now. Were the
  // press put off by a frame, it could arrive after Shift had been let go.
  EXPECT_TRUE(keys().just_pressed(KeyCode::Digit3));
  EXPECT_TRUE(keys().pressed(KeyCode::ShiftLeft));
}

TEST(Input, ASystemConsumesOrInjectsForTheSystemsAfterIt) {
  App app;
  app.add_plugins(engine::InputPlugin{});
  app.insert_resource(Seen{});
  // The chain at the end fixes the order: "consumer" runs before "later" in the same frame. The
  // expected lines depend on it, since "later" must see the state as "consumer" left it.
  app.add_systems(engine::Update,
                  {engine::named("consumer",
                                 [](World& w) {
                                   auto& keys = w.resource_mut<engine::ButtonInput<KeyCode>>();
                                   // The call reports whether the mark was set and removes it, so
                                   // the test and the removal are one step, and a system running
                                   // afterwards no longer finds the press.
                                   if (keys.clear_just_pressed(KeyCode::Escape)) w.resource_mut<Seen>().lines.push_back("consumed");
                                   keys.press(KeyCode::F1);  // injected
                                 }),
                   engine::named("later", [](World& w) {
                     const auto& keys = w.resource<engine::ButtonInput<KeyCode>>();
                     if (keys.just_pressed(KeyCode::Escape)) w.resource_mut<Seen>().lines.push_back("escape seen");
                     if (keys.just_pressed(KeyCode::F1)) w.resource_mut<Seen>().lines.push_back("f1 seen");
                   })})
      .chain();
  app.world().write(key(KeyCode::Escape, engine::ButtonState::Pressed));
  app.update();
  // Comparing the whole list also proves that "escape seen" was not added.
  EXPECT_EQ(app.world().resource<Seen>().lines, (std::vector<std::string>{"consumed", "f1 seen"}));
  // Consuming takes away the just-pressed mark only; the key itself still counts as held.
  EXPECT_TRUE(app.world().resource<engine::ButtonInput<KeyCode>>().pressed(KeyCode::Escape));
}

TEST(Input, FocusLossReleasesEverythingHeld) {
  App app;
  app.add_plugins(engine::InputPlugin{});
  World& w = app.world();
  w.write(key(KeyCode::ShiftLeft, engine::ButtonState::Pressed));
  w.write(engine::MouseButtonInput{engine::MouseButton::Left, engine::ButtonState::Pressed});
  app.update();
  EXPECT_TRUE(w.resource<engine::Modifiers>().shift);
  // No release events are written for Shift or the left button, so the releases checked below come
  // from the focus loss alone.
  w.write(engine::KeyboardFocusLost{});
  app.update();
  EXPECT_FALSE(w.resource<engine::ButtonInput<KeyCode>>().pressed(KeyCode::ShiftLeft));
  // The key is not silently forgotten: it gets a just-released mark, so code that waits for a
  // release still sees one.
  EXPECT_TRUE(w.resource<engine::ButtonInput<KeyCode>>().just_released(KeyCode::ShiftLeft));
  EXPECT_FALSE(w.resource<engine::ButtonInput<engine::MouseButton>>().pressed(engine::MouseButton::Left));
  EXPECT_FALSE(w.resource<engine::Modifiers>().shift);
}

TEST(Input, TouchesStartMoveAndEnd) {
  App app;
  app.add_plugins(engine::InputPlugin{});
  World& w = app.world();
  // The id 7 ties the three events of this touch together; the later Moved and Ended events find
  // it by that id.
  w.write(engine::TouchInput{engine::TouchPhase::Started, {10, 20}, 7});
  app.update();
  EXPECT_TRUE(w.resource<engine::Touches>().any_just_pressed());
  w.write(engine::TouchInput{engine::TouchPhase::Moved, {15, 20}, 7});
  app.update();
  EXPECT_FALSE(w.resource<engine::Touches>().any_just_pressed());
  // An ASSERT, because the next line dereferences the pointer and must not run when the touch is
  // missing.
  ASSERT_NE(w.resource<engine::Touches>().get(7), nullptr);
  EXPECT_EQ(w.resource<engine::Touches>().get(7)->position, glm::vec2(15, 20));
  w.write(engine::TouchInput{engine::TouchPhase::Ended, {16, 21}, 7});
  app.update();
  EXPECT_EQ(w.resource<engine::Touches>().get(7), nullptr);
  ASSERT_EQ(w.resource<engine::Touches>().ended.size(), 1u);
  // The ended record keeps where the touch began, (10, 20), and not the moved position (15, 20) or
  // the last one (16, 21).
  EXPECT_EQ(w.resource<engine::Touches>().ended[0].start, glm::vec2(10, 20));
}

// A key pressed by the program in one frame's update is seen as the platform's would be: down in
// the next frame's input step, up in the frame after the release was written, with the logical
// key and text a text field expects (Tab is Tab; a letter types nothing).
TEST(Input, SyntheticKeysReachTheKeyStateInTheNextFrame) {
  App app;
  app.add_plugins(engine::InputPlugin{});
  World& w = app.world();
  // A bare entity is enough here: it serves as the window id that the synthetic events carry.
  const engine::Entity window = w.spawn();
  struct Script {
    int frame = 0;
  };
  app.insert_resource(Script{});
  app.add_systems(engine::Update, engine::named("presser", [window](World& world) {
    // The post-increment gives 0 in the first update and 1 in the second. From 2 on the system
    // writes nothing.
    const int f = world.resource_mut<Script>().frame++;
    if (f == 0) {
      world.write(engine::synthetic_key(KeyCode::Tab, engine::ButtonState::Pressed, window));
      world.write(engine::synthetic_key(KeyCode::KeyD, engine::ButtonState::Pressed, window));
    }
    if (f == 1) world.write(engine::synthetic_key(KeyCode::Tab, engine::ButtonState::Released, window));
  }));
  // The presses are written in this frame's Update, after its input step has run, so the state
  // does not show them yet.
  app.update();
  EXPECT_FALSE(w.resource<engine::ButtonInput<KeyCode>>().pressed(KeyCode::Tab)) << "not before the next input step";
  // This frame's input step takes both presses, and then the system writes the release of Tab,
  // which the third update takes.
  app.update();
  EXPECT_TRUE(w.resource<engine::ButtonInput<KeyCode>>().just_pressed(KeyCode::Tab));
  EXPECT_TRUE(w.resource<engine::ButtonInput<KeyCode>>().just_pressed(KeyCode::KeyD));
  app.update();
  EXPECT_TRUE(w.resource<engine::ButtonInput<KeyCode>>().just_released(KeyCode::Tab));
  // The script never releases KeyD, so it is still held while Tab has gone up.
  EXPECT_TRUE(w.resource<engine::ButtonInput<KeyCode>>().pressed(KeyCode::KeyD));

  const engine::KeyboardInput tab = engine::synthetic_key(KeyCode::Tab, engine::ButtonState::Pressed, window);
  EXPECT_EQ(tab.logical_key, (engine::LogicalKey{engine::NamedKey::Tab, {}}));
  EXPECT_EQ(tab.text, std::optional<std::string>(""));
  EXPECT_FALSE(tab.repeat);
  EXPECT_EQ(tab.window, window);
  const engine::KeyboardInput d_up = engine::synthetic_key(KeyCode::KeyD, engine::ButtonState::Released, window);
  EXPECT_EQ(d_up.logical_key, (engine::LogicalKey{engine::NamedKey::Character, {}}));
  // A release carries no text at all, so a text field cannot insert something a second time when
  // the key goes up.
  EXPECT_EQ(d_up.text, std::nullopt);
  EXPECT_EQ(engine::synthetic_key(KeyCode::Escape, engine::ButtonState::Pressed, window).logical_key.named,
            engine::NamedKey::Escape);
  EXPECT_EQ(engine::synthetic_key(KeyCode::Enter, engine::ButtonState::Pressed, window).logical_key.named,
            engine::NamedKey::Enter);
}

}  // namespace
