// The login flow over played sessions: screen changes, the old-session retry, redials, the
// restart countdown, the character list and paging.
#include "login_fixture.hpp"

#include "login/front/actions.hpp"
#include "login/scene/scene_systems.hpp"
#include "login/front/restart.hpp"
#include "net/server_address.hpp"
#include "net/builders.hpp"
#include "online/session_record.hpp"

#include "engine/defaults/default_plugins.hpp"
#include "engine/input/button_input.hpp"
#include "engine/os/process.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "login/parts.hpp"
#include "login/scene/main_camera.hpp"
#include "engine/ui/text.hpp"
#include "shell/build_identity.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace login_test {
namespace {

using namespace orv;
using login::Act;
using login::ActTag;
using login::FieldKind;

template <class T>
const T* as(const net::SessionCommand& c) {
  return std::get_if<T>(&c);
}

int g_enter_front = 0;

TEST_F(LoginWorld, ScreenTransitions) {
  g_enter_front = 0;
  app = std::make_unique<engine::App>();
  app->insert_resource(engine::TimeUpdateStrategy{0.1});
  app->insert_resource(login::Dialer{played_dial});
  app->add_plugins(online::OnlinePlugin{});
  app->add_plugins(login::LoginPlugin{});
  app->add_systems(engine::OnEnter(screen::Screen::Front), engine::named("count", [](engine::World&) { ++g_enter_front; }));
  ASSERT_TRUE(app->finish());
  // A second registration leaves the screen as it is and only warns.
  world().resource_mut<engine::State<screen::Screen>>().current = screen::Screen::Select;
  screen::register_screen_state(*app);
  EXPECT_EQ(log.count("the screen state is registered already"), 1);
  world().resource_mut<engine::State<screen::Screen>>().current = screen::Screen::Front;
  frame();
  EXPECT_EQ(g_enter_front, 1);
  ASSERT_EQ(sessions().size(), 1u) << "a session is dialled at start-up";

  struct Step {
    net::NetEvent event;
    screen::Screen expected;
  };
  const Step steps[] = {
      {character_list({"Ayla"}), screen::Screen::Select},
      {character_list({"Ayla", "Bren"}), screen::Screen::Select},  // again on Select: stays, rebuilt
      {net::EnteredWorld{}, screen::Screen::World},
      {net::Status{"offline: server closed the connection"}, screen::Screen::World},  // the world handles it
  };
  for (const Step& s : steps) {
    server_says(s.event);
    EXPECT_EQ(screen(), s.expected) << net::net_event_name(s.event);
  }
  EXPECT_EQ(state().characters.size(), 2u);

  // Two requests for the server list in one frame: one logout, one dial.
  std::size_t dials = sessions().size();
  world().write(screen::ToServerList{});
  world().write(screen::ToServerList{});
  frame();
  EXPECT_EQ(screen(), screen::Screen::Front);
  EXPECT_EQ(sessions().size(), dials + 1);
  EXPECT_EQ(log.count("login: back to the server list"), 1);
  EXPECT_EQ(g_enter_front, 2);
  EXPECT_TRUE(state().characters.empty());
  EXPECT_TRUE(state().auto_login_done && state().auto_pick_done);

  // Going offline on Select resets the state (the account stays) and returns to the front.
  server_says(character_list({"Ayla"}));
  ASSERT_EQ(screen(), screen::Screen::Select);
  state().account = "tester";
  state().password = "secret";
  state().character_picked = true;
  server_says(net::Status{"offline"});
  EXPECT_EQ(screen(), screen::Screen::Front);
  EXPECT_EQ(state().account, "tester");
  EXPECT_EQ(state().password, "");
  EXPECT_FALSE(state().character_picked);
  EXPECT_EQ(state().focus, FieldKind::Password);
  EXPECT_TRUE(state().server_down);
  EXPECT_EQ(log.count("login: server down (offline)"), 1) << "a bare 'offline' is its own reason";
}

TEST_F(LoginWorld, ConditionsAreFalseWithoutTheState) {
  engine::App bare;
  EXPECT_FALSE(screen::in_screen(screen::Screen::Front).fn(bare.world()));
  EXPECT_FALSE(screen::not_in_screen(screen::Screen::World).fn(bare.world()));
  screen::init_screen_state(bare);
  EXPECT_TRUE(screen::in_screen(screen::Screen::Front).fn(bare.world()));
  EXPECT_TRUE(screen::not_in_screen(screen::Screen::World).fn(bare.world()));
  EXPECT_EQ(screen::Screen::Login, screen::Screen::Front);
  EXPECT_EQ(screen::Screen::Playing, screen::Screen::World);
}

TEST_F(LoginWorld, ReadyLoginAndOldSessionRetryTiming) {
  start(0.5);
  state().account = "tester";
  state().password = "secret";
  server_says(net::Connected{});
  EXPECT_TRUE(state().ready);
  EXPECT_EQ(state().status, "Enter your account and password.");
  EXPECT_TRUE(commands().empty()) << "no login without ORV_USER";

  login::request_login(world());
  auto sent = commands();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(as<net::LoginCommand>(sent[0]));
  EXPECT_EQ(as<net::LoginCommand>(sent[0])->password, "secret");

  // The old game is still closing: a new login every 5 s, for 150 s from the first refusal.
  server_says(net::Refused{"That account is already connected."});
  double first = now();
  EXPECT_EQ(state().status, "Your last game is still closing on the server. Logging you in when it ends...");
  ASSERT_TRUE(state().account_retry);
  EXPECT_DOUBLE_EQ(state().account_retry->give_up_at, first + 150.0);
  wait(4.0);
  EXPECT_TRUE(commands().empty());
  wait(1.5);
  sent = commands();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(as<net::LoginCommand>(sent[0])->account, "tester");
  wait(10.0);
  EXPECT_TRUE(commands().empty()) << "one try per refusal";

  // A later refusal keeps the first give-up time.
  server_says(net::Refused{"That account is already connected."});
  EXPECT_DOUBLE_EQ(state().account_retry->give_up_at, first + 150.0);
  wait(150.0 - (now() - first) + 0.5);
  server_says(net::Refused{"That account is already connected."});
  EXPECT_FALSE(state().account_retry);
  EXPECT_EQ(state().status, "That account is already connected.");
  EXPECT_EQ(log.count("still connected after 150 s of tries"), 1);

  // Any other refusal shows in the server's words and forgets the retry.
  server_says(net::Refused{"Your account is blocked."});
  EXPECT_EQ(state().status, "Your account is blocked.");
}

TEST_F(LoginWorld, RetryNeverMakesUpAPassword) {
  ::setenv("ORV_USER", "pilot", 1);
  ::setenv("ORV_OFFSCREEN", "1", 1);
  start(0.5);
  server_says(net::Connected{});
  EXPECT_TRUE(commands().empty()) << "ORV_USER without ORV_PASS logs nothing in";
  EXPECT_EQ(log.count("ORV_USER is set without ORV_PASS"), 1);
  server_says(net::Refused{"That account is already connected."});
  wait(5.5);
  EXPECT_TRUE(commands().empty()) << "the account name is never sent as the password";
  EXPECT_EQ(log.count("no password to try the account again with"), 1);
}

TEST_F(LoginWorld, AutoLoginTakesOrvPassOutOfTheEnvironment) {
  ::setenv("ORV_USER", "pilot", 1);
  ::setenv("ORV_PASS", "hunter22", 1);
  ::setenv("ORV_OFFSCREEN", "1", 1);
  start();
  EXPECT_EQ(std::getenv("ORV_PASS"), nullptr) << "children must not inherit it";
  server_says(net::Connected{});
  auto sent = commands();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(as<net::LoginCommand>(sent[0])->account, "pilot");
  EXPECT_EQ(as<net::LoginCommand>(sent[0])->password, "hunter22");
  server_says(net::Connected{});
  EXPECT_TRUE(commands().empty()) << "once per run";

  // The hooks pick ORV_CHAR, or create it (class 4 by default) and pick it from the next list.
  ::setenv("ORV_CHAR", "Newbie", 1);
  server_says(character_list({"Old"}));
  sent = commands();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(as<net::CreateCommand>(sent[0]));
  EXPECT_EQ(as<net::CreateCommand>(sent[0])->name, "Newbie");
  EXPECT_EQ(as<net::CreateCommand>(sent[0])->class_number, 4);
  server_says(character_list({"Old", "Newbie"}));
  sent = commands();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_TRUE(as<net::PickCommand>(sent[0]));
  EXPECT_EQ(as<net::PickCommand>(sent[0])->name, "Newbie");
  EXPECT_TRUE(state().enter_sent);
  frame();
  // The loading screen covers the way in and holds the keys.
  EXPECT_EQ(loading_screens(), 1u);
  EXPECT_FALSE(key_gets_through());
}

// The front's version line names the build as every other place does (its one stamp): the build
// number and the project's version of the top CMakeLists.txt; the stamp's commit is this
// checkout's.
TEST_F(LoginWorld, TheVersionLineNamesTheBuild) {
  start();
  frame();
  std::optional<std::string> line;
  for (auto [e, text] : world().query<const engine::Text>()) {
    if (text.text.starts_with("Tarnvale build ")) line = text.text;
  }
  ASSERT_TRUE(line) << "no version line on the front";
  EXPECT_EQ(*line, "Tarnvale " + orv::shell::build_text());
  std::smatch m;
  ASSERT_TRUE(std::regex_match(*line, m, std::regex(R"(Tarnvale build (\d+) \((\d+\.\d+\.\d+)\))"))) << *line;
  const std::string number = m[1], version = m[2];

  // The source tree: as CTest names it, else the one holding this file (relative to the build
  // folder when the compiler saw a relative path), else the checkout around the working folder.
  std::string source;
  std::vector<std::string> candidates;
  if (const char* env = std::getenv("ORV_TEST_SOURCE_DIR")) candidates.emplace_back(env);
  const std::string here = __FILE__;
  candidates.push_back(here.substr(0, here.rfind("/tests/login/")));
  if (auto top = engine::os::run_captured({"git", "rev-parse", "--show-toplevel"}); top.ok() && top->status.success()) {
    candidates.push_back(top->out.substr(0, top->out.find('\n')));
  }
  for (const std::string& c : candidates) {
    if (std::filesystem::exists(std::filesystem::path(c) / "src" / "shell" / "build_identity.cpp")) {
      source = c;
      break;
    }
  }
  ASSERT_FALSE(source.empty()) << "no source tree found";
  std::ifstream lists(std::filesystem::path(source) / "CMakeLists.txt");
  std::stringstream top;
  top << lists.rdbuf();
  std::smatch project, build;
  const std::string top_text = top.str();
  ASSERT_TRUE(std::regex_search(top_text, project, std::regex(R"(project\(\S+ VERSION (\S+))")));
  EXPECT_EQ(version, project[1].str());
  ASSERT_TRUE(std::regex_search(top_text, build, std::regex(R"xx(set\(ORV_BUILD_NUMBER "(\d+)")xx")));
  EXPECT_EQ(number, build[1].str());

  auto git = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"git", "-C", source});
    auto run = engine::os::run_captured(args);
    return run.ok() && run->status.success();
  };
  const std::string commit(orv::shell::build_commit());
  EXPECT_TRUE(std::regex_match(commit, std::regex("[0-9a-f]{8}"))) << commit;
  if (!git({"rev-parse", "--git-dir"})) {
    EXPECT_EQ(commit, "07411d9f") << "outside a git checkout";
    return;
  }
  EXPECT_TRUE(git({"cat-file", "-e", commit + "^{commit}"})) << commit << " names no commit of this checkout";
}

TEST_F(LoginWorld, DownServerIsDialledEveryFiveSeconds) {
  start(0.25);
  std::size_t dials = sessions().size();
  server_says(net::Status{"offline: no server"});
  EXPECT_TRUE(state().server_down);
  EXPECT_EQ(state().status, "No server. Start it: cd server && docker compose up -d");
  wait(4.5);
  EXPECT_EQ(sessions().size(), dials);
  wait(0.75);
  EXPECT_EQ(sessions().size(), dials + 1);
  wait(10.0);
  EXPECT_EQ(sessions().size(), dials + 1) << "no second dial while one is under way";

  server_says(net::Status{"offline: no server"});
  EXPECT_EQ(log.count("login: server down"), 1) << "logged once while it stays down";
  // Refresh says "Connecting..." for its short beat; the dial keeps to its 5 s turn.
  login::press_act(world(), Act{ActTag::Refresh});
  login::press_act(world(), Act{ActTag::Refresh});
  EXPECT_EQ(log.count("login: refresh clicked, dialling now"), 1);
  EXPECT_GT(state().redial_at, now());
  wait(1.0);
  EXPECT_EQ(state().redial_at, 0.0);
  EXPECT_EQ(sessions().size(), dials + 1);
  wait(3.5);
  EXPECT_EQ(sessions().size(), dials + 1);
  wait(0.75);
  EXPECT_EQ(sessions().size(), dials + 2);

  // The server answers again.
  server_says(net::Connected{});
  EXPECT_FALSE(state().server_down);
  EXPECT_TRUE(state().server_back);

  // A remote host gets the other text, and the self-update may hold the dial.
  ::setenv("ORV_SERVER", "192.0.2.7:44406", 1);
  world().insert_resource(login::UpdateHold{false, true});
  server_says(net::Status{"offline: no server"});
  EXPECT_EQ(state().status, "Can't reach the server: it may be offline or restarting. Trying again...");
  std::size_t held = sessions().size();
  wait(6.0);
  EXPECT_EQ(sessions().size(), held);
}

TEST_F(LoginWorld, RestartCountdownAndItsEnd) {
  start();
  world().insert_resource(login::WallClockOverride{1'000'000});
  ASSERT_TRUE(login::note_restart_notice_at("Server update in 10 minutes. Finish your fight and find a safe spot.", 1'000'000));
  server_says(net::Status{"offline: no server"});
  EXPECT_EQ(state().status, "Tarnvale is updating. Back in about 12 minutes...");
  world().insert_resource(login::WallClockOverride{1'000'000 + 700});
  frame();
  EXPECT_EQ(state().status, "Tarnvale is updating. Back any moment now...");
  world().insert_resource(login::WallClockOverride{1'000'000 + 720 + 600});
  frame();
  server_says(net::Status{"offline: no server"});
  EXPECT_EQ(state().status, "No server. Start it: cd server && docker compose up -d");
  // A ready session forgets the restart.
  server_says(net::Connected{});
  EXPECT_EQ(login::restart_expected_at(), 0u);
}

TEST_F(LoginWorld, CharacterListsAndThePageButton) {
  start();
  state().selected = 4;
  server_says(character_list({}));
  EXPECT_TRUE(state().create_window);
  EXPECT_EQ(state().focus, FieldKind::NewName);
  EXPECT_EQ(state().status, "Create your first character.");

  server_says(character_list({"A1", "A2", "A3"}));
  EXPECT_EQ(state().selected, 0u);
  state().selected = 2;
  server_says(character_list({"A1", "A2", "A3", "A4", "A5", "A6", "A7"}));
  EXPECT_EQ(state().selected, 2u);
  EXPECT_EQ(login::stage_characters(state()).size(), 5u);

  // The page button only logs its word: the stage keeps the first five and the pick stays.
  login::LastSlotClick last;
  login::pick_click(state(), last, std::size_t{1}, 500.0f, now());
  login::press_act(world(), Act{ActTag::Page, 1});
  EXPECT_EQ(log.count("login: page next"), 1);
  EXPECT_EQ(state().selected, 1u);
  EXPECT_TRUE(state().character_picked);
  EXPECT_EQ(login::stage_characters(state()).back().name, "A5");
  commands();
  login::press_act(world(), Act{ActTag::Enter});
  auto sent = commands();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(as<net::PickCommand>(sent[0])->name, "A2");

  // A smaller list keeps the selection inside it.
  state().selected = 6;
  server_says(character_list({"A1", "A2", "A3"}));
  EXPECT_EQ(state().selected, 2u);
}

// Left clicks on the stage, through the picking system with the login's own camera: a click in a
// character's box (126.5k above to 10k below its feet, 27.5k either side; k = height / 480)
// picks it, a second one within 0.4 s enters, and a miss between canvas x 178 and 412 unpicks.
TEST_F(LoginWorld, MouseClicksOnTheStagePickEnterAndUnpick) {
  start(0.1, [](engine::App& a) {
    a.add_plugins(engine::TransformPlugin{});
    a.add_systems(engine::PostUpdate, engine::camera_system);
  });
  engine::Window window;
  window.resolution.physical_width = 960;
  window.resolution.physical_height = 720;  // k = 1.5; the canvas fills the window
  const engine::Entity shown = world().spawn(window, engine::PrimaryWindow{});
  world().insert_resource(engine::ButtonInput<engine::MouseButton>{});
  server_says(character_list({"Ayla", "Bren", "Cato"}));
  frames(3);
  ASSERT_EQ(screen(), Screen::Select);

  // Where each character stands in the window, as the stage's camera sees it.
  std::map<std::size_t, glm::vec2> feet;
  const std::optional<engine::Entity> camera = login::main_camera(world());
  ASSERT_TRUE(camera);
  const auto* computed = world().get<engine::ComputedCamera>(*camera);
  const auto* view = world().get<engine::GlobalTransform>(*camera);
  ASSERT_TRUE(computed && view);
  for (auto [e, character, at] : world().query<const login::SelectChar, const engine::GlobalTransform>()) {
    if (auto p = engine::world_to_viewport(*computed, *view, at.translation())) feet[character.slot] = *p;
  }
  ASSERT_EQ(feet.size(), 3u);
  const float k = 1.5f;
  // The click comes `after_secs` after the one before (each click is a frame of 0.1 s).
  const auto click = [&](glm::vec2 at, double after_secs) {
    wait(after_secs - 0.1);
    world().get_mut<engine::Window>(shown)->cursor_position = at;
    world().resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
    frame();
    world().resource_mut<engine::ButtonInput<engine::MouseButton>>().release_all();
    world().resource_mut<engine::ButtonInput<engine::MouseButton>>().clear();
  };
  struct Click {
    glm::vec2 at;
    double after;
    bool picked;
    std::size_t selected;
    bool enters;
    const char* line;  // the log line it adds, if any
  };
  const glm::vec2 ayla = feet[0], bren = feet[1], cato = feet[2];
  const glm::vec2 outward{ayla.x < bren.x ? -1.0f : 1.0f, 0.0f};  // away from the other characters
  const Click clicks[] = {
      {bren + glm::vec2(0, -126) * k, 1.0, true, 1, false, "login: picked slot 1"},       // the box's top
      {cato + glm::vec2(27, 9.9f) * k, 1.0, true, 2, false, "login: picked slot 2"},      // its lower corner
      {ayla + glm::vec2(0, -40) * k, 1.0, true, 0, false, "login: picked slot 0"},
      {ayla + glm::vec2(0, -40) * k, 0.5, true, 0, false, nullptr},                       // too slow to enter
      {ayla + glm::vec2(0, -127) * k, 1.0, true, 0, false, nullptr},                      // above the box
      {ayla + outward * 28.0f * k, 1.0, true, 0, false, nullptr},                        // beside it
      {glm::vec2(100, 700), 1.0, true, 0, false, nullptr},                                // a miss left of the band
      {glm::vec2(178 * k, 700), 1.0, false, 0, false, "login: picked nothing"},           // a miss in it
      {bren + glm::vec2(0, 9.9f) * k, 1.0, true, 1, false, "login: picked slot 1"},
      {bren + glm::vec2(0, 9.9f) * k, 0.3, true, 1, true, nullptr},                       // double click
  };
  // The misses hit no character's box.
  for (const glm::vec2 miss : {ayla + glm::vec2(0, -127) * k, ayla + outward * 28.0f * k, glm::vec2(100, 700),
                               glm::vec2(178 * k, 700)}) {
    for (const auto& [slot, at] : feet) {
      const glm::vec2 d = (miss - at) / k;
      ASSERT_FALSE(d.y > -126.5f && d.y < 10.0f && std::fabs(d.x) < 27.5f) << "slot " << slot << " at " << miss.x;
    }
  }
  commands();
  for (const Click& c : clicks) {
    const int lines = c.line ? log.count(c.line) : 0;
    click(c.at, c.after);
    EXPECT_EQ(state().character_picked, c.picked) << c.at.x << "," << c.at.y;
    EXPECT_EQ(state().selected, c.selected) << c.at.x << "," << c.at.y;
    EXPECT_EQ(state().enter_sent, c.enters) << c.at.x << "," << c.at.y;
    if (c.line) EXPECT_EQ(log.count(c.line), lines + 1) << c.line;
  }
  const auto sent = commands();
  ASSERT_EQ(sent.size(), 1u) << "one enter, from the double click";
  EXPECT_EQ(as<net::PickCommand>(sent[0])->name, "Bren");
}

// The session's reports count a login when the account's characters arrive: a refused try counts
// nothing, and the lists after a create or a delete are the same login. Under the test hook the
// account is ORV_USER's.
TEST_F(LoginWorld, TheSessionRecordTakesTheAccountWhenItsCharactersArrive) {
  online::reset_session_record();
  start();
  world().insert_resource(login::WallClockOverride{1'000'000});
  server_says(net::Connected{});
  state().account = "tester";
  state().password = "wrong";
  login::request_login(world());
  server_says(net::Refused{"Wrong password."});
  EXPECT_EQ(online::session_record().account, std::nullopt) << "a login sent is no login yet";
  EXPECT_EQ(online::session_record().logins, 0u);
  state().password = "secret";
  login::request_login(world());
  server_says(character_list({"Ayla"}));
  EXPECT_EQ(online::session_record().account, "tester");
  EXPECT_EQ(online::session_record().logged_in_at, 1'000'000u);
  world().insert_resource(login::WallClockOverride{1'000'060});
  server_says(character_list({"Ayla", "Bren"}));
  EXPECT_EQ(online::session_record().logins, 1u);
  EXPECT_EQ(online::session_record().logged_in_at, 1'000'000u);

  ::setenv("ORV_USER", "pilot", 1);
  state().account.clear();
  server_says(character_list({"Ayla"}));
  EXPECT_EQ(online::session_record().account, "pilot");
  online::reset_session_record();
}

// Entering the world takes every node of the login screens and the two enter flags; the menu the
// selection had open when Enter was pressed shows again when the selection comes back.
TEST_F(LoginWorld, EnteringTheWorldTakesTheOverlayAndTheEnterFlags) {
  start();
  server_says(character_list({"Ayla"}));
  ASSERT_EQ(screen(), Screen::Select);
  state().menu_open = true;
  login::request_enter(world());
  frame();
  ASSERT_TRUE(state().enter_sent);
  server_says(net::EnteredWorld{});
  frame();
  ASSERT_EQ(screen(), Screen::World);
  EXPECT_EQ(world().count<login::FrontPart>(), 0u);
  EXPECT_FALSE(state().enter_sent);
  EXPECT_FALSE(state().entering);
  server_says(character_list({"Ayla"}));  // the game menu's switch character
  frame();
  ASSERT_EQ(screen(), Screen::Select);
  const auto menu_buttons = [&] {
    std::size_t n = 0;
    for (auto [e, act] : world().query<const Act>()) n += act.tag == ActTag::ToggleMenu;
    return n;
  };
  EXPECT_EQ(menu_buttons(), 1u);
}

TEST_F(LoginWorld, DeleteAnswersAndGates) {
  start();
  server_says(character_list({"Ayla", "Bren"}));
  state().character_picked = true;
  const std::pair<std::uint8_t, std::string> answers[] = {
      {0, "A character in a guild can't be deleted."},
      {3, "The character is item blocked."},
      {7, "The password you have entered is incorrect."},
      {1, "The character was deleted."},
  };
  for (const auto& [result, text] : answers) {
    server_says(net::Raw{{0xC1, 0x05, 0xF3, 0x02, result}});
    auto* message = std::get_if<login::DeleteMessage>(&state().delete_step);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, text);
  }
  EXPECT_FALSE(state().character_picked);
  state().delete_step = login::DeleteNone{};
  server_says(net::Raw{{0xC1, 0x04, 0xF3, 0x02}});  // too short
  EXPECT_TRUE(std::holds_alternative<login::DeleteNone>(state().delete_step));

  // Closed gates refuse entering locally.
  server_says(net::Gates{"Come back at the launch."});
  commands();
  login::press_act(world(), Act{ActTag::Enter});
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(state().status, "Come back at the launch.");
  ::setenv("ORV_SELECT_ANYWAY", "yes", 1);
  login::press_act(world(), Act{ActTag::Enter});
  EXPECT_EQ(commands().size(), 1u);
  login::press_act(world(), Act{ActTag::Enter});
  EXPECT_TRUE(commands().empty()) << "enter is sent once";

  server_says(net::CreateRefused{"That name is taken or not allowed."});
  EXPECT_EQ(state().status, "That name is taken or not allowed.");
}

TEST_F(LoginWorld, JoiningAGroupDialsOnlyForAnotherWorld) {
  start();
  net::set_world_offset(1000);
  std::size_t dials = sessions().size();
  login::press_act(world(), Act{ActTag::JoinServer, 0});
  EXPECT_EQ(sessions().size(), dials);
  EXPECT_TRUE(state().box_shown);
  EXPECT_EQ(state().focus, FieldKind::Account);
  login::press_act(world(), Act{ActTag::JoinServer, 1});
  EXPECT_EQ(sessions().size(), dials + 1);
  EXPECT_EQ(session().address, "127.0.0.1:1");
  EXPECT_EQ(net::world_offset(), 0);
  EXPECT_EQ(log.count("login: High XP Playground (500x) picked, dialling 127.0.0.1:1"), 1);
}

}  // namespace
}  // namespace login_test
