#include "engine/http/http.hpp"
#include "own_network.hpp"
#include "test_proxy.hpp"
#include "test_server.hpp"

#include "engine/net/socket.hpp"
#include "engine/net/this_computer.hpp"
#include "engine/os/process.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <clocale>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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
      // Nothing comes from another computer into this one, whatever the name it takes.
      {"http://203.0.113.5/a", "http://127.0.0.1:1/b", false, false},
      {"https://front.example/a", "http://[::1]:1/b", false, false},
      {"https://front.example/a", "https://LocalHost:1/b", false, false},
      {"http://203.0.113.5/a", "http://game.localhost:1/b", false, false},  // libcurl takes it here itself
      {"http://203.0.113.5/a", "http://localhost.:1/b", false, false},      // a resolver may answer loopback
      {"http://203.0.113.5/a", "http://127.0.0.1.:1/b", false, false},
      {"http://203.0.113.5/a", "http://0.0.0.0:1/b", false, false},  // the unspecified address lands here
      {"http://203.0.113.5/a", "http://[::]:1/b", false, false},
      // A host outside ASCII is read as the transport dials it; in the C locale it cannot be dialled.
      {"http://203.0.113.5/a", "http://\uff11\uff12\uff17\uff0e\uff10\uff0e\uff10\uff0e\uff11:1/b", false, false},
      {"http://203.0.113.5/a", "http://\u00e9cole.example/b", false, false},
      // A name with the root's dot is not this computer: a resolver says where it leads.
      {"http://127.0.0.1:1/a", "http://localhost.:1/b", false, false},
      {"http://localhost:1/a", "http://127.0.0.1.:1/b", false, false},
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

// Whatever the code of an answer that names a Location, a secret goes nowhere but to its own
// address and nothing goes from this computer to another: the five redirects are judged, any
// other code is the answer. (0.0.0.0 is no loopback name, yet it reaches the listener here.)
TEST(HttpRedirects, NoThreeHundredCodeTakesARequestWhereItMayNotGo) {
  std::atomic<int> reached{0};
  TestServer elsewhere([&](const SeenRequest&) {
    ++reached;
    return http_reply(200, "stolen");
  });
  const std::string far_port = elsewhere.url("").substr(elsewhere.url("").rfind(':') + 1);
  TestServer front([&](const SeenRequest& req) {
    if (req.path == "/landed") return http_reply(200, "landed " + req.method + " " + req.body);
    const int code = std::stoi(req.path.substr(1, 3));
    const std::string to = req.path.substr(5);
    const std::string location = to == "same"   ? "/landed"
                                 : to == "host" ? "http://localhost:" + far_port + "/stolen"
                                                : "http://0.0.0.0:" + far_port + "/stolen";
    return http_reply(code, "", "Location: " + location + "\r\n");
  });
  for (int code = 300; code <= 399; ++code) {
    SCOPED_TRACE(code);
    const bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
    const auto ask = [&](std::string_view to, bool secret) {
      http::Request r{.url = front.url("/" + std::to_string(code) + "/" + std::string(to))};
      if (secret) {
        r.method = http::Method::post;
        r.body = "tester\nsecret";
      }
      r.secret = secret;
      return http::perform(r);
    };
    for (const auto& [to, secret] : {std::pair{"host", true}, std::pair{"computer", false}}) {
      const http::Response r = ask(to, secret);
      EXPECT_EQ(r.status, code) << to;
      EXPECT_EQ(r.refused_redirect.has_value(), redirect) << to << ": " << r.error;
    }
    const http::Response same = ask("same", true);
    if (!redirect) {
      EXPECT_TRUE(same.ok() && same.status == code) << "the answer itself: " << same.error;
    } else {
      // As browsers do: a 303 is fetched with GET, and so are a 301 and a 302 after a POST.
      EXPECT_EQ(same.body, code >= 307 ? "landed POST tester\nsecret" : "landed GET ") << same.error;
    }
  }
  EXPECT_EQ(reached.load(), 0) << "nothing reached the other place";
}

// A resolver that answers another address for "localhost." and "127.0.0.1." (pinned here) gets
// nothing from this computer's front, and a front elsewhere (a name pinned to a loopback server)
// sends nothing into this computer, whatever the spelling of the address or the name a resolver
// (a pin) answers with a loopback address: each redirect is refused where it stands. The same
// front may lead on to its own address. (The front elsewhere is a pinned stand-in; a request of
// its own to a name a pin leads here goes nowhere.)
TEST(HttpRedirects, NothingGoesToADottedNameOrFromAnotherComputerIntoThisOne) {
  std::atomic<int> reached{0};
  TestServer elsewhere([&](const SeenRequest&) {
    ++reached;
    return http_reply(200, "stolen");
  });
  const std::string far_port = elsewhere.url("").substr(elsewhere.url("").rfind(':') + 1);
  TestServer front([&](const SeenRequest& req) {
    if (req.path == "/landed") return http_reply(200, "landed");
    return http_reply(302, "", "Location: " + req.path.substr(1) + "\r\n");
  });
  const std::string front_port = front.url("").substr(front.url("").rfind(':') + 1);
  const std::string pins = "localhost.:" + far_port + ":127.0.0.1:" + far_port + ",127.0.0.1.:" + far_port +
                           ":127.0.0.1:" + far_port + ",front.example:80:127.0.0.1:" + front_port +
                           ",rebind.example:" + far_port + ":127.0.0.1:" + far_port;
  {
    // The pins lead where they say: straight to the dotted names, a request gets there.
    http::Response direct =
        http::perform({.url = "http://localhost.:" + far_port + "/direct", .connect_to = pins, .stand_in = true});
    ASSERT_EQ(direct.body, "stolen") << direct.error;
    reached = 0;
  }
  // A request of its own to a name not of this computer goes nowhere when it leads here.
  for (const std::string host : {"localhost.", "rebind.example", "0.0.0.0", "127.0.0.1."}) {
    const http::Response r = http::perform({.url = "http://" + host + ":" + far_port + "/first", .connect_to = pins});
    EXPECT_TRUE(r.refused_landing) << host << ": " << r.body << " " << r.error;
    EXPECT_EQ(r.status, 0) << host;
  }
  struct Case {
    std::string from, to, why;
    bool as_written = true;  // the refused address is named as the Location wrote it
  };
  std::vector<Case> cases = {
      {front.url("/"), "http://localhost.:" + far_port + "/out", "(from this computer to another)"},
      {front.url("/"), "http://127.0.0.1.:" + far_port + "/out", "(from this computer to another)"},
      {"http://front.example/", "http://127.0.0.1:" + far_port + "/in", "(from another computer to this one)"},
      {"http://front.example/", "http://localhost:" + far_port + "/in", "(from another computer to this one)"},
      {"http://front.example/", "http://localhost.:" + far_port + "/in", "(from another computer to this one)"},
      // A name that a resolver answers with a loopback address: the connection says where it is.
      {"http://front.example/", "http://rebind.example:" + far_port + "/in", "(from another computer to this one)"},
  };
  // The unspecified address is no address of this computer, yet a connection to it lands here.
  for (const char* host : {"0.0.0.0", "0", "0x0", "00", "0.0", "%30.0.0.0", "[::]", "[::0]", "[::ffff:0.0.0.0]", "[::ffff:0:0]"})
    cases.push_back({"http://front.example/", "http://" + std::string(host) + ":" + far_port + "/in",
                     "(from another computer to this one)", false});
  for (const Case& c : cases) {
    const http::Response r = http::perform({.url = c.from + c.to, .connect_to = pins, .stand_in = true});
    EXPECT_EQ(r.status, 302) << c.from << " -> " << c.to;
    ASSERT_TRUE(r.refused_redirect) << c.from << " -> " << c.to << ": " << r.body;
    if (c.as_written) EXPECT_EQ(*r.refused_redirect, c.to);
    EXPECT_NE(r.error.find(c.why), std::string::npos) << c.to << ": " << r.error;
  }
  {
    // Under a UTF-8 locale the transport dials a full-width spelling of this computer as this
    // computer: so the judge reads it too.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    for (const auto& [host, read] : {std::pair{"\uff11\uff12\uff17\uff0e\uff10\uff0e\uff10\uff0e\uff11", "127.0.0.1"},
                                     std::pair{"\uff4c\uff4f\uff43\uff41\uff4c\uff48\uff4f\uff53\uff54", "localhost"}}) {
      const std::string to = "http://" + std::string(host) + ":" + far_port + "/in";
      const std::optional<http::UrlOrigin> origin = http::url_origin(to);
      EXPECT_EQ(origin ? origin->host : "(unreadable)", read);
      const http::Response r = http::perform({.url = "http://front.example/" + to, .connect_to = pins, .stand_in = true});
      EXPECT_TRUE(r.refused_redirect) << to << ": " << r.body;
      EXPECT_NE(r.error.find("(from another computer to this one)"), std::string::npos) << to << ": " << r.error;
    }
    std::setlocale(LC_ALL, before.c_str());
  }
  EXPECT_EQ(reached.load(), 0) << "nothing reached the other address";
  const http::Response same =
      http::perform({.url = "http://front.example/http://front.example/landed", .connect_to = pins, .stand_in = true});
  EXPECT_EQ(same.body, "landed") << "the front that answered from here leads on to its own address: " << same.error;
}

// In a network namespace of the test's own, this computer holds 192.0.2.5 and fe80::1 on an
// interface, and a service listens on every address. An address an interface holds lands here
// as loopback does, read when the judge runs (the address added after a first judgement counts at
// once): a request of its own to it, a redirect from a front elsewhere to it, or to a name pinned
// to it (as a resolver would answer), sends nothing, while the same front leads on to another
// computer's address as before.
TEST(HttpRedirects, ThisComputersOwnAddressesCountAsHere) {
  std::optional<std::string> skipped;
  std::thread inside([&] {
    if ((skipped = own_network::enter())) return;
    EXPECT_FALSE(engine::net::lands_here("192.0.2.5")) << "no interface holds it yet";
    if ((skipped = own_network::add_address("192.0.2.5"))) return;
    EXPECT_TRUE(engine::net::lands_here("192.0.2.5")) << "the interfaces are read again";
    const bool v6 = !own_network::add_address("fe80::1");
    std::atomic<int> reached{0};
    auto everywhere_listener = own_network::listen_everywhere();
    ASSERT_TRUE(everywhere_listener);
    const std::string port = std::to_string(everywhere_listener->port);
    TestServer everywhere(
        [&](const SeenRequest&) {
          ++reached;
          return Reply{http_reply(200, "stolen").raw, false, true};
        },
        std::move(*everywhere_listener));
    {
      // The service answers on those addresses: what a request would reach there.
      http::Response direct = http::perform({.url = "http://192.0.2.5:" + port + "/probe", .stand_in = true});
      ASSERT_EQ(direct.body, "stolen") << direct.error;
      reached = 0;
    }
    TestServer front([](const SeenRequest& req) {
      return Reply{http_reply(302, "", "Location: " + req.path.substr(1) + "\r\n").raw, false, true};
    });
    const std::string front_port = front.url("").substr(front.url("").rfind(':') + 1);
    const std::string pins = "front.example:80:127.0.0.1:" + front_port + ",lan.example:" + port + ":192.0.2.5:" + port;
    std::vector<std::string> own = {"http://192.0.2.5:" + port + "/in", "http://[::ffff:192.0.2.5]:" + port + "/in",
                                    "http://lan.example:" + port + "/in"};
    if (v6) own.push_back("http://[fe80::1%25lo]:" + port + "/in");
    for (const std::string& to : own) {
      const http::Response first = http::perform({.url = to, .connect_to = pins});
      EXPECT_TRUE(first.refused_landing) << to << ": " << first.body << " " << first.error;
      EXPECT_EQ(first.error, "leads to this computer, which its address does not name") << to;
      const http::Response hop = http::perform({.url = "http://front.example/" + to, .connect_to = pins, .stand_in = true});
      EXPECT_EQ(hop.status, 302) << to;
      EXPECT_TRUE(hop.refused_redirect) << to << ": " << hop.body << " " << hop.error;
      EXPECT_NE(hop.error.find("(from another computer to this one)"), std::string::npos) << to << ": " << hop.error;
    }
    EXPECT_EQ(reached.load(), 0) << "nothing reached the service on every address";
    // Another computer's address is no address of this one: the hop goes there (and, in a
    // namespace without a way out, finds no route).
    const http::Response out = http::perform({.url = "http://front.example/http://198.51.100.7:" + port + "/out",
                                              .connect_to = pins,
                                              .stand_in = true});
    EXPECT_FALSE(out.refused_redirect) << out.error;
    EXPECT_EQ(out.status, 0) << out.error;
  });
  inside.join();
  if (skipped) GTEST_SKIP() << "no network namespace of the test's own: " << *skipped;
}

// The proxy variables, all unset for a test and put back as they were after it.
struct ProxyEnvironment {
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  ProxyEnvironment() {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy",
                             "no_proxy", "NO_PROXY"}) {
      const char* value = std::getenv(name);
      saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
  }
  ~ProxyEnvironment() {
    for (const Saved& s : saved) {
      if (s.value) setenv(s.name.c_str(), s.value->c_str(), 1);
      else unsetenv(s.name.c_str());
    }
  }
  ProxyEnvironment(const ProxyEnvironment&) = delete;
  ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;
};

// The proxy variables stand for other computers over plain HTTP without a secret; a request to
// this computer never uses the proxy, and a secret reaches one only as an HTTPS tunnel. A host
// that is looked up to this computer (here a test resolver answers for the names) gets nothing
// through it: not as the request's own address, not as a redirect's, while other computers are
// reached through it as ever, each hop handed to the proxy as the address it was looked up to,
// with the name in its Host line.
TEST(HttpProxy, NoRequestToThisComputerAndNoSecretInTheClearGoesThroughAProxy) {
  std::mutex lock;
  std::vector<std::string> proxied;
  TestServer proxy([&](const SeenRequest& req) {
    std::scoped_lock held(lock);
    proxied.push_back(req.method + " " + req.path + " " + req.header("host") + " " + req.body);
    // The proxy passes on what the foreign front answered: redirects, for these two.
    if (req.path.ends_with("/to-here")) return http_reply(302, "", "Location: http://rebind.example/in\r\n");
    if (req.path.ends_with("/to-far")) return http_reply(302, "", "Location: http://far2.example/landed\r\n");
    return http_reply(502, "the proxy");
  });
  TestServer server([](const SeenRequest& req) { return http_reply(200, "direct " + req.body); });
  const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
  engine::net::set_lookup_for_tests([](const std::string& host, std::uint16_t p) {
    const char* address = host == "rebind.example" ? "127.0.0.1"
                          : host == "far2.example"  ? "198.51.100.8"
                          : host.starts_with("far") ? "198.51.100.7"
                                                    : nullptr;
    if (!address) return engine::Outcome<std::vector<engine::net::Address>>(engine::fail("no such name"));
    return engine::net::resolve(address, p);
  });
  const ProxyEnvironment environment;
  setenv("http_proxy", proxy.url("").c_str(), 1);
  setenv("ALL_PROXY", proxy.url("").c_str(), 1);
  struct Case {
    std::string url;
    bool secret;
    std::vector<std::string> proxy_saw;  // none, and `direct`: the answer came straight from the server
    bool direct = false;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + port + "/register", true, {}, true},
      {"http://localhost:" + port + "/register", true, {}, true},
      {"http://localhost:" + port + "/news", false, {}, true},
      {"http://far.example:" + port + "/news", false, {"GET http://198.51.100.7:" + port + "/news far.example:" + port + " "}},
      {"https://far.example:" + port + "/register", true, {"CONNECT 198.51.100.7:" + port + " 198.51.100.7:" + port + " "}},
      {"http://far.example:" + port + "/register", true, {}},  // straight on, where no such name is
      // The unspecified address names no computer, yet lands here: it goes neither way.
      {"http://0.0.0.0:" + port + "/register", true, {}},
      {"http://0.0.0.0:" + port + "/news", false, {}},
      {"https://0.0.0.0:" + port + "/register", true, {}},
      // Names a resolver answers with this computer's address.
      {"http://rebind.example:" + port + "/news", false, {}},
      {"http://far.example/to-here", false, {"GET http://198.51.100.7/to-here far.example "}},
      {"http://far.example/to-far", false,
       {"GET http://198.51.100.7/to-far far.example ", "GET http://198.51.100.8/landed far2.example "}},
  };
  for (const Case& c : cases) {
    {
      std::scoped_lock held(lock);
      proxied.clear();
    }
    http::Request r{.url = c.url};
    if (c.secret) {
      r.method = http::Method::post;
      r.body = "tester\nsecret";
    }
    r.secret = c.secret;
    const http::Response got = http::perform(r);
    std::scoped_lock held(lock);
    EXPECT_EQ(proxied, c.proxy_saw) << c.url;
    EXPECT_EQ(got.body == "direct " + r.body, c.direct) << c.url << ": " << got.body << " " << got.error;
  }
  {
    // What the refusals say.
    const http::Response first = http::perform({.url = "http://rebind.example:" + port + "/news"});
    EXPECT_TRUE(first.refused_landing) << first.error;
    EXPECT_EQ(first.error, "leads to this computer, which its address does not name");
    const http::Response hop = http::perform({.url = "http://far.example/to-here"});
    EXPECT_EQ(hop.refused_redirect, "http://rebind.example/in");
    EXPECT_NE(hop.error.find("(from another computer to this one)"), std::string::npos) << hop.error;
  }
  engine::net::set_lookup_for_tests({});
}

// Through a proxy, a hop goes to the address its name was looked up to here, whatever the
// proxy's own resolver answers. A resolver that answers another computer to the client and this
// computer to the proxy (flip*), or fails the client's look-up and answers this computer to the
// proxy (fail*), gets nothing to this computer's loopback service: not by a request's own address,
// not by a redirect, over plain HTTP, a CONNECT tunnel or SOCKS. Other computers are reached
// through the proxy as ever, with the name in the Host line and in the TLS hello.
TEST(HttpProxy, AProxiedHopGoesWhereItWasJudged) {
  const auto closing = [](Reply reply) {
    reply.close_after = true;
    return reply;
  };
  TestServer here([&](const SeenRequest&) { return closing(http_reply(200, "here")); });
  const std::string port = here.url("").substr(here.url("").rfind(':') + 1);
  std::mutex lock;
  std::vector<std::string> far_saw;
  TestServer elsewhere([&](const SeenRequest& req) {
    {
      std::scoped_lock held(lock);
      far_saw.push_back(req.method + " " + req.path + " " + req.header("host"));
    }
    if (req.path.starts_with("/to/"))
      return closing(http_reply(302, "", "Location: http://" + req.path.substr(4) + "\r\n"));
    return closing(http_reply(200, "elsewhere"));
  });
  // One resolver for the client and the proxy, asked in turn.
  std::map<std::string, int> asked;
  const auto answer = [&](const std::string& name) -> std::optional<std::string> {
    std::scoped_lock held(lock);
    const int n = asked[name]++;
    if (name.starts_with("flip")) return n == 0 ? "198.51.100.7" : "127.0.0.1";
    if (name.starts_with("fail")) return n == 0 ? std::nullopt : std::optional<std::string>("127.0.0.1");
    return "198.51.100.7";
  };
  engine::net::set_lookup_for_tests([&](const std::string& host, std::uint16_t p) {
    const std::optional<std::string> address = answer(host);
    if (!address) return engine::Outcome<std::vector<engine::net::Address>>(engine::fail("SERVFAIL"));
    return engine::net::resolve(*address, p);
  });
  const std::string far_port = elsewhere.url("").substr(elsewhere.url("").rfind(':') + 1);
  TestProxy proxy(answer, static_cast<std::uint16_t>(std::stoi(far_port)));
  const ProxyEnvironment environment;
  struct Case {
    const char* variable;
    std::string url;
    std::vector<std::string> proxy_saw, far_saw;
    std::string error;  // what the error says, when the request does not end in an answer
  };
  const std::string to = "http://far.example/to/";
  const Case cases[] = {
      {"http_proxy", "http://flip1.example:" + port + "/first",
       {"GET http://198.51.100.7:" + port + "/first -> elsewhere"}, {"GET /first flip1.example:" + port}},
      {"http_proxy", "http://fail1.example:" + port + "/first", {}, {},
       "not sent through the proxy: fail1.example cannot be looked up here (SERVFAIL)"},
      {"http_proxy", to + "flip2.example:" + port + "/hop",
       {"GET http://198.51.100.7/to/flip2.example:" + port + "/hop -> elsewhere",
        "GET http://198.51.100.7:" + port + "/hop -> elsewhere"},
       {"GET /to/flip2.example:" + port + "/hop far.example", "GET /hop flip2.example:" + port}},
      {"http_proxy", to + "fail2.example:" + port + "/hop",
       {"GET http://198.51.100.7/to/fail2.example:" + port + "/hop -> elsewhere"},
       {"GET /to/fail2.example:" + port + "/hop far.example"},
       "fail2.example cannot be looked up here"},
      {"https_proxy", "https://flip3.example:" + port + "/tls",
       {"CONNECT 198.51.100.7:" + port + " -> elsewhere hello=flip3.example"}, {}, "?"},
      {"all_proxy", "http://flip4.example:" + port + "/socks", {"SOCKS 198.51.100.7:" + port + " -> elsewhere"},
       {"GET /socks flip4.example:" + port}},
      {"all_proxy", "https://flip5.example:" + port + "/tls", {"SOCKS 198.51.100.7:" + port + " -> elsewhere"}, {}, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + c.url);
    proxy.clear();
    {
      std::scoped_lock held(lock);
      far_saw.clear();
    }
    setenv(c.variable, std::string_view(c.variable) == "all_proxy" ? proxy.socks_url().c_str() : proxy.http_url().c_str(), 1);
    const http::Response got = http::perform({.url = c.url, .total_timeout = 1s});
    unsetenv(c.variable);
    EXPECT_EQ(proxy.seen(), c.proxy_saw);
    std::scoped_lock held(lock);
    EXPECT_EQ(far_saw, c.far_saw);
    if (c.error.empty()) {
      EXPECT_EQ(got.body, "elsewhere") << got.error;
    } else {
      EXPECT_EQ(got.status, 0);
      if (c.error != "?") EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
    }
  }
  EXPECT_EQ(here.connections(), 0) << "nothing reached the loopback service";
  engine::net::set_lookup_for_tests({});
}

// The environment's no_proxy list is read for a name as the transport reads it: a name it names
// goes straight to its address (pinned here to the broadcast address, which no connection
// reaches), any other through the proxy, bound to that address.
TEST(HttpProxy, NoProxyIsReadForTheNameAsTheTransportReadsIt) {
  std::mutex lock;
  std::vector<std::string> proxied;
  TestServer proxy([&](const SeenRequest& req) {
    std::scoped_lock held(lock);
    proxied.push_back(req.method + " " + req.path + " " + req.header("host"));
    return http_reply(502, "the proxy");
  });
  const ProxyEnvironment environment;
  setenv("http_proxy", proxy.url("").c_str(), 1);
  struct Case {
    const char *no_proxy, *upper, *host;
    bool proxied;
  };
  const Case cases[] = {
      {"nop.example", nullptr, "nop.example", false},
      {".example", nullptr, "a.nop.example", false},
      {"a.example, NOP.example.", nullptr, "nop.example", false},
      {"a.example\tnop.example", nullptr, "nop.example", false},
      {",,nop.example", nullptr, "nop.example.", false},
      {"*", nullptr, "nop.example", false},
      {nullptr, "nop.example", "nop.example", false},  // NO_PROXY when no_proxy is not set
      {"", "nop.example", "nop.example", false},
      {"op.example", nullptr, "nop.example", true},
      {"*.example", nullptr, "nop.example", true},
      {"x,*", nullptr, "nop.example", true},
      {"nop.example:1", nullptr, "nop.example", true},
      {"x", "nop.example", "nop.example", true},
      {nullptr, nullptr, "nop.example", true},
  };
  for (const Case& c : cases) {
    const std::string url = "http://" + std::string(c.host) + ":1/x";
    SCOPED_TRACE(std::string(c.no_proxy ? c.no_proxy : "(unset)") + " / " + (c.upper ? c.upper : "(unset)") + ": " + url);
    {
      std::scoped_lock held(lock);
      proxied.clear();
    }
    for (const auto& [name, value] : {std::pair{"no_proxy", c.no_proxy}, std::pair{"NO_PROXY", c.upper}}) {
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    }
    const http::Response got = http::perform({.url = url, .connect_to = "::255.255.255.255:"});
    std::scoped_lock held(lock);
    if (c.proxied) EXPECT_EQ(proxied, std::vector<std::string>{"GET http://255.255.255.255:1/x " + std::string(c.host) + ":1"});
    else EXPECT_EQ(proxied, std::vector<std::string>{});
    EXPECT_EQ(got.status, c.proxied ? 502 : 0) << got.error;
  }
}

// A libcurl that refuses the option the landing judge is set with (as one before 7.80 would,
// faked by a stand-in preloaded into a probe process) sends nothing at all, to this computer or
// to another, and the error names the missing check; with the stand-in refusing nothing, the
// same probe is answered.
TEST(Http, WithoutTheLandingJudgeNothingIsSent) {
  TestServer server([](const SeenRequest&) { return http_reply(200, "answered"); });
  const std::string port = server.url("").substr(server.url("").rfind(':') + 1);
  const auto probe = [](const std::string& url, const std::string& pins, const char* refused) {
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    // A sanitizer runtime loaded as a library (GCC's) would refuse to start after the stand-in.
    std::vector<engine::os::EnvVar> env = {
        {"LD_PRELOAD", ORV_REFUSING_CURL},
        {"ORV_REFUSE_OPTION", refused},
        {"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0"}};
    auto run = engine::os::run_captured({ORV_HTTP_PROBE, url, pins}, {.timeout = 30s, .extra_env = env});
    return run ? run->out + run->err : "could not run the probe: " + run.error;
  };
  const std::string here = server.url("/here"), elsewhere = "http://play.example.org:" + port + "/elsewhere";
  const std::string pins = "play.example.org:" + port + ":127.0.0.1:" + port;
  for (const char* refused : {"PREREQFUNCTION", "PREREQDATA"}) {
    for (const std::string& url : {here, elsewhere}) {
      const std::string got = probe(url, pins, refused);
      EXPECT_NE(got.find("status=0 refused_landing=0 error=[not sent: this libcurl cannot tell where a connection "
                         "lands (CURLOPT_PREREQFUNCTION, libcurl 7.80 or later)] body=[]"),
                std::string::npos)
          << refused << " " << url << ": " << got;
    }
  }
  EXPECT_EQ(server.connections(), 0) << "nothing reached the server";
  const std::string answered = probe(here, pins, "");
  EXPECT_NE(answered.find("status=200 refused_landing=0 error=[] body=[answered]"), std::string::npos) << answered;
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
  EXPECT_TRUE(cut.cut_short) << cut.error;
  EXPECT_FALSE(total.cut_short || head.cut_short) << "a time-out is no body cut short";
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
