#include "showcase/camera.hpp"

#include "engine/render/scene/camera.hpp"
#include "player_core/orbit_cam.hpp"
#include "player_core/screen_geometry.hpp"
#include "showcase/showcase.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace orv::showcase {
namespace {

constexpr float kYaw = -0.7853982f;
constexpr float kHalfRoot = 0.70710677f;

// The rotation whose -z axis points along `dir`, +z up (straight down when dir has no length).
glm::quat look_along(glm::vec3 dir) {
  const float length = glm::length(dir);
  if (!(length > 0.0f) || !std::isfinite(length)) dir = {0.0f, 0.0f, -1.0f};
  dir = glm::normalize(dir);
  // Straight up or down, +z cannot be the up direction: the map's +y takes its place.
  const glm::vec3 up = std::fabs(dir.z) > 0.9999f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::quatLookAtRH(dir, up);
}

}  // namespace

engine::Transform orbit_camera_transform(glm::vec3 point, float yaw, float d) {
  return player::orbit_camera_transform(point, yaw, d);
}

engine::Transform follow_placement(glm::vec3 f, float zoom, float rise, float lift) {
  const float l = lift * kHalfRoot;
  engine::Transform t = orbit_camera_transform({f.x - l, f.y + l, f.z}, kYaw, zoom);
  if (!(rise > 0.0f)) return t;
  const glm::vec3 back = t.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  if (!(back.z > 0.01f)) return t;
  const glm::vec3 ground = t.translation - back * (t.translation.z / back.z);
  t.translation.z += rise;
  t.rotation = look_along(ground - t.translation);
  return t;
}

std::optional<engine::Entity> showcase_camera(engine::World& world) {
  std::optional<engine::Entity> orbit;
  std::size_t orbits = 0;
  for (auto [e, camera] : world.query<const engine::Camera>(engine::With<player::OrbitCam>{})) {
    orbit = e;
    ++orbits;
  }
  if (orbits != 1) return std::nullopt;
  return orbit;
}

void follow_figure(engine::World& world) {
  const std::optional<engine::Entity> camera = showcase_camera(world);
  if (!camera) return;
  world.get_mut<engine::Camera>(*camera)->clear_color =
      engine::ClearColorConfig::custom(engine::Color::srgb_u8(11, 12, 14));
  const Showcase& s = world.resource<Showcase>();
  if (!s.figure || !world.alive(*s.figure) || world.has<player::OrbitCam>(*s.figure)) return;
  const engine::Transform* figure = world.get<engine::Transform>(*s.figure);
  if (!figure) return;
  // The figure stands under the map root; the camera is placed in the map's frame and turned
  // into the engine's as the world's orbit camera is.
  const engine::Transform placed = world::map_to_world(
      world, follow_placement(figure->translation, s.config.zoom, s.config.rise, s.config.lift));
  if (engine::Transform* tf = world.get_mut<engine::Transform>(*camera)) {
    *tf = placed;
  } else {
    world.commands().entity(*camera).insert(placed);
  }
}

}  // namespace orv::showcase
