#pragma once
// A headless world with the online and login plugins, a manual clock and sessions that the test
// plays: every dial hands out a session whose commands the test reads and whose events it sends.
#include "engine/core/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/log/log.hpp"
#include "login/flow.hpp"
#include "login/front/web_jobs.hpp"
#include "login/front/front_state.hpp"
#include "login/plugin.hpp"
#include "screen/screen.hpp"
#include "login/front/restart.hpp"
#include "login/test_hooks.hpp"
#include "net/server_address.hpp"
#include "net/server.hpp"
#include "online/online.hpp"
#include "web/replies.hpp"
#include "world/maps/loading_screen.hpp"
#include "world/systems.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace login_test {

using orv::login::FrontState;
using orv::screen::Screen;

// One played session: the test's ends of its queues.
struct PlayedSession {
  std::string address;
  engine::Sender<orv::net::NetEvent> events;
  engine::Receiver<orv::net::SessionCommand> commands;
};

// The sessions dialled so far, newest last.
inline std::deque<PlayedSession>& sessions() {
  static std::deque<PlayedSession> list;
  return list;
}

inline orv::net::Server played_dial(const std::string& address) {
  auto state = std::make_unique<orv::net::ServerState>();
  auto [event_tx, event_rx] = engine::channel<orv::net::NetEvent>();
  auto [command_tx, command_rx] = engine::channel<orv::net::SessionCommand>();
  state->events = std::move(event_rx);
  state->commands = std::move(command_tx);
  state->shared = std::make_shared<orv::net::SessionShared>();
  sessions().push_back(PlayedSession{address, std::move(event_tx), std::move(command_rx)});
  return orv::net::Server(std::move(state));
}

// Log lines of the login target, kept while the fixture lives.
struct LogLines {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;
  LogLines() {
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~LogLines() { engine::log::remove_layer(id); }
  int count(std::string_view text) {
    std::lock_guard lock(mutex);
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
};

class LoginWorld : public ::testing::Test {
 protected:
  std::unique_ptr<engine::App> app;
  LogLines log;

  // The world's loading screen and its hold on the keys, for tests that enter the world.
  static void add_loading_screen(engine::App& app) {
    app.insert_resource(engine::ButtonInput<engine::KeyCode>{});
    app.add_systems(engine::Update, orv::world::raise_loading_on_request);
    app.add_systems(engine::PreUpdate, orv::world::block_input_while_loading);
  }
  std::size_t loading_screens() { return world().count<orv::world::Loading>(); }
  // Holds a key down for a frame: whether it reached the systems after the input stage.
  bool key_gets_through() {
    world().resource_mut<engine::ButtonInput<engine::KeyCode>>().press(engine::KeyCode::KeyA);
    frame();
    const bool through = world().resource<engine::ButtonInput<engine::KeyCode>>().pressed(engine::KeyCode::KeyA);
    world().resource_mut<engine::ButtonInput<engine::KeyCode>>().release_all();
    return through;
  }
  std::filesystem::path home;

  void SetUp() override {
    sessions().clear();
    home = std::filesystem::path(::testing::TempDir()) / ("login_" + std::to_string(::getpid()) + "_" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "orv-client");
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XDG_RUNTIME_DIR");
    for (const char* v : {"ORV_USER", "ORV_PASS", "ORV_CHAR", "ORV_CLASS", "ORV_GATES", "ORV_OFFSCREEN", "ORV_REGISTER",
                          "ORV_SELECT_ANYWAY", "ORV_RESTART", "ORV_FRONT", "ORV_FRONT_HTTPS"}) {
      ::unsetenv(v);
    }
    ::setenv("ORV_SERVER", "127.0.0.1:1", 1);
    ::setenv("ORV_FRONT", "127.0.0.1:1", 1);  // the maintenance checks and the open lands fail at once
    orv::net::set_world_offset(0);
    orv::login::set_restart_expected_at(0);
    orv::login::forget_orv_pass();
  }

  void TearDown() override {
    app.reset();  // joins the login's background jobs: none outlives the test
    EXPECT_FALSE(orv::login::maintenance_check_running());
    EXPECT_FALSE(orv::login::lands_request_busy());
    std::filesystem::remove_all(home);
  }

  // Builds the world (after the test has set its switches and files) and runs the first frame;
  // `more` adds the plugins a test needs beside the login's.
  void start(double step = 0.1, const std::function<void(engine::App&)>& more = {}) {
    app = std::make_unique<engine::App>();
    app->insert_resource(engine::TimeUpdateStrategy{step});
    if (more) more(*app);
    app->insert_resource(orv::login::Dialer{played_dial});
    app->add_plugins(orv::online::OnlinePlugin{});
    app->add_plugins(orv::login::LoginPlugin{});
    // The web module's reply channel, through which the registration answers.
    app->insert_resource(orv::web::make_web_replies());
    app->add_message<orv::web::Registered>();
    app->add_systems(engine::Update, orv::web::drain_web_replies);
    add_loading_screen(*app);
    ASSERT_TRUE(app->finish());
    frame();
  }

  engine::World& world() { return app->world(); }
  void frame() { app->update(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Runs frames until the game clock has passed `secs` more seconds.
  void wait(double secs) {
    double until = now() + secs;
    while (now() < until - 1e-9) frame();
  }
  double now() { return world().resource<engine::Time>().elapsed_secs_f64; }

  FrontState& state() { return world().resource_mut<FrontState>(); }
  Screen screen() { return world().resource<engine::State<Screen>>().current; }

  PlayedSession& session() { return sessions().back(); }
  // The server's events arrive, and one frame runs.
  void server_says(orv::net::NetEvent event) {
    session().events.send(std::move(event));
    frame();
  }
  // Every command the client has sent on the newest session so far.
  std::vector<orv::net::SessionCommand> commands() {
    std::vector<orv::net::SessionCommand> out;
    for (;;) {
      auto got = session().commands.try_recv();
      if (!got.ok()) break;
      out.push_back(std::move(*got));
    }
    return out;
  }
};

inline orv::net::CharacterEntry character(std::string name) {
  orv::net::CharacterEntry c;
  c.name = std::move(name);
  return c;
}

inline orv::net::CharacterList character_list(std::vector<std::string> names, std::uint8_t flags = 0) {
  orv::net::CharacterList list;
  for (auto& n : names) list.characters.push_back(character(n));
  list.list_flags = flags;
  return list;
}

}  // namespace login_test
