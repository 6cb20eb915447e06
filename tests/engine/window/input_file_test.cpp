/*
 * Feeds lines of text commands to a headless app and checks the mouse, keyboard, touch and
 * screenshot messages they turn into, then checks how the frame loop ends. The lines are applied
 * by a PreUpdate system ordered before InputSystems, so the button states already reflect them
 * when the same update() returns. State shared with those systems lives in the test's locals and
 * is captured by reference.
 */
#include "engine/defaults/default_plugins.hpp"
#include "engine/window/input_file.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace {

TEST(InputFile, LinesBecomeThePrimaryWindowsInput) {
  engine::App app;
  engine::DefaultPlugins defaults;
  defaults.log.settings.to_stderr = false;
  defaults.window.headless = true;
  app.add_plugins(std::move(defaults));
  int frame = 0;
  app.add_systems(engine::PreUpdate,
                  engine::named("lines", [&frame](engine::World& w) {
                    if (frame == 0) {
                      // Ordinary commands are mixed with lines that must not add a message: the
                      // path-like shot, the shot without a name and the unknown touch phase. The
                      // exact list comparisons below would show any of them getting through.
                      engine::apply_input_lines(w, "# a click\ncursor 12 34\npress left\nwheel -2\nsqueeze left\npress AltLeft\nshot after-click\nshot ../../etc/x\nshot\ntype sec 1\nkey Enter\ntouch down 7 10 20\ntouch move 7 11 21\ntouch pinch 7 1 1\ntouch up 7 12 22\n");
                    } else if (frame == 1) {
                      // The releases wait for the second frame, so that just_pressed can be seen
                      // after the first update and just_released after the next.
                      engine::apply_input_lines(w, "release left\nrelease AltLeft\n");
                    }
                    ++frame;
                  }))
      .before(engine::InputSystems{});
  app.update();
  engine::World& w = app.world();
  const auto& mouse = w.resource<engine::ButtonInput<engine::MouseButton>>();
  EXPECT_TRUE(mouse.just_pressed(engine::MouseButton::Left));
  EXPECT_TRUE(mouse.pressed(engine::MouseButton::Left));
  const engine::Window* window = w.get<engine::Window>(*engine::primary_window(w));
  ASSERT_TRUE(window->cursor_position.has_value());
  EXPECT_EQ(*window->cursor_position, glm::vec2(12.0f, 34.0f));
  std::vector<float> wheels;
  for (const engine::MouseWheel& m : w.read<engine::MouseWheel>()) wheels.push_back(m.y);
  EXPECT_EQ(wheels, std::vector<float>{-2.0f});
  EXPECT_TRUE(w.resource<engine::ButtonInput<engine::KeyCode>>().just_pressed(engine::KeyCode::AltLeft));
  // Named keys carry their meaning; typed text comes one character at a time.
  std::vector<std::string> typed;
  bool enter = false;
  for (const engine::KeyboardInput& k : w.read<engine::KeyboardInput>()) {
    if (k.text) typed.push_back(*k.text);
    if (k.logical_key.named == engine::NamedKey::Enter) enter = true;
  }
  // Everything after "type " is typed, inner space included. The exact match also shows that the
  // Enter key adds no text of its own.
  EXPECT_EQ(typed, (std::vector<std::string>{"s", "e", "c", " ", "1"}));
  EXPECT_TRUE(enter);
  // A picture is asked for by a plain name only: a name that could leave the folder is refused.
  std::vector<std::string> shots;
  for (const engine::ShotAsked& s : w.read<engine::ShotAsked>()) shots.push_back(s.name);
  EXPECT_EQ(shots, std::vector<std::string>{"after-click"});
  // Fingers arrive as the platform's touch messages, in order.
  std::vector<std::pair<engine::TouchPhase, glm::vec2>> touches;
  for (const engine::TouchInput& t : w.read<engine::TouchInput>()) {
    EXPECT_EQ(t.id, 7u);
    touches.emplace_back(t.phase, t.position);
  }
  // The pinch line between the move and the lift leaves no trace. All three messages carry the id
  // 7 given in the lines.
  EXPECT_EQ(touches, (std::vector<std::pair<engine::TouchPhase, glm::vec2>>{{engine::TouchPhase::Started, {10, 20}},
                                                                            {engine::TouchPhase::Moved, {11, 21}},
                                                                            {engine::TouchPhase::Ended, {12, 22}}}));
  app.update();
  EXPECT_TRUE(w.resource<engine::ButtonInput<engine::MouseButton>>().just_released(engine::MouseButton::Left));
  EXPECT_TRUE(w.resource<engine::ButtonInput<engine::KeyCode>>().just_released(engine::KeyCode::AltLeft));
}

TEST(InputFile, KeyNamesAndTaps) {
  // Names must match exactly, including case: "space" is unknown, while "Space" works below.
  // "Unidentified" gives no key either.
  EXPECT_EQ(engine::key_code_from_name("Digit7"), engine::KeyCode::Digit7);
  EXPECT_EQ(engine::key_code_from_name("Unidentified"), std::nullopt);
  EXPECT_EQ(engine::key_code_from_name("space"), std::nullopt);

  engine::App app;
  engine::DefaultPlugins defaults;
  defaults.log.settings.to_stderr = false;
  defaults.window.headless = true;
  app.add_plugins(std::move(defaults));
  std::vector<engine::KeyCode> taps;
  bool done = false;
  app.add_systems(engine::PreUpdate, engine::named("lines", [&](engine::World& w) {
                    // Applied in the first frame only, so a later one could not overwrite the
                    // result. The returned list holds the tapped keys and leaves out the unknown
                    // name.
                    if (!done) taps = engine::apply_input_lines(w, "key Space\nkey NotAKey\n");
                    done = true;
                  }))
      .before(engine::InputSystems{});
  app.update();
  EXPECT_TRUE(app.world().resource<engine::ButtonInput<engine::KeyCode>>().just_pressed(engine::KeyCode::Space));
  EXPECT_EQ(taps, std::vector<engine::KeyCode>{engine::KeyCode::Space}) << "the caller lets the tapped keys go";
}

// Every way out of the frame loop (the window's close button, a termination signal, a feature's
// AppExit) ends in the Exiting schedule, once, with the world still there.
TEST(InputFile, EveryWayOutRunsTheExitingScheduleOnce) {
  // SIGTERM would end the test process by default, so the second way depends on the app having its
  // own handling in place by the time the signal is raised.
  const std::vector<std::function<void(engine::World&)>> ways = {
      [](engine::World& w) { engine::apply_input_lines(w, "close\n"); },
      [](engine::World&) { std::raise(SIGTERM); },
      [](engine::World& w) { w.write(engine::AppExit{0}); },
  };
  for (std::size_t i = 0; i < ways.size(); ++i) {
    engine::App app;
    engine::DefaultPlugins defaults;
    defaults.log.settings.to_stderr = false;
    defaults.window.headless = true;
    app.add_plugins(std::move(defaults));
    // frames_at_exit stays at -1 until the Exiting schedule has run.
    int frames = 0, exits = 0, frames_at_exit = -1;
    app.add_systems(engine::PreUpdate, engine::named("way out", [&](engine::World& w) {
                      // The counter is compared before it is increased, so the way out is taken in
                      // the third frame, when frames becomes 3.
                      if (frames++ == 2) ways[i](w);
                      // A fallback against an endless loop: the exit code 7 makes the check on
                      // run() fail where the test would otherwise hang.
                      if (frames > 50) w.write(engine::AppExit{7});  // no way out worked
                    }));
    app.add_systems(engine::Exiting, engine::named("count", [&](engine::World&) {
                      ++exits;
                      frames_at_exit = frames;
                    }));
    EXPECT_EQ(app.run(), 0) << "way " << i;
    // run() has already gone through the Exiting schedule. Asking for it again must not run it a
    // second time, so the count stays at 1.
    app.run_exiting();
    EXPECT_EQ(exits, 1) << "way " << i;
    // An immediate stop gives 3, so the limit allows two further frames before the loop ends.
    EXPECT_LE(frames_at_exit, 5) << "way " << i;
  }
}

}  // namespace
