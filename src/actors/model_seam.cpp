// Least form until character model assembly and the player-like look table are connected:
// monsters and NPCs get their class's model through the assets builder, characters no body yet,
// no head bones or wings; the stall box is a plain posed model.
#include "actors/actor_seams.hpp"
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/model_builder.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "orv/bmd_files.hpp"

#include <glm/gtc/quaternion.hpp>
#include "monsters/monster_info.hpp"

namespace orv::actors {

BuiltModel spawn_monster_model(engine::World& world, engine::Entity actor, std::uint16_t model_key) {
  BuiltModel out;
  const auto info = monsters::monster_info(model_key);
  if (!info) return out;
  out.model_file = std::string(info->model);
  // Without the renderer's stores (tools, tests) nothing is drawn, and the actor still counts.
  if (!world.has_resource<assets::Cache>()) {
    out.built = true;
    return out;
  }
  auto ctx = assets::asset_context(world, "actor_messages");
  if (!ctx) return out;
  auto cmd = world.commands();
  auto model = assets::build_monster_model(*ctx, cmd, actor, model_key);
  if (!model) return out;
  out.built = true;
  if (model->model) out.actions = model->model->actions.size();
  world.insert(actor, std::move(*model));
  return out;
}

BuiltModel spawn_player_model_parts(engine::World&, engine::Entity, std::int32_t, std::uint8_t, const ActorLook&,
                                    bool) {
  BuiltModel out;
  out.model_file = "Player/player.bmd";
  return out;
}

bool model_loads(engine::World& world, std::string_view model_file) {
  auto* cache = world.get_resource_mut<assets::Cache>();
  if (cache == nullptr) return true;
  return bmd::read_bmd(cache->models, model_file) != nullptr;
}

void spawn_bare_player_model(engine::World&, engine::Entity) {}

void rebuild_player_parts(engine::World&, engine::Entity, const Actor&) {}

std::optional<std::size_t> model_head_bone(std::string_view) { return std::nullopt; }

bool attach_wings(engine::World&, engine::Entity) { return false; }

void spawn_stall_box(engine::World& world, engine::Entity actor, float yaw) {
  if (!world.has_resource<assets::Cache>()) return;
  auto ctx = assets::asset_context(world, "actor_messages");
  if (!ctx) return;
  constexpr std::string_view kBox = "NPC/box.bmd";
  const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, kBox);
  if (!model) return;
  auto cmd = world.commands();
  const engine::Entity box =
      cmd.spawn(engine::Transform{glm::vec3(0.0f), glm::angleAxis(yaw, glm::vec3(0.0f, 0.0f, 1.0f)), glm::vec3(1.0f)},
                engine::Visibility::Inherited, engine::ChildOf{actor})
          .id();
  assets::build_static_model(*ctx, cmd, box, *model, assets::model_folder_of(kBox));
}

std::optional<PlayerLikeLook> npc_player_look(std::uint16_t) { return std::nullopt; }

float monster_placement(std::uint16_t) { return 0.0f; }

bool siege_war_on() { return false; }

}  // namespace orv::actors
