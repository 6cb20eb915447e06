// Mount models under their riders: one per mounted character, placed under the rider every frame
// and animated by what the rider does.
#include "actors/actor.hpp"
#include "ambience/ambience.hpp"
#include "ambience/motion.hpp"
#include "ambience/scene.hpp"
#include "assets/asset_context.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/shading/model_lighting.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "login/select/rides.hpp"
#include "orv/models/bmd_files.hpp"
#include "player_core/hero_control.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace orv::ambience {
namespace {

// The same indices have cases in mount_model and mount_action; a new mount needs all three.
bool is_mount(std::uint16_t index) { return index == 2 || index == 3 || index == 4 || index == 37; }

// Gives the first worn mount as index and kind. The caller passes `variant` because the kind sits
// in a different field for actors (`grade`) and for the hero (`spare`).
template <class Slots, class Variant>
std::optional<std::pair<std::uint16_t, std::uint8_t>> mount_in(const Slots& slots, Variant&& variant) {
  for (const auto& slot : slots)
    if (!slot.empty() && slot.group == 13 && is_mount(slot.index)) return std::pair{slot.index, variant(slot)};
  return std::nullopt;
}

// A mount's model file, light and the model options the builder takes (the option flag, the
// level byte, the factor pair; none: the defaults).
struct MountModel {
  const char* file;
  float light;
  bool flag;
  std::uint8_t level;
  std::optional<std::array<float, 2>> factors;
};

std::optional<MountModel> mount_model(std::uint16_t index, std::uint8_t kind) {
  switch (index) {
    case 2: return MountModel{"Skill/Rider01.bmd", 3.0f, false, 0, std::nullopt};
    case 3: return MountModel{"Skill/Rider02.bmd", 3.0f, false, 0, std::nullopt};
    case 4: return MountModel{"Skill/DarkHorse.bmd", 1.0f, true, 12, std::array{0.8f, 0.3f}};
    case 37: {
      constexpr const char* kWolves[] = {"Skill/fenril_red.bmd", "Skill/fenril_black.bmd", "Skill/fenril_blue.bmd",
                                         "Skill/fenril_gold.bmd"};
      // Kinds above 3 are held to the last file, so the array is never read past its end. Kinds 0
      // to 2 use level 1, and 3 and up use 0.
      return MountModel{kWolves[std::min<std::uint8_t>(kind, 3)], 1.0f, true, static_cast<std::uint8_t>(kind >= 3 ? 0 : 1),
                        std::array{1.0f, 1.0f}};
    }
    default: return std::nullopt;
  }
}

bool within(std::size_t a, std::size_t lo, std::size_t hi) { return a >= lo && a <= hi; }

}  // namespace

// Lists everyone who should have a mount in this frame, without touching the mounts themselves.
// Actors and the hero need a map; stage figures are listed with or without one.
std::vector<MountedActor> mounted_actors(engine::World& world) {
  std::vector<MountedActor> out;
  if (const auto* map = world.get_resource<world::TerrainMap>()) {
    const auto& attributes = map->terrain.attributes;
    const engine::Entity root = map->root;
    for (auto [e, actor, place, model] : world.query<const actors::Actor, const engine::Transform, const assets::Animated>()) {
      const auto mount = mount_in(actor.look, [](const actors::LookSlot& s) { return s.grade; });
      if (mount)
        out.push_back({place, e, model.action, mount->first, mount->second,
                       safe_tile(attributes, actor.tile.first, actor.tile.second), root});
    }
    for (auto [e, hero, place, model] : world.query<const player::Player, const engine::Transform, const assets::Animated>()) {
      const auto mount = mount_in(hero.worn, [](const player::WornSlot& s) { return s.spare; });
      if (mount)
        out.push_back({place, e, model.action, mount->first, mount->second,
                       safe_tile(attributes, hero.tile.first, hero.tile.second), root});
    }
  }
  // The selection stage has no map: its figures' mounts stand beside them under the stage's anchor.
  for (auto [e, rides, place, model, parent] :
       world.query<const login::Rides, const engine::Transform, const assets::Animated, const engine::ChildOf>()) {
    // The figure's own parent becomes the root, so the copied transform means the same place for
    // the mount. `safe` is false, so stage mounts are not hidden.
    if (is_mount(rides.index)) out.push_back({place, e, model.action, rides.index, rides.kind, false, parent.parent, true});
  }
  return out;
}

// Maps the rider's action number to the mount's action and its speed in frames per second. No
// value means that the mount keeps its present action.
std::optional<std::pair<std::size_t, float>> mount_action(std::uint16_t index, std::size_t a, bool flying) {
  const std::size_t f = flying ? 1 : 0;
  const bool strike = within(a, 15, 37) || within(a, 74, 75);
  switch (index) {
    case 2:
      if (strike) return std::pair{std::size_t{2}, 8.5f};
      if (within(a, 38, 59)) return std::pair{std::size_t{3}, 8.5f};
      return std::pair{std::size_t{0}, 8.5f};
    case 3:
      // This mount's actions come in pairs, ground then flying, and `f` picks the second: a strike
      // plays 2 on the ground and 3 in the air.
      if (strike) return std::pair{2 + f, 8.5f};
      if (within(a, 68, 69)) return std::pair{6 + f, 8.5f};
      if (within(a, 38, 59)) return std::pair{4 + f, 8.5f};
      return std::pair{0 + f, 8.5f};
    case 4:
      if (a == 79) return std::pair{std::size_t{1}, 8.5f};
      if (a == 87) return std::pair{std::size_t{3}, 8.5f};
      if (within(a, 82, 86)) return std::pair{std::size_t{2}, 8.5f};
      return std::pair{std::size_t{0}, 7.5f};
    case 37:
      if (within(a, 90, 101)) return std::pair{std::size_t{3}, 10.0f};
      if (within(a, 102, 105)) return std::pair{std::size_t{4}, 10.0f};
      if (within(a, 106, 109)) return std::pair{std::size_t{5}, 10.0f};
      if (within(a, 110, 121)) return std::pair{std::size_t{2}, 15.0f};
      if (within(a, 122, 125) || a == 231) return std::pair{std::size_t{0}, 10.0f};
      if (within(a, 126, 129)) return std::pair{std::size_t{1}, 25.0f};
      return std::nullopt;  // 0-89, 130-230 and 232 up keep what plays
    default: return std::nullopt;
  }
}

// Removes mounts that no longer match a rider, creates the missing ones, then places and animates
// those that remain.
void riders_system(engine::World& world) {
  const std::vector<MountedActor> riders = mounted_actors(world);
  const auto* map = world.get_resource<world::TerrainMap>();
  const auto listed = [&](const Mount& m) -> const MountedActor* {
    for (const MountedActor& r : riders)
      if (r.entity == m.owner && r.index == m.index && r.kind == m.kind) return &r;
    return nullptr;
  };
  auto cmd = world.commands();
  std::vector<engine::Entity> ridden;
  for (auto [e, mount] : world.query<const Mount>()) {
    if (!listed(mount)) cmd.entity(e).despawn();
    else ridden.push_back(mount.owner);
  }
  std::vector<const MountedActor*> missing;
  // The check on mount_model is what allows its result to be dereferenced below without another
  // test.
  for (const MountedActor& r : riders)
    if (std::ranges::find(ridden, r.entity) == ridden.end() && mount_model(r.index, r.kind)) missing.push_back(&r);
  std::optional<assets::AssetContext> ctx =
      missing.empty() ? std::nullopt : assets::asset_context(world, "ambience::riders_system");
  for (const MountedActor* r : missing) {
    if (!ctx) break;
    const MountModel look = *mount_model(r->index, r->kind);
    const bmd::SharedBmd model = bmd::read_bmd(ctx->cache.models, look.file);
    // Goes on to the next rider, since mounts use different files and one that cannot be read need
    // not hold up the rest.
    if (!model) continue;
    auto e = cmd.spawn(r->transform, engine::Visibility::Inherited, Mount{r->entity, r->index, r->kind},
                       assets::GroundLight{{look.light, look.light, look.light}});
    if (world.alive(r->root)) e.insert(engine::ChildOf{r->root});
    assets::PartSettings options;
    options.flag = look.flag;
    options.factors = look.factors;
    e.insert(one_part_model(*ctx, cmd, e.id(), model, look.file, assets::kBuiltModelSpeed,
                            assets::item_look_spec(13, r->index, look.level, false, false), options));
  }

  // Without a map the number is 0, which is not one of the flying maps.
  const std::uint16_t number = map ? map->record.map : 0;
  for (auto [e, mount, place, model] : world.query<const Mount, engine::Transform, assets::Animated>()) {
    const MountedActor* r = listed(mount);
    if (!r) continue;
    // Only mount 3 flies, and only on maps 8 and 10; this picks both its height and its actions.
    const bool flying = !r->on_stage && mount.index == 3 && (number == 8 || number == 10);
    place.rotation = r->transform.rotation;
    // Mount 3 sits 30 below its rider on the ground and 10 below in flight; the others share the
    // rider's height.
    place.translation = r->transform.translation + glm::vec3(0, 0, mount.index == 3 ? (flying ? -10.0f : -30.0f) : 0.0f);
    // A figure of the stage stands at its own size (1.2); its mount takes that size too.
    const glm::vec3 size = r->on_stage ? r->transform.scale : glm::vec3(1.0f);
    // On the stage, mount 37 gets 1.2 * 0.9 = 1.08.
    place.scale = size * (mount.index == 37 ? 0.9f : 1.0f);
    // On a safe tile the mount is hidden but kept, so it needs no rebuilding when the rider
    // leaves.
    world.set_if_neq(e, r->safe ? engine::Visibility::Hidden : engine::Visibility::Inherited);
    if (const auto next = mount_action(mount.index, r->action, flying)) {
      // Must come before play, which sets `model.action`; afterwards the two would be equal and
      // the line never written.
      if (flying && next->first != model.action)
        ORV_LOG(info, kLog, "ambience: the Pothrak flies ({}) on map {}, 10 under its rider", next->first, number);
      play(model, next->first, next->second);
    }
  }
}

}  // namespace orv::ambience
