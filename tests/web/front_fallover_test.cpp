// front_request against fronts on this computer: the answer of the last base whatever its
// status, answers that are not UTF-8 text or too large refused, and the fall-over from a base
// that cannot be reached to the next, which the answer's log line tells.
#include "web/front_request.hpp"
#include "web/web_jobs.hpp"

#include "engine/http/test_server.hpp"
#include "engine/net/socket.hpp"
#include "settings/settings.hpp"
#include "settings/trust_switches.hpp"
#include "shell/test_env.hpp"
#include "support/log_capture.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace orv;

std::string front_of(const TestServer& server) { return server.url("").substr(std::string("http://").size()); }

TEST(FrontRequest, TheLastBasesAnswerIsTakenUnlessItIsNoTextOrTooLarge) {
  struct Case {
    const char* name;
    Reply reply;
    std::optional<std::uint16_t> status;  // none: no answer
  };
  const Case cases[] = {
      {"down, but the only base", http_reply(503, "later"), 503},
      {"not found", http_reply(404, "no"), 404},
      {"not UTF-8", http_reply(200, "caf\xe9"), std::nullopt},
      {"larger than 8 MiB", http_reply(200, std::string((std::size_t{8} << 20) + 1, 'x')), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ScopedEnv env;
    TestServer server([&](const SeenRequest&) { return c.reply; });
    env.set("ORV_FRONT", front_of(server));
    const web::FrontOutcome got = web::front_request("GET", "/news", {});
    ASSERT_EQ(got.reply.has_value(), c.status.has_value()) << got.error;
    if (got.reply) {
      EXPECT_EQ(got.reply->status, *c.status);
    } else {
      EXPECT_FALSE(got.error.empty());
      EXPECT_NE(got.error, "no front service") << "an answer came; it was refused, not missed";
    }
  }
}

// A listening socket on a random loopback address other than 127.0.0.1 at the plain front's
// port, so that no other test or program on this computer is in the way.
std::optional<std::pair<std::string, engine::net::Listener>> listen_at_front_port() {
  std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string host = "127." + std::to_string(1 + random() % 250) + "." + std::to_string(random() % 250) + "." +
                             std::to_string(1 + random() % 250);
    engine::net::Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(44480);
    if (!socket.valid() || inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) continue;
    if (::bind(socket.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(socket.fd, 8) != 0) continue;
    engine::net::Listener listener;
    listener.socket = std::move(socket);
    listener.port = 44480;
    return std::pair{host, std::move(listener)};
  }
  return std::nullopt;
}

TEST(FrontRequest, FallsOverFromAnUnreachableBaseToTheNextAndSaysSo) {
  if (!settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no ORV_FRONT_HTTPS";
  auto spot = listen_at_front_port();
  ASSERT_TRUE(spot);
  std::atomic<int> asked{0};
  TestServer plain(
      [&](const SeenRequest& r) {
        ++asked;
        return http_reply(200, r.path == "/news" ? "fresh" : r.path == "/shop" ? "catalogue" : "?");
      },
      std::move(spot->second));
  std::uint16_t closed = 0;
  {
    auto l = engine::net::listen_loopback();
    ASSERT_TRUE(l.ok());
    closed = l->port;
  }
  const std::string secure = "https://127.0.0.1:" + std::to_string(closed) + "/front";
  test::ScopedEnv env;
  env.unset("ORV_FRONT");
  env.set("ORV_FRONT_HTTPS", secure);
  env.set("ORV_SERVER", spot->first + ":44406");
  // The service's domain names the game server: its HTTPS front first, then its plain one.
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "orv_fallover_settings.txt";
  std::ofstream(file) << "web.domain = " << spot->first << "\n";
  env.set("ORV_SETTINGS", file.string());
  settings::reload();
  test::LogCapture log;

  const web::FrontOutcome got = web::front_request("GET", "/news", {});
  // The shop's and the market's requests carry nothing of the player's: the same two bases.
  const web::TextOrError shop = web::shop_catalogue(std::nullopt);
  auto [tx, rx] = engine::channel<web::MarketReply>();
  web::market_job(tx, std::nullopt, "1x");
  env.unset("ORV_SETTINGS");
  settings::reload();
  ASSERT_TRUE(got.reply) << got.error;
  EXPECT_EQ(got.reply->status, 200);
  EXPECT_EQ(got.reply->text, "fresh");
  EXPECT_EQ(log.count("web: front http://" + spot->first + ":44480/news: 200 in "), 1);
  EXPECT_EQ(log.count("(after " + secure + "/news: "), 1) << "the line names the base that failed";
  EXPECT_EQ(shop.text, "catalogue") << shop.error;
  auto market = rx.try_recv();
  ASSERT_TRUE(market.ok()) << "the market's listings came from the plain front";
  EXPECT_EQ(market->status, 200);
  EXPECT_EQ(asked.load(), 3);
}

}  // namespace
