// CPU cost of the GPU layer's part of a frame: 5,000 meshes over 20 pipelines, 500 of them
// rewritten through the staging ring each frame, one push constant block per draw. Runs on
// lavapipe, whose own command processing is CPU work too, so the full-frame figure is an upper
// bound; the recording figure is what the renderer's frame preparation pays on any device.
#include "engine/render/gpu/commands.hpp"
#include "engine/render/gpu/context.hpp"
#include "engine/render/gpu/frame.hpp"
#include "engine/render/gpu/pipeline.hpp"
#include "engine/render/gpu/resources.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

namespace gpu = engine::gpu;

// Builds one scene of meshes in a shared vertex buffer plus a set of pipelines, then records the
// same kind of frame over and over. One benchmark times only the recording, the other the whole
// frame from begin to end. Both go through the same setup and recording code, and the scene's
// frame counter decides which meshes are rewritten next.
const std::uint32_t kColorVert[] = {
#include "shaders/color.vert.spv.inc"
};
const std::uint32_t kColorFrag[] = {
#include "shaders/color.frag.spv.inc"
};

constexpr int kMeshes = 5000;
constexpr int kRewritten = 500;
constexpr int kMaterials = 20;
constexpr int kVertices = 24;
// Seven floats per vertex, three for position and four for colour: 24 * 7 * 4 = 672 bytes, so mesh
// m starts at byte 672 * m.
constexpr std::uint64_t kMeshBytes = kVertices * 7 * sizeof(float);

// Members are destroyed in reverse order, so ctx, declared first, is released after the image,
// buffer and pipelines made from it.
struct Scene {
  gpu::ContextPtr ctx;
  gpu::Image target;
  gpu::Buffer meshes;
  std::vector<gpu::Pipeline> pipelines;
  std::vector<float> vertex_data;
  std::uint64_t frame = 0;
};

// Returns a scene with a null ctx when no context could be created; callers must test it before
// recording.
Scene make_scene() {
  gpu::prefer_software_driver();
  Scene s;
  s.ctx = gpu::create_context({}).context;
  if (!s.ctx) return s;
  gpu::Context& c = *s.ctx;
  s.target = *gpu::create_image(c, {256, 256, gpu::Format::rgba8_unorm, 1, 1,
                                    gpu::image_usage::color_target});
  s.meshes = *gpu::create_buffer(c, {kMeshBytes * kMeshes,
                                     gpu::buffer_usage::vertex | gpu::buffer_usage::transfer_dst});
  // Tiny triangles off to the side: the rasteriser does little, the recording does it all.
  s.vertex_data.assign(kVertices * 7, 0.0f);
  for (int v = 0; v < kVertices; ++v) s.vertex_data[v * 7] = 2.0f + 0.001f * v;
  for (int m = 0; m < kMeshes; ++m) {
    gpu::upload_buffer(c, s.meshes, kMeshBytes * m, std::as_bytes(std::span(s.vertex_data)));
  }
  for (int i = 0; i < kMaterials; ++i) {
    gpu::PipelineDesc desc;
    desc.vertex = gpu::shader_module(c, kColorVert);
    desc.fragment = gpu::shader_module(c, kColorFrag);
    desc.vertex_bindings = {{0, 7 * sizeof(float)}};
    desc.vertex_attributes = {{0, 0, gpu::VertexFormat::float32x3, 0},
                              {1, 0, gpu::VertexFormat::float32x4, 12}};
    desc.color_targets = {{.format = gpu::Format::rgba8_unorm, .blend = i % 2 == 1}};
    desc.cull_mode = i % 3 == 0 ? gpu::CullMode::none : gpu::CullMode::back;
    desc.push_constants = {{gpu::shader_stage::vertex, 0, 64}};
    // Masks run from 1 to 15 and then repeat, but materials 15 apart differ in blend, so all 20
    // descriptions stay distinct.
    desc.color_targets[0].write_mask = static_cast<std::uint8_t>(1 + i % 15);
    s.pipelines.push_back(gpu::pipeline(c, desc));
  }
  return s;
}

void record(Scene& s, gpu::CommandList& cmd) {
  gpu::Context& c = *s.ctx;
  for (int i = 0; i < kRewritten; ++i) {
    // The rewritten window slides by 500 meshes a frame: frame 9 covers 4500 to 4999, and frame 10
    // wraps to 0.
    const int m = static_cast<int>((s.frame * kRewritten + i) % kMeshes);
    gpu::upload_buffer(c, s.meshes, kMeshBytes * m, std::as_bytes(std::span(s.vertex_data)));
  }
  gpu::RenderingDesc pass;
  pass.colors = {{.image = &s.target}};
  // Uploads come before this call because Vulkan forbids buffer copies inside a rendering pass.
  gpu::cmd_begin_rendering(cmd, pass);
  std::array<float, 16> transform{};
  for (int material = 0; material < kMaterials; ++material) {
    const gpu::Pipeline& p = s.pipelines[material];
    gpu::cmd_bind_pipeline(cmd, p);
    // Stepping by the material count groups draws by pipeline: material 3 draws meshes 3, 23, up
    // to 4983, giving 250 draws per bind.
    for (int m = material; m < kMeshes; m += kMaterials) {
      transform[0] = static_cast<float>(m);
      gpu::cmd_push_constants(cmd, p, gpu::shader_stage::vertex, 0,
                              std::as_bytes(std::span(transform)));
      gpu::cmd_bind_vertex_buffer(cmd, 0, s.meshes, kMeshBytes * m);
      gpu::cmd_draw(cmd, kVertices);
    }
  }
  gpu::cmd_end_rendering(cmd);
  s.frame += 1;
}

void BM_RecordFrame(benchmark::State& state) {
  Scene s = make_scene();
  if (!s.ctx) {
    state.SkipWithError("no Vulkan device");
    return;
  }
  for (auto _ : state) {
    // Pausing around begin_frame and end_frame leaves only record in the measured time.
    state.PauseTiming();
    auto f = gpu::begin_frame(*s.ctx);
    state.ResumeTiming();
    record(s, f->commands);
    state.PauseTiming();
    gpu::end_frame(*s.ctx);
    state.ResumeTiming();
  }
  // The GPU must finish before the scene's resources are destroyed on return.
  gpu::wait_idle(*s.ctx);
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMillisecond);

void BM_FullFrameOnLavapipe(benchmark::State& state) {
  Scene s = make_scene();
  if (!s.ctx) {
    state.SkipWithError("no Vulkan device");
    return;
  }
  for (auto _ : state) {
    auto f = gpu::begin_frame(*s.ctx);
    record(s, f->commands);
    gpu::end_frame(*s.ctx);
  }
  gpu::wait_idle(*s.ctx);
}
BENCHMARK(BM_FullFrameOnLavapipe)->Unit(benchmark::kMillisecond);

}  // namespace
