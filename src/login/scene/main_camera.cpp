#include "login/scene/main_camera.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "player_core/orbit_cam.hpp"

#include <limits>
#include <optional>

namespace orv::login {
namespace {

constexpr float kWorldFar = 12000.0f;

}  // namespace

std::optional<engine::Entity> main_camera(engine::World& world) { return engine::first_active_camera_3d(world); }

void spawn_main_camera(engine::World& world) {
  if (auto existing = main_camera(world)) {
    if (world.get<engine::Camera>(*existing)->order <= 0) return;
  }
  // The one main camera's lens from the start, so the login screens look through the same lens
  // as the world and as they do after a visit to it.
  engine::PerspectiveProjection p;
  p.fov = player::kMainCameraFov;
  p.near = player::kMainCameraNear;
  p.far = kWorldFar;
  engine::Camera camera;
  camera.order = 0;
  camera.clear_color = engine::ClearColorConfig::custom(engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 1.0f));
  world.spawn(engine::Camera3d{}, camera, engine::Projection::from(p), engine::Transform{}, MainCamera{});
}

}  // namespace orv::login
