// CPU cost of the renderer's frame: 5,000 mesh entities over 20 materials with 500 meshes
// rewritten every frame, and 3,000 effect quads rebuilt every frame. The timed figure is the
// render system up to submission (uploads, culling, sorting, recording); lavapipe's own drawing
// shows in the "device_ms" counter (submission plus the wait for the frame before last), and the
// whole frame (every system, the mesh rewriting included) in "frame_ms".
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material_plugin.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/scene/sprite.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/window/window.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

std::unique_ptr<App> make_app() {
  log::init({.filter = "warn", .to_stderr = true});
  auto app = std::make_unique<App>();
  app->add_plugins(TransformPlugin{});
  WindowPlugin window;
  window.headless = true;
  window.primary_window.resolution.physical_width = 320;
  window.primary_window.resolution.physical_height = 240;
  app->add_plugins(std::move(window));
  app->add_plugins(RenderPlugin{.prefer_software = true});
  World& w = app->world();
  w.spawn(Camera3d{}, Projection::from(PerspectiveProjection{.fov = 0.6f, .near = 1.0f, .far = 2000.0f}),
          Transform::from_xyz(0, 0, 400).looking_at(glm::vec3(0), glm::vec3(0, 1, 0)), Msaa::Off);
  return app;
}

struct FrameTotals {
  double frame_ms = 0.0;
  double device_ms = 0.0;
  int frames = 0;
};

// Runs one frame: the iteration's time is the renderer's preparation; the whole frame and the
// device's share add up in the totals.
void timed_frame(benchmark::State& state, App& app, FrameTotals& totals) {
  const auto start = std::chrono::steady_clock::now();
  app.update();
  totals.frame_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ++totals.frames;
  const RenderDiagnostics& d = app.world().resource<RenderDiagnostics>();
  totals.device_ms += d.submit_ms;
  state.SetIterationTime(d.prepare_ms / 1000.0);
}

void report(benchmark::State& state, const RenderDiagnostics& d, const FrameTotals& totals) {
  const int frames = totals.frames;
  state.counters["device_ms"] = benchmark::Counter(totals.device_ms / frames);
  state.counters["frame_ms"] = benchmark::Counter(totals.frame_ms / frames);
  state.counters["draws"] = benchmark::Counter(d.draws);
}

void BM_MeshEntities(benchmark::State& state) {
  auto app = make_app();
  World& w = app->world();
  if (!w.has_resource<RenderDiagnostics>()) {
    state.SkipWithError("no Vulkan device");
    return;
  }
  constexpr int kEntities = 5000, kRewritten = 500, kMaterials = 20;
  std::vector<Handle<StandardMaterial>> materials;
  for (int i = 0; i < kMaterials; ++i) {
    StandardMaterial m;
    m.base_color = Color{0.2f + 0.04f * i, 0.5f, 0.7f, i % 4 == 3 ? 0.5f : 1.0f};
    m.alpha_mode = i % 4 == 3 ? AlphaMode::Blend : AlphaMode::Opaque;
    m.unlit = i % 2 == 0;
    materials.push_back(w.resource_mut<Assets<StandardMaterial>>().add(m));
  }
  std::vector<Handle<Mesh>> rewritten;
  const Mesh box = cuboid_mesh(2, 2, 2);  // 24 vertices, 36 indices
  for (int i = 0; i < kEntities; ++i) {
    Handle<Mesh> mesh = w.resource_mut<Assets<Mesh>>().add(box);
    if (i < kRewritten) rewritten.push_back(mesh);
    const float x = static_cast<float>(i % 100) * 6.0f - 300.0f, y = static_cast<float>(i / 100) * 6.0f - 150.0f;
    w.spawn(Mesh3d{mesh}, MeshMaterial3d<StandardMaterial>{materials[i % kMaterials]}, Transform::from_xyz(x, y, 0));
  }
  app->update();
  app->update();
  FrameTotals totals;
  float t = 0.0f;
  for (auto _ : state) {
    // The posing systems' part: every rewritten mesh gets new positions.
    t += 0.01f;
    for (const Handle<Mesh>& h : rewritten) {
      Mesh& m = *w.resource_mut<Assets<Mesh>>().get_mut(h);
      for (std::size_t v = 0; v < m.positions.size(); ++v) m.positions[v] = box.positions[v] * (1.0f + 0.1f * std::sin(t));
    }
    timed_frame(state, *app, totals);
  }
  report(state, w.resource<RenderDiagnostics>(), totals);
}
BENCHMARK(BM_MeshEntities)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_EffectQuads(benchmark::State& state) {
  auto app = make_app();
  World& w = app->world();
  if (!w.has_resource<RenderDiagnostics>()) {
    state.SkipWithError("no Vulkan device");
    return;
  }
  // 3,000 camera-facing quads in ten batches (one per texture and blend, as effects group them).
  constexpr int kQuads = 3000, kBatches = 10;
  std::vector<Entity> batches;
  for (int b = 0; b < kBatches; ++b) {
    StandardMaterial m;
    m.unlit = true;
    m.alpha_mode = b % 2 ? AlphaMode::Add : AlphaMode::Blend;
    m.cull_mode = std::nullopt;
    batches.push_back(w.spawn(QuadBatch{}, MeshMaterial3d<StandardMaterial>{w.resource_mut<Assets<StandardMaterial>>().add(m)},
                              NoFrustumCulling{}));
  }
  app->update();
  FrameTotals totals;
  float t = 0.0f;
  for (auto _ : state) {
    t += 0.01f;
    for (int b = 0; b < kBatches; ++b) {
      QuadBatch& batch = *w.get_mut<QuadBatch>(batches[b]);
      batch.quads.clear();
      for (int q = b; q < kQuads; q += kBatches) {
        const float a = 0.002f * static_cast<float>(q) + t;
        batch.quads.push_back({glm::vec3(std::cos(a) * 150.0f, std::sin(a) * 100.0f, 0.1f * q), glm::vec2(6.0f), a,
                               glm::vec4(0, 0, 1, 1), glm::vec4(1.0f, 0.6f, 0.2f, 0.8f)});
      }
    }
    timed_frame(state, *app, totals);
  }
  report(state, w.resource<RenderDiagnostics>(), totals);
}
BENCHMARK(BM_EffectQuads)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
