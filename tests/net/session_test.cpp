// Whole sessions against the Python test server on loopback ports.
#include "net/builders.hpp"
#include "net/server.hpp"
#include "net_test_support.hpp"
#include "test_server.hpp"

#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <variant>

namespace orv::net {
namespace {

using namespace std::chrono_literals;
using testing::TestServer;

// Collects the session's events until one satisfies `done` or the time is up.
struct EventLog {
  // Events are moved in here in order of arrival and stay, so later checks read this log instead
  // of asking the server again.
  std::vector<NetEvent> all;

  // Each call looks through the whole log from its start, so an event taken by an earlier wait
  // satisfies it at once. To wait for a second event of the same kind, count the ones already
  // logged and compare, as the switch back to character selection does.
  template <class Pred>
  bool wait(const Server& server, Pred done, std::chrono::milliseconds timeout = 10s) {
    auto until = std::chrono::steady_clock::now() + timeout;
    std::size_t checked = 0;
    for (;;) {
      for (NetEvent& e : take_events(server)) all.push_back(std::move(e));
      for (; checked < all.size(); ++checked) {
        if (done(all[checked])) return true;
      }
      // The time is checked only after the new events were looked at, so even a very short timeout
      // examines what has already arrived.
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(5ms);
    }
  }
  bool wait_status(const Server& server, const std::string& text, std::chrono::milliseconds timeout = 10s) {
    return wait(server, [&](const NetEvent& e) {
      auto* s = std::get_if<Status>(&e);
      return s && s->text == text;
    }, timeout);
  }
  template <class T>
  bool wait_for(const Server& server, std::chrono::milliseconds timeout = 10s) {
    return wait(server, [](const NetEvent& e) { return std::holds_alternative<T>(e); }, timeout);
  }
  // Returns copies in order of arrival, so back() is the latest one. It may be newer than the
  // event a wait stopped at, since a whole batch is logged before it is checked. Wait for the type
  // first: back() on an empty vector is undefined.
  template <class T>
  std::vector<T> of() const {
    std::vector<T> out;
    for (const NetEvent& e : all) {
      if (auto* v = std::get_if<T>(&e)) out.push_back(*v);
    }
    return out;
  }
  std::vector<std::string> statuses() const {
    std::vector<std::string> out;
    for (const Status& s : of<Status>()) out.push_back(s.text);
    return out;
  }
};

class Session : public ::testing::Test {
 protected:
  // Both values live outside any Server and would otherwise carry over from the test before.
  void SetUp() override {
    reset_last_packet_time_for_tests();
    clear_line_muted_for_tests();
  }
};

TEST_F(Session, LoginPickPlayAndSwitchCharacter) {
  // The script greets the player on entering the world and answers each D4 packet, the step sent
  // below, with a position whose last bytes, 05 06, come back as Moved 5, 6.
  auto test_server = TestServer::start({"--account", "Alpha:pw"},
                                       "at world\n"
                                       "  send C1 ** 0D \"System\"/10 \"welcome\"\n"
                                       "when C1 ?? D4\n"
                                       "  send C1 ** 15 02 00 05 06\n");
  ASSERT_TRUE(test_server);
  Server server = start_session(test_server->address());
  EventLog events;
  ASSERT_TRUE(events.wait_status(server, "connected"));
  // Comparing the whole list also shows that no other status came in between.
  EXPECT_EQ(events.statuses(), (std::vector<std::string>{"connecting", "connected"}));
  EXPECT_EQ(events.of<Connected>().size(), 1u);

  // A wrong password is refused and the session goes on.
  send_session_request(server, LoginCommand{"alpha", "nope"});
  ASSERT_TRUE(events.wait_for<Refused>(server));
  EXPECT_EQ(events.of<Refused>().back().text, "That account doesn't exist.");
  send_session_request(server, PickCommand{"Hero"});  // dropped before login
  // Typed with a capital: tried lower-case first (unknown), then as typed.
  send_session_request(server, LoginCommand{"Alpha", "pw"});
  ASSERT_TRUE(events.wait_for<CharacterList>(server));
  EXPECT_EQ(events.statuses().back(), "logged in");
  auto logins = test_server->recorded("game");
  // One packet for "alpha" with the wrong password, then two for "Alpha": lower case, then as
  // typed.
  ASSERT_GE(logins.size(), 3u);
  // Eleven characters cover the first four bytes. The second is the packet's length, 3c or 60
  // bytes, just as the seven-byte step below has 07.
  EXPECT_EQ(logins[0].substr(0, 11), "c3 3c f1 01");

  CharacterList list = events.of<CharacterList>().back();
  ASSERT_EQ(list.characters.size(), 1u);
  EXPECT_EQ(list.characters[0].name, "Hero");
  EXPECT_EQ(list.characters[0].level, 10);
  // A login alone does not make the session online; entering the world with a character does.
  EXPECT_FALSE(is_online(server));

  send_session_request(server, PickCommand{"Hero"});
  ASSERT_TRUE(events.wait_status(server, "playing as Hero"));
  EXPECT_TRUE(is_online(server));
  auto entered = events.of<EnteredWorld>();
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].x, 130);
  EXPECT_EQ(entered[0].y, 140);
  EXPECT_EQ(entered[0].money, 9999u);
  EXPECT_EQ(events.of<VitalsMax>().back(), (VitalsMax{110, 60}));

  ASSERT_TRUE(events.wait_for<Notice>(server));
  EXPECT_EQ(events.of<Notice>().back().text, "welcome");

  send_step(server, 0x10, 0x20, 3);
  ASSERT_TRUE(events.wait_for<Moved>(server));
  EXPECT_EQ(events.of<Moved>().back(), (Moved{std::nullopt, std::nullopt, 5, 6}));
  EXPECT_EQ(answer_wait_secs(server), 0.0f);  // the answer came

  // Back to character selection on the same connection.
  std::size_t lists = events.of<CharacterList>().size();
  // The session counts as offline as soon as the logout is sent, before the server has answered.
  send_logout(server, kLogoutSwitchCharacter);
  EXPECT_FALSE(is_online(server));
  send_talk_end(server);  // offline now: dropped
  ASSERT_TRUE(events.wait(server, [&](const NetEvent&) { return events.of<CharacterList>().size() > lists; }));

  // Read only after the second list has arrived, when the server has already handled the packets
  // looked for here.
  auto sent = test_server->recorded("game");
  EXPECT_NE(std::find(sent.begin(), sent.end(), "c1 07 d4 10 20 31 30"), sent.end());
  // The last byte is the logout type: 01 for the switch, where quitting sends 00.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "c3 05 f1 02 01"), sent.end());
  EXPECT_EQ(std::find(sent.begin(), sent.end(), "c1 03 31"), sent.end());
  // The list is asked for twice, after the login and after the switch.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "c1 05 f3 00 00"), 2);
}

// An account typed in capitals beyond ASCII is tried in the full Unicode lower case first: the
// dotted capital I lowers to i and a combining dot, so the server's "i\u0307lker" logs in at once.
TEST_F(Session, AnAccountInCapitalsOfAnyScriptLogsInInItsUnicodeLowerCase) {
  auto test_server = TestServer::start({"--account", "i\u0307lker:pw"});
  ASSERT_TRUE(test_server);
  Server server = start_session(test_server->address());
  EventLog events;
  ASSERT_TRUE(events.wait_status(server, "connected"));
  send_session_request(server, LoginCommand{"\u0130LKER", "pw"});
  // Waiting for either outcome lets a refusal fail the test at once instead of after the full ten
  // seconds.
  ASSERT_TRUE(events.wait(server, [](const NetEvent& e) {
    return std::holds_alternative<CharacterList>(e) || std::holds_alternative<Refused>(e);
  }));
  EXPECT_TRUE(events.of<Refused>().empty());
  EXPECT_EQ(events.statuses().back(), "logged in");
  const auto sent = test_server->recorded("game");
  // Exactly one login packet proves that the first spelling was accepted; trying the typed form as
  // well would make it two.
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& p) { return p.starts_with("c3 3c f1 01"); }), 1);
}

TEST_F(Session, QuitWaitsForTheServerAndLeavesQuietly) {
  auto test_server = TestServer::start();
  ASSERT_TRUE(test_server);
  // Log lines come from the session and writer threads.
  std::mutex logged_mutex;
  std::vector<std::string> logged;
  // The quit happens while the Server is being destroyed, when no events can be taken from it any
  // more, so the log is the way to see its steps.
  int layer = engine::log::add_layer([&](const engine::log::Record& r) {
    std::lock_guard lock(logged_mutex);
    if (r.target == "orv_client::net") logged.emplace_back(r.message);
  });
  EventLog events;
  {
    Server server = start_session(test_server->address());
    ASSERT_TRUE(events.wait_status(server, "connected"));
    send_session_request(server, LoginCommand{"tester", "secret"});
    ASSERT_TRUE(events.wait_for<CharacterList>(server));
    send_session_request(server, PickCommand{"Hero"});
    ASSERT_TRUE(events.wait_status(server, "playing as Hero"));
  }  // dropping the online Server sends a quit, closes our side and waits for the end
  // Matches the start of a line only, because some lines go on with a part that varies, such as
  // the one ending in "let us go in ".
  auto has = [&](const std::string& prefix) {
    std::lock_guard lock(logged_mutex);
    return std::any_of(logged.begin(), logged.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  // The writer may still be on its way to the empty packet when the session has ended.
  for (int i = 0; i < 200 && !has("net: our side of the game server line closed"); ++i) std::this_thread::sleep_for(10ms);
  engine::log::remove_layer(layer);
  EXPECT_TRUE(has("net: leaving the world (connection dropped): logout sent (type 0)"));
  EXPECT_TRUE(has("net: our side of the game server line closed"));
  EXPECT_TRUE(has("net: the server let us go in "));
  EXPECT_TRUE(has("net: session over after we left (logged out)"));
  auto sent = test_server->recorded("game");
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "c3 05 f1 02 00"), 1);
}

TEST_F(Session, RefusalsOfTheConnectDialogue) {
  struct Case {
    std::vector<std::string> args;
    // Null means that the session ends with a status and no Refused event, so the test waits for
    // the status instead.
    const char* refused;  // or nothing
    const char* status;   // the last status
  };
  // After a refusal the last status stays "connecting": no offline status follows. The text for
  // the too old client contains its own patch number, 59, so this row has to change along with
  // that number.
  for (const Case& c : {
           Case{{"--bad-signature"}, "This app plays only on Tarnvale's servers.", "connecting"},
           Case{{"--no-brand"}, "This app plays only on Tarnvale's servers.", "connecting"},
           Case{{"--too-old", "60"}, "This Tarnvale is older than the server (it wants patch 60, this is 59). Restart it to update.", "connecting"},
           Case{{"--short-proof"}, nullptr, "offline: bad server info"},
       }) {
    auto test_server = TestServer::start(c.args);
    ASSERT_TRUE(test_server);
    Server server = start_session(test_server->address());
    EventLog events;
    if (c.refused) {
      ASSERT_TRUE(events.wait_for<Refused>(server)) << c.args[0];
      EXPECT_EQ(events.of<Refused>().back().text, c.refused);
    } else {
      ASSERT_TRUE(events.wait_status(server, c.status)) << c.args[0];
    }
    std::this_thread::sleep_for(50ms);
    // The predicate is never true, so this just collects late events for 50 ms. Without it, a
    // status arriving after the awaited event would be missed and back() would not be the last
    // one.
    events.wait(server, [](const NetEvent&) { return false; }, 50ms);
    EXPECT_EQ(events.statuses().back(), c.status) << c.args[0];
    // The dialogue failed before the game server was reached, so nothing was sent there.
    EXPECT_TRUE(test_server->recorded("game").empty()) << c.args[0];
  }
}

TEST_F(Session, LineEnds) {
  {  // Nobody listening (port 1: a freed ephemeral port could go to another test's server).
    Server server = start_session("127.0.0.1:1");
    EventLog events;
    EXPECT_TRUE(events.wait_status(server, "offline: no server"));
  }
  {  // The server closes the line while the client waits for a login.
    auto test_server = TestServer::start({}, "at connect\n  close\n");
    ASSERT_TRUE(test_server);
    Server server = start_session(test_server->address());
    EventLog events;
    EXPECT_TRUE(events.wait_status(server, "offline: server closed the connection", 5s));
  }
  {  // A short login answer ends the session.
    auto test_server = TestServer::start({"--short-login-reply"});
    ASSERT_TRUE(test_server);
    Server server = start_session(test_server->address());
    EventLog events;
    ASSERT_TRUE(events.wait_status(server, "connected"));
    send_session_request(server, LoginCommand{"tester", "secret"});
    EXPECT_TRUE(events.wait_status(server, "offline: short login reply"));
  }
  {  // The line-dead cut: the socket closed under the reader.
    auto test_server = TestServer::start();
    ASSERT_TRUE(test_server);
    Server server = start_session(test_server->address());
    EventLog events;
    ASSERT_TRUE(events.wait_status(server, "connected"));
    send_session_request(server, LoginCommand{"tester", "secret"});
    ASSERT_TRUE(events.wait_for<CharacterList>(server));
    send_session_request(server, PickCommand{"Hero"});
    ASSERT_TRUE(events.wait_status(server, "playing as Hero"));
    cut_line(server);
    // The reason after "offline: " is left open, so this compares the prefix; wait_status() would
    // need the exact text.
    ASSERT_TRUE(events.wait(server, [](const NetEvent& e) {
      auto* s = std::get_if<Status>(&e);
      return s && s->text.rfind("offline: ", 0) == 0;
    }));
    EXPECT_FALSE(is_online(server));
  }
}

TEST(ServerRecords, WithoutASession) {
  // A Server built by hand, with shared state but no session behind it. The unique_ptr owns the
  // state; raw is kept only to reach shared later and is valid as long as server is.
  ServerState* raw = new ServerState;
  raw->shared = std::make_shared<SessionShared>();
  Server server{std::unique_ptr<ServerState>(raw)};
  // One more than the record holds: 17 uses leave 16 slots. Taking them empties the record, so the
  // second take finds nothing.
  for (int i = 0; i < 17; ++i) send_use_item(server, static_cast<std::uint8_t>(i));
  auto used = take_used_item_slots(server);
  EXPECT_EQ(used.size(), 16u);  // recorded even offline, at most 16
  EXPECT_TRUE(take_used_item_slots(server).empty());

  send_drop_item(server, 3, 4, 1);
  EXPECT_TRUE(drop_requested_at(server, 3, 4));
  // The same numbers swapped must not match, which catches x and y being mixed up.
  EXPECT_FALSE(drop_requested_at(server, 4, 3));

  EXPECT_FALSE(warp_requested_recently(server));
  send_chat_line(server, "me", "/MOVE town");
  EXPECT_TRUE(warp_requested_recently(server));
  // Without this the earlier "/MOVE" would still count as recent and hide whether "/mov" is
  // recognised. The command matches in any letter case, but not when cut short.
  clear_warp_request(server);
  send_chat_line(server, "me", "/mov town");
  EXPECT_FALSE(warp_requested_recently(server));

  EXPECT_EQ(answer_wait_secs(server), 0.0f);
  start_answer_wait(server);  // offline: no wait starts
  EXPECT_EQ(answer_wait_secs(server), 0.0f);

  // No session ever stored a socket, so there is nothing to close and the call says so.
  EXPECT_FALSE(close_socket_slot(*raw->shared));

  // The account is remembered even though no session takes the command. The slot belongs to no
  // Server, so it is cleared again here and does not reach other tests.
  send_session_request(server, LoginCommand{"acc", "pass"});
  EXPECT_EQ(account_slot()->account, "acc");
  clear_account_slot();
  EXPECT_FALSE(account_slot());
}


}  // namespace
}  // namespace orv::net
