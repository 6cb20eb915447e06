// A crowd of 300 posed models on a flat map, animating with ground shadows: 150 player-like
// models (a skeleton carrying five parts of 372 corners and a weapon of 186 on a hand bone, 2,046
// corners) and 150 monsters (one part of 2,016 corners), all from BMD files generated here. Each
// is an actor of the actors module walking to and fro on the flat test map, with a name box.
//
//   BM_CrowdFrame/threads:N          the CPU time of one frame of the actors' systems and the
//                                    model systems (the assets module's post-update chain: shadow
//                                    pieces, posing, fades, edge shells, bone lights), with a task
//                                    pool of N threads (0: one per hardware thread). No GPU.
//   BM_CrowdFrameUploaded/threads:N  the same frame on lavapipe: the timed figure adds the
//                                    renderer's preparation (packing and uploading every rewritten
//                                    mesh, culling, sorting, recording).
//   BM_CrowdDigest/threads:N         the crowd over 40 frames; counter "digest": every posed mesh
//                                    and shadow mesh of frames 10 to 39, hashed (the same for
//                                    every thread count).
//
// Counters: "actors_ms" (the actors' each-frame chain, name boxes included), "labels_ms" (placing
// the name boxes over the heads), "models_ms" (the model chain), "prepare_ms" (the renderer's
// preparation), "best_ms" (the fastest frame's timed figure; with "_best", each part's fastest frame: on a busy machine
// these show what the frame costs when the threads get their cores), "pose_prepare_ms",
// "pose_ms", "pose_hand_over_ms" (the posing system's three steps: gathering the inputs on the
// main thread, posing on the pool, handing the meshes over on the main thread; with "_best",
// their fastest), "threads" (the pool's
// size), "corners" (posed corners per frame), "walking" (actors walking at the end), "faults" (the main
// thread's minor page faults per timed frame: memory touched for the first time).
#include "actors/actor.hpp"
#include "actors/actors_plugin.hpp"
#include "actors/names/name_box.hpp"
#include "assets/assets_plugin.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/bone_lights.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/models/model_update.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/shine_passes.hpp"
#include "canvas/world_text.hpp"
#include "effects/effects_plugin.hpp"

#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/os/task_pool.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"
#include "hud/numbers/world_texts.hpp"
#include "net/events.hpp"
#include "orv/models/bmd_reader.hpp"
#include "orv/models/skinning.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace orv::assets;
namespace bmd = orv::bmd;
namespace fx = orv::fixtures;

constexpr int kPlayers = 150;
constexpr int kMonsters = 150;
constexpr std::size_t kHandBone = 33;

bmd::SharedBmd read_model(const fx::FxModel& model) {
  auto read = bmd::read_bmd_bytes(fx::bmd_file_plain(model), fx::test_chain_cipher());
  if (!read) std::abort();
  return std::make_shared<const bmd::BmdModel>(std::move(*read.value));
}

// The files of the crowd, generated once: a player skeleton of 40 bones without meshes, five
// armour parts on it (96 vertices: 62 quads, 372 corners each), a weapon of two bones (64
// vertices: 31 quads, 186 corners) and a monster of 30 bones (380 vertices: 336 quads, 2,016
// corners).
struct CrowdModels {
  bmd::SharedBmd skeleton, weapon, monster;
  std::vector<bmd::SharedBmd> armour;
};

const CrowdModels& crowd_models() {
  static const CrowdModels models = [] {
    CrowdModels m;
    m.skeleton = read_model(fx::generated_model(40, 0, 4, 10));
    for (int part = 0; part < 5; ++part) {
      fx::FxModel piece = fx::generated_model(40, 96, 4, 10);
      for (fx::FxMesh& mesh : piece.meshes) mesh.texture = "armour" + std::to_string(part) + ".jpg";
      m.armour.push_back(read_model(piece));
    }
    m.weapon = read_model(fx::generated_model(2, 64, 2, 10));
    m.monster = read_model(fx::generated_model(30, 380, 4, 10));
    return m;
  }();
  return models;
}

// The flat test map: every height 0, a gently varying ground light.
std::optional<ModelGround> flat_map(engine::World&) {
  static const std::vector<float> heights(65536, 0.0f);
  ModelGround g;
  g.map = 0;
  g.heights = heights;
  g.light = [](float x, float y) { return glm::vec3(0.5f + 0.00002f * x, 0.5f, 0.5f + 0.00002f * y); };
  return g;
}

struct Crowd {
  std::size_t corners = 0;  // posed corners per frame
};

// The flat test map of the actors: every tile at height 0 and walkable.
orv::world::TerrainMap flat_terrain() {
  orv::world::TerrainMap map;
  map.record.map = 0;
  map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
  map.terrain.attributes.assign(orv::terrain::kCells, 0);
  return map;
}

// The two ends of the stretch of tiles a crowd member walks to and fro.
struct Beat {
  orv::actors::Tile a, b;
};

constexpr std::int32_t kBeatTiles = 8;

// The straight tiles from `from` (not included) to `to`; the last is the goal.
std::deque<orv::actors::Tile> straight_path(orv::actors::Tile from, orv::actors::Tile to) {
  std::deque<orv::actors::Tile> path;
  while (from != to) {
    from.first += (to.first > from.first) - (to.first < from.first);
    from.second += (to.second > from.second) - (to.second < from.second);
    path.push_back(from);
  }
  return path;
}

// In place of the server's move messages: an actor at the end of its path walks back to the
// other end of its beat.
void refill_paths(engine::World& w) {
  for (auto [e, actor, beat] : w.query<orv::actors::Actor, const Beat>()) {
    if (!actor.path.empty()) continue;
    actor.path = straight_path(actor.tile, actor.tile == beat.a ? beat.b : beat.a);
  }
}

orv::actors::Motion motion(std::uint16_t action, float speed) {
  orv::actors::Motion m;
  m.action = action;
  m.speed = speed;
  return m;
}

// Spawns the crowd on a 20 x 15 grid of tiles two apart around the map's middle, each walking a
// beat of eight tiles (rows along x, every other one along y so the paths cross), registered as
// actors with a name box. With a material, every shown mesh gets a drawing entity as the model
// builders give it.
Crowd spawn_crowd(engine::World& w, std::optional<engine::Handle<engine::StandardMaterial>> material) {
  namespace actors = orv::actors;
  auto& meshes = w.resource_mut<engine::Assets<engine::Mesh>>();
  const CrowdModels& models = crowd_models();
  Crowd crowd;
  auto show = [&](engine::Entity owner, const bmd::SharedBmd& model, std::span<const glm::mat4> bones) {
    ModelPart part;
    part.model = model;
    for (const bmd::BmdMesh& mesh : model->meshes) {
      MeshHandle handle = meshes.add(write_mesh_vertices(bmd::pose_mesh_vertices(mesh, bones)));
      if (material) {
        w.spawn(engine::Mesh3d{handle}, engine::MeshMaterial3d<engine::StandardMaterial>{*material},
                engine::Transform{}, engine::ChildOf{owner});
      }
      part.display.push_back(std::move(handle));
      crowd.corners += mesh.corners.size();
    }
    return part;
  };
  const std::vector<glm::mat4> player_rest = bmd::bone_matrices(*models.skeleton, 0, 0.0f);
  const std::vector<glm::mat4> monster_rest = bmd::bone_matrices(*models.monster, 0, 0.0f);
  std::vector<engine::Entity> spawned;
  for (int i = 0; i < kPlayers + kMonsters; ++i) {
    const bool player = i % 2 == 0;  // players and monsters mixed over the grid
    const actors::Tile tile{108 + 2 * (i % 20), 113 + 2 * (i / 20)};
    const bool along_x = (i / 20) % 2 == 0;
    const actors::Tile far = along_x ? actors::Tile{tile.first + kBeatTiles, tile.second}
                                     : actors::Tile{tile.first, tile.second + kBeatTiles};
    actors::Actor actor;
    actor.index = static_cast<std::uint16_t>(i + 1);
    actor.tile = tile;
    actor.name = (player ? "Wanderer " : "Beast ") + std::to_string(i);
    // The crowd's models have four actions: standing, dying, walking, running.
    actor.idle = motion(0, 5.0f);
    actor.die = motion(1, 8.0f);
    actor.walk = motion(2, 6.0f + static_cast<float>(i % 5));
    actor.run = motion(3, 12.0f);
    if (player) {
      actor.kind = actors::ActorKind::Player;
      actor.player_look = true;
    } else {
      actor.kind = actors::ActorKind::Monster;
      actor.class_number = static_cast<std::uint16_t>(i % 7);
      actor.look[0].state = actors::kNoLook;
    }
    actor.path = straight_path(tile, far);

    engine::Transform place = engine::Transform::from_xyz((tile.first + 0.5f) * 100.0f, (tile.second + 0.5f) * 100.0f, 0.0f);
    place.rotation = glm::angleAxis(0.1f * static_cast<float>(i), glm::vec3(0, 0, 1));
    const engine::Entity e = w.spawn(place);
    Animated a;
    if (player) {
      a.model = models.skeleton;
      for (const bmd::SharedBmd& piece : models.armour) a.parts.push_back(show(e, piece, player_rest));
      ModelPart weapon = show(e, models.weapon, {});
      weapon.link = PartLink{kHandBone, glm::translate(glm::mat4(1.0f), glm::vec3(0, 4, 0))};
      a.parts.push_back(std::move(weapon));
      // Every fourth player's weapon shines: a chrome layer over its mesh.
      if (i % 8 == 0) {
        const std::size_t part = a.parts.size() - 1;
        MeshHandle over = meshes.add(engine::Mesh{});
        if (material) {
          w.spawn(engine::Mesh3d{over}, engine::MeshMaterial3d<engine::StandardMaterial>{*material},
                  engine::Transform{}, engine::ChildOf{e});
        }
        a.look_layers.push_back(LookLayer{
            std::move(over),
            orv::layer_pass(orv::ShineLayer{orv::ShineStyle::Chrome, 0.0f, std::nullopt, {0.6f, 0.6f, 0.9f}, std::nullopt}),
            part, 0, false});
        crowd.corners += models.weapon->meshes[0].corners.size();
      }
    } else {
      a.model = models.monster;
      a.parts.push_back(show(e, models.monster, monster_rest));
    }
    a.action = static_cast<std::size_t>(actor.walk.action);
    a.speed = actor.walk.speed;
    a.looping = true;
    a.frame = static_cast<float>(i % 9);  // not all in step
    w.resource_mut<actors::Actors>().by_index[actor.index] = e;
    w.insert(e, std::move(a), Shadow{}, std::move(actor), Beat{tile, far}, actors::WeaponHide{},
             actors::LabelHeight{player ? 190.0f : 160.0f});
    spawned.push_back(e);
  }
  engine::SystemState spawner;
  w.run_as(spawner, [&](engine::World& world) {
    auto commands = world.commands();
    for (engine::Entity e : spawned) actors::spawn_name_box(commands, e);
  });
  return crowd;
}

// Wall-clock spans inside a frame, each opened and closed by a system of its own.
struct Spans {
  struct Span {
    std::string name;
    std::chrono::steady_clock::time_point start;
    double ms = 0.0;     // this frame
    double total = 0.0;  // over the timed frames
    double best = 0.0;   // the fastest timed frame
  };
  std::vector<Span> spans;
};

// A span from before `first` to after every one of `last`. The schedule runs a system as soon
// as nothing orders it later and no system registered before it is free to run, so the stop
// (registered last) also waits for everything else free by then: the caller orders it before
// what must stay out.
template <class First, class... Last>
engine::SystemConfig add_span(engine::App& app, const engine::ScheduleLabel& schedule, std::string name, First first, Last... last) {
  Spans& spans = app.world().resource_mut<Spans>();
  const std::size_t k = spans.spans.size();
  spans.spans.push_back({std::move(name)});
  app.add_systems(schedule, engine::named("span start", [k](engine::World& world) {
                    world.resource_mut<Spans>().spans[k].start = std::chrono::steady_clock::now();
                  }))
      .before(first);
  engine::SystemConfig stop = app.add_systems(schedule, engine::named("span stop", [k](engine::World& world) {
    auto& s = world.resource_mut<Spans>().spans[k];
    s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s.start).count();
  }));
  (stop.after(last), ...);
  return stop;
}

// A system timed on its own, for one that no set brackets.
template <class System>
engine::SystemConfig add_timed(engine::App& app, const engine::ScheduleLabel& schedule, std::string name, System system) {
  Spans& spans = app.world().resource_mut<Spans>();
  const std::size_t k = spans.spans.size();
  spans.spans.push_back({std::move(name)});
  return app.add_systems(schedule, engine::named("timed", [k, system](engine::World& world) {
    const auto start = std::chrono::steady_clock::now();
    system(world);
    world.resource_mut<Spans>().spans[k].ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }));
}

// ---- The actors' systems and name boxes: the actors' each-frame chain on the flat test map,
// the bench's stand-in for the move messages, and the placement of the name boxes over the heads.
void add_actor_systems(engine::App& app) {
  app.world().insert_resource(flat_terrain());
  app.add_message<orv::net::NetEvent>();
  app.add_plugins(orv::effects::EffectsPlugin{});
  app.add_plugins(orv::actors::ActorsPlugin{});
  app.add_systems(engine::Update, refill_paths).before(orv::actors::ActorStep::Forget);
  app.init_resource<orv::canvas::Overhead>();
  add_timed(app, engine::PostUpdate, "labels_ms", orv::hud::place_world_texts)
      .after(engine::TransformSystems::Propagate)
      .after(engine::CameraUpdateSystems::Update)
      .before(engine::UiSystems::Layout);
}

std::unique_ptr<engine::App> crowd_app(std::size_t threads, bool gpu) {
  auto app = std::make_unique<engine::App>();
  engine::DefaultPlugins defaults;
  defaults.log.settings.filter = "warn";
  defaults.window.headless = true;
  defaults.window.primary_window.resolution.physical_width = 320;
  defaults.window.primary_window.resolution.physical_height = 240;
  defaults.render.gpu = gpu;
  defaults.render.prefer_software = true;
  defaults.audio.silent = true;
  defaults.tasks.threads = threads;
  app->add_plugins(std::move(defaults));
  app->add_plugins(AssetsPlugin{});
  engine::World& w = app->world();
  w.insert_resource(Spans{});
  w.insert_resource(PoseTimings{});
  add_actor_systems(*app);
  w.insert_resource(ModelGroundSource{flat_map});
  w.insert_resource(engine::TimeUpdateStrategy{1.0 / 60.0});
  // The actors' chain and the whole model chain with the bone lights that run beside it, up to
  // the transforms' propagation: the name boxes' placement after it is timed on its own, and
  // the interface layout is not timed. (Each model set is named: the chain of sets passes
  // through the world meshes' set, which has no system here.)
  add_span(*app, engine::Update, "actors_ms", orv::actors::ActorStep::Forget, orv::actors::ActorStep::TurnHeads);
  add_span(*app, engine::PostUpdate, "models_ms", ModelSystems::ShadowPieces, ModelSystems::Animate,
           ModelSystems::FadeBlend, ModelSystems::EdgeShells, bone_light_flicker)
      .before(engine::TransformSystems::Propagate);
  return app;
}

// The calling thread's minor page faults so far: memory touched for the first time (fresh allocations
// the kernel has to clear) shows here.
long minor_faults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

void run_crowd(benchmark::State& state, bool gpu) {
  const auto threads = static_cast<std::size_t>(state.range(0));
  auto app = crowd_app(threads, gpu);
  if (!app->finish()) {
    state.SkipWithError("the app did not start");
    return;
  }
  engine::World& w = app->world();
  const engine::RenderDiagnostics* render = w.get_resource<engine::RenderDiagnostics>();
  if (gpu && !render) {
    state.SkipWithError("no Vulkan device");
    return;
  }
  std::optional<engine::Handle<engine::StandardMaterial>> material;
  // The camera the name boxes are placed through, and the frame is drawn from.
  w.spawn(engine::Camera3d{},
          engine::Projection::from(engine::PerspectiveProjection{.fov = 0.9f, .near = 10.0f, .far = 20000.0f}),
          engine::Transform::from_xyz(12800, 12000, 4000).looking_at(glm::vec3(12800, 12800, 0), glm::vec3(0, 1, 0)),
          engine::Msaa::Off);
  if (gpu) {
    engine::StandardMaterial m;
    m.unlit = true;
    material = w.resource_mut<engine::Assets<engine::StandardMaterial>>().add(m);
  }
  const Crowd crowd = spawn_crowd(w, material);
  // Start-up, the shadow pieces and the first uploads.
  for (int k = 0; k < 3; ++k) app->update();

  for (Spans::Span& s : w.resource_mut<Spans>().spans) s.total = s.best = 0.0;
  double prepare_total = 0.0, prepare_best = 0.0, timed_best = 0.0;
  std::array<double, 3> steps_total{}, steps_best{};
  int frames = 0;
  const long faults_before = minor_faults();
  for (auto _ : state) {
    app->update();
    double timed = 0.0;
    for (Spans::Span& s : w.resource_mut<Spans>().spans) {
      timed += s.ms;
      s.total += s.ms;
      s.best = frames == 0 ? s.ms : std::min(s.best, s.ms);
    }
    if (gpu) {
      const double prepare = w.resource<engine::RenderDiagnostics>().prepare_ms;
      prepare_total += prepare;
      prepare_best = frames == 0 ? prepare : std::min(prepare_best, prepare);
      timed += prepare;
    }
    timed_best = frames == 0 ? timed : std::min(timed_best, timed);
    const PoseTimings& pose = w.resource<PoseTimings>();
    const std::array<double, 3> steps{pose.prepare_ms, pose.pose_ms, pose.hand_over_ms};
    for (std::size_t k = 0; k < steps.size(); ++k) {
      steps_total[k] += steps[k];
      steps_best[k] = frames == 0 ? steps[k] : std::min(steps_best[k], steps[k]);
    }
    ++frames;
    state.SetIterationTime(timed / 1000.0);
  }
  if (frames == 0) return;
  for (const auto& s : w.resource<Spans>().spans) {
    state.counters[s.name] = s.total / frames;
    state.counters[s.name + "_best"] = s.best;
  }
  if (gpu) {
    state.counters["prepare_ms"] = prepare_total / frames;
    state.counters["prepare_ms_best"] = prepare_best;
  }
  state.counters["best_ms"] = timed_best;
  const char* step_names[] = {"pose_prepare_ms", "pose_ms", "pose_hand_over_ms"};
  for (std::size_t k = 0; k < steps_total.size(); ++k) {
    state.counters[step_names[k]] = steps_total[k] / frames;
    state.counters[std::string(step_names[k]) + "_best"] = steps_best[k];
  }
  state.counters["faults"] = static_cast<double>(minor_faults() - faults_before) / frames;
  // How many actors are walking at the end (all of them, when the paths keep them going).
  int walking = 0;
  for (auto [e, actor, model] : w.query<const orv::actors::Actor, const Animated>())
    walking += !actor.path.empty() && model.action == actor.walk.action;
  state.counters["walking"] = walking;
  state.counters["threads"] = static_cast<double>(w.resource<engine::TaskPool>().threads());
  state.counters["models"] = kPlayers + kMonsters;
  state.counters["corners"] = static_cast<double>(crowd.corners);
}

// What the posing leaves, folded into one number: every posed mesh of every model (parts and look
// layers) and its shadow's meshes, in query order, after each of a few frames. The same for every
// thread count; a change meant to keep the results must keep it (run with --benchmark_format=json
// to read every digit).
struct PoseDigest {
  std::uint64_t h = 14695981039346656037ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void list(std::span<const T> v) {
    const std::size_t n = v.size();
    bytes(&n, sizeof n);
    if (n != 0) bytes(v.data(), n * sizeof(T));
  }
  void mesh(const engine::Assets<engine::Mesh>& meshes, engine::AssetId id) {
    const engine::Mesh* m = meshes.get(id);
    const bool there = m != nullptr;
    bytes(&there, sizeof there);
    if (!m) return;
    list<glm::vec3>(m->positions);
    list<glm::vec3>(m->normals);
    list<glm::vec4>(m->colors);
    list<glm::vec2>(m->uv0);
    list<std::uint32_t>(m->index_list());
    const engine::VertexConstants c = m->constants.value_or(engine::VertexConstants{});
    bytes(&c.normal, sizeof c.normal);
    bytes(&c.uv0, sizeof c.uv0);
    bytes(&c.color, sizeof c.color);
  }
};

void digest_poses(PoseDigest& d, engine::World& w) {
  const auto& meshes = w.resource<engine::Assets<engine::Mesh>>();
  for (auto [e, model, shadow] : w.query<const Animated, engine::Maybe<const Shadow>>()) {
    for (const ModelPart& part : model.parts) {
      for (const auto& handle : part.display) {
        if (handle) d.mesh(meshes, handle->id());
      }
    }
    for (const LookLayer& layer : model.look_layers) d.mesh(meshes, layer.mesh.id());
    if (!shadow) continue;
    if (shadow->shared_mesh) d.mesh(meshes, shadow->shared_mesh->id());
    for (const ShadowPiece& piece : shadow->pieces) d.mesh(meshes, piece.mesh.id());
  }
}

// The posing's digest over frames 10 to 39 after the start-up (one run; its time means nothing).
void BM_CrowdDigest(benchmark::State& state) {
  auto app = crowd_app(static_cast<std::size_t>(state.range(0)), false);
  if (!app->finish()) {
    state.SkipWithError("the app did not start");
    return;
  }
  engine::World& w = app->world();
  spawn_crowd(w, std::nullopt);
  for (int k = 0; k < 3; ++k) app->update();
  PoseDigest d;
  for (auto _ : state) {
    for (int frame = 0; frame < 40; ++frame) {
      app->update();
      if (frame >= 10) digest_poses(d, w);
    }
  }
  state.counters["digest"] = static_cast<double>(d.h & ((std::uint64_t{1} << 48) - 1));
  state.counters["threads"] = static_cast<double>(w.resource<engine::TaskPool>().threads());
}

void BM_CrowdFrame(benchmark::State& state) { run_crowd(state, false); }
void BM_CrowdFrameUploaded(benchmark::State& state) { run_crowd(state, true); }

BENCHMARK(BM_CrowdFrame)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdFrameUploaded)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_CrowdDigest)->ArgName("threads")->Arg(1)->Arg(2)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
