/*
 * Builds a world that holds the state the combat systems read and write, so a test can run one
 * system by itself and look at the result. A test places the hero and actors, sets the clock,
 * queues net events, runs a system, then checks components and resources or takes the sent
 * packets. The methods share the one world and the hero entity made with it. No method here runs a
 * system or moves time on, so each test decides both.
 */
#pragma once
// A bare world with the combat resources, the hero's control state and entity, a registry of
// actors, a session whose sent packets the test reads, and a flat 256 x 256 walk grid.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "combat/combat_systems.hpp"
#include "combat_core/pacing.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"
#include "support/recording_session.hpp"

#include <memory>
#include <vector>

namespace combat_test {

namespace combat = orv::combat;
namespace net = orv::net;
namespace actors = orv::actors;
namespace player = orv::player;

struct CombatWorld {
  engine::World world;
  engine::Receiver<net::Packet> out;
  engine::Entity hero;

  CombatWorld() {
    world.init_resource<combat::Tokens>();
    world.init_resource<combat::Stuck>();
    world.init_resource<combat::Quiver>();
    world.init_resource<combat::Landed>();
    world.init_resource<combat::PkStates>();
    world.init_resource<player::HeroControl>();
    world.init_resource<actors::Actors>();
    world.init_resource<engine::ButtonInput<engine::KeyCode>>();
    world.init_resource<engine::ButtonInput<engine::MouseButton>>();
    world.insert_resource(engine::Time{});
    world.add_message<net::NetEvent>();
    world.add_message<orv::world::MapSwitched>();
    world.add_message<orv::audio::SfxAt>();
    orv::world::TerrainMap map;
    map.terrain.attributes.assign(256 * 256, 0);
    world.insert_resource(std::move(map));

    // This handle ends with the constructor; tests follow the session through `out` alone.
    std::shared_ptr<net::SessionShared> shared;
    world.insert_resource(test_support::recording_server(out, shared));

    hero = world.spawn(player::Player{}, engine::Transform{}, orv::assets::Animated{});
    place_hero({100, 100});
  }

  // There is no null check: the hero must still exist and carry its Player.
  player::Player& control() { return *world.get_mut<player::Player>(hero); }
  combat::Tokens& tokens() { return world.resource_mut<combat::Tokens>(); }
  orv::world::TerrainMap& map() { return world.resource_mut<orv::world::TerrainMap>(); }

  // Writes the tile record and the figure's position together so they agree. The position is the
  // tile's centre: tile 100 gives (100 + 0.5) * 100 = 10050.
  void place_hero(player::Tile tile) {
    control().tile = tile;
    world.get_mut<engine::Transform>(hero)->translation = {(tile.first + 0.5f) * 100.0f, (tile.second + 0.5f) * 100.0f, 0.0f};
  }
  // `now` is absolute, and `delta` is not worked out from the previous time; it is 0 unless given.
  void set_time(float now, float delta = 0.0f) {
    auto& t = world.resource_mut<engine::Time>();
    t.elapsed_secs = now;
    t.delta_secs = delta;
  }

  // Use a fresh index for each actor: a repeated one redirects the registry entry to the new
  // entity while the old one stays in the world.
  engine::Entity add_actor(std::uint16_t index, player::Tile tile, actors::ActorKind kind = actors::ActorKind::Monster,
                           std::uint16_t class_number = 2) {
    actors::Actor actor;
    actor.index = index;
    actor.kind = kind;
    actor.class_number = class_number;
    actor.tile = tile;
    actor.name = "Actor" + std::to_string(index);
    actor.plain_monster = kind == actors::ActorKind::Monster;
    if (kind == actors::ActorKind::Monster) actor.look[0].state = actors::kNoLook;
    const engine::Entity e = world.spawn(std::move(actor), engine::Transform{}, orv::assets::Animated{});
    // Net events name an actor by index, so this entry is what links an event to its entity.
    world.resource_mut<actors::Actors>().by_index[index] = e;
    return e;
  }
  actors::Actor& actor(engine::Entity e) { return *world.get_mut<actors::Actor>(e); }

  void event(net::NetEvent e) { world.write(std::move(e)); }
  std::vector<net::Packet> sent() { return test_support::drain(out); }
  void hold_left(bool on) {
    auto& mouse = world.resource_mut<engine::ButtonInput<engine::MouseButton>>();
    if (on) mouse.press(engine::MouseButton::Left);
    else mouse.release(engine::MouseButton::Left);
  }
};

}  // namespace combat_test
