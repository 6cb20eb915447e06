#include "engine/http/http.hpp"
#include "test_server.hpp"

#include "engine/net/socket.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
namespace http = engine::http;

namespace {

TEST(Http, ErrorStatusesAreOrdinaryResponses) {
  TestServer server([](const SeenRequest& req) {
    if (req.path == "/ok") return http_reply(200, "fine", "X-Thing: one\r\n");
    if (req.path == "/busy") return http_reply(503, "down for a bit");
    return http_reply(404, "no such page");
  });
  const std::pair<std::string, std::pair<int, std::string>> cases[] = {
      {"/ok", {200, "fine"}}, {"/missing", {404, "no such page"}}, {"/busy", {503, "down for a bit"}}};
  for (const auto& [path, want] : cases) {
    http::Response r = http::perform({.url = server.url(path)});
    EXPECT_TRUE(r.ok()) << path << ": " << r.error;
    EXPECT_EQ(r.status, want.first) << path;
    EXPECT_EQ(r.body, want.second) << path;
    EXPECT_EQ(r.content_length, want.second.size()) << path;
  }
  http::Response r = http::perform({.url = server.url("/ok")});
  ASSERT_NE(r.header("x-THING"), nullptr);
  EXPECT_EQ(*r.header("x-thing"), "one");
  EXPECT_EQ(r.header("x-other"), nullptr);
  EXPECT_EQ(server.connections(), 1) << "one kept-alive connection serves every request";
}

TEST(Http, PostSendsBodyContentTypeAndHeaders) {
  TestServer server([](const SeenRequest& req) {
    return http_reply(201, req.method + "|" + req.path + "|" + req.header("content-type") + "|" +
                               req.header("x-account") + "|" + req.body);
  });
  std::string big(100'000, 'b');
  http::Response r = http::perform({.method = http::Method::post,
                                    .url = server.url("/auth/status?x=1"),
                                    .body = "alpha\nsecret " + big,
                                    .content_type = "text/plain",
                                    .headers = {{"X-Account", "alpha"}}});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.body, "POST|/auth/status?x=1|text/plain|alpha|alpha\nsecret " + big);

  http::Response get = http::perform({.url = server.url("/plain")});
  EXPECT_EQ(get.body, "GET|/plain|||");
}

TEST(Http, TransportFailuresAreErrorTexts) {
  std::uint16_t port;
  {
    auto l = engine::net::listen_loopback();
    ASSERT_TRUE(l.ok());
    port = l->port;
  }
  http::Response refused = http::perform({.url = "http://127.0.0.1:" + std::to_string(port) + "/"});
  EXPECT_EQ(refused.status, 0);
  EXPECT_NE(refused.error.find("Couldn't connect"), std::string::npos) << refused.error;

  http::Response scheme = http::perform({.url = "file:///etc/hostname"});
  EXPECT_FALSE(scheme.ok()) << "only http and https are spoken";
  EXPECT_TRUE(scheme.body.empty());
}

TEST(HttpRedirects, ASecretStaysWithItsHostAndNothingLeavesHttpsOrThisComputer) {
  struct Case {
    std::string_view from, to;
    bool secret;
    bool followed;
  };
  const Case cases[] = {
      {"https://front.example/a", "https://FRONT.example/b", true, true},       // letter case is no other host
      {"https://front.example/a", "https://front.example:443/b", true, true},   // the default port written out
      {"https://front.example/a", "https://www.front.example/b", true, false},  // a sub-domain is another host
      {"https://front.example/a", "https://front.example.evil/b", true, false},
      {"https://front.example/a", "https://front.example:8443/b", true, false},
      {"https://front.example/a", "https://other.example/b", false, true},      // no secret: HTTPS to HTTPS
      {"https://front.example/a", "http://front.example/b", false, false},      // never HTTPS to HTTP
      {"http://127.0.0.1:1/a", "http://localhost:1/b", false, true},
      {"http://127.0.0.1:1/a", "http://[::1]:1/b", false, true},
      {"http://[::1]:1/a", "http://10.0.2.2:1/b", false, false},               // 10.0.2.2 is not this computer
      {"http://localhost:1/a", "https://front.example/b", false, false},
      {"http://127.0.0.1:1/a", "http://localhost:1/b", true, false},
      {"http://203.0.113.5/a", "http://198.51.100.7/b", false, true},
      {"http://203.0.113.5/a", "ftp://203.0.113.5/b", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!http::redirect_refusal(c.from, c.to, c.secret).has_value(), c.followed)
        << c.from << " -> " << c.to << (c.secret ? " with a secret" : "");
}

TEST(HttpRedirects, ARefusedRedirectSendsNothingOnAndSaysWhere) {
  std::vector<std::string> seen;
  std::mutex lock;
  TestServer server([&](const SeenRequest& req) {
    {
      std::scoped_lock held(lock);
      seen.push_back(req.method + " " + req.path + " " + req.body);
    }
    if (req.path == "/landed") return http_reply(200, "landed");
    const std::string port = req.header("host").substr(req.header("host").rfind(':') + 1);
    if (req.path == "/elsewhere") return http_reply(307, "", "Location: http://localhost:" + port + "/landed\r\n");
    if (req.path == "/away") return http_reply(302, "", "Location: http://10.0.2.2:9/landed\r\n");
    return http_reply(307, "", "Location: /landed\r\n");
  });
  const auto post = [&](const std::string& path, bool secret) {
    http::Request r{.method = http::Method::post, .url = server.url(path), .body = "tester\nsecret"};
    r.secret = secret;
    return http::perform(r);
  };
  http::Response same = post("/here", true);
  EXPECT_TRUE(same.ok()) << same.error;
  EXPECT_EQ(same.body, "landed") << "the same host takes the secret on";

  http::Response other = post("/elsewhere", true);
  EXPECT_EQ(other.status, 307);
  const std::string port = server.url("").substr(std::string("http://127.0.0.1:").size());
  EXPECT_EQ(other.refused_redirect, "http://localhost:" + port + "/landed");
  EXPECT_NE(other.error.find("not followed (the request carries a secret"), std::string::npos) << other.error;
  EXPECT_TRUE(post("/elsewhere", false).ok()) << "without a secret, this computer to this computer";

  http::Response away = http::perform({.url = server.url("/away")});
  EXPECT_EQ(away.refused_redirect, "http://10.0.2.2:9/landed");
  EXPECT_NE(away.error.find("(from this computer to another)"), std::string::npos) << away.error;

  std::scoped_lock held(lock);
  EXPECT_EQ(seen, (std::vector<std::string>{"POST /here tester\nsecret", "POST /landed tester\nsecret",
                                            "POST /elsewhere tester\nsecret", "POST /elsewhere tester\nsecret",
                                            "POST /landed tester\nsecret", "GET /away "}))
      << "the refused redirects reached nobody";
}

TEST(Http, TimeOutsEndAStalledExchange) {
  TestServer server([](const SeenRequest& req) {
    if (req.path == "/stall") return Reply{.stall = true};
    // A head that promises more body than it sends, then the line closes.
    return Reply{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'x'), false, true};
  });
  auto start = std::chrono::steady_clock::now();
  http::Response total = http::perform({.url = server.url("/stall"), .total_timeout = 300ms});
  EXPECT_EQ(total.status, 0);
  EXPECT_NE(total.error.find("timed out"), std::string::npos) << total.error;
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);

  http::Response head = http::perform({.url = server.url("/stall"), .head_timeout = 200ms});
  EXPECT_EQ(head.error, "timed out waiting for the response head after 200 ms");

  http::Response cut = http::perform({.url = server.url("/short")});
  EXPECT_FALSE(cut.ok());
  EXPECT_EQ(cut.status, 200) << "what arrived is kept beside the error";
  EXPECT_EQ(cut.body.size(), 60u);
  EXPECT_EQ(cut.content_length, 100u);
}

TEST(Http, BodyCapAndProgress) {
  TestServer server([](const SeenRequest&) { return http_reply(200, std::string(200'000, 'z')); });
  std::uint64_t last = 0;
  int calls = 0;
  http::Response r = http::perform({.url = server.url("/f"), .on_progress = [&](std::uint64_t n) {
                                      EXPECT_GT(n, last);
                                      last = n;
                                      ++calls;
                                    }});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(last, 200'000u);
  EXPECT_GE(calls, 1);

  http::Response capped = http::perform({.url = server.url("/f"), .max_body = 1000});
  EXPECT_EQ(capped.error, "body larger than 1000 bytes");
}

TEST(Http, StartRunsTheRequestOnItsOwnThread) {
  TestServer server([](const SeenRequest&) { return http_reply(200, "async"); });
  auto job = http::start({.url = server.url("/")}, "http test");
  auto got = job.result.recv_timeout(10s);
  ASSERT_TRUE(got.ok());
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "async");
  EXPECT_EQ(job.result.recv_timeout(10s).status, engine::RecvStatus::disconnected);
}

TEST(Http, DroppingAJobStopsTheRequestAndJoinsItsThread) {
  // A listener that never accepts: the request waits for an answer head that never comes.
  auto silent = engine::net::listen_loopback();
  ASSERT_TRUE(silent);
  std::string url = "http://127.0.0.1:" + std::to_string(silent->port) + "/";
  for (int i = 0; i < 3; ++i) {
    auto job = http::start({.url = url}, "http stuck");
    std::this_thread::sleep_for(std::chrono::milliseconds(20 * i));
    auto start = std::chrono::steady_clock::now();
    job = {};
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "the drop does not wait out the 30 s head time-out";
    EXPECT_FALSE(job.worker.joinable());
  }
  std::stop_source stop;
  stop.request_stop();
  http::Response stopped = http::perform({.url = url}, stop.get_token());
  EXPECT_EQ(stopped.error, "stopped");
}

TEST(Http, SettingsAndStatusTexts) {
  const http::ClientSettings& s = http::client_settings();
  EXPECT_EQ(s.connect_timeout, 10s);
  EXPECT_EQ(s.head_timeout, 30s);
  EXPECT_EQ(s.body_timeout, 300s);
  EXPECT_EQ(s.max_idle_connections, 8);
  EXPECT_EQ(http::status_text(503), "503 Service Unavailable");
  EXPECT_EQ(http::status_text(404), "404 Not Found");
  EXPECT_EQ(http::status_text(520), "520 <unknown status code>");
}

}  // namespace
