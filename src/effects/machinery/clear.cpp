/*
 * Strips the world of running effects and of what they left on other entities. One routine
 * despawns effects, models and batches, empties the scene's lists, gives tinted entities their
 * earlier look, and drops buffs, cached poses and vanishing states. The two public functions
 * differ only in whether the hero's buff bytes survive. Entity changes go through commands, while
 * the resources are emptied directly.
 */
#include "effects/machinery/clear.hpp"
#include "effects/log_target.hpp"

#include "assets/models/animated.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/machinery/body_poses.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/buffs.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace orv::effects {
namespace {


std::size_t clear(engine::World& world, bool keep_hero) {
  auto commands = world.commands();
  // The effect entities: every animated effect and every effect model (a model whose effect is
  // gone already would otherwise stay on the map).
  std::vector<engine::Entity> effects;
  for (auto [e, fx] : world.query<const Fx>()) effects.push_back(e);
  for (auto [e, model] : world.query<const FxModel>()) effects.push_back(e);
  // An entity carrying both Fx and FxModel is listed twice; sorting and erasing duplicates keeps
  // it from being counted and despawned twice.
  std::sort(effects.begin(), effects.end());
  effects.erase(std::unique(effects.begin(), effects.end()), effects.end());

  std::size_t count = effects.size();
  if (Scene* scene = world.get_resource_mut<Scene>()) {
    count += scene->sprites.size() + scene->joints.size();
    for (const auto& [key, batch] : scene->batches) {
      // The scene may still name a batch entity that is already gone, so only living ones get a
      // despawn.
      if (world.alive(batch)) commands.entity(batch).despawn();
    }
    scene->batches.clear();
    scene->sprites.clear();
    scene->joints.clear();
    scene->rings.clear();
    scene->bands.clear();
    scene->ground_lights.clear();
  }
  if (count > 0) ORV_LOG(info, kLog, "effects: cleared {}", count);
  for (const engine::Entity e : effects) commands.entity(e).despawn();

  if (Buffs* buffs = world.get_resource_mut<Buffs>()) {
    for (const auto& [entity, before] : buffs->tints) {
      if (!world.alive(entity)) continue;
      // The stored value is the tint from before the buff: put back if there was one, otherwise
      // the Tint is removed. This has to happen before the list is cleared.
      if (before) commands.entity(entity).insert(*before);
      else commands.entity(entity).remove<assets::Tint>();
    }
    buffs->tints.clear();
    std::optional<std::vector<std::uint8_t>> hero;
    if (keep_hero) {
      // The hero's bytes are moved out before the map is cleared and put back afterwards; without
      // an entry for the hero, none is created.
      if (auto it = buffs->by_index.find(kHeroNumber); it != buffs->by_index.end()) hero = std::move(it->second);
    }
    buffs->by_index.clear();
    if (hero) buffs->by_index[kHeroNumber] = std::move(*hero);
  }

  if (BodyPoses* poses = world.get_resource_mut<BodyPoses>()) poses->entries.clear();

  std::vector<engine::Entity> vanishing;
  for (auto [e, vanish] : world.query<const Vanish>()) vanishing.push_back(e);
  // Fade goes together with Vanish, so an entity caught halfway through vanishing does not stay
  // partly faded.
  for (const engine::Entity e : vanishing) commands.entity(e).remove<Vanish>().remove<assets::Fade>();
  return count;
}

}  // namespace

void clear_effects(engine::World& world) { clear(world, false); }

void clear_effects_keep_hero_buffs(engine::World& world) { clear(world, true); }

}  // namespace orv::effects
