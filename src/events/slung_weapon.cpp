/*
 * Hangs a weapon model on the carrier named by Events::weapon_carrier and keeps it in step with
 * that actor. hang_zozadurez_weapon works out the wanted carrier and kind, compares them with what
 * it hung before and rebuilds through hang_model on a difference. While nothing changes,
 * follow_carriers copies pose and light from the carrier on each run. Spawns and despawns go
 * through commands, so a new model is first followed on a later run.
 */
#include "events/slung_weapon.hpp"

#include "actors/actor.hpp"
#include "assets/asset_context.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects_core/held.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/visibility.hpp"
#include "engine/log/log.hpp"
#include "events/event_frame.hpp"
#include "events/events.hpp"
#include "events/field_helpers.hpp"
#include "events/log_target.hpp"
#include "items/item_models.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/posing.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace orv::events {
namespace {

constexpr std::string_view kPlayerModel = "Player/player.bmd";
constexpr std::size_t kSlungBone = 47;

struct SlungItem {
  std::uint8_t group = 0;
  std::uint16_t index = 0;
};

// Maps the weapon kind to an item's group and index; a kind outside 1..3 gives nothing and so no
// model.
std::optional<SlungItem> slung_item(std::uint8_t kind) {
  switch (kind) {
    case 1: return SlungItem{5, 10};
    case 2: return SlungItem{0, 19};
    case 3: return SlungItem{4, 18};
    default: return std::nullopt;
  }
}

// Where the item sits on the bone: bows (group 4) across the back, the others slanted.
glm::mat4 slung_placement(std::uint8_t group) {
  const bool bow = group == 4;
  const glm::vec3 offset = bow ? glm::vec3(-10.0f, 8.0f, 40.0f) : glm::vec3(-20.0f, 5.0f, 40.0f);
  // In radians: 20 and 180 degrees for group 4, 70 and 90 for the others.
  const glm::quat turn = bow ? quat_from_euler(0.0f, 0.3490658f, 3.1415927f) : quat_from_euler(1.2217305f, 0.0f, 1.5707964f);
  // The item is turned first and then shifted, so the offset is measured on the bone's axes and
  // not on the turned item's.
  return glm::translate(glm::mat4(1.0f), offset) * glm::mat4_cast(turn);
}

// The hero's index is answered by the Player entity, other indices by the actor registry; nothing
// comes back when the actor is not found.
std::optional<engine::Entity> carrier_entity(engine::World& world, std::uint16_t index) {
  if (index == actors::kHeroIndex) {
    const auto hero = world.single<const player::Player>();
    return hero ? std::optional{std::get<0>(*hero)} : std::nullopt;
  }
  const auto* registry = world.get_resource<actors::Actors>();
  return registry ? registry->find(index) : std::nullopt;
}

// The early returns all come before the first spawn, so a failed lookup leaves no half-built
// model; the caller then finds no Slung entity and tries again on its next run.
void hang_model(engine::World& world, engine::Entity carrier, std::uint8_t kind) {
  const std::optional<SlungItem> item = slung_item(kind);
  if (!item || !world.alive(carrier)) return;
  const auto row = items::item_model_file(item->group, item->index);
  std::optional<assets::AssetContext> ctx = assets::asset_context(world, "events::hang_zozadurez_weapon");
  if (!row || !ctx) return;
  const bmd::SharedBmd skeleton = bmd::read_bmd(ctx->cache.models, kPlayerModel);
  const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, row->path);
  if (!skeleton || !model) return;
  const glm::mat4 placement = slung_placement(item->group);
  assets::ModelPart part;
  part.model = model;
  part.folder = assets::model_folder_of(row->path);
  part.link = assets::PartLink{kSlungBone, placement};
  part.look = assets::item_look_spec(item->group, item->index, 0, false, false);
  engine::Commands commands = world.commands();
  const engine::Entity root =
      commands.spawn(engine::Transform{}, engine::Visibility::Inherited, Slung{}, assets::GroundLight{}, engine::ChildOf{carrier})
          .id();
  // The root is built on the player's skeleton, so copying the carrier's action and frame brings
  // bone 47 to the matching pose.
  assets::Animated animated = assets::build_item_model(*ctx, commands, root, skeleton, {part});
  effects::Held held;
  // Held gets the same bone and placement as the drawn part; the two have to change together.
  held.placement = placement;
  held.bone = kSlungBone;
  held.group = item->group;
  held.index = item->index;
  held.item_bones = bmd::bone_matrices(*model, 0, 0.0f);
  animated.entities.push_back(
      commands.spawn(std::move(held), engine::Transform{}, engine::Visibility::Inherited, engine::ChildOf{root}).id());
  commands.entity(root).insert(std::move(animated));
  ORV_LOG(info, kLog, "events: the Zozadurez's weapon {} hangs on {}", kind, carrier);
}

// The hung model moves with its carrier's pose and takes the ground's light under it.
void follow_carriers(engine::World& world) {
  const auto* map = world.get_resource<world::TerrainMap>();
  std::vector<std::pair<engine::Entity, engine::Entity>> slung;
  for (auto [e, parent] : world.query<const engine::ChildOf>(engine::With<Slung>{})) slung.emplace_back(e, parent.parent);
  for (const auto& [e, carrier] : slung) {
    const assets::Animated* pose = world.get<assets::Animated>(carrier);
    assets::Animated* model = world.get_mut<assets::Animated>(e);
    // A carrier without a model leaves the hung one in its last pose; the light is still updated.
    if (pose && model) {
      model->action = pose->action;
      model->frame = pose->frame;
      model->speed = pose->speed;
      model->looping = pose->looping;
      model->hold_frame = pose->hold_frame;
      model->held_still = pose->held_still;
      model->blend = pose->blend;
    }
    const auto* place = world.get<engine::Transform>(carrier);
    auto* light = world.get_mut<assets::GroundLight>(e);
    if (place && light && map) {
      const glm::vec3 l = world::terrain_light_at(*map, place->translation.x, place->translation.y);
      light->colour = {l.x, l.y, l.z};
    }
  }
}

}  // namespace

void hang_zozadurez_weapon(engine::World& world) {
  using Hung = std::pair<engine::Entity, std::uint8_t>;
  // Kept between runs: the carrier and kind last hung, or last tried.
  std::optional<Hung>& hung = world.local<std::optional<Hung>>();
  const Events* ev = world.get_resource<Events>();
  std::optional<Hung> target;
  if (ev && ev->weapon_carrier && is_keep_map(current_map_of(world)))
    if (const auto carrier = carrier_entity(world, ev->weapon_carrier->first)) target = Hung{*carrier, ev->weapon_carrier->second};

  std::vector<engine::Entity> models;
  for (auto [e, mark] : world.query<const Slung>()) models.push_back(e);
  if (target || hung) {
    // The model is also rebuilt when the target is unchanged but no Slung entity exists, as after
    // a load that failed. With the target gone, the models are despawned and hung becomes empty.
    if (!(target == hung && !models.empty())) {
      engine::Commands commands = world.commands();
      for (engine::Entity e : models) commands.entity(e).despawn();
      // The despawned entities must not reach follow_carriers below.
      models.clear();
      hung = target;
      if (target) hang_model(world, target->first, target->second);
    }
  }
  if (!models.empty()) follow_carriers(world);
}

}  // namespace orv::events
