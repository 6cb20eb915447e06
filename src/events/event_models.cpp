/*
 * Builds an animated model entity for the event visuals, reading the model before anything is
 * spawned so that a failed read leaves no empty entity behind.
 */
#include "events/event_models.hpp"

#include "assets/asset_context.hpp"
#include "assets/models/model_builder.hpp"
#include "orv/models/bmd_files.hpp"
#include "world/terrain/terrain_map.hpp"

namespace orv::events {

std::optional<engine::Entity> spawn_event_model(engine::World& world, engine::Commands& commands, std::string_view path,
                                                const engine::Transform& placement, float speed, std::size_t action,
                                                std::optional<engine::Entity> parent, const LookSpec& look) {
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "events::spawn_event_model");
  if (!ctx) return std::nullopt;
  const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, path);
  if (!model) return std::nullopt;
  auto root = commands.spawn(placement, engine::Visibility::Inherited);
  // When no parent is given and there is no map root to fall back on, the entity is left without a
  // parent.
  if (!parent)
    if (const auto* map = world.get_resource<world::TerrainMap>(); map && !map->root.is_null()) parent = map->root;
  if (parent) root.insert(engine::ChildOf{*parent});
  const engine::Entity id = root.id();
  assets::ModelPart part;
  part.model = model;
  part.folder = assets::model_folder_of(path);
  part.look = look;
  assets::Animated animated = assets::build_item_model(*ctx, commands, id, model, {part});
  // An action index past the model's list becomes 0: a model with 3 actions asked for action 5
  // plays 0.
  animated.action = model->actions.size() > action ? action : 0;
  animated.speed = speed;
  animated.looping = true;
  commands.entity(id).insert(std::move(animated));
  return id;
}

}  // namespace orv::events
