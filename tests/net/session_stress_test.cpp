// Sessions started and dropped in quick succession on loopback: whatever the session was doing
// (dialling, waiting in the connect dialogue, at the front, in the world), dropping its Server
// joins the session and writer threads promptly, and no thread is left reading a gone Server.
#include "net/chat_room_line.hpp"
#include "net/server.hpp"
#include "net_test_support.hpp"
#include "support/threads.hpp"
#include "test_server.hpp"

#include "engine/net/socket.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace orv::net {
namespace {

using namespace std::chrono_literals;
using orv::test::no_threads_named;
using testing::TestServer;
using Clock = std::chrono::steady_clock;

// Drops are bounded: the logout wait of an online session is one second, the rest is immediate.
constexpr auto kDropBound = 5s;

// Takes events until one is the status `text` or the time is up.
bool wait_status(const Server& server, const std::string& text, std::chrono::milliseconds timeout = 10s) {
  auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    for (const NetEvent& e : take_events(server)) {
      if (auto* s = std::get_if<Status>(&e); s && s->text == text) return true;
    }
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

template <class T>
bool wait_for(const Server& server, std::chrono::milliseconds timeout = 10s) {
  auto until = Clock::now() + timeout;
  while (Clock::now() < until) {
    for (const NetEvent& e : take_events(server)) {
      if (std::holds_alternative<T>(e)) return true;
    }
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

// Drops the server and says how long the drop took.
Clock::duration drop(Server& server) {
  auto start = Clock::now();
  server = Server();
  return Clock::now() - start;
}

class SessionStress : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_last_packet_time_for_tests();
    clear_line_muted_for_tests();
  }
};

TEST_F(SessionStress, StartAndDropAtEveryStage) {
  auto test_server = TestServer::start();
  ASSERT_TRUE(test_server);
  // A listener that never accepts: the connect succeeds (the system's backlog) and the session
  // waits for a greeting that never comes.
  auto silent = engine::net::listen_loopback();
  ASSERT_TRUE(silent);
  std::string silent_address = "127.0.0.1:" + std::to_string(silent->port);
  // Nobody listens on port 1, and no test server gets it (they bind ephemeral ports): a freed
  // ephemeral port could go to another test's server meanwhile.
  const std::string closed_address = "127.0.0.1:1";

  constexpr int kCycles = 24;
  auto deadline = Clock::now() + 90s;
  for (int i = 0; i < kCycles && Clock::now() < deadline; ++i) {
    int stage = i % 6;
    SCOPED_TRACE("cycle " + std::to_string(i) + ", stage " + std::to_string(stage));
    Server server;
    switch (stage) {
      case 0:  // dropped while it dials
        server = start_session(test_server->address());
        break;
      case 1:  // nobody listening
        server = start_session(closed_address);
        ASSERT_TRUE(wait_status(server, "offline: no server"));
        break;
      case 2:  // stuck in the connect dialogue
        server = start_session(silent_address);
        ASSERT_TRUE(wait_status(server, "connecting"));
        std::this_thread::sleep_for(20ms);
        break;
      case 3:  // at the front, waiting for a login
        server = start_session(test_server->address());
        ASSERT_TRUE(wait_status(server, "connected"));
        break;
      case 4:  // choosing a character
        server = start_session(test_server->address());
        ASSERT_TRUE(wait_status(server, "connected"));
        send_session_request(server, LoginCommand{"tester", "secret"});
        ASSERT_TRUE(wait_for<CharacterList>(server));
        break;
      case 5:  // in the world
        server = start_session(test_server->address());
        ASSERT_TRUE(wait_status(server, "connected"));
        send_session_request(server, LoginCommand{"tester", "secret"});
        ASSERT_TRUE(wait_for<CharacterList>(server));
        send_session_request(server, PickCommand{"Hero"});
        ASSERT_TRUE(wait_status(server, "playing as Hero"));
        send_alive_report(server, 1000, 0);  // the writer has something to send too
        break;
    }
    EXPECT_LT(drop(server), kDropBound);
    EXPECT_TRUE(no_threads_named("orv-net-")) << "a session or writer thread outlived its Server";
  }
}

TEST_F(SessionStress, ReplacingAServerJoinsTheOldSession) {
  auto silent = engine::net::listen_loopback();
  ASSERT_TRUE(silent);
  std::string address = "127.0.0.1:" + std::to_string(silent->port);
  Server server = start_session(address);
  for (int i = 0; i < 10; ++i) {
    auto start = Clock::now();
    server = start_session(address);  // as the login flow dials again
    EXPECT_LT(Clock::now() - start, kDropBound);
    EXPECT_TRUE(orv::test::threads_named_at_most("orv-net-session", 1)) << "the old session outlived its Server";
  }
  drop(server);
  EXPECT_TRUE(no_threads_named("orv-net-"));
}

// A name look-up that never answers holds up neither the replacement of a Server nor its drop:
// the frame waits for no look-up, no session thread outlives its Server, and each look-up ends
// by itself once the resolver answers.
TEST_F(SessionStress, NoServerReplacementWaitsForANameLookUp) {
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int asked = 0, answered = 0;
    bool open = false;
  };
  auto gate = std::make_shared<Gate>();
  engine::net::set_lookup_for_tests(
      [gate](const std::string& host, std::uint16_t) -> engine::Outcome<std::vector<engine::net::Address>> {
        std::unique_lock lock(gate->mutex);
        ++gate->asked;
        gate->changed.notify_all();
        gate->changed.wait_for(lock, 30s, [&] { return gate->open; });
        ++gate->answered;
        gate->changed.notify_all();
        return engine::fail("no answer for " + host);
      });
  const auto asked = [&](int n) {
    std::unique_lock lock(gate->mutex);
    return gate->changed.wait_for(lock, 10s, [&] { return gate->asked >= n; });
  };
  Server server = start_session("slow.example:44405");
  ASSERT_TRUE(asked(1));
  auto start = Clock::now();
  server = start_session("slow.example:44406");  // the player picks another server group meanwhile
  EXPECT_LT(Clock::now() - start, kDropBound);
  EXPECT_TRUE(orv::test::threads_named_at_most("orv-net-session", 1)) << "the old session outlived its Server";
  ASSERT_TRUE(asked(2));
  EXPECT_LT(drop(server), kDropBound);
  EXPECT_TRUE(no_threads_named("orv-net-"));
  {
    std::unique_lock lock(gate->mutex);
    gate->open = true;
    gate->changed.notify_all();
    EXPECT_TRUE(gate->changed.wait_for(lock, 10s, [&] { return gate->answered == 2; }));
  }
  engine::net::set_lookup_for_tests({});
}

TEST_F(SessionStress, DroppingAChatRoomJoinsItsThreads) {
  set_server_proven();
  auto test_server = TestServer::start({"--chat-port", "0", "--chat-set", "1"});
  ASSERT_TRUE(test_server);
  ASSERT_NE(test_server->chat_port, 0);
  for (int i = 0; i < 6; ++i) {
    auto [event_tx, event_rx] = engine::channel<ChatRoomEvent>();
    auto [line_tx, line_rx] = engine::channel<Packet>();
    engine::Worker room = start_chat_room({std::move(event_tx), std::move(line_rx), "127.0.0.1", 7, 0x0102,
                                           static_cast<std::uint16_t>(test_server->chat_port - kChatRoomBasePort),
                                           "127.0.0.1"});
    if (i % 2 == 1) {
      auto members = event_rx.recv_timeout(10s);  // joined the room: the reader is running
      ASSERT_TRUE(members.ok());
    }
    auto start = Clock::now();
    room = engine::Worker();  // the friends module closes the room while the line still runs
    EXPECT_LT(Clock::now() - start, kDropBound);
    EXPECT_TRUE(no_threads_named("orv-chat-"));
  }
}

}  // namespace
}  // namespace orv::net
