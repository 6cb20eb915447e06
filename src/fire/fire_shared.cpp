/*
 * Gives the fire systems their common answers about the hero, the camera, the frame time and the
 * particle parent. Missing scene data comes back as an empty optional or zero time, and each
 * caller decides what to do then.
 */
#include "fire/fire_shared.hpp"

#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/matrix_access.hpp>

#include <cmath>

namespace orv::fire {

engine::Entity AnchorKeep::resolve(engine::Commands& commands, engine::Entity map_root) {
  // Only the latest root is remembered. The new entity's id can be used at once, so particles can
  // be parented to it in the same pass.
  if (root && *root == map_root) return anchor;
  anchor = commands.spawn(engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{map_root}).id();
  root = map_root;
  return anchor;
}

std::optional<glm::vec3> hero_position(engine::World& world) {
  if (auto hero = world.single<const player::Player, const engine::Transform>()) return std::get<2>(*hero).translation;
  return std::nullopt;
}

bool near_hero(const std::optional<glm::vec3>& hero, glm::vec3 spot) {
  if (!hero) return true;
  // Height is ignored, and a spot at exactly 2400 units is out of reach.
  return std::hypot(hero->x - spot.x, hero->y - spot.y) < kReach;
}

glm::quat rotation_of(const glm::mat4& m) {
  glm::mat3 r(m);
  for (int i = 0; i < 3; ++i) {
    const float len = glm::length(r[i]);
    // A column of zero length is left alone, since dividing by it would put NaN into the rotation.
    if (len > 0.0f) r[i] /= len;
  }
  return glm::normalize(glm::quat_cast(r));
}

std::optional<glm::quat> billboard_turn(engine::World& world) {
  auto camera = world.single<const engine::Camera3d, const engine::GlobalTransform>();
  if (!camera) return std::nullopt;
  // Particles store rotations relative to their parent, so the camera's world turn has to be
  // converted.
  return world::turn_under_map_root(world, rotation_of(std::get<2>(*camera).matrix));
}

engine::Handle<engine::Mesh> make_unit_quad(assets::AssetContext& ctx) { return ctx.meshes.add(engine::rectangle_mesh(1.0f, 1.0f)); }

int round_half_away(float v) { return static_cast<int>(std::round(v)); }

float frame_seconds(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  // Without a clock no time passes, so particles stand still.
  return time ? time->delta_secs : 0.0f;
}

}  // namespace orv::fire
