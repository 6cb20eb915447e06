/*
 * Builds a fresh app for a test and steps it by whole frames. The rig's constructor puts resources
 * and entities in place first and adds the developer plugin last, so the plugin starts in a
 * complete world. Tests declare Switches ahead of the rig: the variables are then set while the
 * plugin is added, and they outlast the rig because locals are destroyed in reverse order.
 */
#pragma once
// A headless world with the developer plugin: a 640x480 primary window, the engine's input, the
// screen state, a flat map, the hero, the bag, the hero's stats and a session that keeps every
// packet sent. Switches are set for the test's lifetime only.
#include "canvas/canvas.hpp"
#include "dev/dev_plugin.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "inventory/inventory.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "support/recording_session.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dev_test {

// Sets switches and takes them away again.
struct Switches {
  std::vector<std::string> names;
  Switches(std::initializer_list<std::pair<const char*, const char*>> list) {
    for (const auto& [name, value] : list) {
      ::setenv(name, value, 1);
      names.emplace_back(name);
    }
  }
  ~Switches() {
    for (const auto& n : names) ::unsetenv(n.c_str());
  }
};

struct DevRig {
  engine::App app;
  engine::Entity window;
  engine::Entity hero;
  engine::Receiver<orv::net::Packet> sent;
  std::shared_ptr<orv::net::SessionShared> session;

  // Each frame adds step seconds to the clock. With nullopt no time strategy is inserted, which
  // leaves the choice of clock to the plugin under test.
  explicit DevRig(std::optional<double> step = 0.05, std::uint32_t width = 640, std::uint32_t height = 480) {
    engine::World& w = app.world();
    if (step) w.insert_resource(engine::TimeUpdateStrategy{*step});
    app.add_plugins(engine::InputPlugin{});
    app.add_message<engine::WindowFocused>();
    app.add_message<orv::world::ShowMap>();
    orv::screen::init_screen_state(app);
    engine::Window win;
    win.resolution.physical_width = width;
    win.resolution.physical_height = height;
    window = w.spawn(std::move(win), engine::PrimaryWindow{});
    orv::world::TerrainMap map;
    map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
    map.terrain.attributes.assign(orv::terrain::kCells, 0);
    w.insert_resource(std::move(map));
    orv::player::Player p;
    // Tiles are 100 units wide and the hero stands at a tile's centre: 130 * 100 + 50 = 13050 and
    // 120 * 100 + 50 = 12050.
    p.tile = {130, 120};
    hero = w.spawn(std::move(p), engine::Transform::from_translation({13050.0f, 12050.0f, 0.0f}));
    w.init_resource<orv::inventory::Inventory>();
    orv::canvas::Stats stats;
    stats.name = "Hero";
    w.insert_resource(stats);
    w.insert_resource(test_support::recording_server(sent, session));
    app.add_plugins(orv::dev::DevPlugin{});
  }
  engine::World& world() { return app.world(); }
  void frame() { app.update(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.update();
  }
  float now() { return world().resource<engine::Time>().elapsed_secs; }
  // The requested state is applied by an update, so this call uses up one frame; tests that count
  // seconds have to include it.
  void go(orv::screen::Screen s) {
    world().resource_mut<engine::NextState<orv::screen::Screen>>().set(s);
    frame();
  }
  // A reference into the live component, so writes through it reach the world; place() returns a
  // copy.
  orv::player::Player& player() { return *world().get_mut<orv::player::Player>(hero); }
  glm::vec3 place() { return world().get<engine::Transform>(hero)->translation; }
};

}  // namespace dev_test
