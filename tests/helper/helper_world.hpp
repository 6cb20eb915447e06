#pragma once
// A bare world with the helper's records, the hero at 128,120 on open ground, a recording
// session, and the helper's chain run one frame at a time, for the helper's system tests.
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "helper/sync.hpp"
#include "helper/tick.hpp"
#include "helper_core/helper.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "party_core/party.hpp"
#include "player_core/hero_control.hpp"
#include "skills_core/skills.hpp"
#include "support/recording_session.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace helper_test {

namespace helper = orv::helper;
namespace net = orv::net;
namespace player = orv::player;
namespace actors = orv::actors;

inline const net::Packet kStart{0xC1, 0x05, 0xBF, 0x51, 0x00};
inline const net::Packet kStop{0xC1, 0x05, 0xBF, 0x51, 0x01};

inline std::vector<std::uint8_t> state_packet(std::uint8_t charge, std::uint32_t amount, std::uint8_t stop) {
  return {0xC1, 0x0D, 0xBF, 0x51, charge, 0, 0, 0, static_cast<std::uint8_t>(amount), static_cast<std::uint8_t>(amount >> 8),
          static_cast<std::uint8_t>(amount >> 16), static_cast<std::uint8_t>(amount >> 24), stop};
}

// C1 0D: kind, nine bytes, the text, 0.
inline std::vector<std::uint8_t> notice_packet(std::uint8_t kind, const std::string& text) {
  std::vector<std::uint8_t> p{0xC1, 0, 0x0D, kind};
  p.resize(13, 0);
  p.insert(p.end(), text.begin(), text.end());
  p.push_back(0);
  p[1] = static_cast<std::uint8_t>(p.size());
  return p;
}

struct HelperWorld {
  engine::World world;
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  engine::Entity hero;

  HelperWorld() {
    world.init_resource<helper::Helper>();
    world.init_resource<helper::Setup>();
    world.init_resource<helper::RavenHold>();
    world.init_resource<orv::skills::Skills>();
    world.init_resource<orv::inventory::Inventory>();
    world.add_message<helper::Play>();
    world.add_message<net::NetEvent>();
    world.add_message<orv::world::MapSwitched>();
    world.insert_resource(engine::Time{});
    orv::canvas::Stats stats;
    stats.level = 30;
    stats.life = stats.max_life = 200;
    stats.mana = stats.max_mana = 100;
    stats.pelk = 100000;
    world.insert_resource(stats);
    orv::world::TerrainMap map;
    map.terrain.attributes.assign(256 * 256, 0);
    world.insert_resource(std::move(map));
    world.insert_resource(test_support::recording_server(out, shared));
    player::Player p;
    p.tile = {128, 120};
    hero = world.spawn(std::move(p));
  }

  player::Player& control() { return *world.get_mut<player::Player>(hero); }
  helper::Helper& state() { return world.resource_mut<helper::Helper>(); }
  helper::Setup& setup() { return world.resource_mut<helper::Setup>(); }
  orv::skills::Skills& skills() { return world.resource_mut<orv::skills::Skills>(); }
  orv::canvas::Stats& stats() { return world.resource_mut<orv::canvas::Stats>(); }
  orv::inventory::Inventory& bag() { return world.resource_mut<orv::inventory::Inventory>(); }
  std::vector<net::Packet> sent() { return test_support::drain(out); }
  void raw(std::vector<std::uint8_t> bytes) { world.write(net::NetEvent{net::Raw{std::move(bytes)}}); }

  void learn(std::initializer_list<std::uint16_t> numbers) {
    for (std::uint16_t n : numbers) skills().learned.push_back({static_cast<std::uint8_t>(skills().learned.size()), n});
  }

  void add_monster(std::uint16_t index, player::Tile tile, bool npc = false) {
    actors::Actor a;
    a.index = index;
    a.kind = actors::ActorKind::Monster;
    a.class_number = npc ? 230 : 2;
    a.tile = tile;
    a.name = npc ? "Merchant" : "Beetle";
    a.plain_monster = !npc;
    world.spawn(std::move(a));
  }

  engine::Entity add_player(const std::string& name, player::Tile tile, std::uint16_t index = 600) {
    actors::Actor a;
    a.index = index;
    a.kind = actors::ActorKind::Player;
    a.tile = tile;
    a.name = name;
    return world.spawn(std::move(a));
  }

  // The hero "Hero" first, then the others, each at full life unless given in tenths.
  void party_of(std::vector<std::pair<std::string, std::uint8_t>> members) {
    stats().name = "Hero";
    orv::party::Party party;
    party.members.push_back({.name = "Hero", .life = 200, .max_life = 200, .hp_tenths = 10});
    std::uint8_t number = 1;
    for (auto& [name, tenths] : members)
      party.members.push_back({.name = name, .life = 200, .max_life = 200, .number = number++, .hp_tenths = tenths});
    world.insert_resource(std::move(party));
  }

  // One frame of the helper's chain as the plugin orders it.
  void frame(float now, float delta = 0.25f) {
    auto& t = world.resource_mut<engine::Time>();
    t.elapsed_secs = now;
    t.delta_secs = delta;
    helper::helper_start_stop(world);
    helper::helper_server_sync(world);
    helper::helper_tick(world);
  }

  // The server's block arrived, a press went out and the server said Start.
  void started() {
    setup().server_block = true;
    world.write(helper::Play{});
    frame(1.0f);
    raw(state_packet(0, 0, 0));
    frame(1.1f);
    sent();
  }

  // The cast the helper handed the skills' cast flow, or none; taking it ends the cast as the
  // cast flow does once it is done.
  std::optional<std::pair<std::uint16_t, orv::skills::CastAim>> take_cast() {
    auto& s = skills();
    if (!s.pending || !s.request) return std::nullopt;
    const auto cast = std::pair{s.pending->skill, *s.request};
    s.pending.reset();
    s.request.reset();
    return cast;
  }
};

}  // namespace helper_test
