// The watch in the world asks the front for the watched platform's build: a newer one is offered
// at the login with its download size, and the chat log reminds of it.
#include "update/state.hpp"
#include "update/watch.hpp"

#include "chat/chat_log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/http/test_server.hpp"
#include "engine/window/window.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <variant>

namespace {

using namespace orv;
using namespace std::chrono_literals;

// The watch starts at windows build 40 while the front lists linux 99 and windows 41. An offer of
// 41 therefore proves both that the right line was picked and that it was compared with the
// watched build.
TEST(WorldWatch, TheFrontsBuildOfTheWatchedPlatformIsOfferedWithItsSize) {
  orv::test::ScopedEnv env;
  ::TestServer front{[](const SeenRequest& r) {
    if (r.path != "/version") return http_reply(404, "");
    // 2500001 bytes is just over two and a half megabytes and is expected as 3, so cutting off the
    // fraction would fail the test.
    return http_reply(200, "linux\t99\nwindows-size\t2500001\nwindows\t41\n");
  }};
  env.set("ORV_FRONT", front.url("").substr(std::string("http://").size()));
  engine::World w;
  w.insert_resource(engine::Time{});
  w.insert_resource(chat::ChatLog{});
  update::UpdateState state;
  state.platform = "windows";
  w.insert_resource(std::move(state));
  w.insert_resource(update::make_watch_state("windows,40"));
  w.run_system(update::world_update_watch_system);  // asks
  // The answer arrives some time after the first run, so the system is run again until the notice
  // is no longer idle. After 10 s the loop gives up and the check for an offer below fails.
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    w.run_system(update::world_update_watch_system);
    if (!std::holds_alternative<update::NoticeIdle>(w.resource<update::UpdateState>().notice)) break;
    std::this_thread::sleep_for(5ms);
  }
  const auto* offered = std::get_if<update::NoticeOffered>(&w.resource<update::UpdateState>().notice);
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->build, 41u) << "the watched platform's line, not this one's";
  EXPECT_EQ(offered->megabytes, 3u);
  EXPECT_EQ(w.resource<chat::ChatLog>().lines.size(), 1u) << "one reminder";
}

TEST(WorldWatch, AsksAgainAtOnceWhenTheProgramComesBackToRunning) {
  orv::test::ScopedEnv env;
  // Atomic because the server's handler may count on another thread while the test reads the
  // number.
  std::atomic<int> asked{0};
  ::TestServer front{[&](const SeenRequest&) {
    ++asked;
    return http_reply(200, "windows\t41\n");
  }};
  env.set("ORV_FRONT", front.url("").substr(std::string("http://").size()));
  engine::World w;
  w.insert_resource(engine::Time{});
  w.add_message<engine::AppLifecycle>();
  update::UpdateState state;
  state.platform = "windows";
  w.insert_resource(std::move(state));
  w.insert_resource(update::make_watch_state("windows,40"));
  // Runs the system until the front was asked count times, or for 10 s at most, then 20 frames
  // more so that a surplus ask has a chance to show. When the count is already reached, as after
  // Suspended, just those 20 frames run.
  const auto frames_until = [&](int count) {
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until && asked < count;) {
      w.run_system(update::world_update_watch_system);
      std::this_thread::sleep_for(5ms);
    }
    for (int i = 0; i < 20; ++i) w.run_system(update::world_update_watch_system);
    return asked.load();
  };
  EXPECT_EQ(frames_until(1), 1) << "one ask, then the ten-minute rhythm";
  w.write(engine::AppLifecycle::Suspended);
  EXPECT_EQ(frames_until(1), 1) << "going away asks nothing";
  w.write(engine::AppLifecycle::Running);
  EXPECT_EQ(frames_until(2), 2) << "back in front: asked at once";
}

}  // namespace
