// The wiki sync: one request per hero and stay, the front's word setting the share state and the
// links' token, and the notices of a change asked for.
#include "wikisync/wikisync.hpp"

#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/world.hpp"
#include "engine/http/test_server.hpp"
#include "net/server.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"
#include "web/replies.hpp"
#include "web/web_jobs.hpp"
#include "wiki/wiki_target.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace {

using namespace orv;
using namespace std::chrono_literals;

struct Sync : ::testing::Test {
  engine::World w;
  orv::test::ScopedEnv env;
  std::mutex mutex;
  std::vector<SeenRequest> seen;
  Reply answer = http_reply(200, "on\n");
  Reply auth = http_reply(200, R"({"status": "ok"})");  // no session token
  ::TestServer front{[this](const SeenRequest& r) {
    std::lock_guard lock(mutex);
    if (r.path == "/auth/status") {
      asked_token.push_back(r.body);
      return auth;
    }
    seen.push_back(r);
    return answer;
  }};
  std::vector<std::string> asked_token;

  void SetUp() override {
    env.set("ORV_FRONT", front.url("").substr(std::string("http://").size()));
    w.insert_resource(wikisync::make_wiki_sync());
    w.insert_resource(canvas::Stats{"Anna"});
    net::send_session_request(net::Server{}, net::LoginCommand{"anna", "pw1"});
  }
  void TearDown() override {
    net::clear_account_slot();
    wiki::set_wiki_sync_token(std::nullopt);
  }
  void frame() {
    w.run_system(wikisync::start_wiki_sync);
    w.flush();
    if (auto* jobs = w.get_resource_mut<web::WebJobs>())
      for (auto until = std::chrono::steady_clock::now() + 10s; jobs->workers.running() > 0 && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(2ms);
    w.run_system(wikisync::drain_wiki_sync);
    w.flush();
  }
  std::size_t notices() {
    const auto* log = w.get_resource<chat::ChatLog>();
    return log ? log->notice_ring.size() : 0;
  }
};

TEST_F(Sync, OnePerHeroAndStayAndTheAnswerSetsTheToken) {
  frame();
  frame();
  {
    std::lock_guard lock(mutex);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/wiki-sync");
    EXPECT_EQ(seen[0].body, "anna\npw1\n50x\nAnna\nstatus");
  }
  EXPECT_EQ(w.resource<wikisync::WikiSync>().share, wikisync::Share::Yes);
  EXPECT_EQ(wiki::wiki_sync_token(), "Anna:50x");
  EXPECT_EQ(notices(), 0u) << "only a change asked for is announced";

  wikisync::forget_wiki_sync(w);
  EXPECT_FALSE(wiki::wiki_sync_token());
  env.set("ORV_WIKISYNC", "on");
  env.set("ORV_WIKI", "https://wiki.example");
  frame();
  ASSERT_EQ(notices(), 1u);
  EXPECT_EQ(w.resource<chat::ChatLog>().notice_ring.back().text,
            "Shared: the wiki now knows Anna. Type the name in \"Your character\" on https://wiki.example to find it.")
      << "the notice names where to look";
  answer = http_reply(200, "off");
  w.resource_mut<canvas::Stats>().name = "Bert";
  frame();
  EXPECT_EQ(w.resource<wikisync::WikiSync>().share, wikisync::Share::No);
  EXPECT_FALSE(wiki::wiki_sync_token());
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Sync, ASessionTokenFromTheFrontReplacesThePassword) {
  auth = http_reply(200, R"({"status": "ok", "token": "s3ss-ion_1"})");
  test::LogCapture log;
  frame();
  EXPECT_EQ(log.count("wikisync: status for Anna on 50x"), 1);
  EXPECT_EQ(log.count("wikisync: Anna shared with the wiki"), 1);
  EXPECT_EQ(log.count("session token"), 0) << "the exchange itself is not logged";
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(asked_token, std::vector<std::string>{"anna\npw1"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].body, "anna\ntoken:s3ss-ion_1\n50x\nAnna\nstatus");
  }
  const auto slot = net::account_slot();
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->password, "") << "the password is not kept once the token is held";
  EXPECT_EQ(slot->secret(), "token:s3ss-ion_1");

  w.resource_mut<canvas::Stats>().name = "Bert";
  frame();
  std::lock_guard lock(mutex);
  EXPECT_EQ(asked_token.size(), 1u) << "the token is used again";
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].body, "anna\ntoken:s3ss-ion_1\n50x\nBert\nstatus");
}

TEST(SessionToken, OnlyAPlainQuotedTokenIsTaken) {
  EXPECT_EQ(web::session_token_of(R"({"status":"ok","token" : "abc.DEF-1~_"})"), "abc.DEF-1~_");
  EXPECT_FALSE(web::session_token_of(R"({"status":"ok"})"));
  EXPECT_FALSE(web::session_token_of(R"({"token": ""})"));
  EXPECT_FALSE(web::session_token_of(R"({"token": "a b"})"));
  EXPECT_FALSE(web::session_token_of(R"({"token": "a\nb"})"));
  EXPECT_FALSE(web::session_token_of(R"({"token": 12})"));
  EXPECT_FALSE(web::session_token_of(R"({"token": "unterminated)"));
  EXPECT_FALSE(web::session_token_of("{\"token\": \"" + std::string(300, 'a') + "\"}"));
}

TEST_F(Sync, FailuresAreAnnouncedOnlyForAChangeAskedFor) {
  answer = http_reply(500, "broken");
  frame();
  EXPECT_EQ(w.resource<wikisync::WikiSync>().share, wikisync::Share::Unknown);
  EXPECT_EQ(notices(), 0u);
  wikisync::forget_wiki_sync(w);
  env.set("ORV_WIKISYNC", "off");
  frame();
  EXPECT_EQ(notices(), 1u);
  EXPECT_EQ(wikisync::sync_mode("ON"), "status");
  EXPECT_EQ(orv::web::server_kind(1000), "1x");
}

}  // namespace
