#include "player_core/screen_geometry.hpp"
#include "safe/safe_area.hpp"
#include "touch_core/touch.hpp"
#include "upright_core/upright.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace orv::player;

void expect_near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(OrbitCamera, StandsBackAndLooksDownAtTheTarget) {
  const engine::Transform t = orbit_camera_transform({1000.0f, 2000.0f, 0.0f}, 0.0f, 1000.0f);
  expect_near(t.translation, {2000.0f, 2000.0f, 850.0f});
  expect_near(t.rotation * glm::vec3(0.0f, 0.0f, -1.0f), {-0.7489557f, 0.0f, -0.6626201f});
  // +z stays the camera's up side: its up axis leans toward +z.
  EXPECT_GT((t.rotation * glm::vec3(0.0f, 1.0f, 0.0f)).z, 0.0f);
  expect_near(t.scale, glm::vec3(1.0f));
}

TEST(CursorInWindow, EdgesInPhysicalPixels) {
  engine::Window w;
  w.resolution.physical_width = 800;
  w.resolution.physical_height = 600;
  w.resolution.scale_factor = 2.0f;
  EXPECT_FALSE(cursor_in_window(w).has_value());
  w.cursor_position = glm::vec2(0.0f, 0.0f);
  ASSERT_TRUE(cursor_in_window(w).has_value());
  w.cursor_position = glm::vec2(200.0f, 150.0f);  // logical: twice that in physical pixels
  EXPECT_EQ(*cursor_in_window(w), glm::vec2(400.0f, 300.0f));
  w.cursor_position = glm::vec2(400.0f, 10.0f);  // x = physical width: outside
  EXPECT_FALSE(cursor_in_window(w).has_value());
  w.cursor_position = glm::vec2(-0.5f, 10.0f);
  EXPECT_FALSE(cursor_in_window(w).has_value());
}

TEST(GroundPoint, MarchesTheRayUnderTheTerrain) {
  const HeightAt flat = [](float, float) { return 100.0f; };
  // Engine frame: y up, map y = -z.
  engine::Ray3d down{{500.0f, 300.0f, -700.0f}, {0.0f, -1.0f, 0.0f}};
  auto hit = ray_ground_point(down, flat);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->x, 500.0f);
  EXPECT_FLOAT_EQ(hit->y, 700.0f);
  EXPECT_FLOAT_EQ(hit->height, 100.0f);  // 300 - 20 * 10

  engine::Ray3d under{{10.0f, 50.0f, -20.0f}, {0.0f, -1.0f, 0.0f}};
  hit = ray_ground_point(under, flat);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->height, 50.0f);  // its own origin

  engine::Ray3d up{{0.0f, 200.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
  EXPECT_FALSE(ray_ground_point(up, flat).has_value());
}

TEST(GroundDirection, FromTheCanvasCentre) {
  engine::Window w;
  w.resolution.physical_width = 640;
  w.resolution.physical_height = 480;
  const CanvasPlacement canvas{1.0f, 0.0f, 0.0f};
  const glm::quat r = orbit_camera_transform({0, 0, 0}, 0.0f, 1000.0f).rotation;
  w.cursor_position = glm::vec2(320.0f, 180.0f);
  auto at = cursor_ground_direction(w, canvas, r);
  ASSERT_TRUE(at);
  EXPECT_EQ(at->direction, glm::vec2(0.0f));
  EXPECT_FLOAT_EQ(at->canvas_y, 180.0f);
  // Above the centre: ahead of the camera, which looks along -x at yaw 0.
  w.cursor_position = glm::vec2(320.0f, 80.0f);
  at = cursor_ground_direction(w, canvas, r);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->direction.x, -100.0f, 1e-3f);
  EXPECT_NEAR(at->direction.y, 0.0f, 1e-3f);
  w.cursor_position.reset();
  EXPECT_FALSE(cursor_ground_direction(w, canvas, r).has_value());
}

TEST(GroundDirection, CanvasHeightCappedAt480) {
  engine::Window w;
  w.resolution.physical_width = 640;
  w.resolution.physical_height = 700;
  const CanvasPlacement canvas{1.0f, 0.0f, 0.0f};
  w.cursor_position = glm::vec2(320.0f, 600.0f);
  auto at = cursor_ground_direction(w, canvas, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(at);
  EXPECT_FLOAT_EQ(at->canvas_y, 480.0f);
}

}  // namespace

// The touch flag, the upright layout and its UI-scale flag are process-wide: each case sets all
// three and the test leaves them off.
TEST(CompactTouchView, GameViewUnder460LogicalPixels) {
  struct Case {
    bool touch, upright, wide;
    std::uint32_t width, height;  // physical pixels
    float scale;
    bool compact;
  };
  const Case cases[] = {
      {false, false, false, 800, 400, 1.0f, false},  // no touch controls: never compact
      {true, false, false, 800, 918, 2.0f, true},    // 459 logical
      {true, false, false, 800, 920, 2.0f, false},   // 460 logical
      {true, true, false, 700, 1400, 1.0f, true},    // round(393.75) = 394 under the tall window
      {true, true, true, 700, 1400, 1.0f, false},    // round(525) = 525
      {true, true, true, 600, 1400, 1.0f, true},     // round(450) = 450
      {true, true, false, 818, 1400, 1.0f, false},   // round(460.125) = 460
      {true, true, false, 700, 300, 1.0f, true},     // the window itself is lower
  };
  for (const Case& c : cases) {
    orv::touch::set_touch_active(c.touch);
    orv::safe::set_portrait_layout(c.upright);
    orv::upright::set_upright_wide(c.wide);
    engine::Window w;
    w.resolution.physical_width = c.width;
    w.resolution.physical_height = c.height;
    w.resolution.scale_factor = c.scale;
    EXPECT_EQ(compact_touch_view(w), c.compact) << c.width << "x" << c.height << " upright " << c.upright;
  }
  // The override scale wins over the window's own.
  orv::touch::set_touch_active(true);
  orv::safe::set_portrait_layout(false);
  engine::Window w;
  w.resolution.physical_width = 800;
  w.resolution.physical_height = 600;
  w.resolution.scale_factor = 1.0f;
  w.resolution.scale_factor_override = 2.0f;
  EXPECT_TRUE(compact_touch_view(w));
  orv::touch::set_touch_active(false);
  orv::upright::set_upright_wide(false);
}
