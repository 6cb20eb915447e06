// The registration job and the maintenance check against a local HTTP server.
#include "login/login_fixture.hpp"

#include "engine/http/test_server.hpp"
#include "login/front/actions.hpp"
#include "login/front/restart.hpp"
#include "login/front/web_jobs.hpp"
#include "menu/move_lands.hpp"
#include "settings/trust_switches.hpp"
#include "shell/statics.hpp"

#include <chrono>
#include <condition_variable>
#include <thread>

namespace login_test {
namespace {

using namespace orv;
using namespace std::chrono_literals;

// Checks the readers of the front's text answers on plain strings first, then runs the web
// requests against a local server that the tests script. ORV_FRONT points the client at that
// server and has to be set before the request is made. The server's handler shares its counters
// and replies with the test body, so both sides take a mutex. The open lands and the expected
// restart live outside the fixture's world, so the tests reset them around their checks.
TEST(VersionAnswer, KeyedNumbersAndMaintenance) {
  const std::uint64_t now = 1'000'000;
  EXPECT_EQ(login::maintenance_back_at("maintenance-left\t300\n", now), now + 300);
  EXPECT_EQ(login::maintenance_back_at("maintenance\t999999\n", now), std::nullopt) << "a time in the past";
  EXPECT_EQ(login::maintenance_back_at("maintenance\t1000500\r\n", now), 1'000'500u);
  // A readable maintenance-left wins even when it is 0: the valid time on the second line is not
  // used as a fallback.
  EXPECT_EQ(login::maintenance_back_at("maintenance-left\t0\nmaintenance\t1000500\n", now), std::nullopt);
  // An unreadable number doesn't end the search; the next line with the same key is tried, giving
  // 1000060.
  EXPECT_EQ(login::maintenance_back_at("maintenance-left\tabc\nmaintenance-left\t60\n", now), now + 60);
  EXPECT_EQ(login::maintenance_back_at("", now), std::nullopt);
  // Blanks around key and number are dropped and a plus sign is accepted, but a negative number is
  // no number at all.
  EXPECT_EQ(login::keyed_number("maintenance-left", "  maintenance-left\t +7 \n"), 7u);
  EXPECT_EQ(login::keyed_number("maintenance-left", "maintenance-left\t-7\n"), std::nullopt);

  using Pair = std::pair<std::string, std::string>;
  // The key must stand at the very start in exactly this spelling, and two tabs are needed, though
  // either field may be empty or padded.
  const std::pair<std::string_view, std::optional<Pair>> lines[] = {
      {"world\tAlpha\t3", Pair{"Alpha", "3"}},
      {"world\t1x\tS1\textra\tmore", Pair{"1x", "S1"}},  // fields after the third ignored
      {"world\t 1x \t", Pair{" 1x ", ""}},                // the fields as they stand
      {" world\ta\tb", std::nullopt},
      {"worlds\ta\tb", std::nullopt},
      {"World\ta\tb", std::nullopt},
      {"world\ta", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, pair] : lines) EXPECT_EQ(login::parse_world_line(line), pair) << line;
  // Lines with other keys are skipped, the order is kept, an empty world name stays in, and
  // neither a carriage return nor a missing last line break matters.
  EXPECT_EQ(login::open_lands_of("version\t7\r\nworld\t1x\tU4\r\nworld\t\tS0\nworld\t500x\tS1"),
            (std::vector<Pair>{{"1x", "U4"}, {"", "S0"}, {"500x", "S1"}}));
}

TEST(Registration, Body) {
  // Five lines joined by line breaks with none after the last. The first name and the last field
  // lose their outer blanks.
  EXPECT_EQ(login::registration_body("pilot", "pw!", "a@b.c", "  Ann ", " Lunethe on Alpha\t"),
            "pilot\npw!\na@b.c\nAnn\nLunethe on Alpha");
}

TEST_F(LoginWorld, RegistrationJobPostsAndTheFormClosesOnlyWhenTheAccountWasCreated) {
  // Declared before the server, as are the list and the status, so that all three outlive the
  // handler that uses them.
  std::mutex mutex;
  std::vector<SeenRequest> seen;
  int status = 409;
  ::TestServer front([&](const SeenRequest& r) {
    // Answered before anything is recorded, so that only registrations are counted in the list.
    if (r.path == "/version") return http_reply(404, "");  // the front's open lands, asked on entering it
    std::lock_guard lock(mutex);
    seen.push_back(r);
    return http_reply(status, status == 201 ? "  Account made. Log in now.\n" : "That account name is taken.");
  });
  std::string base = front.url("");
  ::setenv("ORV_FRONT", base.substr(std::string("http://").size()).c_str(), 1);
  ::setenv("ORV_REGISTER", "1", 1);
  // Comes after the switches: the fixture's set-up has cleared ORV_REGISTER and pointed ORV_FRONT
  // at a dead port.
  start();
  login::press_act(world(), login::Act{login::ActTag::CreateAccount});
  state().account = "pilot";
  state().password = "pw1234";
  state().repeat = "pw1234";
  // With only the name and passwords filled in, this press posts nothing: the list ends with two
  // requests, both from the calls of submit below.
  login::press_act(world(), login::Act{login::ActTag::SubmitAccount});
  state().email = "a@b.c";
  state().first_name = " Ann ";
  const auto submit = [&] {
    login::press_act(world(), login::Act{login::ActTag::SubmitAccount});
    EXPECT_EQ(state().status, "Making the account...");
    auto until = std::chrono::steady_clock::now() + 10s;
    while (state().status == "Making the account..." && std::chrono::steady_clock::now() < until) {
      // The answer comes back through a reply channel that a system drains in Update, so without
      // frames the status would never change.
      frame();
      std::this_thread::sleep_for(5ms);
    }
  };
  submit();
  EXPECT_EQ(state().status, "That account name is taken.");
  EXPECT_TRUE(state().account_form) << "a refusal keeps the form";
  {
    std::lock_guard lock(mutex);
    // The first answer has been shown by now, so the change reaches only the second request.
    status = 201;
  }
  submit();
  EXPECT_EQ(state().status, "Account made. Log in now.") << "trimmed";
  EXPECT_FALSE(state().account_form);
  EXPECT_EQ(state().focus, login::FieldKind::Password);
  std::lock_guard lock(mutex);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].path, "/register");
  EXPECT_EQ(seen[1].header("content-type"), "text/plain");
  // The last field is empty here, which leaves the body ending in a line break.
  EXPECT_EQ(seen[1].body, "pilot\npw1234\na@b.c\nAnn\n");
}

TEST_F(LoginWorld, RegistrationRefusedOrUnreachable) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes ORV_FRONT only for this computer";
  ::setenv("ORV_FRONT", "203.0.113.5:8080", 1);
  // Called directly, without a world. The body holds a password, so it isn't sent to another
  // computer without HTTPS; status 0 means that no HTTP answer was received.
  login::RegisterAnswer refused = login::register_account("pilot\nsecret\na@b.c\nAnn\nx");
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(refused.text, "Can't reach the server: no secure connection to the server");
  EXPECT_EQ(log.count("web: /register not sent: no HTTPS to 203.0.113.5, and it carries a password"), 1);

  ::setenv("ORV_FRONT", "127.0.0.1:1", 1);
  // Plain HTTP to this computer is allowed, so the request gets as far as dialling and fails
  // because nothing answers on the port.
  login::RegisterAnswer unreachable = login::register_account("pilot\nsecret\na@b.c\nAnn\nx");
  EXPECT_EQ(unreachable.status, 0);
  EXPECT_EQ(unreachable.text, "Can't reach the server: no front service");
}

TEST_F(LoginWorld, MaintenanceCheckStoresTheReturn) {
  ::TestServer front([](const SeenRequest& r) {
    if (r.path != "/version") return http_reply(404, "");
    return http_reply(200, "version\t1.2.3\nmaintenance-left\t300\n");
  });
  std::string base = front.url("");
  ::setenv("ORV_FRONT", base.substr(std::string("http://").size()).c_str(), 1);
  while (login::maintenance_check_running()) std::this_thread::sleep_for(5ms);
  login::set_restart_expected_at(0);
  std::uint64_t before = login::unix_now();
  engine::Worker check = login::start_maintenance_check();
  ASSERT_TRUE(check.joinable());
  EXPECT_FALSE(login::start_maintenance_check().joinable()) << "one at a time";
  auto until = std::chrono::steady_clock::now() + 10s;
  while (login::maintenance_check_running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(5ms);
  EXPECT_TRUE(check.finished());
  // The job adds 300 to its own reading of the clock, taken somewhere between the two readings
  // here, so the result is checked as a range.
  EXPECT_GE(login::restart_expected_at(), before + 300);
  EXPECT_LE(login::restart_expected_at(), login::unix_now() + 300);
  login::set_restart_expected_at(0);
}

// Every entry into the front asks the front's version answer once, never while the last question
// is still out, and the world lines of its answer decide the Move list's stage.
TEST_F(LoginWorld, EachEntryIntoTheFrontAsksForTheOpenLandsOneAtATime) {
  std::mutex mutex;
  std::condition_variable answer_now;
  bool held = true;
  int asked = 0;
  ::TestServer front([&](const SeenRequest& r) {
    if (r.path != "/version") return http_reply(404, "");
    std::unique_lock lock(mutex);
    // Counted before the wait, so the test can see the question while its answer is held back. The
    // wait releases the mutex, which lets asked_times read the count.
    ++asked;
    answer_now.wait_for(lock, 20s, [&] { return !held; });
    return http_reply(200, "version\t9\nworld\t1x\tU4\r\nworld\t500x\tS1\nworld\t500x\tS2\n");
  });
  const auto asked_times = [&] {
    std::lock_guard lock(mutex);
    return asked;
  };
  // Only sleeps and runs no frames, so whatever it waits for has to finish on the background job
  // alone.
  const auto until = [](auto done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; !done() && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(5ms);
    return done();
  };
  std::string base = front.url("");
  ::setenv("ORV_FRONT", base.substr(std::string("http://").size()).c_str(), 1);
  menu::set_open_lands({});
  start();
  ASSERT_TRUE(until([&] { return asked_times() == 1; }));
  EXPECT_TRUE(login::lands_request_busy());
  // To the selection and back to the server list while the first question is out: none more.
  server_says(character_list({"Ayla"}));
  ASSERT_EQ(screen(), Screen::Select);
  world().write(screen::ToServerList{});
  frame();
  ASSERT_EQ(screen(), Screen::Front);
  // Gives a wrongly sent second question time to arrive before the count is checked.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(asked_times(), 1);
  EXPECT_EQ(menu::current_release_group(), std::nullopt) << "nothing announced yet";
  {
    // Changed under the mutex, or the handler could miss the wake-up between its check and its
    // wait. It stays false, so the later question is answered at once.
    std::lock_guard lock(mutex);
    held = false;
  }
  answer_now.notify_all();
  ASSERT_TRUE(until([] { return !login::lands_request_busy(); }));
  // World offset 0 plays on the 500x kind: its first stage is in force.
  EXPECT_EQ(menu::current_release_group(), shell::content_releases().index_of("S1"));
  // The next entry asks again.
  server_says(character_list({"Ayla"}));
  world().write(screen::ToServerList{});
  frame();
  EXPECT_TRUE(until([&] { return asked_times() == 2; }));
  // Waits for the second answer before the list is emptied, so that it can't fill the list again
  // for a later test.
  EXPECT_TRUE(until([] { return !login::lands_request_busy(); }));
  menu::set_open_lands({});
}

}  // namespace
}  // namespace login_test
