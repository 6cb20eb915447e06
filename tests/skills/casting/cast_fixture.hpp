/*
 * Builds a world by hand in which one skill request at a time can be run through
 * skills::cast_skill and its results read back. The constructor inserts the resources and message
 * queues first, then a server whose outgoing packets land in a receiver, and last the hero. A test
 * then adjusts records, stats, tiles or monsters, moves the clock, sets a request and calls the
 * cast; time and requests advance only when the test says so. The small aim builders at the end
 * make the requests.
 */
#pragma once
// A bare world for the cast flow: the hero on a flat open map, a skill table, a session whose
// sent packets the test reads, the combat pacing, the chat log, the bag and the options.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "chat/chat_log.hpp"
#include "combat_core/hovered.hpp"
#include "combat_core/pacing.hpp"
#include "combat_core/pk_states.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "inventory/inventory.hpp"
#include "inventory/potions.hpp"
#include "items/item.hpp"
#include "menu/game_options.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "player_core/hero_control.hpp"
#include "skills/casting/casting.hpp"
#include "skills_core/skills.hpp"
#include "world/terrain/terrain_map.hpp"
#include "support/recording_session.hpp"

#include <memory>
#include <string>
#include <vector>

namespace cast_test {

namespace net = orv::net;
namespace actors = orv::actors;
namespace player = orv::player;
namespace skills = orv::skills;

using Bytes = std::vector<std::uint8_t>;

struct CastWorld {
  engine::World world;
  engine::Receiver<net::Packet> out;
  engine::Entity hero;
  // The time last given to set_time, from which the next call works out how long the drink clocks
  // have to run.
  double clock_now = 0.0;

  CastWorld() {
    world.init_resource<skills::Skills>();
    skills::SkillTable table;
    // Skill numbers 0 to 99 exist; record() indexes this vector unchecked, so a higher number
    // needs a larger table.
    table.records.resize(100);
    world.insert_resource(std::move(table));
    world.init_resource<orv::canvas::Stats>();
    world.init_resource<orv::canvas::Casting>();
    world.init_resource<orv::combat::Tokens>();
    world.init_resource<orv::combat::Quiver>();
    world.init_resource<orv::combat::PkStates>();
    world.init_resource<orv::combat::Hovered>();
    world.init_resource<actors::Actors>();
    world.init_resource<orv::chat::ChatLog>();
    world.init_resource<orv::inventory::Inventory>();
    world.init_resource<orv::inventory::Drinks>();
    world.init_resource<orv::menu::GameOptions>();
    world.init_resource<engine::ButtonInput<engine::KeyCode>>();
    world.insert_resource(engine::Time{});
    world.add_message<net::NetEvent>();
    world.add_message<orv::audio::SfxAt>();
    orv::world::TerrainMap map;
    map.terrain.attributes.assign(256 * 256, 0);
    world.insert_resource(std::move(map));

    std::shared_ptr<net::SessionShared> shared;
    world.insert_resource(test_support::recording_server(out, shared));

    hero = world.spawn(player::Player{}, engine::Transform{}, orv::assets::Animated{});
    // Needs `hero` to be set already, because control() looks the player up through it.
    place_hero({100, 100});
    stats().mana = stats().max_mana = 500;
    stats().energy = 1000;
  }

  player::Player& control() { return *world.get_mut<player::Player>(hero); }
  orv::assets::Animated& model() { return *world.get_mut<orv::assets::Animated>(hero); }
  skills::Skills& sk() { return world.resource_mut<skills::Skills>(); }
  orv::canvas::Stats& stats() { return world.resource_mut<orv::canvas::Stats>(); }
  std::vector<std::uint8_t>& attributes() { return world.resource_mut<orv::world::TerrainMap>().terrain.attributes; }
  // Changes the map number only; the tile attributes stay as they were.
  void set_map(std::uint16_t m) { world.resource_mut<orv::world::TerrainMap>().record.map = m; }

  skills::SkillRecord& record(std::uint16_t skill) {
    auto& r = world.resource_mut<skills::SkillTable>().records[skill];
    // A name already set is kept; otherwise record(12) becomes "Skill12". Records never asked for
    // here stay nameless.
    if (r.name.empty()) r.name = "Skill" + std::to_string(skill);
    return r;
  }

  void place_hero(player::Tile tile) {
    control().tile = tile;
    // Tile and transform are set together so they agree: tiles are 100 units wide and the hero
    // stands at the centre, so tile 100 gives 10050.
    world.get_mut<engine::Transform>(hero)->translation = {(tile.first + 0.5f) * 100.0f, (tile.second + 0.5f) * 100.0f, 0.0f};
  }
  // The frame clock at `now`; the inventory's drink clocks run on with it.
  void set_time(double now, float delta = 0.0f) {
    // Runs before clock_now is overwritten, as the step is the difference: going from 0.5 to 2.0
    // ticks 1.5 s, whatever `delta` says.
    orv::inventory::tick_drinks(world.resource_mut<orv::inventory::Drinks>(), static_cast<float>(now - clock_now), stats());
    clock_now = now;
    auto& t = world.resource_mut<engine::Time>();
    t.elapsed_secs_f64 = now;
    t.elapsed_secs = static_cast<float>(now);
    t.delta_secs = delta;
    t.delta_secs_f64 = delta;
  }

  engine::Entity add_monster(std::uint16_t index, player::Tile tile, std::uint16_t class_number = 2) {
    actors::Actor actor;
    actor.index = index;
    actor.kind = actors::ActorKind::Monster;
    actor.class_number = class_number;
    actor.tile = tile;
    actor.name = "Monster" + std::to_string(index);
    actor.plain_monster = true;
    actor.look[0].state = actors::kNoLook;
    const engine::Entity e = world.spawn(std::move(actor), engine::Transform{}, orv::assets::Animated{});
    // Registers the entity under its index, the number monster_aim carries. Reusing an index
    // points the entry at the new entity while the earlier one stays in the world. The transform
    // is left at its default, so only actor.tile holds the position.
    world.resource_mut<actors::Actors>().by_index[index] = e;
    return e;
  }

  // One request with the current skill.
  void request(skills::CastAim aim, std::optional<std::uint16_t> current) {
    sk().current_skill = current;
    sk().request = aim;
  }
  void cast() { skills::cast_skill(world); }

  // Empties the receiver, oldest packet first, so a second call returns only what was sent since.
  std::vector<Bytes> sent() {
    std::vector<Bytes> all;
    for (auto r = out.try_recv(); r.ok(); r = out.try_recv()) all.push_back(*r);
    return all;
  }
};

inline skills::CastAim monster_aim(std::uint16_t index) { return {skills::AimKind::Monster, index, 0, 0}; }
inline skills::CastAim ground_aim(std::int32_t x, std::int32_t y) { return {skills::AimKind::Ground, 0, x, y}; }
inline skills::CastAim me_aim() { return {skills::AimKind::Me, 0, 0, 0}; }

}  // namespace cast_test
