/*
 * Gives the events tests a world they can drive from the outside: server messages go in through
 * net, raw and enter, each of which runs one frame, and results are read from the Events resource,
 * the boxes, the panes and the packets sent. The constructor puts the resources, terrain, session
 * and hero in place before it switches to the Playing screen.
 */
#pragma once
// The toolkit's headless world with the events plugin on the world screen, a map of the test's
// choosing, a hero and a game session that keeps every packet sent.
#include "audio_core/sfx.hpp"
#include "canvas/canvas.hpp"
#include "engine/core/transform.hpp"
#include "events/events.hpp"
#include "events/events_plugin.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <string>
#include <vector>

namespace events_test {

struct EventsRig : toolkit_test::Toolkit {
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  engine::Entity hero;

  explicit EventsRig(std::uint16_t map = 0) : Toolkit(false) {
    app.add_message<orv::net::NetEvent>();
    app.add_plugins(orv::events::EventsPlugin{});
    world().init_resource<orv::windows::Open>();
    world().init_resource<orv::inventory::Inventory>();
    world().init_resource<orv::canvas::Stats>().level = 50;
    orv::world::TerrainMap terrain;
    // One attribute byte for each tile of a 256 x 256 grid, stored row by row; tile() reads it
    // back as x + 256 * y. The second grid starts as an equal copy.
    terrain.terrain.attributes.assign(256 * 256, 0);
    terrain.terrain.attributes_at_load = terrain.terrain.attributes;
    terrain.record.map = map;
    world().insert_resource(std::move(terrain));
    world().insert_resource(test_support::recording_server(sent, session));
    orv::player::Player p;
    // Tile and position must agree: at 100 units a tile, the middle of tile (30, 90) is (3050,
    // 9050).
    p.tile = {30, 90};
    hero = world().spawn(p, engine::Transform::from_translation({3050.0f, 9050.0f, 100.0f}));
    go(orv::screen::Screen::Playing);
  }
  orv::events::Events& events() { return world().resource_mut<orv::events::Events>(); }
  const orv::events::Events& seen() { return world().resource<orv::events::Events>(); }
  orv::ui::Asks& asks() { return world().resource_mut<orv::ui::Asks>(); }
  orv::ui::Panes& panes() { return world().resource_mut<orv::ui::Panes>(); }
  // Takes the packets out as it returns them, so each call gives what was sent since the last one.
  std::vector<orv::net::Packet> packets() { return test_support::drain(sent); }
  void net(orv::net::NetEvent e) {
    world().write(std::move(e));
    frame();
  }
  void raw(std::vector<std::uint8_t> bytes) { net(orv::net::Raw{std::move(bytes)}); }
  // The hero enters a map: the world entry and the world's own map record.
  void enter(std::uint16_t map) {
    // The map record changes first, because net() runs a frame at once and the systems must find
    // the new map there.
    world().resource_mut<orv::world::TerrainMap>().record.map = map;
    net(orv::net::EnteredWorld{.map = map});
  }
  std::uint8_t tile(int x, int y) { return world().resource<orv::world::TerrainMap>().terrain.attributes[x + 256 * y]; }
  std::vector<std::string> box_texts() {
    std::vector<std::string> out;
    for (const orv::ui::Ask& a : world().resource<orv::ui::Asks>().queue) out.push_back(a.text);
    return out;
  }
  template <class M>
  std::vector<M> messages() {
    std::vector<M> out;
    for (const M& m : world().read<M>()) out.push_back(m);
    return out;
  }
};

}  // namespace events_test
