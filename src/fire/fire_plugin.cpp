/*
 * Sets up the fire families as default resources and per-update systems; pictures and meshes are
 * loaded later, by the systems themselves.
 */
#include "fire/fire_plugin.hpp"

#include "engine/core/app.hpp"
#include "fire/embers.hpp"
#include "fire/fire_parts.hpp"
#include "fire/flames.hpp"
#include "fire/glints.hpp"
#include "fire/puffs_and_bubbles.hpp"
#include "fire/shaded_families.hpp"
#include "npc/map_flames.hpp"

namespace orv::fire {

void FirePlugin::build(engine::App& app) {
  // The flame and ember systems return early without this resource.
  app.init_resource<Look>();
  app.init_resource<Bubbles>();
  app.init_resource<Sparks>();
  app.init_resource<Pyres>();
  // A chain orders one family only; nothing here orders the families among themselves.
  app.add_systems(engine::Update, {spawn_flames, animate_flames}).chain();
  app.add_systems(engine::Update, {spawn_embers, animate_embers}).chain();
  app.add_systems(engine::Update, {spawn_puffs, animate_puffs}).chain();
  app.add_systems(engine::Update, {spawn_bubbles, animate_bubbles}).chain();
  app.add_systems(engine::Update, {spawn_sparks, animate_sparks}).chain();
  app.add_systems(engine::Update, {spawn_blazes, animate_blazes}).chain();
  // These two are not chained, so neither may rely on the other having run.
  app.add_systems(engine::Update, {animate_glints, npc::spark_map_flames});
}

}  // namespace orv::fire
