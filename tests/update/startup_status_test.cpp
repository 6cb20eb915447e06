// The start-up status over the showcase: what the update is doing, how far the start got and the
// showcase's tip, drawn only while the showcase runs over the login screen; without it the foot
// status line stays. Without the showcase a download shows on the loading picture and bar.
#include "engine/core/world.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "update/plugin.hpp"
#include "world/maps/loading_screen.hpp"
#include "world/systems.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace orv::update;

std::vector<std::string> texts(engine::World& world) {
  std::vector<std::string> out;
  for (auto [e, text] : world.query<const engine::Text>()) out.push_back(text.text);
  std::ranges::sort(out);
  return out;
}

bool shows(engine::World& world, std::string_view text) { return std::ranges::count(texts(world), std::string(text)) > 0; }

TEST(StartupStatus, TheShowcaseCarriesTheStatusBarAndTipUntilItEnds) {
  engine::World world;
  UpdateState state;
  state.checking = true;
  world.insert_resource(std::move(state));
  world.insert_resource(ShowcaseUp{true, "Hold Shift to walk."});
  world.run_system(update_notice_system);
  world.flush();
  EXPECT_TRUE(shows(world, "Checking for updates \u00b7 this is build 1897 (1.3.59)")) << ::testing::PrintToString(texts(world));
  EXPECT_TRUE(shows(world, "Tip: Hold Shift to walk."));

  world.resource_mut<UpdateState>().checking = false;
  world.resource_mut<UpdateState>().self_update = true;
  world.run_system(update_notice_system);
  world.flush();
  EXPECT_TRUE(shows(world, "Up to date \u00b7 build 1897 (1.3.59) \u00b7 starting")) << ::testing::PrintToString(texts(world));
  EXPECT_FALSE(shows(world, "Checking for updates \u00b7 this is build 1897 (1.3.59)")) << "the status is drawn again";

  // The showcase is over: the login's foot line alone.
  world.resource_mut<ShowcaseUp>().on = false;
  world.resource_mut<UpdateState>().status = "Playing this version.";
  world.run_system(update_notice_system);
  world.flush();
  EXPECT_EQ(texts(world), std::vector<std::string>{"Playing this version."});
}

// The world clears the map download's bar whenever no map downloads; the update's bar is its own.
TEST(StartupStatus, ADownloadWithoutTheShowcaseKeepsItsBarBesideTheWorldsSystems) {
  engine::World world;
  UpdateState state;
  state.notice = NoticeDownloading{10'000'000, 40'000'000};
  world.insert_resource(std::move(state));
  world.run_system(update_notice_system);
  world.flush();
  ASSERT_EQ(world.count<orv::world::FetchFill>(), 1u);
  ASSERT_EQ(world.count<orv::world::PictureLine>(), 1u);
  for (int frame = 0; frame < 2; ++frame) {
    world.run_system(orv::world::show_fetch_bar);
    world.run_system(update_notice_system);
    world.flush();
  }
  EXPECT_EQ(world.count<orv::world::FetchFill>(), 1u) << "the bar's fill went";
  std::size_t frames = 0;
  for (auto [e, node] : world.query<const engine::Node>(engine::With<engine::BorderColor>{})) frames += world.has<orv::world::FetchFill>(e) ? 0 : 1;
  EXPECT_EQ(frames, 1u) << "the bar's frame went";
}

}  // namespace
