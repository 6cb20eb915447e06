#pragma once
// A small app with the actors' plugin on a flat test map, and fixture actors spawned directly
// (as the actor messages would make them) with a model of a few actions.
#include "actors/actor.hpp"
#include "actors/actors_plugin.hpp"
#include "assets/models/animated.hpp"
#include "effects/effects_plugin.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "net/events.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/terrain/terrain.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"

#include <glm/vec3.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace orv::actors::test {

// A model whose actions have the given key counts (none one-short) and one bone.
inline bmd::SharedBmd model_with_actions(std::vector<std::uint32_t> keys) {
  auto model = std::make_shared<bmd::BmdModel>();
  std::uint32_t first = 0;
  bmd::BmdBone bone;
  for (std::uint32_t k : keys) {
    model->actions.push_back({k, false, first});
    for (std::uint32_t i = 0; i < k; ++i) bone.keys.push_back({glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
    first += k;
  }
  model->bones.push_back(bone);
  return model;
}

// A flat map at height `ground` (or a slope rising 1 unit per unit along x when `slope`), every
// tile walkable; tiles listed as safe get bit 0.
inline world::TerrainMap flat_map(std::uint16_t map_number, float ground = 0.0f, bool slope = false) {
  world::TerrainMap map;
  map.record.map = map_number;
  map.terrain.heights.assign(terrain::kCells, ground);
  if (slope)
    for (std::size_t i = 0; i < terrain::kCells; ++i) map.terrain.heights[i] = static_cast<float>(i % 256) * 100.0f;
  map.terrain.attributes.assign(terrain::kCells, 0);
  return map;
}

inline void mark_safe(world::TerrainMap& map, Tile tile) {
  map.terrain.attributes[static_cast<std::size_t>(tile.first) + 256u * static_cast<std::size_t>(tile.second)] |= 1u;
}

inline glm::vec3 centre_of(Tile tile, float z = 0.0f) {
  return {(tile.first + 0.5f) * 100.0f, (tile.second + 0.5f) * 100.0f, z};
}

// A monster of a class standing on its tile, walking set 2 at 10, standing set 0 at 5.
inline Actor monster(std::uint16_t index, std::uint16_t class_number, Tile tile) {
  Actor a;
  a.index = index;
  a.kind = ActorKind::Monster;
  a.class_number = class_number;
  a.tile = tile;
  a.look[0].state = kNoLook;
  a.idle = {0, 5.0f, 0};
  a.walk = {2, 10.0f, 0};
  a.run = {3, 12.0f, 0};
  a.die = {6, 8.0f, 0};
  return a;
}

// A player character (look present, every slot empty).
inline Actor player(std::uint16_t index, Tile tile) {
  Actor a;
  a.index = index;
  a.kind = ActorKind::Player;
  a.name = "Tam";
  a.tile = tile;
  a.player_look = true;
  a.idle = {1, 5.0f, 0};
  a.walk = {15, 10.0f, 0};
  a.run = {25, 12.0f, 0};
  a.die = {231, 11.25f, 0};
  return a;
}

struct FrameApp {
  engine::App app;

  explicit FrameApp(double step = 0.04, world::TerrainMap map = flat_map(0)) {
    engine::World& w = app.world();
    w.insert_resource(engine::TimeUpdateStrategy{step});
    w.insert_resource(std::move(map));
    w.insert_resource(engine::State<screen::Screen>{screen::Screen::World});  // the effect clock runs in the world
    app.add_message<net::NetEvent>();
    app.add_plugins(effects::EffectsPlugin{});
    app.add_plugins(ActorsPlugin{});
    effects::shared_rng_reset();
  }

  engine::World& world() { return app.world(); }
  void frame() { app.update(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.update();
  }
  void set_step(double secs) { world().resource_mut<engine::TimeUpdateStrategy>().manual_step_secs = secs; }
  world::TerrainMap& map() { return world().resource_mut<world::TerrainMap>(); }

  // The actor at its tile centre (or at `at`), registered by index, with a model of the given
  // actions playing action 0 held.
  engine::Entity spawn(Actor actor, std::vector<std::uint32_t> keys = {10, 10, 10, 10},
                       std::optional<glm::vec3> at = std::nullopt) {
    assets::Animated model;
    model.model = model_with_actions(std::move(keys));
    model.action = 0;
    model.looping = true;
    model.speed = 5.0f;
    const std::uint16_t index = actor.index;
    const glm::vec3 where = at ? *at : centre_of(actor.tile);
    const engine::Entity e =
        world().spawn(std::move(actor), std::move(model), engine::Transform::from_translation(where), WeaponHide{});
    world().resource_mut<Actors>().by_index[index] = e;
    return e;
  }

  Actor& actor(engine::Entity e) { return *world().get_mut<Actor>(e); }
  assets::Animated& model(engine::Entity e) { return *world().get_mut<assets::Animated>(e); }
  engine::Transform& place(engine::Entity e) { return *world().get_mut<engine::Transform>(e); }
};

}  // namespace orv::actors::test
