// The whole login exchange against the Python test server: the connect dialogue, login, the
// character list, create, delete, pick and the world; refused logins; the old-session retry.
#include "login_fixture.hpp"

#include "login/account/account_file.hpp"
#include "login/front/actions.hpp"
#include "net/test_server.hpp"

#include "engine/os/files.hpp"

#include <chrono>
#include <thread>

namespace login_test {
namespace {

using namespace orv;
using namespace std::chrono_literals;
using login::Act;
using login::ActTag;
using net::testing::TestServer;

class LoginSession : public LoginWorld {
 protected:
  std::unique_ptr<TestServer> server;

  bool launch(std::vector<std::string> args, std::optional<double> manual_step = std::nullopt) {
    server = TestServer::start(std::move(args));
    if (!server) return false;
    ::setenv("ORV_SERVER", server->address().c_str(), 1);
    app = std::make_unique<engine::App>();
    if (manual_step) app->insert_resource(engine::TimeUpdateStrategy{*manual_step});
    app->add_plugins(online::OnlinePlugin{});
    app->add_plugins(login::LoginPlugin{});
    add_loading_screen(*app);
    return app->finish();
  }

  template <class Pred>
  bool until(Pred done, std::chrono::milliseconds timeout = 10s) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      frame();
      if (done()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

  int logins_recorded() {
    int n = 0;
    for (const std::string& packet : server->recorded("game")) n += packet.rfind("c3 3c f1 01", 0) == 0;
    return n;
  }

  void TearDown() override {
    app.reset();
    server.reset();
    LoginWorld::TearDown();
  }
};

TEST_F(LoginSession, FullLoginToTheWorld) {
  ASSERT_TRUE(launch({"--account", "tester:secret", "--character", "Hero:0:10"}));
  ASSERT_TRUE(until([&] { return state().ready; }));
  state().account = "tester";
  state().password = "secret";
  login::press_act(world(), Act{ActTag::Connect});
  ASSERT_TRUE(until([&] { return screen() == screen::Screen::Select; }));
  ASSERT_EQ(state().characters.size(), 1u);
  EXPECT_EQ(state().characters[0].name, "Hero");

  // The account is saved, never its password.
  auto text = engine::os::read_text_file(login::account_file_path().string(), 1024);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "tester\n");
  EXPECT_EQ(text->find("secret"), std::string::npos);
  EXPECT_LE(log.count("login: no secret store (no session bus), the password is not remembered"), 1);

  // Create a character: the new list arrives.
  login::press_act(world(), Act{ActTag::NewCharacter});
  state().new_name = "Newbie";
  login::press_act(world(), Act{ActTag::CreateCharacter});
  ASSERT_TRUE(until([&] { return state().characters.size() == 2; }));
  EXPECT_EQ(state().characters[1].name, "Newbie");

  // Delete it through the three questions.
  state().selected = 1;
  state().character_picked = true;
  login::press_act(world(), Act{ActTag::DeleteCharacter});
  login::press_act(world(), Act{ActTag::ConfirmDelete});
  state().delete_password = "1234567890";
  login::press_act(world(), Act{ActTag::ConfirmDelete});
  state().delete_phrase = "  DELETE Newbie ";
  login::press_act(world(), Act{ActTag::ConfirmDelete});
  ASSERT_TRUE(until([&] { return state().characters.size() == 1; }));
  auto* message = std::get_if<login::DeleteMessage>(&state().delete_step);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text, "The character was deleted.");
  EXPECT_TRUE(state().delete_password.empty());

  // Pick Hero and enter the world.
  login::press_act(world(), Act{ActTag::CloseDialog});
  state().selected = 0;
  EXPECT_EQ(loading_screens(), 0u);
  EXPECT_TRUE(key_gets_through());
  login::press_act(world(), Act{ActTag::Enter});
  ASSERT_TRUE(until([&] { return screen() == screen::Screen::World; }));
  EXPECT_FALSE(state().enter_sent);
  // The loading screen covers the way in and holds the keys.
  EXPECT_EQ(loading_screens(), 1u);
  EXPECT_FALSE(key_gets_through());
}

TEST_F(LoginSession, RefusedLoginsShowTheServersWords) {
  ASSERT_TRUE(launch({"--account", "tester:secret"}));
  ASSERT_TRUE(until([&] { return state().ready; }));
  state().account = "tester";
  state().password = "wrong";
  login::press_act(world(), Act{ActTag::Connect});
  ASSERT_TRUE(until([&] { return state().status == "Wrong password."; }));
  // The refused password is gone, so the next one is typed afresh; the focus stays where it was.
  EXPECT_TRUE(state().password.empty());
  EXPECT_EQ(state().focus, login::FieldKind::Account);
  state().account = "nobody";
  state().password = "secret";
  login::press_act(world(), Act{ActTag::Connect});
  ASSERT_TRUE(until([&] { return state().status == "That account doesn't exist."; }));
  EXPECT_EQ(screen(), screen::Screen::Front);
  EXPECT_FALSE(state().account_retry);
}

TEST_F(LoginSession, OldSessionRetryAgainstTheServer) {
  // Every login is answered "already connected": the client tries every 5 s for 150 s.
  ASSERT_TRUE(launch({"--login-code", "3"}, 0.5));
  ASSERT_TRUE(until([&] { return state().ready; }));
  state().account = "tester";
  state().password = "secret";
  login::press_act(world(), Act{ActTag::Connect});
  ASSERT_TRUE(until([&] { return state().account_retry.has_value(); }));
  EXPECT_EQ(state().password, "secret") << "the retries log in with it";
  ASSERT_TRUE(until([&] { return logins_recorded() >= 3; }, 20s));
  double give_up = state().account_retry->give_up_at;
  ASSERT_TRUE(until([&] { return !state().account_retry; }, 60s));
  EXPECT_GE(now(), give_up);
  EXPECT_EQ(state().status, "That account is already connected.");
  int tries = logins_recorded();
  EXPECT_GE(tries, 20);  // about one per 5 s of the 150 s, each after its answer
  EXPECT_LE(tries, 32);
}

TEST_F(LoginSession, NoServerThenRedial) {
  // Nothing listens: the status says so and the client keeps dialling.
  ::setenv("ORV_SERVER", "127.0.0.1:9", 1);
  app = std::make_unique<engine::App>();
  app->insert_resource(engine::TimeUpdateStrategy{0.25});
  app->add_plugins(online::OnlinePlugin{});
  app->add_plugins(login::LoginPlugin{});
  ASSERT_TRUE(app->finish());
  ASSERT_TRUE(until([&] { return state().server_down; }));
  EXPECT_EQ(state().status, "No server. Start it: cd server && docker compose up -d");
  ASSERT_TRUE(until([&] { return log.count("login: dialling the down server again") >= 2; }, 20s));
}

}  // namespace
}  // namespace login_test
