/*
 * Steps the menu's leave countdown, and the wait for the server that can follow it, through
 * moments the tests choose, without running the app's frame loop. A choice enters through
 * start_leave, LeaveRig::at then runs both timing systems at a given second, and the outcome is
 * read from the Leaving and BackWait resources, the log and the ToServerList messages. The input
 * test calls the swallowing system directly instead.
 */
#include "menu/leaving.hpp"

#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "support/log_capture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

namespace menu = orv::menu;

struct LeaveRig {
  engine::App app;
  LeaveRig() {
    app.world().init_resource<menu::Leaving>();
    app.world().init_resource<menu::BackWait>();
    // The menu starts open so that a test can see a finished leave close it.
    app.world().init_resource<menu::MenuOptions>().menu_open = true;
    app.world().init_resource<engine::Time>();
    app.add_message<orv::screen::ToServerList>();
  }
  engine::World& w() { return app.world(); }
  // Takes an absolute time, not a step. The countdown runs first, so a wait it begins is already
  // seen by the timeout in the same call.
  void at(float seconds) {
    w().resource_mut<engine::Time>().elapsed_secs = seconds;
    menu::leave_countdown(w());
    menu::back_wait_timeout(w());
  }
  std::size_t server_list_asks() {
    std::size_t n = 0;
    for (const auto& m : w().read<orv::screen::ToServerList>()) (void)m, ++n;
    return n;
  }
};

TEST(Leaving, CountdownThenServerList) {
  LeaveRig r;
  // A clock that does not start at 0 shows that the five seconds run from the choice: chosen at 1,
  // the leave comes at 6.
  r.at(1.0f);
  menu::start_leave(r.w(), menu::LeaveKind::SelectServer);
  std::vector<int> shown;
  // Steps of 0.25 are exact in a float, so whole seconds are hit without drift: 5 shows from 1.0,
  // 4 from 2.0 and 1 from 5.0 to the last step, 5.75.
  for (float t = 1.0f; t < 5.9f; t += 0.25f) {
    r.at(t);
    if (shown.empty() || shown.back() != r.w().resource<menu::Leaving>().count_shown)
      shown.push_back(r.w().resource<menu::Leaving>().count_shown);
  }
  EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(r.server_list_asks(), 0u);
  r.at(6.0f);
  EXPECT_FALSE(r.w().resource<menu::Leaving>().kind);
  EXPECT_FALSE(r.w().resource<menu::MenuOptions>().menu_open);
  EXPECT_EQ(r.server_list_asks(), 1u);
}

// The count starts at 5 as it is chosen; each change after that logs one line, and the leave itself
// logs nothing more.
TEST(Leaving, EachChangeOfTheCountLogsTheCountdownsWords) {
  orv::test::LogCapture log;
  LeaveRig r;
  menu::start_leave(r.w(), menu::LeaveKind::SwitchCharacter);
  // The last step is 5.25, past the leave at 5, so a line logged by the leave itself would be
  // counted too.
  for (float t = 0.0f; t < 5.4f; t += 0.25f) r.at(t);
  ASSERT_TRUE(r.w().resource<menu::BackWait>().waiting) << "the leave has finished";
  for (int left = 4; left >= 1; --left)
    EXPECT_EQ(log.count(fmt::format("menu: leaving in {}: Moving back to character selection window. ({})", left, left)), 1)
        << left;
  // Equal totals for the narrow and the wide prefix mean the menu logged nothing but the
  // countdown.
  EXPECT_EQ(log.count("menu: leaving in"), 4);
  EXPECT_EQ(log.count("menu: "), 4);
}

TEST(Leaving, AChoiceStartsTheCountdownAfresh) {
  LeaveRig r;
  r.at(1.0f);
  menu::start_leave(r.w(), menu::LeaveKind::SelectServer);
  r.at(3.0f);
  // Two seconds into the first leave, the second choice replaces its kind, its start time and its
  // count.
  menu::start_leave(r.w(), menu::LeaveKind::ExitGame);
  const menu::Leaving& now = r.w().resource<menu::Leaving>();
  EXPECT_EQ(now.kind, menu::LeaveKind::ExitGame);
  EXPECT_EQ(now.since, 3.0f);
  EXPECT_EQ(now.count_shown, 5);
}

// While a leave counts down, held keys and buttons and those pressed or released this frame are
// all gone before the interface looks; without a leave they stay.
TEST(Leaving, NoKeyOrButtonGetsThroughTheCountdown) {
  for (const bool leaving : {false, true}) {
    LeaveRig r;
    auto& keys = r.w().init_resource<engine::ButtonInput<engine::KeyCode>>();
    auto& buttons = r.w().init_resource<engine::ButtonInput<engine::MouseButton>>();
    keys.press(engine::KeyCode::KeyW);
    // Moves KeyW from just pressed to held, so that its release below counts as a release of this
    // frame.
    keys.next_frame();
    keys.press(engine::KeyCode::Escape);
    keys.release(engine::KeyCode::KeyW);
    buttons.press(engine::MouseButton::Left);
    if (leaving) menu::start_leave(r.w(), menu::LeaveKind::ExitGame);
    menu::swallow_input_while_leaving(r.w());
    const auto& k = r.w().resource<engine::ButtonInput<engine::KeyCode>>();
    const auto& b = r.w().resource<engine::ButtonInput<engine::MouseButton>>();
    EXPECT_EQ(k.just_pressed(engine::KeyCode::Escape), !leaving);
    EXPECT_EQ(k.pressed(engine::KeyCode::Escape), !leaving);
    EXPECT_EQ(k.just_released(engine::KeyCode::KeyW), !leaving);
    EXPECT_EQ(b.just_pressed(engine::MouseButton::Left), !leaving);
    EXPECT_EQ(b.pressed(engine::MouseButton::Left), !leaving);
  }
}

TEST(Leaving, DeadHeroDelaysUntilTheRespawnOrTwelveSeconds) {
  for (const bool respawns : {true, false}) {
    LeaveRig r;
    const engine::Entity hero = r.w().spawn(orv::player::Player{.dead = true});
    menu::start_leave(r.w(), menu::LeaveKind::SelectServer);
    // Two seconds past the normal end the leave is still pending, and the count rests at 0 instead
    // of going negative.
    r.at(7.0f);
    EXPECT_TRUE(r.w().resource<menu::Leaving>().kind) << respawns;
    EXPECT_EQ(r.w().resource<menu::Leaving>().count_shown, 0);
    if (respawns) r.w().get_mut<orv::player::Player>(hero)->dead = false;
    // At 8 the revived hero lets the leave finish at once; at 11.9 a dead one still holds it,
    // until the limit at 12.
    r.at(respawns ? 8.0f : 11.9f);
    EXPECT_EQ(!r.w().resource<menu::Leaving>().kind, respawns);
    r.at(12.0f);
    EXPECT_FALSE(r.w().resource<menu::Leaving>().kind);
  }
}

TEST(Leaving, SwitchCharacterWaitsTenSecondsForTheServer) {
  LeaveRig r;
  menu::start_leave(r.w(), menu::LeaveKind::SwitchCharacter);
  r.at(5.0f);  // offline: no logout can go, the wait still starts
  EXPECT_TRUE(r.w().resource<menu::BackWait>().waiting);
  // The wait began at 5, when the countdown ended, so its ten seconds end at 15 and not at 10.
  r.at(14.9f);
  EXPECT_EQ(r.server_list_asks(), 0u);
  r.at(15.0f);
  EXPECT_FALSE(r.w().resource<menu::BackWait>().waiting);
  EXPECT_EQ(r.server_list_asks(), 1u);
  // Leaving the world clears a pending leave and the wait.
  menu::start_leave(r.w(), menu::LeaveKind::ExitGame);
  menu::close_menu_on_exit(r.w());
  EXPECT_FALSE(r.w().resource<menu::Leaving>().kind);
}

}  // namespace
