#include "chat/chat_log.hpp"
#include "dev_core/zoom_pin.hpp"
#include "engine/core/app.hpp"
#include "engine/input/input.hpp"
#include "engine/render/scene/camera.hpp"
#include "hero_fixture.hpp"
#include "login/scene/main_camera.hpp"
#include "menu/menu_options.hpp"
#include "player/orbit_camera.hpp"
#include "player_core/orbit_cam.hpp"
#include "support/log_capture.hpp"
#include "touch_core/touch.hpp"
#include "windows_core/pointer_over_ui.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::player;
using orv::player::test::HeroApp;

TEST(OrbitCamera, ZoomRangeByScreenMapAndOption) {
  struct Case {
    const char* what;
    std::optional<float> zoom;
    bool small_touch;
    std::uint16_t map;
    bool option;
    float near_limit, far_limit;
  };
  const std::vector<Case> cases{
      {"desktop", std::nullopt, false, 0, true, 1300.0f, 1800.0f},
      {"the Arena reaches further", std::nullopt, false, 6, true, 1300.0f, 2200.0f},
      {"option off: fixed", std::nullopt, false, 6, false, 1300.0f, 1300.0f},
      {"ORV_ZOOM beyond the far limit", 2000.0f, false, 0, true, 2000.0f, 2000.0f},
      {"small touch screen", std::nullopt, true, 0, true, 1100.0f, 1300.0f},
  };
  for (const Case& c : cases) {
    const ZoomRange r = zoom_range(c.zoom, c.small_touch, c.map, c.option);
    EXPECT_EQ(r.near_limit, c.near_limit) << c.what;
    EXPECT_EQ(r.far_limit, c.far_limit) << c.what;
  }
}

// From start-up, on the login screens too, the main camera the login module spawns is the orbit
// camera: yaw -45 degrees, the pinned distance or 1300, the world's lens. The player's start-up is
// registered first, as the program builds its plugins.
TEST(OrbitCamera, TheMainCameraIsTheOrbitCameraFromStartUp) {
  for (const std::optional<float> pin : {std::optional<float>{}, std::optional<float>{1500.0f}}) {
    engine::App app;
    if (pin) app.world().insert_resource(orv::dev::ZoomPin{*pin});
    add_orbit_camera_startup(app);
    app.add_systems(engine::Startup, orv::login::spawn_main_camera);
    app.update();
    std::vector<engine::Entity> cameras;
    for (auto [e, orbit] : app.world().query<const OrbitCam>(engine::With<engine::Camera3d>{})) cameras.push_back(e);
    ASSERT_EQ(cameras.size(), 1u) << pin.value_or(0.0f);
    const OrbitCam& orbit = *app.world().get<OrbitCam>(cameras[0]);
    EXPECT_FLOAT_EQ(orbit.yaw, -0.7853982f);
    EXPECT_EQ(orbit.distance, pin.value_or(1300.0f));
    const engine::Projection* lens = app.world().get<engine::Projection>(cameras[0]);
    ASSERT_TRUE(lens && lens->is_perspective());
    EXPECT_FLOAT_EQ(lens->perspective.fov, 0.53232545f);
    EXPECT_EQ(lens->perspective.near, 20.0f);
    EXPECT_EQ(lens->perspective.far, 3500.0f);
  }
}

// The login screens leave their own far plane on the camera; the first frame in the world sets
// the world's.
TEST(OrbitCamera, TheFirstWorldFrameSetsTheWorldsFarPlane) {
  HeroApp app;
  app.camera_over({13050.0f, 12050.0f});
  std::optional<engine::Entity> camera;
  for (auto [e, orbit] : app.world().query<const OrbitCam>()) camera = e;
  ASSERT_TRUE(camera);
  engine::PerspectiveProjection login_lens;
  login_lens.far = 12000.0f;
  app.world().insert(*camera, engine::Projection::from(login_lens));
  app.frame();
  EXPECT_EQ(app.world().get<engine::Projection>(*camera)->perspective.far, 3500.0f);
}

TEST(OrbitCamera, TheWheelStepsFortyUnitsInsideTheRangeAndTheCameraFollows) {
  orv::test::LogCapture log;
  HeroApp app;
  app.camera_over({13050.0f, 12050.0f});
  app.frame();
  std::optional<engine::Entity> camera;
  for (auto [e, orbit] : app.world().query<const OrbitCam>()) camera = e;
  ASSERT_TRUE(camera);
  const auto distance = [&] { return app.world().get<OrbitCam>(*camera)->distance; };
  EXPECT_EQ(distance(), 1300.0f);
  const auto wheel = [&](float lines) {
    app.world().write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, lines, app.window});
    app.frame();
  };
  wheel(-3.0f);  // toward the player: out
  EXPECT_EQ(distance(), 1420.0f);
  wheel(-20.0f);
  EXPECT_EQ(distance(), 1800.0f);
  wheel(50.0f);
  EXPECT_EQ(distance(), 1300.0f);
  EXPECT_EQ(log.count("player: wheel -3.00 notches, camera 1300 -> 1420"), 1);
  // The camera stands over the hero at that distance (the map frame has no root turn here).
  const engine::Transform* placed = app.world().get<engine::Transform>(*camera);
  ASSERT_NE(placed, nullptr);
  EXPECT_NEAR(placed->translation.z, 1300.0f - 150.0f, 1e-2f);
}

// The camera of a HeroApp and a wheel roll of some notches.
struct WheelRig {
  HeroApp app;
  engine::Entity camera;
  // `pin`: the developer's pinned distance (ORV_ZOOM), there from the first frame.
  explicit WheelRig(std::optional<float> pin = std::nullopt) {
    if (pin) app.world().insert_resource(orv::dev::ZoomPin{*pin});
    app.camera_over({13050.0f, 12050.0f});
    app.frame();
    for (auto [e, orbit] : app.world().query<const OrbitCam>()) camera = e;
  }
  float distance() { return app.world().get<OrbitCam>(camera)->distance; }
  void cursor(float x, float y) { app.world().get_mut<engine::Window>(app.window)->cursor_position = glm::vec2(x, y); }
  void wheel(float lines) {
    app.world().write(engine::MouseWheel{engine::MouseScrollUnit::Line, 0.0f, lines, app.window});
    app.frame();
  }
};

TEST(OrbitCamera, TheDevelopersPinnedDistanceStartsTheRange) {
  WheelRig rig(1500.0f);
  EXPECT_EQ(rig.distance(), 1500.0f);
  rig.wheel(-20.0f);
  EXPECT_EQ(rig.distance(), 1800.0f);
  rig.wheel(50.0f);
  EXPECT_EQ(rig.distance(), 1500.0f) << "the wheel stays within 1500 to 1800";
}

// The 640 x 480 window shows the canvas one to one: the chat log of three lines covers canvas
// x 4..285 and y 328..383.
TEST(OrbitCamera, TheWheelOverTheChatLogDoesNotZoom) {
  orv::test::LogCapture log;
  WheelRig rig;
  rig.app.world().insert_resource(orv::chat::ChatBoxShown{true, 3});
  const std::string refused = "player: the wheel does not zoom: over the chat log (camera 1300 of 1300 to 1800)";
  struct Case {
    float x, y;
    bool over;
  };
  for (const Case c : {Case{4.0f, 328.0f, true}, Case{284.5f, 382.5f, true}, Case{285.0f, 350.0f, false},
                       Case{100.0f, 327.5f, false}, Case{100.0f, 383.0f, false}, Case{3.5f, 350.0f, false}}) {
    rig.cursor(c.x, c.y);
    EXPECT_EQ(wheel_refusal(rig.app.world()), c.over ? "over the chat log" : "") << c.x << "," << c.y;
  }
  rig.cursor(100.0f, 350.0f);
  rig.wheel(-2.0f);
  rig.wheel(-2.0f);
  EXPECT_EQ(rig.distance(), 1300.0f);
  EXPECT_EQ(log.count(refused), 1);  // once, not once per roll
  // Off the log the wheel zooms again, and says so once.
  rig.cursor(400.0f, 350.0f);
  rig.wheel(-2.0f);
  EXPECT_EQ(rig.distance(), 1380.0f);
  EXPECT_EQ(log.count("player: the wheel zooms again (camera 1300 of 1300 to 1800)"), 1);
  // A log with no line, or a hidden one, leaves the wheel alone.
  rig.cursor(100.0f, 350.0f);
  rig.app.world().insert_resource(orv::chat::ChatBoxShown{true, 0});
  rig.wheel(-1.0f);
  rig.app.world().insert_resource(orv::chat::ChatBoxShown{false, 3});
  rig.wheel(-1.0f);
  EXPECT_EQ(rig.distance(), 1460.0f);
  EXPECT_EQ(log.count(refused), 1);
}

TEST(OrbitCamera, UnderTouchControlsOnlyAPinchZoomsAndASmallViewNarrowsTheRange) {
  orv::test::LogCapture log;
  WheelRig rig;
  orv::touch::set_touch_active(true);
  auto finger = [&](std::uint64_t id, engine::TouchPhase phase) {
    rig.app.world().write(engine::TouchInput{phase, {300.0f, 200.0f}, id, rig.app.window});
  };
  finger(1, engine::TouchPhase::Started);
  rig.wheel(-2.0f);
  EXPECT_EQ(rig.distance(), 1300.0f);
  EXPECT_EQ(log.count("player: the wheel does not zoom: a finger's wheel, only a pinch zooms (camera 1300 of 1300 to 1800)"), 1);
  finger(2, engine::TouchPhase::Started);
  rig.wheel(-2.0f);
  EXPECT_EQ(rig.distance(), 1380.0f);
  // Over a window the window's reason wins.
  rig.app.world().insert_resource(orv::windows::PointerOverUi{true});
  finger(2, engine::TouchPhase::Ended);
  rig.app.frame();
  EXPECT_EQ(wheel_refusal(rig.app.world()), "over a window");
  rig.app.world().insert_resource(orv::windows::PointerOverUi{false});
  // A game view under 460 high: the default comes in to 1100 and the wheel reaches 1300.
  rig.app.world().get_mut<engine::Window>(rig.app.window)->resolution.physical_height = 450;
  finger(2, engine::TouchPhase::Started);
  rig.app.frame();
  EXPECT_EQ(rig.distance(), 1100.0f);
  rig.wheel(-20.0f);
  EXPECT_EQ(rig.distance(), 1300.0f);
  orv::touch::set_touch_active(false);
}

TEST(OrbitCamera, WithTheWheelZoomOptionOffTheDistanceStaysPut) {
  WheelRig rig;
  orv::menu::MenuOptions options;
  options.wheel_zoom = false;
  rig.app.world().insert_resource(options);
  rig.wheel(-5.0f);
  EXPECT_EQ(rig.distance(), 1300.0f);
  rig.app.world().insert_resource(orv::menu::MenuOptions{});
  rig.wheel(-5.0f);
  EXPECT_EQ(rig.distance(), 1500.0f);
}

}  // namespace
