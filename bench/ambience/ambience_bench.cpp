// The ambience's own work per frame on a map with every kind active at once: the rain curtain
// (400 drops with their splashes), a flock of 5 flyers and 12 hoverers, 80 falling leaves, the two
// sandstorm layers, 16 aurora curtains, a raven, a guardian figure and a mount.
//
//   BM_AmbienceFrame   every per-frame ambience system once, as one frame runs them
#include "actors/actor.hpp"
#include "ambience/ambience.hpp"
#include "ambience/leaves.hpp"
#include "assets/asset_context.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/aurora.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/ozt_writer.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "world/objects/object_entities.hpp"
#include "world/terrain/frame_lights.hpp"
#include "world/terrain/terrain_map.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace orv::ambience;

// Builds a throwaway data folder and a small world, then times one ambience frame after another in
// it. The generated textures and models have to be on disk and ORV_DATA has to point at them
// before any system runs, because that variable names the folder the data is placed in. All
// systems share the one World: the setup spawns what they move, and the frame lambda advances the
// clock and runs them in a fixed order. Untimed frames come first, the timed loop carries on from
// the state they leave, and the counters are read from the same world at the end.
void write_texture(const fs::path& path, std::uint32_t side) {
  fs::create_directories(path.parent_path());
  const std::vector<std::uint8_t> rgba(side * side * 4, 200);
  const auto bytes = orv::fixtures::ozt_file(rgba, side, side);
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete when the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One bone and one small square: the raven, the figure and the wolf.
void write_model(const fs::path& path) {
  orv::fixtures::FxMesh mesh;
  mesh.vertices = {{0, {-5, -5, 0}}, {0, {5, -5, 0}}, {0, {5, 5, 0}}, {0, {-5, 5, 0}}};
  mesh.normals = {{0, {0, 0, 1}}};
  mesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // Two triangles, 0-1-2 and 0-2-3, share the diagonal of the square. The leading 3 is the corner
  // count, so the fourth entry of each index list is only padding. The lists index vertices,
  // normals and texture coordinates in turn; the middle one is all zeros because there is a single
  // normal.
  mesh.triangles = {{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}}, {3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 2, 3, 0}}};
  orv::fixtures::FxModel model;
  model.meshes = {mesh};
  // The 1 matches the single key given to the bone below; the two have to agree.
  model.actions = {{1, false, {}}};
  orv::fixtures::FxBone bone;
  bone.keys = {{orv::fixtures::FxKey{}}};
  model.bones = {bone};
  fs::create_directories(path.parent_path());
  const auto bytes = orv::fixtures::bmd_file_plain(model);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The library may call this function several times while it looks for an iteration count, so each
// call builds its own files and world and removes the folder at the end. The process id in the
// folder name keeps two runs at the same time apart.
void BM_AmbienceFrame(benchmark::State& state) {
  engine::log::init({.filter = "warn", .to_stderr = true});
  const fs::path data = fs::temp_directory_path() / ("orv_ambience_bench_" + std::to_string(::getpid()));
  write_texture(data / "World1/rain02.OZT", 32);
  write_texture(data / "World10/rain03.OZT", 32);
  for (const char* m : {"Skill/darkspirit.bmd", "Player/Helper01.bmd", "Skill/fenril_red.bmd"}) write_model(data / m);
  setenv("ORV_DATA", data.c_str(), 1);

  engine::World world;
  world.init_resource<engine::Assets<engine::Mesh>>();
  world.init_resource<engine::Assets<engine::StandardMaterial>>();
  world.init_resource<engine::Assets<engine::Image>>();
  world.init_resource<engine::Assets<orv::assets::AlphaTestMaterial>>();
  world.init_resource<engine::Assets<orv::assets::AuroraMat>>();
  world.init_resource<orv::assets::Cache>();
  world.init_resource<orv::world::TerrainLights>();
  world.insert_resource(orv::menu::MenuOptions{});
  world.insert_resource(Spawned{true});
  world.insert_resource(BrenniskWeather{});
  world.insert_resource(engine::Time{0.04, 0.0, 0.04f, 0.0f});
  orv::world::TerrainMap map;
  map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
  map.terrain.attributes.assign(orv::terrain::kCells, 0);
  map.record.map = 0;
  map.record.folder = 10;
  map.root = world.spawn(engine::Transform{}, engine::Visibility::Inherited);
  // Copied out before the map is moved into the world, since the drops, birds, leaves and the
  // aurora's object are all parented to this entity below.
  const engine::Entity root = map.root;
  world.insert_resource(std::move(map));

  const glm::vec3 hero_at(12800, 12800, 0);
  orv::player::Player hero;
  hero.worn[8] = orv::player::WornSlot{5, 13, 0, 0, 0};  // the raven
  world.spawn(hero, engine::Transform::from_translation(hero_at), engine::Visibility::Inherited, orv::assets::Animated{});
  orv::actors::Actor rider;
  // Both slots sit on one actor, so a single rider brings the figure as well as the mount, 200
  // units beside the hero.
  rider.look[8] = orv::actors::LookSlot{0, 13, 0, 0, 0};  // the guardian figure's item
  rider.look[7] = orv::actors::LookSlot{37, 13, 0, 0, 0};  // a Stormwolf
  world.spawn(rider, engine::Transform::from_translation(hero_at + glm::vec3(200, 0, 0)), orv::assets::Animated{});
  engine::Transform eye = engine::Transform::from_translation(hero_at + glm::vec3(0, 1000, 1000));
  // The global transform is filled in by hand from the same matrix, because the frame below runs
  // no transform propagation that would derive it.
  world.spawn(orv::player::OrbitCam{}, eye, engine::GlobalTransform{eye.matrix()},
              engine::Projection::from(engine::PerspectiveProjection{0.6f, 4.0f / 3.0f, 10.0f, 10000.0f}));

  // A fixed seed gives the same 400 drop places, speeds and rotations in every run, so timings can
  // be compared.
  Rng rng{0x9E3779B9u};
  for (int i = 0; i < 400; ++i) {
    const DropPlace p = reset_drop(rng, 10);
    engine::Transform t = engine::Transform::from_translation(hero_at + glm::vec3(p.offset, p.height));
    t.rotation = p.rotation;
    world.spawn(t, engine::Visibility::Inherited, Drop{p.velocity, 10}, engine::ChildOf{root});
  }
  // The birds start on a slanting line and not in one spot: number 16 is 480 units along x and 320
  // along y from the hero.
  for (int i = 0; i < 17; ++i) {
    Bird bird;
    bird.kind = i < 5 ? 0 : 2;
    bird.cruise = 120.0f;
    bird.height = 250.0f;
    bird.velocity = glm::vec2(120.0f, 0.0f);
    world.spawn(engine::Transform::from_translation(hero_at + glm::vec3(30.0f * i, 20.0f * i, 300)), bird, engine::ChildOf{root});
  }
  for (int i = 0; i < 80; ++i)
    world.spawn(engine::Transform::from_translation(hero_at + glm::vec3(10.0f * i, 0, 200)),
                Leaf{glm::vec3(-200, 0, -30), glm::vec3(1), false}, engine::ChildOf{root});
  // Each layer gets a material of its own, so a change made to one layer's material does not show
  // on the other.
  for (bool second : {false, true})
    world.spawn(engine::Transform{}, engine::MeshMaterial3d<engine::StandardMaterial>{
                                         world.resource_mut<engine::Assets<engine::StandardMaterial>>().add({})},
                Sand{second ? glm::vec2(3, 2) : glm::vec2(0.3f), second ? 0.001f : 0.0002f, {}, second});
  const engine::Entity object = world.spawn(engine::Transform::from_translation(hero_at), engine::ChildOf{root});
  world.spawn(engine::Transform{}, engine::Visibility::Inherited, Curtain{}, engine::ChildOf{object});
  world.run_system(aurora_sky);

  // One simulated frame of 0.04 s. The elapsed time is summed in double and then narrowed, so the
  // float copy does not gather rounding errors of its own over a long run. The clock has to move
  // before the systems run, or they would see the same moment twice.
  const auto frame = [&] {
    auto& time = world.resource_mut<engine::Time>();
    time.elapsed_secs_f64 += 0.04;
    time.elapsed_secs = static_cast<float>(time.elapsed_secs_f64);
    // The light list is emptied first, so whatever is added during one frame does not pile up over
    // thousands of iterations.
    world.resource_mut<orv::world::TerrainLights>().lights.clear();
    world.run_system(spawn_map_ambience);
    world.run_system(fly_flock);
    world.run_system(drift_leaves);
    world.run_system(guardian_figures);
    world.run_system(riders_system);
    world.run_system(fly_ravens);
    world.run_system(sandstorm_drift);
    world.run_system(weather_curtains);
    world.run_system(fade_splashes);
    world.run_system(mist_puffs);
    world.run_system(event_lightning);
    world.run_system(sea_monster_system);
    world.run_system(aurora_sky);
    world.run_system(aurora_layers);
  };
  // Fifty steps of 0.04 s make 2 simulated seconds, none of them timed.
  for (int i = 0; i < 50; ++i) frame();  // splashes up to their steady count
  for (auto _ : state) frame();
  state.counters["splashes"] = static_cast<double>(world.count<Splash>());
  state.counters["curtains"] = static_cast<double>(world.count<AuroraLayer>());
  // The hero's raven and the rider's two companions are summed, so the counter tells whether they
  // were all standing when the timing ended.
  state.counters["company"] = static_cast<double>(world.count<Raven>() + world.count<Pet>() + world.count<Mount>());
  fs::remove_all(data);
}
BENCHMARK(BM_AmbienceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
