// Model reading, posing with skinning, and terrain height lookups on generated data.
#include "orv/models/bmd_reader.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "orv/terrain/terrain.hpp"

#include "fixtures/bmd_writer.hpp"
#include "fixtures/keys.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace orv::bmd;

// 60 bones, 8,000 vertices: the size of a dressed character.
const orv::fixtures::FxModel& fixture() {
  // Built on the first call and then shared, so the benchmarks work on the same model and pay for
  // generating it once.
  static const orv::fixtures::FxModel model = orv::fixtures::generated_model(60, 8000);
  return model;
}

void read_bmd_bytes_bench(benchmark::State& state, bool scrambled) {
  const auto cipher = orv::fixtures::test_chain_cipher();
  const auto file = scrambled ? orv::fixtures::bmd_file_scrambled(fixture(), cipher)
                              : orv::fixtures::bmd_file_plain(fixture());
  for (auto _ : state) {
    auto read = read_bmd_bytes(file, cipher);
    // A failed read ends the whole run, so a broken fixture can't pass for a fast reader.
    if (!read) std::abort();
    benchmark::DoNotOptimize(read.value->meshes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
  state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK_CAPTURE(read_bmd_bytes_bench, plain, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(read_bmd_bytes_bench, scrambled, true)->Unit(benchmark::kMicrosecond);

const BmdModel& model() {
  // Parsed once from the plain file, outside the timed loops that pose it.
  static const BmdModel m =
      *read_bmd_bytes(orv::fixtures::bmd_file_plain(fixture()), orv::fixtures::test_chain_cipher()).value;
  return m;
}

void bone_matrices_bench(benchmark::State& state) {
  std::vector<glm::mat4> bones;
  float frame = 0.0f;
  for (auto _ : state) {
    bone_matrices_into(bones, model(), 0, frame);
    // The step is not a whole number, so the calls mostly land between key frames: 0, 0.37, 0.74,
    // 1.11. The bones vector lives outside the loop so that its storage can be reused.
    frame += 0.37f;
    benchmark::DoNotOptimize(bones.data());
  }
}
BENCHMARK(bone_matrices_bench)->Unit(benchmark::kMicrosecond);

// One pose of the whole model: the bone matrices (with a cross-fade, as while changing actions)
// and every mesh skinned into reused buffers.
void pose_and_skin_bench(benchmark::State& state) {
  const BmdModel& m = model();
  std::vector<glm::mat4> bones;
  // One output buffer per mesh, matched by index and kept between iterations.
  std::vector<PosedMesh> posed(m.meshes.size());
  std::size_t corners = 0;
  for (const BmdMesh& mesh : m.meshes) corners += mesh.corners.size();
  float frame = 0.0f;
  const PoseBlend blend{true, 2, 3.0f, 0.4f};
  for (auto _ : state) {
    // The bones must be filled first, as the skinning of each mesh below reads them for this
    // frame.
    bone_matrices_into(bones, m, 0, frame, blend);
    for (std::size_t i = 0; i < m.meshes.size(); ++i) pose_mesh_vertices_into(posed[i], m.meshes[i], bones);
    frame += 0.37f;
    benchmark::DoNotOptimize(posed.data());
  }
  state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(pose_and_skin_bench)->Unit(benchmark::kMicrosecond);

void terrain_height_at_bench(benchmark::State& state) {
  orv::terrain::Terrain t;
  t.heights.resize(orv::terrain::kCells);
  // A smooth wave between -300 and 300, so neighbouring cells differ in height.
  for (std::size_t i = 0; i < t.heights.size(); ++i) t.heights[i] = std::sin(static_cast<float>(i) * 0.01f) * 300.0f;
  // Points spread over the map, as actors and particles are.
  std::vector<glm::vec2> points(4096);
  // A fixed seed gives the same points on each run.
  std::uint32_t s = 12345;
  for (auto& p : points) {
    s = s * 1664525u + 1013904223u;
    // Dropping the low eight bits leaves 24, which a float holds exactly; dividing by 2^24 scales
    // them to below 1. The coordinate then runs from -300 to about 25700: a shifted value of
    // 8388608 gives 0.5 and so 12700. Some points therefore have negative coordinates.
    p.x = static_cast<float>(s >> 8) / 16777216.0f * 26000.0f - 300.0f;
    s = s * 1664525u + 1013904223u;
    p.y = static_cast<float>(s >> 8) / 16777216.0f * 26000.0f - 300.0f;
  }
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index without a division and works because 4096 is a power of two; it has
    // to change along with the number of points.
    const glm::vec2 p = points[i++ & 4095];
    benchmark::DoNotOptimize(orv::terrain::terrain_height_at(t, p.x, p.y));
  }
}
BENCHMARK(terrain_height_at_bench);

}  // namespace
