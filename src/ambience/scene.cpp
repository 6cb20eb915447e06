/*
 * Looks up the hero, the camera, the ground height and the map root for the ambience systems, and
 * builds looping models and unlit materials for them. The lookups answer with an empty optional,
 * or height 0, when there is nothing to read, so callers test the result and skip their work.
 * Nothing is kept between calls.
 */
#include "ambience/scene.hpp"

#include "assets/models/model_builder.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"

namespace orv::ambience {

std::optional<Hero> find_hero(engine::World& world) {
  // Slot 0 is the entity and slot 2 the transform. Hero holds a copy, so later moves do not show
  // in it.
  auto hero = world.single<const player::Player, const engine::Transform>();
  if (!hero) return std::nullopt;
  return Hero{std::get<0>(*hero), std::get<2>(*hero)};
}

std::optional<engine::Entity> find_camera(engine::World& world) {
  auto cam = world.single<const player::OrbitCam>();
  if (!cam) return std::nullopt;
  return std::get<0>(*cam);
}

float ground_at(const world::TerrainMap& map, float x, float y) {
  // A partly filled grid counts as none, which keeps the height lookup from reading past its end.
  if (map.terrain.heights.size() < terrain::kCells) return 0.0f;
  return terrain::terrain_height_at(map.terrain, x, y);
}

std::optional<engine::Entity> map_root(const engine::World& world, const world::TerrainMap& map) {
  if (!world.alive(map.root)) return std::nullopt;
  return map.root;
}

assets::Animated one_part_model(assets::AssetContext& ctx, engine::Commands& cmd, engine::Entity entity,
                                const bmd::SharedBmd& model, std::string_view path, float speed, const LookSpec& look,
                                const assets::PartSettings& options) {
  assets::ModelPart part;
  part.model = model;
  part.folder = assets::model_folder_of(path);
  part.look = look;
  assets::Animated animated = assets::build_item_model(ctx, cmd, entity, model, {part}, options);
  animated.speed = speed;
  animated.looping = true;
  return animated;
}

engine::StandardMaterial ambient_material(engine::Handle<engine::Image> texture, engine::AlphaMode mode) {
  engine::StandardMaterial m;
  m.base_color_texture = texture;
  m.alpha_mode = mode;
  m.unlit = true;
  m.cull_mode = std::nullopt;
  return m;
}

}  // namespace orv::ambience
