#pragma once
// An active 3D camera 1000 units above the ground looking straight down, for the tests that point
// at actors through the cursor's ray.
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"

#include <cstdint>

namespace test_support {

struct TopCamera {
  engine::ComputedCamera computed;
  engine::GlobalTransform eye;
};

// Spawns the camera for a window of width x height pixels.
inline TopCamera spawn_top_camera(engine::World& world, std::uint32_t width, std::uint32_t height) {
  TopCamera c;
  c.computed.valid = true;
  c.computed.viewport_size = {width, height};
  c.computed.target_size = {width, height};
  engine::Projection p = engine::Projection::from(engine::PerspectiveProjection{.near = 1.0f, .far = 5000.0f});
  engine::update_projection(p, c.computed.logical_viewport_size());
  c.computed.clip_from_view = engine::projection_matrix(p);
  c.eye = engine::GlobalTransform{engine::Transform::from_xyz(0, 0, 1000).matrix()};  // looks along -z
  world.spawn(engine::Camera{}, engine::Camera3d{}, c.computed, c.eye);
  return c;
}

}  // namespace test_support
