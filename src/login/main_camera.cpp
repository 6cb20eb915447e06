/*
 * Finds, creates and aims the 3D camera that shows the map. The main camera is looked up afresh on
 * each call, as the active one with the lowest order, so spawning and aiming agree on it without a
 * stored handle. Aiming does nothing until both an EnteredAt resource and such a camera exist.
 */
#include "login/main_camera.hpp"

#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"

#include <limits>
#include <optional>

namespace orv::login {
namespace {

constexpr float kTile = 100.0f;
// Map ground lies within a few hundred units of height 0; the view is pitched about 41.5° down.
constexpr float kGroundGuess = 300.0f;
constexpr float kViewUp = 1100.0f;
constexpr float kViewBack = 1250.0f;
constexpr float kWorldFar = 12000.0f;

}  // namespace

std::optional<engine::Entity> main_camera(engine::World& world) {
  std::optional<engine::Entity> best;
  std::int32_t best_order = std::numeric_limits<std::int32_t>::max();
  for (auto [e, camera] : world.query<const engine::Camera>(engine::With<engine::Camera3d>{})) {
    // The strict comparison keeps the first camera met when orders are equal.
    if (camera.is_active && camera.order < best_order) {
      best = e;
      best_order = camera.order;
    }
  }
  return best;
}

void spawn_main_camera(engine::World& world) {
  if (auto existing = main_camera(world)) {
    // Only a camera of order 0 or below counts as already there; with one above 0, a new camera of
    // order 0 is added and becomes the main one.
    if (world.get<engine::Camera>(*existing)->order <= 0) return;
  }
  engine::PerspectiveProjection p;
  p.near = 10.0f;
  p.far = kWorldFar;
  engine::Camera camera;
  camera.order = 0;
  camera.clear_color = engine::ClearColorConfig::custom(engine::Color::linear_rgba(0.0f, 0.0f, 0.0f, 1.0f));
  world.spawn(engine::Camera3d{}, camera, engine::Projection::from(p), engine::Transform{}, MainCamera{});
}

void look_at_entry(engine::World& world) {
  const EnteredAt* at = world.get_resource<EnteredAt>();
  auto camera = main_camera(world);
  if (!at || !camera) return;
  // Map (x, y, z) lies at (x, z, −y) in the engine.
  glm::vec3 target{(at->x + 0.5f) * kTile, kGroundGuess, -(at->y + 0.5f) * kTile};
  glm::vec3 eye = target + glm::vec3(0.0f, kViewUp, kViewBack);
  world.commands().entity(*camera).insert(engine::Transform::from_translation(eye).looking_at(target, {0.0f, 1.0f, 0.0f}));
  // The camera found need not be the one spawned above, so its far plane is set here too; a
  // projection that is not perspective is left alone.
  if (auto* projection = world.get_mut<engine::Projection>(*camera); projection && projection->is_perspective()) {
    projection->perspective.far = kWorldFar;
  }
  ORV_LOG(info, "orv_client::login", "login: the camera looks at tile ({}, {}) of map {}", at->x, at->y, at->map);
}

}  // namespace orv::login
