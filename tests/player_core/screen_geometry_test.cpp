#include "player_core/screen_geometry.hpp"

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
  const CanvasPlacement canvas = canvas_placement(w);
  EXPECT_FLOAT_EQ(canvas.scale, 1.0f);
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
