// The account-status check: a login refused as blocked asks the front why, and its word reaches
// the login screen as an AccountStatus message.
#include "web/replies.hpp"

#include "engine/core/world.hpp"
#include "engine/http/test_server.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace orv;
using namespace std::chrono_literals;

// The front's handler locks the mutex to record a request and read the answer. Members are
// destroyed in reverse order, so front goes first, while the mutex, seen and answer that its
// handler reaches through this still exist.
struct StatusCheck : ::testing::Test {
  engine::World w;
  orv::test::ScopedEnv env;
  std::mutex mutex;
  std::vector<SeenRequest> seen;
  Reply answer = http_reply(200, R"({"status": "banned"})");
  ::TestServer front{[this](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    seen.push_back(r);
    return answer;
  }};

  void SetUp() override {
    env.set("ORV_FRONT", front.url("").substr(std::string("http://").size()));
    w.insert_resource(web::make_web_replies());
    w.add_message<net::NetEvent>();
    w.add_message<web::AccountStatus>();
  }
  // The account slot lies outside the World, so a login left there would carry over into the next
  // test.
  void TearDown() override { net::clear_account_slot(); }
  void login_as(std::string account) {
    net::send_session_request(net::Server{}, net::LoginCommand{std::move(account), "pw1"});
  }
  void refused(std::string text) { w.write(net::NetEvent{net::Refused{std::move(text)}}); }
  // Runs the check, waits for its jobs, then drains; the words that came out.
  std::vector<std::string> frame() {
    w.run_system(web::check_blocked_account);
    w.flush();
    // Without a WebJobs resource there is nothing to wait for. Otherwise the drain must not run
    // before the workers are done, or an answer still on its way would be missed; the 10 s limit
    // ends this loop even when a job is stuck.
    if (auto* jobs = w.get_resource_mut<web::WebJobs>()) {
      for (auto until = std::chrono::steady_clock::now() + 10s; jobs->workers.running() > 0 && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(2ms);
    }
    w.run_system(web::drain_web_replies);
    w.flush();
    std::vector<std::string> words;
    for (const web::AccountStatus& s : w.read<web::AccountStatus>()) words.push_back(s.status);
    // Ages out this round's refusals and words, so that a test can call frame() again and see the
    // new ones alone.
    w.update_messages();
    w.update_messages();
    return words;
  }
  std::size_t requests() {
    std::lock_guard lock(mutex);
    return seen.size();
  }
};

TEST_F(StatusCheck, ABlockedLoginAsksTheFrontForTheAccountsStatus) {
  login_as("anna");
  refused("That account is blocked.");
  refused("That account is blocked.");
  EXPECT_EQ(frame(), (std::vector<std::string>{"banned", "banned"}));
  // Locked after frame(), not before: the handler needs this mutex to answer, so holding it
  // earlier would stall both jobs until the wait ran out.
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/auth/status");
  EXPECT_EQ(seen[0].body, "anna\npw1");
}

TEST_F(StatusCheck, OtherRefusalsOrNoAccountAskNothing) {
  login_as("anna");
  refused("That account doesn't exist.");
  EXPECT_TRUE(frame().empty());
  net::clear_account_slot();
  refused("That account is blocked.");
  EXPECT_TRUE(frame().empty());
  EXPECT_EQ(requests(), 0u);
}

TEST_F(StatusCheck, AnswersWithoutAUsableWordGiveNoMessage) {
  login_as("anna");
  for (const Reply& r : {http_reply(200, R"({"status":"OK"})"), http_reply(200, "{}"), http_reply(503, R"({"status":"down"})")}) {
    answer = r;
    refused("That account is blocked.");
    EXPECT_TRUE(frame().empty()) << r.raw;
  }
  // Three requests show that the front was asked in each round, so the silence comes from the
  // answers: the word OK, no status, and a word under a 503.
  EXPECT_EQ(requests(), 3u);
}

TEST(RegistrationReply, OnlyA201MakesTheAccountAndTheTextIsTrimmed) {
  engine::World w;
  w.insert_resource(web::make_web_replies());
  w.add_message<web::Registered>();
  const auto sender = w.resource<web::WebReplies>().sender;
  // The replies go straight into the channel, with no server. 200 is a success code too, yet its
  // created flag stays false like that of 409.
  for (const auto& [status, text] : {std::pair<std::uint16_t, std::string>{201, " created \n"}, {409, "created\n"}, {200, "created"}})
    ASSERT_TRUE(sender.send(web::RegisteredReply{status, text}));
  w.run_system(web::drain_web_replies);
  std::vector<std::pair<std::string, bool>> got;
  for (const web::Registered& r : w.read<web::Registered>()) got.emplace_back(r.text, r.created);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"created", true}, {"created", false}, {"created", false}}));
}

// The session token is read with the one reader of web answers: a JSON object whose first "token"
// holds it, escapes read; text that is no JSON gives none.
TEST(SessionTokenAnswer, TheFirstTokenOfAJsonObject) {
  EXPECT_EQ(web::session_token_of(R"({"token": "abc", "token": "def"})"), std::optional<std::string>("abc"));
  EXPECT_EQ(web::session_token_of("{\f\"token\"\f:\f\"a\\u0062c\"}"), std::optional<std::string>("abc"));
  EXPECT_FALSE(web::session_token_of(R"({"token": "abc")")) << "not a whole document";
  EXPECT_FALSE(web::session_token_of(R"(["token", "abc"])"));
}

}  // namespace
