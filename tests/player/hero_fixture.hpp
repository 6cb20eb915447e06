#pragma once
// A small app with the hero's click handling, walking and server messages on a flat test map,
// a session whose sent packets the test reads, and a camera whose ray the click follows.
#include "audio_core/sfx.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "net/events.hpp"
#include "net/server.hpp"
#include "orv/terrain/terrain.hpp"
#include "player/click.hpp"
#include "player/hero_messages.hpp"
#include "player/records.hpp"
#include "player/walking.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "player_core/step_ring.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace orv::player::test {

inline world::TerrainMap flat_map(std::uint16_t number = 0) {
  world::TerrainMap map;
  map.record.map = number;
  map.terrain.heights.assign(terrain::kCells, 0.0f);
  map.terrain.attributes.assign(terrain::kCells, 0);
  return map;
}

inline glm::vec3 centre_of(Tile t) { return {(t.first + 0.5f) * 100.0f, (t.second + 0.5f) * 100.0f, 0.0f}; }

struct HeroApp {
  engine::App app;
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  engine::Entity hero;
  engine::Entity window;

  explicit HeroApp(double step = 0.04, Tile start = {130, 120}) {
    engine::World& w = app.world();
    w.insert_resource(engine::TimeUpdateStrategy{step});
    w.insert_resource(flat_map());
    app.add_plugins(engine::InputPlugin{});
    app.add_message<net::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<audio::SfxAt>();
    app.add_message<audio::Sfx>();
    w.init_resource<Press>();
    w.init_resource<MoveMarker>();
    w.init_resource<ClickQueue>();
    auto state = std::make_unique<net::ServerState>();
    auto [event_tx, event_rx] = engine::channel<net::NetEvent>();
    auto [out_tx, out_rx] = engine::channel<net::Packet>();
    out = std::move(out_rx);
    state->events = std::move(event_rx);
    state->out = std::move(out_tx);
    state->shared = shared = std::make_shared<net::SessionShared>();
    shared->online = true;
    w.insert_resource(net::Server(std::move(state)));
    engine::Window win;
    win.resolution.physical_width = 640;
    win.resolution.physical_height = 480;
    window = w.spawn(std::move(win), engine::PrimaryWindow{});
    app.add_systems(engine::Update, {hero_messages, handle_world_click, warn_wings_needed, walk_hero, hide_move_marker}).chain();
    Player p;
    p.tile = start;
    hero = w.spawn(std::move(p), engine::Transform::from_translation(centre_of(start)));
    ring_clear_sent();
    // The echo report is made at most once a minute in a process; each test starts due for one.
    std::lock_guard hold(step_ring_lock());
    step_ring().last_report.reset();
  }

  engine::World& world() { return app.world(); }
  Player& player() { return *world().get_mut<Player>(hero); }
  engine::Transform& place() { return *world().get_mut<engine::Transform>(hero); }
  void frame() { app.update(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app.update();
  }
  void step(double secs) { world().resource_mut<engine::TimeUpdateStrategy>().manual_step_secs = secs; }
  std::vector<net::Packet> sent() {
    std::vector<net::Packet> all;
    for (auto r = out.try_recv(); r.ok(); r = out.try_recv()) all.push_back(*r);
    return all;
  }
  void event(net::NetEvent e) { world().write(std::move(e)); }
  // The server's echo of one of the hero's steps.
  void echo() { event(net::Raw{{0xC1, 0x09, 0xD4, 0x02, 0x00, 0, 0, 0, 0}}); }
  void walk(std::deque<Tile> path) {
    player().goal = path.back();
    player().path = std::move(path);
  }

  // The orbit camera (as start-up makes the main camera), looking straight down on the map point
  // from 2000 units up, in the engine's frame (map (x, y, z) at (x, z, -y)), with the cursor at
  // the window's centre.
  void camera_over(glm::vec2 map_point) {
    engine::PerspectiveProjection p;
    p.fov = 0.5f;
    p.aspect_ratio = 640.0f / 480.0f;
    p.near = 20.0f;
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.target_size = {640, 480};
    computed.viewport_size = {640, 480};
    computed.clip_from_view = engine::projection_matrix(engine::Projection::from(p));
    engine::Transform at = engine::Transform::from_xyz(map_point.x, 2000.0f, -map_point.y)
                               .looking_at({map_point.x, 0.0f, -map_point.y}, {0.0f, 0.0f, -1.0f});
    world().spawn(engine::Camera3d{}, engine::Camera{}, computed, engine::GlobalTransform{at.matrix()}, OrbitCam{});
    world().get_mut<engine::Window>(window)->cursor_position = glm::vec2(320.0f, 240.0f);
  }
  void left(engine::ButtonState s) {
    world().write(engine::MouseButtonInput{engine::MouseButton::Left, s, window});
  }
};

}  // namespace orv::player::test
