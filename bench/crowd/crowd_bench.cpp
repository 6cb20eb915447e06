// A crowd of 300 posed models on a flat map, animating with ground shadows: 150 player-like
// models (a skeleton carrying five parts of 372 corners and a weapon of 186 on a hand bone, 2,046
// corners) and 150 monsters (one part of 2,016 corners), all from BMD files generated here.
//
//   BM_CrowdFrame/threads:N          the CPU time of one frame of the model systems (the assets
//                                    module's post-update chain: shadow pieces, posing, fades,
//                                    edge shells, bone lights), with a task pool of N threads
//                                    (0: one per hardware thread). No GPU.
//   BM_CrowdFrameUploaded/threads:N  the same frame on lavapipe: the timed figure is the model
//                                    systems plus the renderer's preparation (packing and
//                                    uploading every rewritten mesh, culling, sorting, recording).
//
// Counters: "models_ms" (the model chain), "prepare_ms" (the renderer's preparation), "best_ms"
// (the fastest frame's timed figure; with "_best", each part's fastest frame: on a busy machine
// these show what the frame costs when the threads get their cores), "threads" (the pool's
// size), "corners" (posed corners per frame).
#include "assets/animated.hpp"
#include "assets/assets_plugin.hpp"
#include "assets/bone_lights.hpp"
#include "assets/model_inputs.hpp"
#include "assets/model_mesh.hpp"
#include "assets/shadow.hpp"
#include "assets/shine_passes.hpp"

#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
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
#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"
#include "orv/bmd_reader.hpp"
#include "orv/skinning.hpp"

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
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

std::size_t corners_of(const bmd::BmdModel& m) {
  std::size_t n = 0;
  for (const auto& mesh : m.meshes) n += mesh.corners.size();
  return n;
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

// Spawns the crowd on a 20 x 15 grid, 150 units apart, around the map's middle. With a material,
// every shown mesh gets a drawing entity as the model builders give it.
Crowd spawn_crowd(engine::World& w, std::optional<engine::Handle<engine::StandardMaterial>> material) {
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
  for (int i = 0; i < kPlayers + kMonsters; ++i) {
    const bool player = i % 2 == 0;  // players and monsters mixed over the grid
    const float x = 12800.0f + 150.0f * static_cast<float>(i % 20 - 10);
    const float y = 12800.0f + 150.0f * static_cast<float>(i / 20 - 7);
    engine::Transform place = engine::Transform::from_xyz(x, y, 0.0f);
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
    a.action = 2;  // walking
    a.speed = 6.0f + static_cast<float>(i % 5);
    a.looping = true;
    a.frame = static_cast<float>(i % 9);  // not all in step
    w.insert(e, std::move(a), Shadow{});
  }
  return crowd;
}

// ---- The actors' systems and name boxes.
// The actors module's per-frame systems (its ActorStep chain in Update: movement, skins, weapons,
// shadows, head turns...) and the name boxes join the benchmark here once they are built: add
// their plugins in add_actor_systems, give each crowd member its actor record in spawn_crowd, and
// time their steps with add_span(*app, engine::Update, "actors_ms", <first ActorStep>, <last ActorStep>)
// in crowd_app: every span counts into the timed figure and is reported as a counter.
void add_actor_systems(engine::App&) {}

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

// A span from before `first` to after every one of `last`.
template <class First, class... Last>
void add_span(engine::App& app, const engine::ScheduleLabel& schedule, std::string name, First first, Last... last) {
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
  add_actor_systems(*app);
  engine::World& w = app->world();
  w.insert_resource(ModelGroundSource{flat_map});
  w.insert_resource(engine::TimeUpdateStrategy{1.0 / 60.0});
  w.insert_resource(Spans{});
  // The whole model chain, with the bone lights that run beside it.
  add_span(*app, engine::PostUpdate, "models_ms", ModelSystems::ShadowPieces, ModelSystems::EdgeShells,
           bone_light_flicker);
  return app;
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
  if (gpu) {
    w.spawn(engine::Camera3d{},
            engine::Projection::from(engine::PerspectiveProjection{.fov = 0.9f, .near = 10.0f, .far = 20000.0f}),
            engine::Transform::from_xyz(12800, 12000, 4000).looking_at(glm::vec3(12800, 12800, 0), glm::vec3(0, 1, 0)),
            engine::Msaa::Off);
    engine::StandardMaterial m;
    m.unlit = true;
    material = w.resource_mut<engine::Assets<engine::StandardMaterial>>().add(m);
  }
  const Crowd crowd = spawn_crowd(w, material);
  // Start-up, the shadow pieces and the first uploads.
  for (int k = 0; k < 3; ++k) app->update();

  for (Spans::Span& s : w.resource_mut<Spans>().spans) s.total = s.best = 0.0;
  double prepare_total = 0.0, prepare_best = 0.0, timed_best = 0.0;
  int frames = 0;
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
  state.counters["threads"] = static_cast<double>(w.resource<engine::TaskPool>().threads());
  state.counters["models"] = kPlayers + kMonsters;
  state.counters["corners"] = static_cast<double>(crowd.corners);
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

}  // namespace
