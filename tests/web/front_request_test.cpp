// Where a request to the web front may go: passwords and Secure requests only over HTTPS or to
// this computer.
#include "web/front_request.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

web::FrontEnv env(std::string game_host, std::optional<std::string> front = std::nullopt,
                    std::optional<std::string> front_https = std::nullopt) {
  return {std::move(front), std::move(front_https), std::move(game_host), "https://front.tarnvale.test/front"};
}

TEST(FrontBases, PasswordsTravelOnlyOverHttpsOrToThisComputer) {
  struct Case {
    std::string_view path;
    web::FrontEnv env;
    std::vector<std::string> bases;  // empty: refused
  };
  const Case cases[] = {
      {"/register", env("localhost"), {"http://localhost:44480"}},
      {"/register", env("127.0.0.1"), {"http://127.0.0.1:44480"}},
      {"/register", env("127.0.0.1", std::nullopt, "https://127.0.0.1:9/front"), {"https://127.0.0.1:9/front", "http://127.0.0.1:44480"}},
      {"/news", env("127.0.0.1", std::nullopt, "http://127.0.0.1:9/front"), {"http://127.0.0.1:44480"}},
      {"/register", env("203.0.113.5"), {"https://front.tarnvale.test/front"}},
      {"/register", env("192.168.1.5"), {"https://front.tarnvale.test/front"}},
      {"/register", env("203.0.113.5", std::nullopt, "http://front.example/"), {}},
      {"/register", env("203.0.113.5", "127.0.0.1:8080"), {"http://127.0.0.1:8080"}},
      {"/register", env("127.0.0.1", "192.168.1.5:8080"), {}},
      {"/register?x=1", env("::1"), {"http://[::1]:44480"}},
      {"/version", env("203.0.113.5"), {"https://front.tarnvale.test/front", "http://203.0.113.5:44480"}},
      {"/version", env("203.0.113.5", "192.168.1.5:8080"), {"http://192.168.1.5:8080"}},
      {"/version", env("203.0.113.5", std::nullopt, "https://other.test/f"), {"https://other.test/f", "http://203.0.113.5:44480"}},
  };
  for (const Case& c : cases) {
    web::FrontPlan plan = web::plan_front_bases(c.path, c.env);
    EXPECT_EQ(plan.bases, c.bases) << c.path << " " << c.env.game_host;
    EXPECT_EQ(plan.refused_host.has_value(), c.bases.empty()) << c.path << " " << c.env.game_host;
  }
  EXPECT_TRUE(web::is_loopback_host("127.8.9.10"));
  EXPECT_FALSE(web::is_loopback_host("128.0.0.1"));
  EXPECT_FALSE(web::is_loopback_host("localhost.example"));
}

TEST(FrontBases, SecureRequestsGoLikePasswords) {
  const web::FrontEnv far = env("203.0.113.5");
  EXPECT_EQ(web::plan_front_bases("/chat-purge", far, web::FrontTrust::Secure).bases,
            (std::vector<std::string>{"https://front.tarnvale.test/front"}));
  EXPECT_EQ(web::plan_front_bases("/chat-purge", far).bases.size(), 2u) << "without the trust both bases";
  EXPECT_TRUE(web::plan_front_bases("/report", env("127.0.0.1", "192.168.1.5:8080"), web::FrontTrust::Secure).refused_host)
      << "plain HTTP to another computer";
  EXPECT_EQ(web::plan_front_bases("/report", env("203.0.113.5", "127.0.0.1:9"), web::FrontTrust::Secure).bases,
            (std::vector<std::string>{"http://127.0.0.1:9"}));
  EXPECT_TRUE(web::plan_front_bases("/report", env("203.0.113.5", std::nullopt, "http://x.test/f"), web::FrontTrust::Secure).refused_host)
      << "an HTTPS switch that is no HTTPS";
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
