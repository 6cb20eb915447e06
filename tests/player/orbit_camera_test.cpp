#include "hero_fixture.hpp"
#include "player/orbit_camera.hpp"
#include "player_core/orbit_cam.hpp"
#include "support/log_capture.hpp"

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

}  // namespace
