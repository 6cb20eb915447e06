// The helper's plugin as the program adds it: its chain runs only on the world screen, so key Z
// asks the server for nothing on any other screen.
#include "canvas/canvas.hpp"
#include "engine/input/keys.hpp"
#include "helper/helper_plugin.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "support/recording_session.hpp"
#include "ui/toolkit_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TEST(HelperPlugin, KeyZAsksForTheStartOnlyOnTheWorldScreen) {
  toolkit_test::Toolkit t(false);
  t.app.add_plugins(orv::helper::HelperPlugin{});
  engine::Receiver<orv::net::Packet> out;
  std::shared_ptr<orv::net::SessionShared> shared;
  t.world().insert_resource(test_support::recording_server(out, shared));
  orv::canvas::Stats stats;
  stats.level = 30;
  t.world().insert_resource(stats);
  const orv::net::Packet start{0xC1, 0x05, 0xBF, 0x51, 0x00};
  const auto starts = [&] {
    const std::vector<orv::net::Packet> sent = test_support::drain(out);
    return std::count(sent.begin(), sent.end(), start);
  };

  t.go(orv::screen::Screen::Select);
  t.tap(engine::KeyCode::KeyZ);
  EXPECT_EQ(starts(), 0) << "on the character screen";
  t.go(orv::screen::Screen::World);
  starts();
  t.tap(engine::KeyCode::KeyZ);
  EXPECT_EQ(starts(), 1) << "in the world";
}

}  // namespace
