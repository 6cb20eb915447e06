// Loading and building a generated 256 x 256 map with 2,000 objects, and the CPU time of a world
// frame on it (no GPU: the world's own systems, the transforms and the frame's lights).
#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "fixtures/test_map.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "world/components.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_plugin.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

// The generated map folder, written once per run.
const fs::path& data_folder() {
  static const fs::path dir = [] {
    engine::log::init({.filter = "warn"});
    fs::path d = fs::temp_directory_path() / ("orv-world-bench-" + std::to_string(::getpid()));
    fs::remove_all(d);
    orv::fixtures::write_test_map(d, {.folder = 1, .objects = 2000, .model_vertices = 64},
                                  *orv::terrain::terrain_keys_from_settings());
    ::setenv("ORV_DATA", d.c_str(), 1);
    ::setenv("ORV_OVERLAY", (d / "none").c_str(), 1);
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("orv-world-bench-" + std::to_string(::getpid()))); });
    return d;
  }();
  return dir;
}

std::unique_ptr<engine::App> world_app() {
  auto app = std::make_unique<engine::App>();
  engine::World& w = app->world();
  w.insert_resource(engine::Assets<engine::Mesh>{});
  w.insert_resource(engine::Assets<engine::StandardMaterial>{});
  w.insert_resource(engine::Assets<engine::Image>{});
  w.insert_resource(engine::Assets<orv::assets::AlphaTestMaterial>{});
  w.insert_resource(orv::assets::Cache{});
  w.insert_resource(engine::TimeUpdateStrategy{1.0 / 60.0});
  w.insert_resource(engine::State<orv::screen::Screen>{orv::screen::Screen::Playing});
  app->add_plugins(engine::TransformPlugin{});
  app->add_plugins(orv::world::WorldPlugin{});
  return app;
}

// The first frame runs start-up, which loads and builds map 0 (terrain files, light shading,
// objects file, ground batches, object models and batches).
void BM_LoadAndBuildMap(benchmark::State& state) {
  data_folder();
  for (auto _ : state) {
    state.PauseTiming();
    auto app = world_app();
    state.ResumeTiming();
    app->update();
    benchmark::DoNotOptimize(app->world().has_resource<orv::world::TerrainMap>());
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAndBuildMap)->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame on the built map with the hero walking and eight frame lights that change every frame,
// so the dynamic light table and the ground's light passes are rebuilt each frame.
void BM_WorldFrame(benchmark::State& state) {
  data_folder();
  auto app = world_app();
  app->update();
  engine::World& w = app->world();
  const engine::Entity hero = w.spawn(engine::Transform::from_xyz(12000, 12000, 200), orv::player::Player{});
  int frame = 0;
  for (auto _ : state) {
    frame += 1;
    w.get_mut<engine::Transform>(hero)->translation.x = 12000.0f + static_cast<float>(frame % 200);
    auto& lights = w.resource_mut<orv::world::TerrainLights>().lights;
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(frame) * 0.1f + static_cast<float>(i);
      lights.push_back({12000.0f + 400.0f * std::cos(a), 12000.0f + 400.0f * std::sin(a),
                        glm::vec3(0.8f, 0.5f, 0.2f) * (0.5f + 0.5f * std::sin(a)), 3.0f});
    }
    app->update();
  }
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMillisecond);

}  // namespace
