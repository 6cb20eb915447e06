#pragma once
// The scene the effect render tests look at: the game's map root (turned so that game (x, y, z)
// lies at (x, z, -y) in the engine) over flat ground of 256 x 256 tiles with the hero standing on
// it, and an orthographic hero camera 800 units across.
#include "engine/render/render_test.hpp"

#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/quaternion.hpp>

#include <numbers>

namespace effects_test {

// The map root, with the hero at `hero` (game units) under it.
inline engine::Entity spawn_flat_map(engine::World& world, glm::vec3 hero = glm::vec3(0.0f)) {
  const engine::Entity root = world.spawn(
      engine::Transform::from_rotation(glm::angleAxis(-std::numbers::pi_v<float> / 2, glm::vec3(1, 0, 0))));
  orv::world::TerrainMap map;
  map.root = root;
  map.terrain.heights.assign(256 * 256, 0.0f);
  world.insert_resource(std::move(map));
  world.spawn(orv::player::Player{}, engine::Transform::from_xyz(hero.x, hero.y, hero.z), engine::ChildOf{root});
  return root;
}

// The hero camera, orthographic over 800 x 800 units, clearing to a grey of `grey` (linear).
inline void spawn_ortho_camera(engine::World& world, const engine::Transform& place, float grey) {
  engine::OrthographicProjection o;
  o.near = 0.0f;
  o.far = 5000.0f;
  o.scaling_mode = {engine::ScalingMode::Kind::Fixed, 800.0f, 800.0f};
  world.spawn(engine::Camera3d{},
              engine::Camera{.clear_color = engine::ClearColorConfig::custom(engine::Color::linear_rgba(grey, grey, grey, 1))},
              engine::Projection::from(o), engine::Msaa::Off, orv::player::OrbitCam{}, place);
}

}  // namespace effects_test
