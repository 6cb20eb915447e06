/*
 * Builds a world with the messages and resources that effect systems work on, so a test can place
 * actors, run one system and look at what it left. Monsters and players are spawned and also
 * entered in the Actors index, while map number, current tick and due ticks are set directly on
 * their resources. A test then passes network events to frame and reads back the Fx components or
 * the sound paths. Sounds are messages, so end_messages is called between frames whose sounds must
 * be told apart.
 */
#pragma once
// A small world for the packet, skill and cast-release effects: a flat map, the hero, actors
// placed on tiles, the effect resources, and counts of what was queued.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "effects/machinery/fx.hpp"
#include "effects/machinery/scene.hpp"
#include "effects_core/buffs.hpp"
#include "effects_core/clock.hpp"
#include "effects_core/shared_rng.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "net/events.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <string>
#include <vector>

namespace orv::effects::packet_fixture {

struct EffectWorld {
  engine::World world;
  engine::Entity hero;

  EffectWorld() {
    world.add_message<net::NetEvent>();
    world.add_message<audio::SfxAt>();
    world.add_message<audio::Sfx>();
    world.init_resource<actors::Actors>();
    world.init_resource<Scene>();
    world.init_resource<Clock>();
    world.init_resource<Buffs>();
    world.insert_resource(engine::Time{});
    world::TerrainMap map;
    // Every cell gets height zero and no attribute bits, so terrain has no influence unless a test
    // edits the map.
    map.terrain.heights.assign(terrain::kCells, 0.0f);
    map.terrain.attributes.assign(terrain::kCells, 0);
    // The root must be set before the map is moved into the world on the next line.
    map.root = world.spawn(engine::Transform{});
    world.insert_resource(std::move(map));
    // The hero has no Actor and no entry in the Actors index; tests reach it through this member.
    hero = world.spawn(engine::Transform::from_translation({1050.0f, 1050.0f, 0.0f}), assets::Animated{},
                       player::Player{});
    // The generator is shared beyond this world, so restarting it keeps random draws independent
    // of the tests run earlier.
    shared_rng_reset();
  }

  engine::Entity monster(std::uint16_t index, std::uint16_t cls, glm::vec3 at) {
    actors::Actor actor;
    actor.kind = actors::ActorKind::Monster;
    actor.class_number = cls;
    actor.index = index;
    actor.look[0].state = actors::kNoLook;
    const auto e = world.spawn(engine::Transform::from_translation(at), assets::Animated{}, std::move(actor));
    // Spawning alone would not make the actor findable by its index. Reusing an index points the
    // entry at the newer entity, while the older one stays in the world.
    world.resource_mut<actors::Actors>().by_index[index] = e;
    return e;
  }

  engine::Entity player(std::uint16_t index, glm::vec3 at, std::string name = "Alda") {
    actors::Actor actor;
    actor.kind = actors::ActorKind::Player;
    actor.index = index;
    actor.name = std::move(name);
    actor.look[0].state = 2;
    const auto e = world.spawn(engine::Transform::from_translation(at), assets::Animated{}, std::move(actor));
    world.resource_mut<actors::Actors>().by_index[index] = e;
    return e;
  }

  void set_map(std::uint16_t number) { world.resource_mut<world::TerrainMap>().record.map = number; }
  // Sets the tick number only; how many ticks are due lives in Clock and is set separately by
  // ticks_due.
  void set_tick(std::uint32_t tick) { world.resource_mut<Scene>().current_tick = tick; }
  void ticks_due(std::uint32_t n) { world.resource_mut<Clock>().ticks_due = n; }

  // Runs `system` over the events, applies its commands and ends the frame's messages.
  void frame(void (*system)(engine::World&), std::vector<net::NetEvent> events = {}) {
    // Events are written before the system runs so that it can read them in this same call.
    for (auto& e : events) world.write(std::move(e));
    world.run_system(system);
    world.flush();
  }

  void end_messages() {
    world.update_messages();
    world.update_messages();
  }

  // The pointers lead into the world's own components, so use them before another frame adds or
  // removes entities.
  std::vector<const Fx*> fx_of(FxKind kind) {
    std::vector<const Fx*> found;
    for (auto [e, fx] : world.query<const Fx>()) {
      if (fx.kind() == kind) found.push_back(&fx);
    }
    return found;
  }
  std::size_t fx_count() { return world.count<Fx>(); }

  // The positioned sounds written since the last end of messages.
  std::vector<std::string> sounds() {
    // Repeats are kept: a file sounded twice gives two entries, which lets a test count plays.
    std::vector<std::string> paths;
    for (const auto& s : world.read<audio::SfxAt>()) paths.push_back(s.path);
    return paths;
  }
  // The sounds heard as they are, wherever they come from.
  std::vector<std::string> plain_sounds() {
    std::vector<std::string> paths;
    for (const auto& s : world.read<audio::Sfx>()) paths.push_back(s.path);
    return paths;
  }
  Scene& scene() { return world.resource_mut<Scene>(); }
};

inline net::Raw raw(std::vector<std::uint8_t> bytes) { return net::Raw{std::move(bytes)}; }

}  // namespace orv::effects::packet_fixture
