// The party's marks in a frame of the world: 20 marks (10 members, each with a pin and a ping
// placed again as it runs out) drawn on the ground, half of them off screen with edge arrows;
// and the same with the full map open over the world, its markers placed every frame and its
// tree rebuilt whenever a ping is replaced. One app update runs the pings' and the map view's
// systems (with the input and interface steps they sit among) of a 60 Hz frame.
#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "canvas/canvas.hpp"
#include "engine/asset/assets.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "mapview/map_state.hpp"
#include "mapview/mapview.hpp"
#include "party_core/party.hpp"
#include "pings/marks.hpp"
#include "pings/pings_plugin.hpp"
#include "pings/world_marks.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "ui/panes.hpp"
#include "ui/ui_plugin.hpp"
#include "world/terrain/terrain_map.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace orv;

constexpr std::pair<int, int> kHero{128, 128};

struct MarksScene {
  engine::App app;
  int members = 10;  // each with a pin and a ping: 20 marks

  engine::World& world() { return app.world(); }

  std::string member(int i) const { return i == 0 ? "Hero" : "Member" + std::to_string(i); }

  // Every ping older than 3.5 s is placed again, as a party that keeps pinging would.
  void keep_pinging() {
    const float now = world().resource<engine::Time>().elapsed_secs;
    auto& marks = world().resource_mut<pings::Marks>();
    for (int i = 0; i < members; ++i) {
      bool fresh = false;
      for (const pings::PingMark& m : marks.marks) fresh |= m.owner == member(i) && m.kind == 0 && now - m.placed_at < 3.5f;
      if (fresh) continue;
      // Half near the hero (in view), half far away (edge arrows).
      const int far = i % 2 ? 60 : 3;
      marks.place(member(i), {pings::MarkKind::Ping, 0, kHero.first + far - i, kHero.second + i}, true, now);
    }
  }

  MarksScene(bool map_open, int size) : members(size) {
    engine::log::init({.filter = "warn"});
    ::setenv("ORV_FRONT", "127.0.0.1:1", 1);  // the served marks fail at once, the file's stand
    app.add_plugins(engine::InputPlugin{});
    screen::init_screen_state(app);
    app.add_plugins(ui::UiPlugin{});
    app.add_plugins(pings::PingsPlugin{});
    app.add_plugins(mapview::MapViewPlugin{});
    engine::World& w = world();
    w.insert_resource(engine::TimeUpdateStrategy{1.0 / 60.0});
    w.init_resource<canvas::Typing>();
    // The asset stores the marks' layers are made in (their texture files are not there).
    w.init_resource<engine::Assets<engine::Mesh>>();
    w.init_resource<engine::Assets<engine::StandardMaterial>>();
    w.init_resource<engine::Assets<engine::Image>>();
    w.init_resource<engine::Assets<assets::AlphaTestMaterial>>();
    w.init_resource<assets::Cache>();
    w.insert_resource(canvas::Stats{.name = "Hero"});
    engine::Window window;
    window.resolution.physical_width = 1280;
    window.resolution.physical_height = 960;
    w.spawn(std::move(window), engine::PrimaryWindow{});

    world::TerrainMap map;
    map.terrain.heights.assign(256 * 256, 0.0f);
    map.terrain.attributes.assign(256 * 256, 0);
    map.record.folder = 1;  // map 0 lives in World1
    map.root = w.spawn(engine::Transform{}, engine::GlobalTransform{});
    w.insert_resource(std::move(map));
    player::Player hero;
    hero.tile = kHero;
    w.spawn(hero, engine::Transform::from_xyz(kHero.first * 100.0f + 50.0f, kHero.second * 100.0f + 50.0f, 0.0f));

    const glm::vec3 at{kHero.first * 100.0f, kHero.second * 100.0f, 0.0f};
    // The world's transforms stand still; their propagation is the engine's work, not measured.
    const engine::Transform eye = engine::Transform::from_translation(at + glm::vec3(0.0f, -900.0f, 1100.0f)).looking_at(at, {0, 0, 1});
    const engine::Entity camera = w.spawn(engine::Camera3d{}, eye, engine::GlobalTransform{eye.matrix()});
    engine::PerspectiveProjection lens;
    lens.aspect_ratio = 1280.0f / 960.0f;
    lens.far = 10000.0f;
    engine::ComputedCamera computed;
    computed.valid = true;
    computed.target_size = {1280, 960};
    computed.viewport_size = {1280, 960};
    computed.clip_from_view = engine::projection_matrix(engine::Projection::from(lens));
    w.insert(camera, computed);

    auto& party = w.init_resource<party::Party>();
    for (int i = 0; i < members; ++i) party.members.push_back({member(i)});
    screen::set_next_screen(w, screen::Screen::Playing);
    app.update();
    auto& marks = w.resource_mut<pings::Marks>();
    for (int i = 0; i < members; ++i)
      marks.place(member(i), {pings::MarkKind::Pin, 0, kHero.first - 40 + 8 * i, kHero.second + 30 - 6 * i}, true, 0.0f);
    keep_pinging();
    if (map_open) w.resource_mut<ui::Panes>().open("map", 0, 0, 640, 430);
    app.update();  // the map's picture is made once, here
    app.update();
  }
};

// Arg: the party's size (0: the same frame without marks, the systems' fixed cost).
void run(benchmark::State& state, bool map_open) {
  MarksScene scene(map_open, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.keep_pinging();
    scene.app.update();
  }
  state.counters["world_marks"] = static_cast<double>(scene.world().query<const pings::WorldMark>().count());
  state.counters["map_markers"] = static_cast<double>(scene.world().query<const mapview::Pin>().count());
}

void BM_Pings20MarksInTheWorld(benchmark::State& state) { run(state, false); }
void BM_Pings20MarksWithTheMapOpen(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_Pings20MarksInTheWorld)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pings20MarksWithTheMapOpen)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
