/*
 * Sets up a world in which the tower plugin runs without a window, a server or map files. The
 * constructor adds the plugin and the resources, terrain, hero and camera, and enters the Playing
 * screen last, so everything is in place when that screen starts. Tests then push packets or map
 * switches in through helpers that run a frame themselves, and read the outcome from the world or
 * from the packets the recording session kept.
 */
#pragma once
// The toolkit's headless world with the tower event's plugin on the world screen, a map of the
// test's choosing, a hero and a game session that keeps every packet sent.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "net/events.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "siege_war/nyrathe_fx.hpp"
#include "support/map_root.hpp"
#include "support/recording_session.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "ui/toolkit_fixture.hpp"
#include "vhoskar/vhoskar.hpp"
#include "windows_core/open.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <string>
#include <vector>

namespace vhoskar_test {

using orv::net::Packet;
using orv::siege_war::NyratheFx;
using orv::vhoskar::Vhoskar;

// The receiver and the session are members because the recording server is set up with them and
// tests read the sent packets for as long as the rig lives.
struct Rig : toolkit_test::Toolkit {
  engine::Receiver<Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;
  engine::Entity hero;
  engine::Entity camera;

  explicit Rig(std::uint16_t map = 39) : Toolkit(false) {
    app.add_message<orv::net::NetEvent>();
    app.add_plugins(orv::vhoskar::VhoskarPlugin{});
    world().init_resource<orv::windows::Open>();
    world().init_resource<orv::inventory::Inventory>();
    // Each frame counts as 0.5 s, so 20 frames are 10 s; a test that needs finer steps inserts its
    // own strategy afterwards.
    world().insert_resource(engine::TimeUpdateStrategy{0.5});
    orv::world::TerrainMap terrain;
    terrain.record.map = map;
    terrain.record.folder = 40;
    // One byte per cell of a 256 x 256 map, all zero. Tests index and change the grids directly,
    // so both must have their full size from the start.
    terrain.terrain.attributes.assign(256 * 256, 0);
    terrain.terrain.attributes_at_load.assign(256 * 256, 0);
    terrain.root = world().spawn(test_support::map_root_placement());
    world().insert_resource(std::move(terrain));
    world().insert_resource(test_support::recording_server(sent, session));
    hero = world().spawn(orv::player::Player{}, engine::Transform::from_translation({5000.0f, 6000.0f, 300.0f}));
    camera = world().spawn(orv::player::OrbitCam{}, engine::Transform{});
    go(orv::screen::Screen::Playing);
  }
  const Vhoskar& v() { return world().resource<Vhoskar>(); }
  std::vector<Packet> packets() { return test_support::drain(sent); }
  // Delivers the bytes as a received packet and runs one frame, so callers can check the result at
  // once but must count that frame in their timing.
  void raw(std::vector<std::uint8_t> bytes) {
    world().write(orv::net::NetEvent{orv::net::Raw{std::move(bytes)}});
    frame();
  }
  // The map number is changed before the message is sent, so a system that reacts to the switch
  // already finds the new map. Passing the current number plays a switch within the same map.
  void switch_to(std::uint16_t map) {
    world().resource_mut<orv::world::TerrainMap>().record.map = map;
    world().write(orv::world::MapSwitched{});
    frame();
  }
  bool dialog_open() { return world().resource<orv::ui::Panes>().is_open(orv::vhoskar::kDialogPane); }
  std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& a : world().resource<orv::ui::Asks>().queue) out.push_back(a.text);
    return out;
  }
  // The actor gets the class number the plugin knows the machine by, and a model with a speed of
  // its own, so a test can tell whether that speed was changed.
  engine::Entity machine() {
    orv::actors::Actor a;
    a.kind = orv::actors::ActorKind::Monster;
    a.class_number = orv::vhoskar::kMachineClass;
    orv::assets::Animated model;
    model.speed = 10.0f;
    return world().spawn(std::move(a), std::move(model));
  }
  std::vector<NyratheFx> acts() {
    std::vector<NyratheFx> out;
    for (NyratheFx f : world().read<NyratheFx>()) out.push_back(f);
    return out;
  }
  // Presses every button entity with this value and then runs a frame. A button without an
  // Interaction is passed over, and if none matches, the frame simply runs with nothing pressed.
  void press(orv::vhoskar::Btn which) {
    for (auto [e, b] : world().query<const orv::vhoskar::Btn>())
      if (b == which) world().get_mut<engine::Interaction>(e) ? (void)(*world().get_mut<engine::Interaction>(e) = engine::Interaction::Pressed) : (void)0;
    frame();
  }
};

}  // namespace vhoskar_test
