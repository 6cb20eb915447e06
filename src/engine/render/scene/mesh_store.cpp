// Meshes on the GPU: vertices (one interleaved layout for every mesh in a block) and indices live in large
// device-local blocks, sub-allocated, so draws only move offsets. A changed mesh is packed into
// the frame's staging memory and copied in by the frame's upload commands, which run before its
// drawing and after every earlier frame's drawing. A mesh rewritten in consecutive frames (a
// posed model) is drawn straight from the frame's own memory instead, with no copy at all, until
// a frame leaves it alone; then it goes back into a block. Those meshes are packed on the task
// pool (serially without one), in a slimmer layout when they have no second coordinate set.
#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "engine/os/task_pool.hpp"
#include "engine/render/gpu/vk_context.hpp"
#include "engine/render/scene/detail/render_world.hpp"
#include "engine/render/scene/mesh.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#if defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace engine::detail {
namespace {

constexpr std::uint64_t kBlockSize = 16ull << 20;
constexpr std::uint64_t kAlignment = kVertexStride;

void free_ranges(RenderWorld& rw, GpuMesh& g) {
  if (g.block == kDynamicBlock) {
    g.block = kNoIndex;
    g.ready = false;
    g.slim = false;  // blocks hold the full layout
  }
  if (g.block == kNoIndex) return;
  MeshBlock& block = rw.mesh_blocks[g.block];
  gpu::range_free(block.ranges, g.vertex_offset);
  if (g.index_count > 0) gpu::range_free(block.ranges, g.index_offset);
  g.block = kNoIndex;
  g.ready = false;
}

std::optional<std::uint32_t> allocate(RenderWorld& rw, std::uint64_t vertex_bytes, std::uint64_t index_bytes,
                                      std::uint64_t& vertex_offset, std::uint64_t& index_offset) {
  // Whole alignment units: no slivers left between ranges for later searches to walk past.
  vertex_bytes = (vertex_bytes + kAlignment - 1) / kAlignment * kAlignment;
  index_bytes = (index_bytes + kAlignment - 1) / kAlignment * kAlignment;
  auto try_block = [&](std::uint32_t b) {
    MeshBlock& block = rw.mesh_blocks[b];
    auto v = gpu::range_allocate(block.ranges, vertex_bytes, kAlignment, gpu::RangeKind::linear);
    if (!v) return false;
    if (index_bytes > 0) {
      auto i = gpu::range_allocate(block.ranges, index_bytes, kAlignment, gpu::RangeKind::linear);
      if (!i) {
        gpu::range_free(block.ranges, *v);
        return false;
      }
      index_offset = *i;
    }
    vertex_offset = *v;
    return true;
  };
  for (std::uint32_t b = 0; b < rw.mesh_blocks.size(); ++b) {
    if (rw.mesh_blocks[b].buffer.handle && try_block(b)) return b;
  }
  const std::uint64_t need = vertex_bytes + index_bytes + 2 * kAlignment;
  const std::uint64_t size = std::max(kBlockSize, need);
  auto buffer = gpu::create_buffer(
      *rw.ctx, {size, gpu::buffer_usage::vertex | gpu::buffer_usage::index | gpu::buffer_usage::transfer_dst,
                gpu::MemoryUse::device});
  if (!buffer) return std::nullopt;
  rw.mesh_blocks.push_back({*buffer, gpu::make_range_allocator(size)});
  const auto b = static_cast<std::uint32_t>(rw.mesh_blocks.size() - 1);
  if (!try_block(b)) return std::nullopt;
  return b;
}

// The packing loop for one combination of present attributes, so the loop body has no branches.
template <bool kNormals, bool kUv0, bool kUv1, bool kColors>
void pack_vertices(const Mesh& mesh, std::byte* out, std::uint32_t count, glm::vec3& lo_out, glm::vec3& hi_out) {
  const glm::vec3* positions = mesh.positions.data();
  const glm::vec3* normals = kNormals ? mesh.normals.data() : nullptr;
  const glm::vec2* uv0 = kUv0 ? mesh.uv0.data() : nullptr;
  const glm::vec2* uv1 = kUv1 ? mesh.uv1.data() : nullptr;
  const glm::vec4* colors = kColors ? mesh.colors.data() : nullptr;
  auto* dst = reinterpret_cast<float*>(out);
#if defined(__SSE2__)
  __m128 lo = _mm_setr_ps(positions[0].x, positions[0].y, positions[0].z, 0.0f), hi = lo;
  for (std::uint32_t i = 0; i < count; ++i, dst += kVertexStride / 4) {
    const glm::vec3 p = positions[i];
    const glm::vec3 n = kNormals ? normals[i] : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec2 t0 = kUv0 ? uv0[i] : glm::vec2(0.0f);
    const glm::vec2 t1 = kUv1 ? uv1[i] : glm::vec2(0.0f);
    const glm::vec4 c = kColors ? colors[i] : glm::vec4(1.0f);
    const __m128 position = _mm_setr_ps(p.x, p.y, p.z, 0.0f);
    // Operand order as glm::min/max: a NaN coordinate leaves the bounds as they were.
    lo = _mm_min_ps(position, lo);
    hi = _mm_max_ps(position, hi);
    _mm_storeu_ps(dst, _mm_setr_ps(p.x, p.y, p.z, n.x));
    _mm_storeu_ps(dst + 4, _mm_setr_ps(n.y, n.z, t0.x, t0.y));
    _mm_storeu_ps(dst + 8, _mm_setr_ps(t1.x, t1.y, c.x, c.y));
    _mm_storeu_ps(dst + 12, _mm_setr_ps(c.z, c.w, 0.0f, 0.0f));
  }
  alignas(16) float l[4], h[4];
  _mm_store_ps(l, lo);
  _mm_store_ps(h, hi);
  lo_out = glm::vec3(l[0], l[1], l[2]);
  hi_out = glm::vec3(h[0], h[1], h[2]);
#else
  glm::vec3 lo = positions[0], hi = lo;
  for (std::uint32_t i = 0; i < count; ++i, dst += kVertexStride / 4) {
    PackedVertex v;
    v.position = positions[i];
    v.normal = kNormals ? normals[i] : glm::vec3(0.0f, 0.0f, 1.0f);
    v.uv0 = kUv0 ? uv0[i] : glm::vec2(0.0f);
    v.uv1 = kUv1 ? uv1[i] : glm::vec2(0.0f);
    v.color = kColors ? colors[i] : glm::vec4(1.0f);
    v.padding = glm::vec2(0.0f);
    std::memcpy(dst, &v, sizeof v);
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  lo_out = lo;
  hi_out = hi;
#endif
}

using PackFn = void (*)(const Mesh&, std::byte*, std::uint32_t, glm::vec3&, glm::vec3&);

// Indexed by the mesh_flags bits.
template <std::size_t... I>
constexpr std::array<PackFn, 16> pack_table(std::index_sequence<I...>) {
  return {&pack_vertices<(I & mesh_flags::normals) != 0, (I & mesh_flags::uv0) != 0, (I & mesh_flags::uv1) != 0,
                         (I & mesh_flags::colors) != 0>...};
}
constexpr std::array<PackFn, 16> kPackers = pack_table(std::make_index_sequence<16>{});

// The slim packing (kSlimVertexStride), for meshes without uv1: half the bytes of the full
// layout to write, which is what a frame of posed models spends its preparation on. Needs the
// processor's half-float conversion; without it every mesh takes the full layout.
#if defined(__x86_64__) && defined(__GNUC__)

template <bool kNormals, bool kUv0, bool kColors>
__attribute__((target("sse4.1,f16c"))) void pack_slim(const Mesh& mesh, std::byte* out, std::uint32_t count,
                                                      glm::vec3& lo_out, glm::vec3& hi_out) {
  const glm::vec3* positions = mesh.positions.data();
  const glm::vec3* normals = kNormals ? mesh.normals.data() : nullptr;
  const glm::vec2* uv0 = kUv0 ? mesh.uv0.data() : nullptr;
  const glm::vec4* colors = kColors ? mesh.colors.data() : nullptr;
  const __m128 one = _mm_set1_ps(1.0f), minus_one = _mm_set1_ps(-1.0f), norm_scale = _mm_set1_ps(32767.0f);
  __m128 lo = _mm_setr_ps(positions[0].x, positions[0].y, positions[0].z, 0.0f), hi = lo;
  const __m128i default_normal = _mm_setr_epi16(0, 0, 32767, 0, 0, 0, 0, 0);
  const __m128i default_colour = _mm_cvtps_ph(one, _MM_FROUND_TO_NEAREST_INT);
  std::byte* dst = out;
  for (std::uint32_t i = 0; i < count; ++i, dst += kSlimVertexStride) {
    const glm::vec3 p = positions[i];
    const __m128 position = _mm_setr_ps(p.x, p.y, p.z, 0.0f);
    // Operand order as glm::min/max: a NaN coordinate leaves the bounds as they were.
    lo = _mm_min_ps(position, lo);
    hi = _mm_max_ps(position, hi);
    std::memcpy(dst, &p, 12);
    __m128i normal = default_normal;
    if constexpr (kNormals) {
      const glm::vec3 n = normals[i];
      // Clamped as the unpacking clamps; rounded to nearest. A NaN ends up -1, not garbage.
      const __m128 clamped = _mm_max_ps(_mm_min_ps(_mm_setr_ps(n.x, n.y, n.z, 0.0f), one), minus_one);
      const __m128i ints = _mm_cvtps_epi32(_mm_mul_ps(clamped, norm_scale));
      normal = _mm_packs_epi32(ints, ints);
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 12), normal);
    const glm::vec2 t0 = kUv0 ? uv0[i] : glm::vec2(0.0f);
    std::memcpy(dst + 20, &t0, 8);
    __m128i colour = default_colour;
    if constexpr (kColors) colour = _mm_cvtps_ph(_mm_loadu_ps(&colors[i].x), _MM_FROUND_TO_NEAREST_INT);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 28), colour);
  }
  alignas(16) float l[4], h[4];
  _mm_store_ps(l, lo);
  _mm_store_ps(h, hi);
  lo_out = glm::vec3(l[0], l[1], l[2]);
  hi_out = glm::vec3(h[0], h[1], h[2]);
}

template <std::size_t... I>
constexpr std::array<PackFn, 8> slim_table(std::index_sequence<I...>) {
  return {&pack_slim<(I & 1) != 0, (I & 2) != 0, (I & 4) != 0>...};
}
constexpr std::array<PackFn, 8> kSlimPackers = slim_table(std::make_index_sequence<8>{});

// The half-float conversion is a VEX instruction: the processor must have it and the system must
// save the AVX registers. Read from CPUID and XCR0, as clang's __builtin_cpu_supports does not
// know "f16c".
bool mesh_store_has_f16c() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & bit_F16C) == 0 || (ecx & bit_OSXSAVE) == 0) return false;
  unsigned xcr0_lo = 0, xcr0_hi = 0;
  __asm__("xgetbv" : "=a"(xcr0_lo), "=d"(xcr0_hi) : "c"(0));
  return (xcr0_lo & 6u) == 6u;
}

bool slim_supported() {
  static const bool supported = __builtin_cpu_supports("sse4.1") && mesh_store_has_f16c();
  return supported;
}
#else
bool slim_supported() { return false; }
#endif

// Packs the vertices at `out` (in the slim layout when `g.slim`) and the indices at
// `index_out`; sets the mesh's flags and bounds.
void pack(GpuMesh& g, const Mesh& mesh, std::byte* out, std::byte* index_out) {
  const auto vertex_count = static_cast<std::uint32_t>(mesh.positions.size());
  const bool has_normals = !mesh.normals.empty(), has_colors = !mesh.colors.empty();
  const bool has_uv0 = !mesh.uv0.empty(), has_uv1 = !mesh.uv1.empty();
  g.flags = (has_normals ? mesh_flags::normals : 0) | (has_uv0 ? mesh_flags::uv0 : 0) |
            (has_uv1 ? mesh_flags::uv1 : 0) | (has_colors ? mesh_flags::colors : 0);
  glm::vec3 lo, hi;
#if defined(__x86_64__) && defined(__GNUC__)
  if (g.slim) {
    kSlimPackers[(has_normals ? 1 : 0) | (has_uv0 ? 2 : 0) | (has_colors ? 4 : 0)](mesh, out, vertex_count, lo, hi);
  } else {
    kPackers[g.flags](mesh, out, vertex_count, lo, hi);
  }
#else
  kPackers[g.flags](mesh, out, vertex_count, lo, hi);
#endif
  if (!mesh.indices.empty()) std::memcpy(index_out, mesh.indices.data(), mesh.indices.size() * 4);
  g.aabb = Aabb::from_min_max(lo, hi);
}

void upload(RenderWorld& rw, AssetId id, GpuMesh& g, const Mesh& mesh) {
  gpu::Context& c = *rw.ctx;
  const auto vertex_count = static_cast<std::uint32_t>(mesh.positions.size());
  const auto index_count = static_cast<std::uint32_t>(mesh.indices.size());
  const std::uint64_t vertex_bytes = std::uint64_t{vertex_count} * kVertexStride;
  const std::uint64_t index_bytes = std::uint64_t{index_count} * 4;
  // Same sizes: rewrite in place.
  if (g.block == kNoIndex || g.block == kDynamicBlock || g.vertex_count != vertex_count || g.index_count != index_count) {
    free_ranges(rw, g);
    auto block = allocate(rw, vertex_bytes, index_bytes, g.vertex_offset, g.index_offset);
    if (!block) {
      ORV_LOG(warn, kLog, "render: no room for mesh {} ({} vertices)", id, vertex_count);
      return;
    }
    g.block = *block;
  }
  g.vertex_count = vertex_count;
  g.index_count = index_count;
  auto staging = gpu::transient_alloc(c, vertex_bytes + index_bytes, 16);
  if (!staging) {
    g.ready = false;
    return;
  }
  pack(g, mesh, staging->data, staging->data + vertex_bytes);
  VkBufferCopy regions[2] = {{staging->offset, g.vertex_offset, vertex_bytes},
                             {staging->offset + vertex_bytes, g.index_offset, index_bytes}};
  vkCmdCopyBuffer(gpu::upload_commands(c), staging->buffer->handle, rw.mesh_blocks[g.block].buffer.handle,
                  index_count > 0 ? 2 : 1, regions);
  g.ready = true;
}

}  // namespace

void read_mesh_events(World& world, RenderWorld& rw) {
  for (const AssetEvent<Mesh>& event : world.read<AssetEvent<Mesh>>()) {
    if (event.kind != AssetEventKind::unused) rw.dirty_meshes.insert(event.id);
  }
}

void sync_meshes(World& world, RenderWorld& rw) {
  const Assets<Mesh>* assets = world.get_resource<Assets<Mesh>>();
  // Last frame's memory is not this frame's: dynamic meshes left alone go back into a block.
  for (AssetId id : rw.dynamic_meshes) {
    if (rw.dirty_meshes.contains(id)) continue;
    auto it = rw.meshes.find(id);
    const Mesh* mesh = assets ? assets->get(id) : nullptr;
    if (it == rw.meshes.end()) continue;
    if (mesh && !it->second.refused && !mesh->positions.empty()) {
      upload(rw, id, it->second, *mesh);
    } else {
      free_ranges(rw, it->second);
    }
  }
  rw.dynamic_meshes.clear();
  rw.dynamic_block = {};
  if (rw.dirty_meshes.empty()) return;
  struct Dynamic {
    GpuMesh* g;
    const Mesh* mesh;
    AssetId id;
  };
  struct Changed {
    AssetId id;
    const Mesh* mesh;
    GpuMesh* g;
    std::optional<std::string> problem;
  };
  struct Lists {
    std::vector<Dynamic> dynamic;
    std::vector<Changed> changed;
  };
  Lists& lists = world.local<Lists>();
  std::vector<Dynamic>& dynamic = lists.dynamic;
  std::vector<Changed>& changed = lists.changed;
  dynamic.clear();
  changed.clear();
  for (AssetId id : rw.dirty_meshes) {
    const Mesh* mesh = assets ? assets->get(id) : nullptr;
    if (!mesh) {
      if (auto it = rw.meshes.find(id); it != rw.meshes.end()) {
        free_ranges(rw, it->second);
        rw.meshes.erase(it);
      }
      continue;
    }
    changed.push_back({id, mesh, &rw.meshes[id], std::nullopt});
  }
  // Checking every index of every posed model is a pass over all their memory: on the pool too.
  parallel_for(world.get_resource_mut<TaskPool>(), changed.size(),
               [&](std::size_t k) { changed[k].problem = mesh_problem(*changed[k].mesh); });
  const bool slim = slim_supported();
  std::uint64_t full_vertices = 0, slim_vertices = 0, dynamic_indices = 0;
  for (Changed& c : changed) {
    const AssetId id = c.id;
    const Mesh* mesh = c.mesh;
    GpuMesh& g = *c.g;
    if (auto& problem = c.problem) {
      if (!g.refused) ORV_LOG(warn, kLog, "render: mesh {} not drawn: {}", id, *problem);
      g.refused = true;
      free_ranges(rw, g);
      g.vertex_count = g.index_count = 0;
      continue;
    }
    g.refused = false;
    if (mesh->positions.empty()) {
      free_ranges(rw, g);
      g.vertex_count = g.index_count = 0;
      continue;
    }
    const bool changed_last_frame = g.uploaded_frame + 1 == rw.frame;
    g.uploaded_frame = rw.frame;
    if (changed_last_frame) {
      dynamic.push_back({&g, mesh, id});
      (slim && mesh->uv1.empty() ? slim_vertices : full_vertices) += mesh->positions.size();
      dynamic_indices += mesh->indices.size();
    } else {
      upload(rw, id, g, *mesh);
    }
  }
  rw.dirty_meshes.clear();
  if (dynamic.empty()) return;
  // One stretch of this frame's memory for every dynamic mesh, so draws only move offsets: the
  // full-layout meshes, then the slim ones from a multiple of their stride, the indices, and 16
  // zero bytes the slim meshes read their uv1 from.
  const std::uint64_t slim_start = (full_vertices * kVertexStride + kSlimVertexStride - 1) / kSlimVertexStride * kSlimVertexStride;
  const std::uint64_t vertex_bytes = slim_start + slim_vertices * kSlimVertexStride;
  const std::uint64_t index_bytes = dynamic_indices * 4;
  auto slice = gpu::transient_alloc(*rw.ctx, vertex_bytes + index_bytes + 16, kVertexStride);
  if (!slice) {
    for (Dynamic& d : dynamic) upload(rw, d.id, *d.g, *d.mesh);
    return;
  }
  rw.dynamic_block = *slice->buffer;
  rw.dynamic_vertex_base = slice->offset;
  rw.dynamic_index_base = slice->offset + vertex_bytes;
  rw.dynamic_zeros = rw.dynamic_index_base + index_bytes;
  std::memset(slice->data + vertex_bytes + index_bytes, 0, 16);
  std::uint64_t full = 0, thin = 0, i = 0;
  for (Dynamic& d : dynamic) {
    GpuMesh& g = *d.g;
    free_ranges(rw, g);
    g.block = kDynamicBlock;
    g.slim = slim && d.mesh->uv1.empty();
    g.vertex_offset = g.slim ? slim_start + thin * kSlimVertexStride : full * kVertexStride;
    g.index_offset = i * 4;
    g.vertex_count = static_cast<std::uint32_t>(d.mesh->positions.size());
    g.index_count = static_cast<std::uint32_t>(d.mesh->indices.size());
    g.ready = true;
    (g.slim ? thin : full) += g.vertex_count;
    i += g.index_count;
    rw.dynamic_meshes.push_back(d.id);
  }
  // Packing every posed model's vertices is most of this frame's preparation: each mesh has its
  // own stretch of the slice (and its own flags and bounds), so the meshes are packed in parallel.
  std::byte* data = slice->data;
  parallel_for(world.get_resource_mut<TaskPool>(), dynamic.size(), [&](std::size_t k) {
    GpuMesh& g = *dynamic[k].g;
    pack(g, *dynamic[k].mesh, data + g.vertex_offset, data + vertex_bytes + g.index_offset);
  });
}

const GpuMesh* gpu_mesh(const RenderWorld& rw, AssetId id) {
  auto it = rw.meshes.find(id);
  return it == rw.meshes.end() || !it->second.ready ? nullptr : &it->second;
}

const gpu::Buffer* mesh_block_buffer(const RenderWorld& rw, std::uint32_t block) {
  if (block == kDynamicBlock) return rw.dynamic_block.handle ? &rw.dynamic_block : nullptr;
  return block < rw.mesh_blocks.size() ? &rw.mesh_blocks[block].buffer : nullptr;
}

void destroy_meshes(RenderWorld& rw) {
  for (MeshBlock& b : rw.mesh_blocks) gpu::destroy(*rw.ctx, b.buffer);
  rw.mesh_blocks.clear();
  rw.meshes.clear();
}

}  // namespace engine::detail
