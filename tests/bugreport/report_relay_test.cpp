// Sending a report to a front on this computer: sent (any 2xx) and refused for its size (413) both
// drop the copy kept on the device; no front keeps it; each outcome becomes one notice, on every
// screen; a front on another computer over plain HTTP gets no report at all.
#include "bugreport/bugreport_plugin.hpp"
#include "bugreport/report_relay.hpp"
#include "chat/chat_log.hpp"
#include "engine/core/app.hpp"
#include "engine/http/test_server.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "settings/trust_switches.hpp"
#include "shell/test_env.hpp"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using namespace orv;
using bugreport::Outcome;

struct Relay : ::testing::Test {
  test::ScopedEnv env;
  test::TempDir dir;
  std::filesystem::path unsent;
  void SetUp() override {
    unsent = dir.write("unsent.txt", "the report");
    (void)bugreport::take_report_outcomes();
  }
  void front_at(const TestServer& server) { env.set("ORV_FRONT", server.url("").substr(std::string("http://").size())); }
};

TEST_F(Relay, SentOrTooLargeDropsTheCopyAndNoAnswerKeepsIt) {
  std::mutex lock;
  std::vector<SeenRequest> seen;
  int status = 201;
  TestServer front([&](const SeenRequest& r) {
    std::lock_guard l(lock);
    seen.push_back(r);
    return http_reply(status, "ok");
  });
  front_at(front);
  bugreport::send_report_job("the report", dir.path(), Outcome::Kept);
  EXPECT_FALSE(std::filesystem::exists(unsent));
  {
    std::lock_guard l(lock);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/report");
    EXPECT_EQ(seen[0].body, "the report");
    status = 413;
  }
  unsent = dir.write("unsent.txt", "the report");
  bugreport::send_report_job("the report", dir.path(), Outcome::Kept);
  EXPECT_FALSE(std::filesystem::exists(unsent));
  unsent = dir.write("unsent.txt", "the report");
  env.set("ORV_FRONT", "127.0.0.1:1");
  bugreport::send_report_job("the report", dir.path(), Outcome::Kept);
  bugreport::send_report_job("the report", std::nullopt, Outcome::Lost);
  EXPECT_TRUE(std::filesystem::exists(unsent));
  EXPECT_EQ(bugreport::take_report_outcomes(), (std::vector<Outcome>{Outcome::Sent, Outcome::Lost, Outcome::Kept, Outcome::Lost}));
}

TEST_F(Relay, NoReportOverPlainHttpToAnotherComputer) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes ORV_FRONT only for this computer";
  env.set("ORV_FRONT", "192.0.2.7:8080");
  const bugreport::PostResult r = bugreport::report_post("/report", "secret log");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.text, "no secure connection to the server");
}

// Each outcome is a notice in its colour: the thanks in sRGB (1, 0.8, 0.4), the others red.
TEST_F(Relay, EachOutcomeIsANotice) {
  engine::World world;
  world.init_resource<chat::ChatLog>();
  TestServer front([](const SeenRequest&) { return http_reply(200, "ok"); });
  front_at(front);
  bugreport::send_report_job("r", std::nullopt, Outcome::Kept);
  env.set("ORV_FRONT", "127.0.0.1:1");
  bugreport::send_report_job("r", std::nullopt, Outcome::Kept);
  bugreport::send_report_job("r", std::nullopt, Outcome::Lost);
  world.run_system(bugreport::show_report_outcomes);
  const auto& ring = world.resource<chat::ChatLog>().notice_ring;
  ASSERT_EQ(ring.size(), 3u);
  EXPECT_EQ(ring[0].text, "Report sent, thank you.");
  EXPECT_EQ(ring[0].colour, engine::Color::srgba(1.0f, 0.8f, 0.4f, 1.0f));
  EXPECT_NEAR(ring[0].colour.to_srgba().g, 0.8f, 1e-4f) << "shown as the sRGB value, not paler";
  EXPECT_EQ(ring[1].text, "Report saved on this device, couldn't send. It goes again at the next start.");
  EXPECT_EQ(ring[2].text, "The report couldn't be sent.");
  for (std::size_t i : {1u, 2u}) EXPECT_EQ(ring[i].colour, chat::kNoticeRed) << i;
}

// The bug report plugin shows the outcomes on every screen: a send that ends after the player left
// the world (or before the world was entered) is told at once, not when the world comes again.
TEST_F(Relay, ThePluginShowsTheOutcomesOnTheLoginFront) {
  env.set("ORV_OFFSCREEN", "1");  // a quiet test run: no marker, report or census of its own
  env.unset("ORV_TELEMETRY");
  env.unset("ORV_CENSUS");
  env.set("ORV_FRONT", "127.0.0.1:1");
  engine::App app;
  screen::init_screen_state(app);  // the login front
  app.init_resource<chat::ChatLog>();
  app.add_message<net::NetEvent>();
  app.add_plugins(bugreport::BugReportPlugin{});
  ASSERT_TRUE(app.finish());
  app.update();
  bugreport::send_report_job("r", std::nullopt, Outcome::Lost);
  app.update();
  ASSERT_EQ(screen::current_screen(app.world()), screen::Screen::Front);
  const auto& ring = app.world().resource<chat::ChatLog>().notice_ring;
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(ring[0].text, "The report couldn't be sent.");
}

}  // namespace
