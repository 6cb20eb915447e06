// Where a request to the web front may go: a password or the account's name only to this
// computer or, for a server of the service's domain, to its HTTPS front; Secure requests only
// over HTTPS or to this computer; and what a refusal says the request carries.
#include "web/front_request.hpp"
#include "web/news_feed.hpp"

#include "settings/trust_switches.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace orv;

web::FrontEnv env(std::string game_host, std::optional<std::string> front = std::nullopt,
                    std::optional<std::string> front_https = std::nullopt) {
  return {std::move(front), std::move(front_https), std::move(game_host), "https://front.tarnvale.test/front",
          "tarnvale.test"};
}

const std::vector<std::string> kSecure{"https://front.tarnvale.test/front"};

TEST(FrontBases, PasswordsGoOnlyToTheServiceOverHttpsOrToThisComputer) {
  struct Case {
    std::string_view path;
    web::FrontEnv env;
    std::vector<std::string> bases;  // empty: refused
  };
  const Case cases[] = {
      // This computer: its own plain front, also for a password.
      {"/register", env("localhost"), {"http://localhost:44480"}},
      {"/register", env("LocalHost"), {"http://LocalHost:44480"}},
      {"/register", env("127.0.0.1"), {"http://127.0.0.1:44480"}},
      {"/register?x=1", env("::1"), {"http://[::1]:44480"}},
      // An HTTPS front named for a server of this computer outside the service's domain is not asked.
      {"/register", env("127.0.0.1", std::nullopt, "https://127.0.0.1:9/front"), {"http://127.0.0.1:44480"}},
      {"/news", env("localhost", std::nullopt, "https://127.0.0.1:9/front"), {"http://localhost:44480"}},
      {"/news", env("127.0.0.1", std::nullopt, "http://127.0.0.1:9/front"), {"http://127.0.0.1:44480"}},
      // One of this computer that the service's domain names is served as the domain's.
      {"/news", {std::nullopt, "https://127.0.0.1:9/front", "127.0.0.1", "", "127.0.0.1"},
       {"https://127.0.0.1:9/front", "http://127.0.0.1:44480"}},
      {"/register", {std::nullopt, "https://127.0.0.1:9/front", "127.0.0.1", "", "127.0.0.1"}, {"https://127.0.0.1:9/front"}},
      // The service's own domain, in any letter case and at any depth: passwords to its HTTPS front.
      {"/register", env("connect.tarnvale.test"), kSecure},
      {"/auth/status", env("CONNECT.TarnVale.TEST"), kSecure},
      {"/kudos", env("tarnvale.test"), kSecure},
      {"/news", env("eu.play.tarnvale.test"), {"https://front.tarnvale.test/front", "http://eu.play.tarnvale.test:44480"}},
      {"/register", env("connect.tarnvale.test", std::nullopt, "http://front.example/"), {}},
      {"/version", env("connect.tarnvale.test", std::nullopt, "https://other.test/f"), {"https://other.test/f", "http://connect.tarnvale.test:44480"}},
      // Any other server: its own front alone, and its passwords go nowhere.
      {"/register", env("203.0.113.5"), {}},
      {"/wiki-sync", env("192.168.1.5"), {}},
      {"/report-player", env("10.0.2.2"), {}},
      {"/auth/status", env("eviltarnvale.test"), {}},
      {"/auth/status", env("tarnvale.test.evil.example"), {}},
      {"/version", env("203.0.113.5"), {"http://203.0.113.5:44480"}},
      // A name with the root's dot is one a resolver answers: another computer.
      {"/register", env("localhost."), {}},
      {"/register", env("127.0.0.1", "localhost.:8080"), {}},
      {"/news", env("LocalHost."), {"http://LocalHost.:44480"}},
      // The news job's seen id carries the account's name: where the password may go, and no further.
      {web::kSeenPath, env("127.0.0.1"), {"http://127.0.0.1:44480"}},
      {web::kSeenPath, env("eu.play.tarnvale.test"), kSecure},
      {web::kSeenPath, env("eviltarnvale.test"), {}},
      {web::kSeenPath, env("203.0.113.5"), {}},
      {web::kSeenPath, env("127.0.0.1."), {}},
      {"/npcs?map=1", env("203.0.113.5", std::nullopt, "https://other.test/f"), {"http://203.0.113.5:44480"}},
      // ORV_FRONT: its base alone; a password only to this computer.
      {"/register", env("203.0.113.5", "127.0.0.1:8080"), {"http://127.0.0.1:8080"}},
      {"/register", env("127.0.0.1", "192.168.1.5:8080"), {}},
      {"/register", env("connect.tarnvale.test", "[::1]:8080"), {"http://[::1]:8080"}},
      {"/version", env("203.0.113.5", "192.168.1.5:8080"), {"http://192.168.1.5:8080"}},
      // Read as the transport reads it: user info before another host is no host of this computer.
      {"/register", env("127.0.0.1", "127.0.0.1:8080@0.0.0.0"), {}},
      {web::kSeenPath, env("127.0.0.1", "localhost:8080@0.0.0.0:9"), {}},
  };
  for (const Case& c : cases) {
    web::FrontPlan plan = web::plan_front_bases(c.path, c.env);
    EXPECT_EQ(plan.bases, c.bases) << c.path << " " << c.env.game_host;
    EXPECT_EQ(plan.refused_host.has_value(), c.bases.empty()) << c.path << " " << c.env.game_host;
  }
  EXPECT_EQ(web::plan_front_bases("/register", env("203.0.113.5")).refused_host, "203.0.113.5") << "the refusal names it";
  EXPECT_EQ(web::plan_front_bases("/register", env("127.0.0.1", "127.0.0.1:8080@0.0.0.0:9")).refused_host, "0.0.0.0")
      << "the host the request would reach";
  web::FrontEnv no_domain = env("tarnvale.test");
  no_domain.domain.clear();
  EXPECT_TRUE(web::plan_front_bases("/register", no_domain).refused_host) << "no domain set: no host is of it";
}

TEST(FrontBases, SecureRequestsGoOnlyOverHttpsOrToThisComputer) {
  const web::FrontEnv far = env("203.0.113.5");
  EXPECT_EQ(web::plan_front_bases("/chat-purge", far, web::FrontTrust::Secure).bases, kSecure)
      << "the service's own request of a foreign server's player goes to the service";
  EXPECT_EQ(web::plan_front_bases("/chat-purge", far).bases, (std::vector<std::string>{"http://203.0.113.5:44480"}))
      << "without the trust, the server's own front";
  EXPECT_EQ(web::plan_front_bases("/report", env("connect.tarnvale.test"), web::FrontTrust::Secure).bases, kSecure);
  EXPECT_TRUE(web::plan_front_bases("/report", env("127.0.0.1", "192.168.1.5:8080"), web::FrontTrust::Secure).refused_host)
      << "plain HTTP to another computer";
  EXPECT_EQ(web::plan_front_bases("/report", env("203.0.113.5", "127.0.0.1:9"), web::FrontTrust::Secure).bases,
            (std::vector<std::string>{"http://127.0.0.1:9"}));
  EXPECT_TRUE(web::plan_front_bases("/report", env("203.0.113.5", std::nullopt, "http://x.test/f"), web::FrontTrust::Secure).refused_host)
      << "an HTTPS switch that is no HTTPS";
}

// A refusal says what the request carries, from the same rows that refused it. 0.0.0.0 is
// another computer by the rule; nothing here is sent.
TEST(FrontRequest, ARefusalSaysWhatTheRequestCarries) {
  struct Case {
    std::string_view path;
    web::FrontTrust trust;
    bool needs_switches;  // a Secure request is refused here only through a taken ORV_FRONT
    std::string_view carries;
  };
  const Case cases[] = {
      {"/register", web::FrontTrust::Any, false, "it carries a password"},
      {"/wiki-sync", web::FrontTrust::Any, false, "it carries a password"},
      {"/wiki-sync/zone?x=1", web::FrontTrust::Any, false, "it carries a password"},
      {"/auth/status", web::FrontTrust::Any, false, "it carries a password"},
      {"/kudos", web::FrontTrust::Any, false, "it carries a password"},
      {web::kSeenPath, web::FrontTrust::Any, false, "it carries an account name"},
      {"/report-player", web::FrontTrust::Secure, false, "it carries a password"},
      {"/telemetry", web::FrontTrust::Secure, true, "it carries the telemetry"},
      {"/report", web::FrontTrust::Secure, true, "it carries a report"},
  };
  for (const Case& c : cases) {
    if (c.needs_switches && !settings::trust_switches_built()) continue;
    SCOPED_TRACE(c.path);
    test::ScopedEnv env;
    env.set("ORV_SERVER", "0.0.0.0:44406");
    if (c.needs_switches) env.set("ORV_FRONT", "0.0.0.0:9");
    else env.unset("ORV_FRONT");
    env.unset("ORV_FRONT_HTTPS");
    test::LogCapture log;
    const web::FrontOutcome got = web::front_request("POST", c.path, "tester\nsecret", {}, c.trust);
    EXPECT_FALSE(got.reply);
    EXPECT_EQ(got.error, "no secure connection to the server");
    const std::string line = fmt::format("web: {} not sent: no HTTPS to 0.0.0.0, and {}", c.path, c.carries);
    EXPECT_EQ(std::ranges::count(log.lines, line), 1) << line;
  }
}

TEST(AnswerStatus, TakesTheFirstStatusWordOfLowerCaseLetters) {
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {R"({"status" :  "ok"})", "ok"},
      {"{\"status\"\xc2\xa0:\xe3\x80\x80\"ok\"}", "ok"},  // no-break and ideographic spaces
      {R"({"a":1,"status":"pre_reg"})", "pre_reg"},
      {R"({"status":"OK"})", std::nullopt},
      {R"({"status":""})", std::nullopt},
      {R"({"status":3})", std::nullopt},
      {R"({"state":"ok"})", std::nullopt},
      {R"({"status":"banned)", "banned"},
      {R"({"status":"Bad","status":"ok"})", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, word] : cases) EXPECT_EQ(web::answer_status(text), word) << text;
}

}  // namespace
