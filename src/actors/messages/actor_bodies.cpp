/*
 * Builds an actor's drawn body as a monster, a dressed player or a bare player, adds a stall box,
 * and refreshes a body when its look changes. The body builders share one path: check for the
 * asset cache, get the asset context, load the model, then insert it on the entity. The monster
 * and dressed builds also report whether they worked, with the file, height and action count.
 * Without a cache nothing is drawn, but a rebuild still sets the actor's flags and motions.
 */
#include "actors/messages/actor_bodies.hpp"
#include "actors/motion/frame_rules.hpp"

#include "actors/looks/animation_rules.hpp"
#include "actors/looks/character_model.hpp"
#include "actors/looks/character_rebuild.hpp"
#include "actors/looks/gear_look.hpp"
#include "actors/messages/message_context.hpp"
#include "actors/names/name_box.hpp"
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/model_builder.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "monsters/monster_info.hpp"
#include "orv/models/bmd_files.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <utility>
#include <vector>

namespace orv::actors {

namespace {

constexpr std::string_view kSystem = "actor_messages";

// The highest posed point of a built model in its first frame; 0 when it has none above 0.
float top_of(const assets::Animated& model) {
  if (!model.model) return 0.0f;
  const std::vector<glm::mat4> bones = bmd::bone_matrices(*model.model, model.action, 0.0f);
  const std::optional<float> top = model_top(*model.model, model.parts, bones);
  return top && *top > 0.0f ? *top : 0.0f;
}

BuiltModel finish(engine::World& world, engine::Entity actor, assets::Animated model, std::string model_file) {
  BuiltModel out;
  out.built = true;
  out.model_file = std::move(model_file);
  // Height and action count are read before the model is moved into the world, after which this
  // local must not be read.
  out.top = top_of(model);
  if (model.model) out.actions = model.model->actions.size();
  world.insert(actor, std::move(model));
  return out;
}

// A ringed player whose monster skin is drawn beside its bare body.
bool wears_ring_skin(engine::World& world, engine::Entity actor) {
  // The link sits on the skin, not on its owner, so the skins are scanned for one that names this
  // actor.
  for (auto [skin, of] : world.query<const SkinOf>()) {
    if (of.owner == actor) return true;
  }
  return false;
}

}  // namespace

// Overwrites the five motions and sets extra to 0 in each. A player form dies with action 231 at
// speed 11.25, whatever the set says; other forms take the set's own die motion.
void take_motion_set(Actor& actor, const MotionSet& set, bool player_form) {
  auto motion = [](ActionPair p) { return Motion{p.action, p.speed, 0}; };
  actor.idle = motion(set.idle);
  actor.walk = motion(set.walk);
  actor.run = motion(set.run);
  actor.attack = motion(set.attack);
  actor.die = player_form ? Motion{231, 11.25f, 0} : motion(set.die);
}

// An unknown key gives an empty record, while a failed load gives built false with the file name
// filled in, so a caller can tell the two apart.
BuiltModel build_monster_body(engine::World& world, engine::Entity actor, std::uint16_t model_key,
                              bool velisse_wings) {
  BuiltModel out;
  const auto info = monsters::monster_info(model_key);
  if (!info) return out;
  out.model_file = std::string(info->model);
  // With no asset cache there is nothing to load. This counts as built, so it does not look like a
  // failed load; height and action count keep their defaults.
  if (!world.has_resource<assets::Cache>()) {
    out.built = true;
    return out;
  }
  auto ctx = assets::asset_context(world, kSystem);
  if (!ctx) return out;
  bmd::SharedBmd skeleton = bmd::read_bmd(ctx->cache.models, info->model);
  if (!skeleton) return out;
  std::vector<assets::ModelPart> parts = assets::monster_recipe(*ctx, model_key);
  bool wings = false;
  if (velisse_wings) {
    // A wing that cannot be attached is left out and the monster is still built; the wings flag
    // reports what really happened.
    if (auto wing = attach_item_to_bone(*ctx, *skeleton, 19, {0.0f, 26.0f, -24.0f}, 12, 22.0f, 1.3f, 0)) {
      parts.push_back(std::move(*wing));
      wings = true;
    }
  }
  auto cmd = world.commands();
  assets::Animated model = assets::build_item_model(*ctx, cmd, actor, skeleton, std::move(parts));
  out = finish(world, actor, std::move(model), std::move(out.model_file));
  // finish returns a fresh record, so the flag has to be set after it.
  out.wings = wings;
  return out;
}

BuiltModel build_player_body(engine::World& world, engine::Entity actor, std::int32_t class_code, std::uint8_t stage,
                             const ActorLook& look, bool weapons_on_back) {
  BuiltModel out;
  out.model_file = std::string(kPlayerModel);
  if (!world.has_resource<assets::Cache>()) {
    out.built = true;
    return out;
  }
  auto ctx = assets::asset_context(world, kSystem);
  if (!ctx) return out;
  auto cmd = world.commands();
  auto model = spawn_player_model_parts(*ctx, cmd, actor, class_code, stage, gear_of(look), weapons_on_back);
  if (!model) return out;
  return finish(world, actor, std::move(*model), std::move(out.model_file));
}

// Uses the player model file with an empty part list and starts it in the stand action. If loading
// fails it returns early, and the actor keeps whatever model it had.
void build_bare_player_body(engine::World& world, engine::Entity actor) {
  if (!world.has_resource<assets::Cache>()) return;
  auto ctx = assets::asset_context(world, kSystem);
  if (!ctx) return;
  bmd::SharedBmd base = bmd::read_bmd(ctx->cache.models, kPlayerModel);
  if (!base) return;
  auto cmd = world.commands();
  assets::Animated model = assets::build_item_model(*ctx, cmd, actor, base, {});
  restart_action(model, kStandAction, kStandSpeed, true);
  world.insert(actor, std::move(model));
}

bool model_loads(engine::World& world, std::string_view model_file) {
  auto* cache = world.get_resource_mut<assets::Cache>();
  // Without a cache no file can be checked, so the answer is yes, in line with the builds above.
  if (cache == nullptr) return true;
  return bmd::read_bmd(cache->models, model_file) != nullptr;
}

void spawn_stall_box(engine::World& world, engine::Entity actor, float yaw, glm::vec3 light) {
  if (!world.has_resource<assets::Cache>()) return;
  auto ctx = assets::asset_context(world, kSystem);
  if (!ctx) return;
  constexpr std::string_view kBox = "NPC/box.bmd";
  const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, kBox);
  if (!model) return;
  auto cmd = world.commands();
  // As a child with zero offset the box stands where the actor stands; yaw turns it about the z
  // axis.
  const engine::Entity box =
      cmd.spawn(engine::Transform{glm::vec3(0.0f), glm::angleAxis(yaw, glm::vec3(0.0f, 0.0f, 1.0f)), glm::vec3(1.0f)},
                engine::Visibility::Inherited, engine::ChildOf{actor})
          .id();
  const assets::StaticModel built = assets::build_static_model(*ctx, cmd, box, *model, assets::model_folder_of(kBox));
  // The box is no part of the actor's model, which the model looks light: it takes the ground's
  // light where it stands once, in its vertex colours.
  const glm::vec4 colour(glm::min(light, glm::vec3(1.0f)), 1.0f);
  for (const std::optional<assets::MeshHandle>& handle : built.meshes) {
    if (!handle) continue;
    // One colour for each vertex position, capped at 1 per channel: light (1.4, 0.8, 0.6) becomes
    // (1, 0.8, 0.6, 1).
    if (engine::Mesh* mesh = ctx->meshes.get_mut(*handle)) mesh->colors.assign(mesh->positions.size(), colour);
  }
}

void rebuild_actor_body(engine::World& world, const world::TerrainMap* map, engine::Entity entity, Actor& actor) {
  static const terrain::Terrain kNoGround{};
  const terrain::Terrain& ground = map != nullptr ? map->terrain : kNoGround;
  const std::uint16_t map_no = map_number(map);
  const bool skinned = wears_ring_skin(world, entity);
  auto* model = world.get_mut<assets::Animated>(entity);
  // The full rebuild needs both a model to replace and a cache to build from; lacking either, the
  // code after the branch updates the flags and motions alone.
  auto assets_ctx = model != nullptr && world.has_resource<assets::Cache>() ? assets::asset_context(world, kSystem)
                                                                           : std::nullopt;
  if (assets_ctx) {
    auto cmd = world.commands();
    rebuild_player_parts(*assets_ctx, cmd, ground, map_no, entity, actor, *model, skinned);
    return;
  }
  // Nothing drawn: the look still sets the motion set and where the weapons go.
  if (!look_present(actor.look)) return;
  const bool safe = safe_tile(map, actor.tile);
  actor.on_safe_tile = safe;
  // With no model to ask, the idle action stands for the current one.
  actor.weapons_on_back = weapons_on_back(safe, model != nullptr ? model->action : actor.idle.action, map_no);
  take_motion_set(actor,
                  motion_set_on_map(map_no, actor.body, gear_of(actor.look), safe, safe && !is_event_map(map_no)), true);
}

void rebuild_actor_body(MessageContext& ctx, engine::Entity entity, Actor& actor) {
  rebuild_actor_body(ctx.world, ctx.map, entity, actor);
}

}  // namespace orv::actors
