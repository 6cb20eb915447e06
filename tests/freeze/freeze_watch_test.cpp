// The freeze watch in the world: presses, pointer and the hero's state gathered each frame.
#include "freeze/freeze_plugin.hpp"

#include "assets/models/animated.hpp"
#include "helper_core/helper.hpp"
#include "net/framing.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/input/keys.hpp"
#include "engine/window/window.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace orv::freeze {
namespace {

using engine::MouseButton;

// The freeze lines logged while it lives.
struct FreezeLines {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;

  FreezeLines() {
    engine::log::init({});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target != "orv_client::freeze") return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~FreezeLines() { engine::log::remove_layer(id); }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  }
};

struct Watch : ::testing::Test {
  FreezeLines log;
  engine::App app;
  engine::Entity hero;

  void SetUp() override {
    net::reset_last_packet_time_for_tests();
    app.insert_resource(engine::TimeUpdateStrategy{1.0});
    app.init_resource<engine::ButtonInput<MouseButton>>();
    app.init_resource<engine::Touches>();
    app.init_resource<windows::PointerOverUi>();
    app.init_resource<player::HeroControl>();
    engine::Window window;
    window.cursor_position = glm::vec2(320.4f, 200.6f);
    app.world().spawn(std::move(window), engine::PrimaryWindow{});
    assets::Animated model;
    model.looping = true;
    hero = app.world().spawn(player::Player{}, std::move(model));
    add_game_systems();  // before the watch's plugin, as the client's feature plugins come before it
    app.add_plugins(FreezePlugin{});
    screen::init_screen_state(app);
    go(screen::Screen::World);  // t = 1 s
  }

  void go(screen::Screen to) {
    app.world().resource_mut<engine::NextState<screen::Screen>>().set(to);
    step(1.0);
  }

  // One frame of `secs`, with these buttons just pressed.
  void step(double secs, std::initializer_list<MouseButton> presses = {}) {
    app.world().resource_mut<engine::TimeUpdateStrategy>().manual_step_secs = secs;
    auto& mouse = app.world().resource_mut<engine::ButtonInput<MouseButton>>();
    mouse.clear();
    for (MouseButton b : presses) mouse.press(b);
    app.update();
  }
  player::HeroControl& control() { return app.world().resource_mut<player::HeroControl>(); }
  virtual void add_game_systems() {}
};

// The skill module's answer to the right button, in the frame of the press: the cast (action 146,
// ten keys at 8 a second) from its first frame, begun again from its first frame when it ends
// with the button still held; the hero stands (action 1) otherwise.
void cast_on_the_right_button(engine::World& world) {
  const auto& mouse = world.resource<engine::ButtonInput<MouseButton>>();
  const float dt = static_cast<float>(world.resource<engine::Time>().delta_secs_f64);
  for (auto [e, model] : world.query<assets::Animated>(engine::With<player::Player>{})) {
    if (model.action == 146) model.frame += 8.0f * dt;
    const bool ended = model.action == 146 && model.frame >= 9.0f;
    if (mouse.just_pressed(MouseButton::Right) || (ended && mouse.pressed(MouseButton::Right))) {
      model.action = 146, model.frame = 0.0f, model.looping = false;
    } else if (ended) {
      model.action = 1, model.frame = 0.0f, model.looping = true;
    }
  }
}

struct WatchWithACast : Watch {
  void add_game_systems() override {
    auto bmd = std::make_shared<bmd::BmdModel>();
    bmd->actions.resize(147);
    bmd->actions[1].key_count = 10;
    bmd->actions[146].key_count = 10;
    auto& model = *app.world().get_mut<assets::Animated>(hero);
    model.model = bmd;
    model.action = 1;
    app.add_systems(engine::Update, cast_on_the_right_button);
  }
};

TEST_F(Watch, ClickAnsweredByTheHeroLogsNothing) {
  std::uint64_t before = freeze_count();
  step(0.1, {MouseButton::Left});
  control().control_counters[1] += 1;  // the hero set off
  step(0.1);
  step(3.0);
  EXPECT_EQ(freeze_count(), before);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(Watch, ClickThatChangesNothingIsReportedOnceAfterOneAndAHalfSeconds) {
  // A sword strike at frame 3 of 10 that never moves on, and the facts the line carries.
  auto bmd = std::make_shared<bmd::BmdModel>();
  bmd->actions.resize(41);
  bmd->actions[40].key_count = 10;
  auto& model = *app.world().get_mut<assets::Animated>(hero);
  model = {};
  model.model = bmd;
  model.action = 40;
  model.frame = 3.0f;
  player::HeroControl& c = control();
  c.path = {{140, 122}};
  c.goal = player::Tile{140, 122};
  c.attack_target = 1234;
  c.unechoed = 2;
  c.awaited_moves = {512};
  app.world().insert_resource(helper::Helper{5.0f, true});

  std::uint64_t before = freeze_count();
  step(1.0, {MouseButton::Left});  // the click at t = 2 s
  step(1.4);
  EXPECT_TRUE(log.take().empty());
  step(0.1);
  auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(freeze_count(), before + 1);
  const std::string& line = lines[0];
  EXPECT_EQ(line.rfind("freeze: a click at (320, 201) did nothing for 1.5 s: focus true, over ui false,", 0), 0u) << line;
  for (const char* part : {"dead false, action 40 frame 3.0 acting true striking true, unechoed 2 for 0.0 s, push hold "
                           "0.0 s, glide 0.0 s, sword moves 1 for 0.0 s, path [(140, 122)] goal Some((140, 122)), "
                           "target Some(1234) hovered None, swing cd 0.00 s, tokens 3.0 awaiting 0, helper on true "
                           "paused true, in world false, warp false, server unanswered 0.0 s quiet never, longest "
                           "frame 1400 ms"}) {
    EXPECT_NE(line.find(part), std::string::npos) << line;
  }
  ASSERT_FALSE(recent_freezes().empty());
  EXPECT_EQ(recent_freezes().back(), "3.5 s: " + line.substr(std::string("freeze: ").size()));

  step(3.0);
  EXPECT_EQ(freeze_count(), before + 1);  // reported once
}

// A right click that casts at once, the button held so the cast begins again and again from its
// first frame: the click had its effect, and no freeze is logged.
TEST_F(WatchWithACast, ACastBegunInThePresssOwnFrameIsSeenToAct) {
  const std::uint64_t before = freeze_count();
  step(0.1, {MouseButton::Right});
  ASSERT_EQ(app.world().get<assets::Animated>(hero)->action, 146u) << "the cast did not begin in the press's frame";
  for (int i = 0; i < 40; ++i) step(0.1);  // four seconds of casts, the button held
  EXPECT_EQ(freeze_count(), before);
  EXPECT_TRUE(log.take().empty());
}

TEST_F(Watch, ClicksOffTheWorldAreNotRecorded) {
  std::uint64_t before = freeze_count();
  app.world().resource_mut<windows::PointerOverUi>().value = true;
  step(0.1, {MouseButton::Left});
  app.world().resource_mut<windows::PointerOverUi>().value = false;
  step(2.0);

  // The hero waits from start-up, but the login front and the character selection are no world:
  // a click there that the selection answers late is no freeze, and so no report.
  const auto click = [&] {
    app.world().resource_mut<engine::ButtonInput<MouseButton>>().release(MouseButton::Left);
    step(0.1, {MouseButton::Left});
  };
  for (const screen::Screen off : {screen::Screen::Select, screen::Screen::Front}) {
    go(off);
    click();
    step(2.0);
  }
  go(screen::Screen::World);
  click();
  go(screen::Screen::Select);  // pending as the world goes: moot
  step(2.0);
  go(screen::Screen::World);

  app.world().despawn(hero);  // no hero: not in the world
  click();
  step(2.0);
  EXPECT_EQ(freeze_count(), before);
}

TEST_F(Watch, RightPressWhileTheLeftIsHeldIsARightClick) {
  app.world().resource_mut<windows::PointerOverUi>().value = true;
  step(0.1, {MouseButton::Left});  // over a window: not recorded, the button stays held
  app.world().resource_mut<windows::PointerOverUi>().value = false;
  step(0.1, {MouseButton::Right});
  ASSERT_TRUE(app.world().resource<engine::ButtonInput<MouseButton>>().pressed(MouseButton::Left));
  step(1.5);
  auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("freeze: a right click at (320, 201) did nothing", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace orv::freeze
