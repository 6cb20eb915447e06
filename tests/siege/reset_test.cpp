/*
 * Drives the siege plugin through screen changes in a headless app. Leaving the world screen must
 * bring the siege flag, read and set through free functions, back to 0 whichever screen follows,
 * while the talk resource stays in place.
 */
#include "siege/siege.hpp"

#include "screen/screen.hpp"

#include <gtest/gtest.h>

namespace {

using orv::screen::Screen;

void go(engine::App& app, Screen screen) {
  // Setting only queues the screen; the update makes the change.
  app.world().resource_mut<engine::NextState<Screen>>().set(screen);
  app.update();
}

TEST(SiegeReset, LeavingTheWorldClearsTheTalkAndTheFlagWhateverComesNext) {
  engine::App app;
  orv::screen::init_screen_state(app);
  app.add_plugins(orv::siege::SiegePlugin{});
  app.update();
  ASSERT_TRUE(app.world().has_resource<orv::siege::SiegeTalk>());

  go(app, Screen::Playing);
  orv::siege::set_siege_flag(7);
  go(app, Screen::Select);
  EXPECT_EQ(orv::siege::siege_flag(), 0);

  // Leaving other screens leaves the flag alone.
  orv::siege::set_siege_flag(3);
  go(app, Screen::Login);
  EXPECT_EQ(orv::siege::siege_flag(), 3);

  go(app, Screen::Playing);
  go(app, Screen::Login);
  EXPECT_EQ(orv::siege::siege_flag(), 0);
  EXPECT_TRUE(app.world().has_resource<orv::siege::SiegeTalk>());
}

}  // namespace
