// The per-frame model update over a crowd: 300 animated models of about 2,000 corners (engine
// vertices) each, on 40 bones, walking through a looping action.
//
//   BM_AnimateModels/<shadows>       animate_models alone (posing, colours, layers, shadows)
//   BM_AnimateModelsUploaded         the same inside a whole frame on lavapipe: the timed figure
//                                    is animate_models plus the renderer's preparation (packing and
//                                    uploading every rewritten mesh, culling, sorting, recording);
//                                    "frame_ms" is the whole frame with lavapipe's own drawing.
#include "assets/assets_plugin.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/models/model_update.hpp"
#include "assets/models/shadow.hpp"

#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/window/window.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"
#include "orv/models/bmd_reader.hpp"
#include "orv/models/skinning.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using namespace orv::assets;
namespace bmd = orv::bmd;

// Measures how long it takes to pose a crowd of animated models, once on a bare World and once
// inside a full App with a renderer. Both runs use the same generated model and the same spawning
// code; they differ in whether the meshes are attached to drawable children and in how time is
// taken. The bare run calls the update system directly and lets the library time it. The full run
// brackets the update with two clock systems, adds the renderer's own preparation time and reports
// that sum by hand.
constexpr int kModels = 300;

// 380 vertices on a 32-wide grid: 336 quads, 2,016 corners.
const bmd::SharedBmd& crowd_model() {
  // Built on first use and then shared by every model in both benchmarks. The generated bytes go
  // through the real reader, and a failed read aborts at once, since there would be nothing to
  // measure.
  static const bmd::SharedBmd model = [] {
    const auto file = orv::fixtures::bmd_file_plain(orv::fixtures::generated_model(40, 380, 4, 10));
    auto read = bmd::read_bmd_bytes(file, orv::fixtures::test_chain_cipher());
    if (!read) std::abort();
    return std::make_shared<const bmd::BmdModel>(std::move(*read.value));
  }();
  return model;
}

std::size_t corners_of(const bmd::BmdModel& m) {
  std::size_t n = 0;
  for (const auto& mesh : m.meshes) n += mesh.corners.size();
  return n;
}

// Always yields a ground, so the update never takes a path without one. The height table is
// static: it is filled once and outlives each ModelGround, however that holds it. The light varies
// with position, so models get different colours: at x 1900, y 1400 it is (0.69, 0.5, 0.64).
std::optional<ModelGround> flat_ground(engine::World&) {
  static const std::vector<float> heights(65536, 0.0f);
  ModelGround g;
  g.heights = heights;
  g.light = [](float x, float y) { return glm::vec3(0.5f + 0.0001f * x, 0.5f, 0.5f + 0.0001f * y); };
  return g;
}

// Spawns the crowd; every model's meshes carry the given material when one is given.
void spawn_crowd(engine::World& w, bool shadows, std::optional<engine::Handle<engine::StandardMaterial>> material) {
  auto& meshes = w.resource_mut<engine::Assets<engine::Mesh>>();
  const bmd::SharedBmd& model = crowd_model();
  // The rest pose, action 0 at frame 0, is the same for the whole crowd and is worked out once. It
  // only gives the meshes their first contents.
  const auto rest = bmd::bone_matrices(*model, 0, 0.0f);
  for (int i = 0; i < kModels; ++i) {
    // Twenty models to a row, 100 units apart: number 47 stands at x 700, y 200, and the 300 fill
    // 15 rows.
    const engine::Entity e = w.spawn(engine::Transform::from_xyz(100.0f * (i % 20), 100.0f * (i / 20), 0.0f));
    ModelPart part;
    part.model = model;
    for (const auto& mesh : model->meshes) {
      // Every model gets mesh assets of its own although the BmdModel is shared, because each one
      // is posed at a different frame and needs its own vertices.
      auto handle = meshes.add(write_mesh_vertices(bmd::pose_mesh_vertices(mesh, rest)));
      if (material) {
        // The child uses the same handle that goes into part.display, so the mesh the update
        // rewrites is the one being drawn. The handle is copied here, before the move below
        // empties it.
        w.spawn(engine::Mesh3d{handle}, engine::MeshMaterial3d<engine::StandardMaterial>{*material},
                engine::Transform{}, engine::ChildOf{e});
      }
      part.display.push_back(std::move(handle));
    }
    Animated a;
    a.model = model;
    a.parts = {std::move(part)};
    a.speed = 7.0f;
    a.looping = true;
    // Start frames run from 0 to 8 and repeat, so models 0, 9 and 18 begin together while their
    // neighbours differ.
    a.frame = static_cast<float>(i % 9);  // not all in step
    w.insert(e, std::move(a));
    if (shadows) {
      Shadow s;
      s.shared_mesh = meshes.add(engine::Mesh{});
      s.shadow_root = w.spawn(engine::Visibility::Hidden, engine::ChildOf{e});
      w.insert(e, std::move(s));
    }
  }
}

void BM_AnimateModels(benchmark::State& state) {
  engine::log::init({.filter = "warn", .to_stderr = true});
  engine::World w;
  w.insert_resource(engine::Assets<engine::Mesh>{});
  w.insert_resource(engine::Time{});
  w.insert_resource(ModelGroundSource{flat_ground});
  const bool shadows = state.range(0) != 0;
  spawn_crowd(w, shadows, std::nullopt);
  // Applies anything still queued by the spawning, so that this work does not fall into the first
  // timed iteration.
  w.flush();
  auto& time = w.resource_mut<engine::Time>();
  for (auto _ : state) {
    // A fixed step of 1/60 s makes the animation advance equally in each iteration, however long
    // the iteration really took.
    time.delta_secs = 1.0f / 60.0f;
    time.elapsed_secs += time.delta_secs;
    w.run_system(animate_models);
  }
  state.counters["models"] = kModels;
  state.counters["corners_per_model"] = static_cast<double>(corners_of(*crowd_model()));
}
BENCHMARK(BM_AnimateModels)->Arg(0)->Arg(1)->ArgName("shadows")->Unit(benchmark::kMillisecond);

// Timestamps around the model update inside a frame.
struct UpdateClock {
  std::chrono::steady_clock::time_point start;
  double ms = 0.0;
};

void BM_AnimateModelsUploaded(benchmark::State& state) {
  engine::log::init({.filter = "warn", .to_stderr = true});
  auto app = std::make_unique<engine::App>();
  app->add_plugins(engine::TransformPlugin{});
  engine::WindowPlugin window;
  window.headless = true;
  window.primary_window.resolution.physical_width = 320;
  window.primary_window.resolution.physical_height = 240;
  app->add_plugins(std::move(window));
  app->add_plugins(engine::RenderPlugin{.prefer_software = true});
  engine::World& w = app->world();
  // Without the diagnostics resource there is no prepare time to read, so the benchmark is
  // reported as skipped and returns before the rest is set up.
  if (!w.has_resource<engine::RenderDiagnostics>()) {
    state.SkipWithError("no Vulkan device");
    return;
  }
  app->add_plugins(AssetsPlugin{});
  w.insert_resource(ModelGroundSource{flat_ground});
  w.insert_resource(UpdateClock{});
  app->add_systems(engine::PostUpdate,
                   engine::named("clock start", [](engine::World& world) {
                     world.resource_mut<UpdateClock>().start = std::chrono::steady_clock::now();
                   }))
      .before(ModelSystems::Animate);
  app->add_systems(engine::PostUpdate, engine::named("clock stop", [](engine::World& world) {
                     auto& c = world.resource_mut<UpdateClock>();
                     c.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.start).count();
                   }))
      .after(ModelSystems::Animate);
  w.spawn(engine::Camera3d{},
          engine::Projection::from(engine::PerspectiveProjection{.fov = 0.9f, .near = 10.0f, .far = 10000.0f}),
          engine::Transform::from_xyz(1000, 700, 3000).looking_at(glm::vec3(1000, 700, 0), glm::vec3(0, 1, 0)),
          engine::Msaa::Off);
  engine::StandardMaterial m;
  m.unlit = true;
  const auto material = w.resource_mut<engine::Assets<engine::StandardMaterial>>().add(m);
  spawn_crowd(w, false, material);
  // Two untimed frames take the first-time work, such as the initial handling of 300 models'
  // meshes, out of the figures.
  app->update();
  app->update();
  double frame_ms = 0.0, update_ms = 0.0, prepare_ms = 0.0;
  int frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    app->update();
    frame_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double update = w.resource<UpdateClock>().ms;
    const double prepare = w.resource<engine::RenderDiagnostics>().prepare_ms;
    update_ms += update;
    prepare_ms += prepare;
    ++frames;
    // Manual time is given in seconds: 2 ms of update and 3 ms of preparation are reported as
    // 0.005. The drawing itself is left out and appears only in frame_ms.
    state.SetIterationTime((update + prepare) / 1000.0);
  }
  state.counters["animate_ms"] = update_ms / frames;
  state.counters["prepare_ms"] = prepare_ms / frames;
  state.counters["frame_ms"] = frame_ms / frames;
}
// With manual time the 3 seconds are counted in reported time, so the real run lasts longer by
// everything the sum leaves out.
BENCHMARK(BM_AnimateModelsUploaded)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
