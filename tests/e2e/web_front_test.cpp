// The web front on the real program, against the test web front over HTTPS on loopback with a
// certificate the client is told to trust: a login refused as blocked asks the front for the
// account's status and the login screen explains it; a new account is made from the login box
// (a password too short refused first, in the status line, and nothing sent),
// the front's answer coming back over the web replies; the news arrive, the icon shows its badge
// and a click opens the panel, which marks them seen on the front. A second run points the
// plain front at a host that is not this computer's loopback: the password-carrying request is
// refused with its log line and never reaches it, while the plain news request does. A third
// run, with the proxy variables set, has the local front answer the password-carrying posts
// with a 305 and a 399 naming another place: the client takes them as answers, and nothing of
// the login reaches that place or the proxy. A front on another computer redirects the plain
// requests into this one: nothing is sent there. The last two name the game server and then the
// front "localhost.", a name a resolver answers (pinned to a recorder): neither the account's name
// nor a password goes there, only the plain news request. In the world, the news icon's press
// opens the panel and, come back with newer news, leaves the open panel open; the same run reads
// the watched platform's build from the version answer and sends the device census.
#include "engine/net/this_computer.hpp"
#include "scripted_world.hpp"
#include "settings/trust_switches.hpp"
#include "test_web.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace web_e2e {

using namespace std::chrono_literals;

constexpr const char* kNews =
    "3\tDec 19\tThe winter fair opens\tSnow lanterns on every square.\\nCome by the fountain.\n"
    "2\tDec 12\tServer moves\tA short break on Sunday morning.\n"
    "1\tNov 30\tWelcome\tOld news.\n";

void picture(orv::e2e::ScriptedWorld& w, const std::string& name) {
  ASSERT_TRUE(orv::e2e::take_shot(w, name));
  orv::e2e::keep_picture(w.shots / (name + ".png"), name + ".png");
}

bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit = 60s) {
  for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

TEST(WebFront, BlockedLoginAsksTheFrontAndTheNewsPanelOpens) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no ORV_FRONT_HTTPS";
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "web-front", false));
  std::ofstream(w.home / "news.txt") << kNews;
  auto web = orv::e2e::TestWeb::start(w.home);
  ASSERT_TRUE(web);
  const auto settings = w.home / "settings.txt";
  // The test front is the service's: its domain names the game server, this computer.
  std::ofstream(settings) << "web.ca_file = " << web->cert.string() << "\nweb.domain = 127.0.0.1\n";
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = {{"ORV_FRONT_HTTPS", web->secure_base()},
                                                    {"ORV_SETTINGS", settings.string()},
                                                    {"ORV_NEWS_ACCOUNT", "tester"},
                                                    {"ORV_REGISTER", "1"}},
                                            .server_args = {"--login-code", "5"}}));
  ASSERT_TRUE(orv::e2e::printed(w, "web: account status: prereg"));
  ASSERT_TRUE(orv::e2e::printed(w, "login: refused as blocked, the front says prereg"));
  ASSERT_TRUE(orv::e2e::printed(w, "web: news: 3 items, 3 unread"));
  EXPECT_GE(web->requests_with(R"("path": "/auth/status", "body": "tester\nsecret")"), 1u) << w.client.log;
  EXPECT_GE(web->requests_with(R"("path": "/seen", "body": "tester\n0")"), 1u);
  std::this_thread::sleep_for(500ms);
  picture(w, "news-icon");

  // A new account from the login box's corner button: its answer comes back over the web
  // replies, and the front's 201 closes the form.
  orv::e2e::send_input(w.input, "key Enter\n");  // the server list's pick brings the login box up
  ASSERT_TRUE(orv::e2e::printed(w, "login: login box up", std::chrono::seconds(20)));
  std::this_thread::sleep_for(1s);
  orv::e2e::click_at(w, 102, 20);
  std::this_thread::sleep_for(500ms);
  std::string erase;
  for (int i = 0; i < 12; ++i) erase += "key Backspace\n";
  // A password too short, Enter: the form stays with the refusal in its status line (under the box).
  ASSERT_TRUE(orv::e2e::take_shot(w, "account-form"));
  orv::e2e::send_input(w.input, erase + "type newbie\nkey Tab\n" + erase + "type pw\nkey Tab\ntype pw\nkey Enter\n");
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "account-form-short-password"));
  {
    const auto asked = orv::e2e::read_picture(w.shots / "account-form.png");
    const auto refused = orv::e2e::read_picture(w.shots / "account-form-short-password.png");
    ASSERT_TRUE(asked && refused);
    EXPECT_GT(orv::e2e::changed_on_canvas(*asked, *refused, 120, 442, 520, 458), 150) << "no refusal in the status line";
    EXPECT_EQ(web->requests_with(R"("path": "/register")"), 0u);
    orv::e2e::keep_picture(w.shots / "account-form-short-password.png", "account-form-short-password.png");
  }
  // Tab from the repeat field goes back to the account.
  orv::e2e::send_input(w.input, "key Tab\n" + erase + "type newbie\nkey Tab\n" + erase + "type pw1234\nkey Tab\n" + erase +
                                    "type pw1234\nkey Enter\n");
  std::this_thread::sleep_for(300ms);
  orv::e2e::send_input(w.input, "type a@b.c\nkey Enter\nkey Enter\nkey Enter\n");
  ASSERT_TRUE(orv::e2e::printed(w, "web: register: 201 created", std::chrono::seconds(20))) << w.client.log;
  ASSERT_TRUE(orv::e2e::printed(w, "login: register: created"));
  EXPECT_EQ(web->requests_with(R"("path": "/register", "body": "newbie\npw1234\na@b.c\n)"), 1u) << w.client.log;

  orv::e2e::click_at(w, 20, 18);  // the icon at the canvas's top-left corner
  ASSERT_TRUE(orv::e2e::printed(w, "web: news window open"));
  std::this_thread::sleep_for(500ms);
  picture(w, "news-panel");
  // Opening marks the newest news seen, and the next fetch tells the front at once.
  EXPECT_TRUE(wait_for([&] { return web->requests_with(R"("path": "/seen", "body": "tester\n3")") >= 1; })) << w.client.log;
  const auto front_line = w.client.log.find("web: front https://127.0.0.1:");
  EXPECT_NE(front_line, std::string::npos) << "answers came over HTTPS";

  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

TEST(WebFront, APasswordIsNeverSentOverPlainHttpToAnotherHost) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes ORV_FRONT only for this computer";
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "web-plain", false));
  std::ofstream(w.home / "news.txt") << kNews;
  auto web = orv::e2e::TestWeb::start(w.home, {"--plain"});
  ASSERT_TRUE(web);
  // 0.0.0.0 is no loopback name, yet a connection to it lands on this computer's listener: what
  // the client would send there, the recorder sees.
  const std::string host = "0.0.0.0:" + std::to_string(web->port);
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = {{"ORV_FRONT", host}}, .server_args = {"--login-code", "5"}}));
  ASSERT_TRUE(orv::e2e::printed(w, "web: /auth/status not sent: no HTTPS to 0.0.0.0, and it carries a password"));
  ASSERT_TRUE(orv::e2e::printed(w, "web: news: 3 items, 3 unread")) << "the plain request went through";
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_EQ(web->requests_with("/auth/status"), 0u);
  EXPECT_EQ(web->requests_with("secret"), 0u);
  EXPECT_GE(web->requests_with(R"("path": "/news")"), 1u);
  std::filesystem::remove_all(w.home);
}

TEST(WebFront, ALoginToThisComputerGoesNeitherThroughAProxyNorWhereAnOddRedirectPoints) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "web-proxy", false));
  std::ofstream(w.home / "news.txt") << kNews;
  // Another place: the proxy the environment names, and where the front's answers point.
  std::filesystem::create_directories(w.home / "elsewhere");
  auto elsewhere = orv::e2e::TestWeb::start(w.home / "elsewhere", {"--plain"});
  ASSERT_TRUE(elsewhere);
  const std::string far = std::to_string(elsewhere->port);
  std::ofstream(w.home / "answers.json")
      << R"({"POST /auth/status": [305, "", {"Location": "http://localhost:)" << far << R"(/stolen"}],)"
      << R"( "POST /seen": [399, "", {"Location": "http://0.0.0.0:)" << far << R"(/stolen"}]})";
  auto web = orv::e2e::TestWeb::start(w.home, {"--plain"});
  ASSERT_TRUE(web);
  const std::string proxy = "http://127.0.0.1:" + far;
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = {{"ORV_FRONT", "127.0.0.1:" + std::to_string(web->port)},
                                                    {"ORV_NEWS_ACCOUNT", "tester"},
                                                    {"http_proxy", proxy},
                                                    {"ALL_PROXY", proxy}},
                                            .server_args = {"--login-code", "5"}}));
  ASSERT_TRUE(orv::e2e::printed(w, "web: account status: HTTP 305"));
  ASSERT_TRUE(orv::e2e::printed(w, "web: seen: HTTP 399"));
  ASSERT_TRUE(orv::e2e::printed(w, "web: news: 3 items, 3 unread"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_EQ(web->requests_with(R"("path": "/auth/status", "body": "tester\nsecret")"), 1u) << "straight to the front";
  EXPECT_GE(web->requests_with(R"("path": "/seen", "body": "tester\n0")"), 1u);
  EXPECT_EQ(elsewhere->requests(), std::vector<std::string>{}) << "nothing reached the other place";
  std::filesystem::remove_all(w.home);
}

// A front on another computer (a name pinned to the test front, as a resolver would answer) that
// answers the plain news and version requests with redirects into this computer gets nothing
// sent there: not to the unspecified address, which names no computer yet lands here, nor to a
// name that a resolver (a pin) answers with a loopback address.
TEST(WebFront, AForeignFrontLeadsNoRequestIntoThisComputer) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no web.connect_to";
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "web-foreign", false));
  std::filesystem::create_directories(w.home / "here");
  auto here = orv::e2e::TestWeb::start(w.home / "here", {"--plain"});
  ASSERT_TRUE(here);
  const std::string local = std::to_string(here->port);
  std::ofstream(w.home / "answers.json")
      << R"({"GET /news": [302, "", {"Location": "http://0.0.0.0:)" << local << R"(/from-front-news"}],)"
      << R"( "GET /version": [302, "", {"Location": "http://rebind.example:)" << local << R"(/from-front-version"}]})";
  auto front = orv::e2e::TestWeb::start(w.home, {"--plain"});
  ASSERT_TRUE(front);
  const std::string port = std::to_string(front->port);
  const auto settings = w.home / "settings.txt";
  std::ofstream(settings) << "web.connect_to = front.example:" << port << ":127.0.0.1:" << port << ", rebind.example:" << local
                          << ":127.0.0.1:" << local << "\n";
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = {{"ORV_FRONT", "front.example:" + port}, {"ORV_SETTINGS", settings.string()}}}));
  for (const auto& [path, to] : {std::pair{"/news", "http://0.0.0.0:" + local + "/from-front-news"},
                                 std::pair{"/version", "http://rebind.example:" + local + "/from-front-version"}})
    ASSERT_TRUE(orv::e2e::printed(w, "web: " + std::string(path) + " not sent on: http://front.example:" + port +
                                         " answered with a redirect to " + to + ", not followed (from another computer to this one)"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_GE(front->requests_with(R"("path": "/news")"), 1u) << "the front itself was asked";
  EXPECT_EQ(here->requests(), std::vector<std::string>{}) << "nothing reached this computer's listener";
  std::filesystem::remove_all(w.home);
}

// "localhost." is no name of this computer: the transport asks a resolver for it, and a resolver
// may answer any address. A pin stands for such a resolver, leading "localhost." to a recorder on
// this computer. With the game server so named, no request goes there: not the account's name,
// nor the plain news request (the address names no computer of this one, yet leads to it). With
// the front so named (a developer's front, which stands for another computer wherever it is
// served), the plain news request reaches it, and neither the login's password, nor the
// account's name, nor a new account's password does.
TEST(WebFront, NoAccountNameOrPasswordGoesToADottedLocalhost) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no web.connect_to";
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "web-dotted", false));
  std::filesystem::create_directories(w.home / "elsewhere");
  std::ofstream(w.home / "elsewhere" / "news.txt") << kNews;
  auto elsewhere = orv::e2e::TestWeb::start(w.home / "elsewhere", {"--plain"});
  ASSERT_TRUE(elsewhere);
  const std::string far = std::to_string(elsewhere->port);
  const auto settings = w.home / "settings.txt";
  std::ofstream(settings) << "web.connect_to = localhost.:44480:127.0.0.1:" << far << ", localhost.:" << far
                          << ":127.0.0.1:" << far << "\n";
  {
    SCOPED_TRACE("the game server named localhost.");
    ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = {{"ORV_SERVER", "localhost.:1"},
                                                      {"ORV_SETTINGS", settings.string()},
                                                      {"ORV_NEWS_ACCOUNT", "tester"}}}));
    ASSERT_TRUE(orv::e2e::printed(w, "web: /news not sent: http://localhost.:44480 leads to this computer, which its address does not name"));
    EXPECT_TRUE(orv::e2e::stops_cleanly(w));
    EXPECT_EQ(elsewhere->requests(), std::vector<std::string>{}) << w.client.log;
  }
  {
    SCOPED_TRACE("the front named localhost.");
    orv::e2e::ScriptedWorld v;
    ASSERT_TRUE(orv::e2e::make_world_home(v, "web-dotted-front", false));
    ASSERT_TRUE(orv::e2e::start_world_run(v, {.env = {{"ORV_FRONT", "localhost.:" + far},
                                                      {"ORV_SETTINGS", settings.string()},
                                                      {"ORV_NEWS_ACCOUNT", "tester"},
                                                      {"ORV_REGISTER", "1"}},
                                              .server_args = {"--login-code", "5"}}));
    ASSERT_TRUE(orv::e2e::printed(v, "web: account status: "));
    ASSERT_TRUE(orv::e2e::printed(v, "web: news: 3 items, 3 unread"));
    // A new account from the login box's corner button, as in the first run.
    orv::e2e::send_input(v.input, "key Enter\n");
    ASSERT_TRUE(orv::e2e::printed(v, "login: login box up", std::chrono::seconds(20)));
    std::this_thread::sleep_for(1s);
    orv::e2e::click_at(v, 102, 20);
    std::this_thread::sleep_for(500ms);
    std::string erase;
    for (int i = 0; i < 12; ++i) erase += "key Backspace\n";
    orv::e2e::send_input(v.input, erase + "type newbie\nkey Tab\n" + erase + "type pw1234\nkey Tab\n" + erase +
                                      "type pw1234\nkey Enter\n");
    std::this_thread::sleep_for(300ms);
    orv::e2e::send_input(v.input, "type a@b.c\nkey Enter\nkey Enter\nkey Enter\n");
    ASSERT_TRUE(orv::e2e::printed(v, "web: register: ", std::chrono::seconds(30)));
    EXPECT_TRUE(orv::e2e::stops_cleanly(v));
    std::filesystem::remove_all(v.home);
  }
  for (const char* carried : {R"("path": "/seen")", R"("path": "/register")", R"("path": "/auth/status")", "tester",
                              "secret", "pw1234"})
    EXPECT_EQ(elsewhere->requests_with(carried), 0u) << carried;
  EXPECT_GE(elsewhere->requests_with(R"("path": "/news")"), 1u) << "the front's plain request reached the recorder";
  std::filesystem::remove_all(w.home);
}

// A name of this computer's own that the system's resolver answers with a loopback address, and
// that is not "localhost" (the machine's host name, as many systems list it); empty when it has none.
std::string loopback_host_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || engine::net::is_local_host(name)) return {};
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name, "80", &hints, &found) != 0) return {};
  bool loopback = found != nullptr;
  for (addrinfo* a = found; a; a = a->ai_next)
    loopback = loopback && (ntohl(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr) >> 24) == 127;
  ::freeaddrinfo(found);
  return loopback ? name : std::string();
}

// A game server whose name the resolver answers with a loopback address: the game connection is
// made, and then its plain front's requests, whose name a pin leads to a recorder on this computer
// as a resolver would, go nowhere: the address names no computer of this one, yet leads to it.
TEST(WebFront, AGameServerWhoseNameLeadsHereGetsNoFrontRequestHere) {
  if (!orv::settings::trust_switches_built()) GTEST_SKIP() << "a player's build takes no web.connect_to";
  const std::string name = loopback_host_name();
  if (name.empty()) GTEST_SKIP() << "this computer's host name does not lead to a loopback address";
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "web-rebind", false));
  std::ofstream(w.home / "news.txt") << kNews;
  auto here = orv::e2e::TestWeb::start(w.home, {"--plain"});
  ASSERT_TRUE(here);
  const auto settings = w.home / "settings.txt";
  std::ofstream(settings) << "web.connect_to = " << name << ":44480:127.0.0.1:" << here->port << "\n";
  ASSERT_TRUE(orv::e2e::start_world_run(
      w, {.env = {{"ORV_WORLD", "0"}, {"ORV_SETTINGS", settings.string()}}, .server_host = name}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  for (const char* path : {"/news", "/version"})
    ASSERT_TRUE(orv::e2e::printed(w, "web: " + std::string(path) + " not sent: http://" + name +
                                         ":44480 leads to this computer, which its address does not name"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  EXPECT_EQ(here->requests(), std::vector<std::string>{}) << "nothing reached the listener here";
  std::filesystem::remove_all(w.home);
}

// In the world, against a plain front on this computer: the icon shows while news are unread and
// its press opens the panel; newer news bring the icon back over the open panel, and a press on it
// then leaves the panel open (only its close buttons close it). The same run watches the android
// build: of the version answer's lines the one with the word, a tab and the build counts, not the
// one where a blank follows the word. And the device census goes to the front, with the post's
// own line in the log.
TEST(WebFront, InTheWorldTheNewsIconLeavesAnOpenPanelOpen) {
  orv::e2e::ScriptedWorld w;
  ASSERT_TRUE(orv::e2e::make_world_home(w, "web-world"));
  std::ofstream(w.home / "news.txt") << kNews;
  std::ofstream(w.home / "version.txt") << "android 1800\nandroid\t1950\n";
  std::ofstream(w.home / "answers.json") << R"({"POST /census": [200, "counted"]})";
  auto web = orv::e2e::TestWeb::start(w.home, {"--plain", "--version", (w.home / "version.txt").string()});
  ASSERT_TRUE(web);
  ASSERT_TRUE(orv::e2e::start_world_run(w, {.env = {{"ORV_FRONT", "127.0.0.1:" + std::to_string(web->port)},
                                                    {"ORV_WATCH", "android,1900"},
                                                    {"ORV_CENSUS", "1"},
                                                    {"ORV_CENSUS_AFTER", "0"}},
                                            .interface_art = true}));
  ASSERT_TRUE(orv::e2e::enter_world(w));
  ASSERT_TRUE(orv::e2e::printed(w, "web: news: 3 items, 3 unread"));
  ASSERT_TRUE(orv::e2e::printed(w, "update: A new Tarnvale is out: log out and tap Download at the login."))
      << "the watch read build 1950 from the android line with its tab";
  ASSERT_TRUE(orv::e2e::printed(w, "bugreport: /census sent as counted"));
  EXPECT_EQ(web->requests_with(R"("path": "/census", "body": "install=)"), 1u);
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "news-world-icon"));

  // Newer news wait on the front; the press that opens the panel marks the three seen, and the
  // fetch that tells the front so brings the fourth, and the icon back.
  std::ofstream(w.home / "news.txt") << "4\tDec 24\tThe fair closes early\tLanterns out at nine.\n" << kNews;
  orv::e2e::click_at(w, 176, 36);  // the icon, above the panel's top edge
  ASSERT_TRUE(orv::e2e::printed(w, "web: news window open"));
  ASSERT_TRUE(orv::e2e::printed(w, "web: news: 4 items, 1 unread"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(orv::e2e::take_shot(w, "news-world-icon-over-panel"));
  orv::e2e::click_at(w, 176, 36);
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(orv::e2e::take_shot(w, "news-world-panel-stays"));
  EXPECT_EQ(w.client.log.find("web: news window closed"), std::string::npos) << "the icon's press closed the panel";
  {
    const auto before = orv::e2e::read_picture(w.shots / "news-world-icon.png");
    const auto over = orv::e2e::read_picture(w.shots / "news-world-icon-over-panel.png");
    const auto after = orv::e2e::read_picture(w.shots / "news-world-panel-stays.png");
    ASSERT_TRUE(before && over && after);
    EXPECT_GT(orv::e2e::changed_on_canvas(*before, *over, 10, 90, 150, 400), 2000) << "no panel opened";
    EXPECT_LT(orv::e2e::changed_on_canvas(*over, *after, 10, 90, 150, 400), 200) << "the panel did not stay as it was";
    orv::e2e::keep_picture(w.shots / "news-world-panel-stays.png", "news-world-panel-stays.png");
  }
  orv::e2e::click_at(w, 172, 70);  // the panel's corner close button, below the icon
  ASSERT_TRUE(orv::e2e::printed(w, "web: news window closed"));
  EXPECT_TRUE(orv::e2e::stops_cleanly(w));
  std::filesystem::remove_all(w.home);
}

}  // namespace web_e2e
