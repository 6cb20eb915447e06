// The sidebar on the real program: in the world, the O key opens the Hunting Tracker beside the
// tab strip with the hero's name and level from the server, and a click on the strip's second
// tab turns it into Target Info.
#include "engine/os/process.hpp"
#include "scripted_world.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace sidebar_e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(SidebarInTheWorld, TheOKeyOpensTheTrackerAndTheStripSwitchesToTargetInfo) {
  orv::e2e::ScriptedWorld w;
  // The scene at full resolution: the test compares its pixels beside the panel.
  ASSERT_TRUE(orv::e2e::start_world(w, "sidebar", {.env = {{"ORV_SCALE", "100"}}, .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  std::this_thread::sleep_for(2s);

  ASSERT_TRUE(orv::e2e::take_shot(w, "sidebar-closed"));
  orv::e2e::send_input(w.input, "key KeyO\n");
  ASSERT_TRUE(orv::e2e::printed(w, "sidebar: O, Hunting Tracker shown"));
  ASSERT_TRUE(orv::e2e::printed(w, "sidebar: Hunting Tracker drawn at 424,34: Xp { name: \"Hero\", level: 10"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "sidebar-tracker"));

  // The strip's second tab sits at (618, 67)-(638, 91) at the 640 x 480 canvas's scale 1.
  orv::e2e::send_input(w.input, "cursor 628 78\npress left\nrelease left\n");
  const bool switched = w.client.wait_line("sidebar: Target Info tab, Some(Target) open");

  (void)orv::e2e::stop_world(w);
  EXPECT_TRUE(switched) << w.client.log;

  const auto closed = orv::e2e::read_picture(w.shots / "sidebar-closed.png");
  const auto open = orv::e2e::read_picture(w.shots / "sidebar-tracker.png");
  ASSERT_TRUE(closed && open);
  orv::e2e::keep_picture(w.shots / "sidebar-tracker.png", "sidebar-tracker.png");
  ASSERT_EQ(open->width, 640u);
  // The tracker's pane (424, 34)-(614, 364) is drawn over the world; far left nothing changes much.
  EXPECT_GT(orv::e2e::changed_pixels(*closed, *open, 424, 34, 614, 364), 190 * 330 / 2);
  EXPECT_LT(orv::e2e::changed_pixels(*closed, *open, 220, 140, 260, 180), 40 * 40 / 4);
  fs::remove_all(w.home);
}

}  // namespace sidebar_e2e
