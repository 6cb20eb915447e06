// Meshes on the GPU: vertices (one interleaved layout for every mesh in a block) and indices live in large
// device-local blocks, sub-allocated, so draws only move offsets. A changed mesh is packed into
// the frame's staging memory and copied in by the frame's upload commands, which run before its
// drawing and after every earlier frame's drawing. A mesh rewritten in consecutive frames (a
// posed model) is drawn straight from the frame's own memory instead, with no copy at all, until
// a frame leaves it alone; then it goes back into a block. Those meshes are packed on the task
// pool (serially without one), in a slimmer layout when they have no second coordinate set, as
// positions alone when their other attributes are constants. Shared index lists go into a block
// once, however many meshes and frames draw with them.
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

// Lets go of the shared list the mesh draws from, if any.
void drop_shared_indices(RenderWorld& rw, GpuMesh& g) {
  if (!g.shared_indices) return;
  if (--g.shared_indices->meshes == 0) g.shared_indices->unused_since = rw.frame;
  g.shared_indices = nullptr;
}

void take_shared_indices(RenderWorld& rw, GpuMesh& g, SharedIndexList& list) {
  if (g.shared_indices == &list) return;
  drop_shared_indices(rw, g);
  g.shared_indices = &list;
  ++list.meshes;
}

void free_ranges(RenderWorld& rw, GpuMesh& g) {
  const bool own_indices = !g.shared_indices;
  drop_shared_indices(rw, g);
  if (g.block == kDynamicBlock) {
    g.block = g.index_block = kNoIndex;
    g.ready = false;
    g.layout = VertexLayout::full;  // blocks hold the full layout
  }
  if (g.block == kNoIndex) return;
  MeshBlock& block = rw.mesh_blocks[g.block];
  gpu::range_free(block.ranges, g.vertex_offset);
  if (g.index_count > 0 && own_indices) gpu::range_free(block.ranges, g.index_offset);
  g.block = g.index_block = kNoIndex;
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

// The bounds of the positions, as the packers find them.
void position_bounds(const glm::vec3* positions, std::uint32_t count, glm::vec3& lo_out, glm::vec3& hi_out) {
#if defined(__SSE2__)
  __m128 lo = _mm_setr_ps(positions[0].x, positions[0].y, positions[0].z, 0.0f), hi = lo;
  for (std::uint32_t i = 0; i < count; ++i) {
    const glm::vec3 p = positions[i];
    const __m128 position = _mm_setr_ps(p.x, p.y, p.z, 0.0f);
    // Operand order as glm::min/max: a NaN coordinate leaves the bounds as they were.
    lo = _mm_min_ps(position, lo);
    hi = _mm_max_ps(position, hi);
  }
  alignas(16) float l[4], h[4];
  _mm_store_ps(l, lo);
  _mm_store_ps(h, hi);
  lo_out = glm::vec3(l[0], l[1], l[2]);
  hi_out = glm::vec3(h[0], h[1], h[2]);
#else
  glm::vec3 lo = positions[0], hi = lo;
  for (std::uint32_t i = 0; i < count; ++i) {
    lo = glm::min(lo, positions[i]);
    hi = glm::max(hi, positions[i]);
  }
  lo_out = lo;
  hi_out = hi;
#endif
}

// The bounds of each run of kCullChunkElements elements of a large mesh (none for a smaller one),
// widened a little so that rounding in the view test never drops a run that reaches the view.
// A NaN coordinate is skipped as the packers skip it; a run that starts with one is never culled.
void chunk_bounds(GpuMesh& g, const Mesh& mesh) {
  g.chunks.clear();
  const std::span<const std::uint32_t> indices = mesh.index_list();
  const std::size_t elements = indices.empty() ? mesh.positions.size() : indices.size();
  if (elements < std::size_t{kCullChunkElements} * kCullChunksFrom) return;
  const glm::vec3* positions = mesh.positions.data();
  const std::uint32_t* index = indices.data();
  g.chunks.reserve((elements + kCullChunkElements - 1) / kCullChunkElements);
  for (std::size_t start = 0; start < elements; start += kCullChunkElements) {
    const std::size_t end = std::min(elements, start + kCullChunkElements);
    glm::vec3 lo = positions[index ? index[start] : start], hi = lo;
    for (std::size_t e = start + 1; e < end; ++e) {
      const glm::vec3 p = positions[index ? index[e] : e];
      for (int k = 0; k < 3; ++k) {
        if (p[k] < lo[k]) lo[k] = p[k];
        if (p[k] > hi[k]) hi[k] = p[k];
      }
    }
    Aabb box = Aabb::from_min_max(lo, hi);
    box.half_extents += 1e-4f * (glm::abs(box.center) + box.half_extents);
    g.chunks.push_back(box);
  }
}

// The full layout of a mesh with constant attributes (one left alone goes back into a block).
void pack_constants_full(const Mesh& mesh, std::byte* out, std::uint32_t count, glm::vec3& lo, glm::vec3& hi) {
  const VertexConstants& k = *mesh.constants;
  PackedVertex v;
  v.normal = k.normal;
  v.uv0 = k.uv0;
  v.color = k.color;
  v.padding = glm::vec2(0.0f);
  for (std::uint32_t i = 0; i < count; ++i) {
    v.position = mesh.positions[i];
    v.uv1 = mesh.uv1.empty() ? glm::vec2(0.0f) : mesh.uv1[i];
    std::memcpy(out + std::size_t{i} * kVertexStride, &v, sizeof v);
  }
  position_bounds(mesh.positions.data(), count, lo, hi);
}

// The record the positions layout reads a mesh's constants from.
void write_constants_record(const VertexConstants& k, std::byte* out) {
  float record[kConstantsRecord / 4] = {k.normal.x, k.normal.y, k.normal.z, k.uv0.x, k.uv0.y, 0.0f, 0.0f, 0.0f,
                                        k.color.x,  k.color.y,  k.color.z,  k.color.w};
  std::memcpy(out, record, sizeof record);
}

// The layout a mesh rewritten every frame is packed in.
VertexLayout dynamic_layout(const Mesh& mesh, bool slim) {
  if (!mesh.uv1.empty()) return VertexLayout::full;
  if (mesh.constants) return VertexLayout::positions;
  return slim ? VertexLayout::slim : VertexLayout::full;
}

// Packs the vertices at `out` in the mesh's layout (its record at `constants_out` for the
// positions layout) and, with `index_out`, the indices; sets the mesh's flags and bounds (the
// bounds of its runs only with `runs`).
void pack(GpuMesh& g, const Mesh& mesh, std::byte* out, std::byte* index_out, std::byte* constants_out = nullptr,
          bool runs = true) {
  const auto vertex_count = static_cast<std::uint32_t>(mesh.positions.size());
  const bool constants = mesh.constants.has_value();
  const bool has_normals = constants || !mesh.normals.empty(), has_colors = constants || !mesh.colors.empty();
  const bool has_uv0 = constants || !mesh.uv0.empty(), has_uv1 = !mesh.uv1.empty();
  g.flags = (has_normals ? mesh_flags::normals : 0) | (has_uv0 ? mesh_flags::uv0 : 0) |
            (has_uv1 ? mesh_flags::uv1 : 0) | (has_colors ? mesh_flags::colors : 0);
  glm::vec3 lo, hi;
  if (g.layout == VertexLayout::positions) {
    std::memcpy(out, mesh.positions.data(), std::size_t{vertex_count} * kPositionsVertexStride);
    position_bounds(mesh.positions.data(), vertex_count, lo, hi);
    write_constants_record(*mesh.constants, constants_out);
  } else if (constants) {
    pack_constants_full(mesh, out, vertex_count, lo, hi);
#if defined(__x86_64__) && defined(__GNUC__)
  } else if (g.layout == VertexLayout::slim) {
    kSlimPackers[(has_normals ? 1 : 0) | (has_uv0 ? 2 : 0) | (has_colors ? 4 : 0)](mesh, out, vertex_count, lo, hi);
#endif
  } else {
    kPackers[g.flags](mesh, out, vertex_count, lo, hi);
  }
  const std::span<const std::uint32_t> indices = mesh.index_list();
  if (index_out && !indices.empty()) std::memcpy(index_out, indices.data(), indices.size() * 4);
  g.aabb = Aabb::from_min_max(lo, hi);
  if (runs) {
    chunk_bounds(g, mesh);
  } else {
    g.chunks.clear();
  }
}

// The shared list a mesh draws with, put into a block (and its largest index found) when first
// met; null for a mesh with indices of its own or none. `g`: the mesh's GPU side, which most
// frames draws with that list already.
SharedIndexList* shared_list(RenderWorld& rw, const Mesh& mesh, const GpuMesh* g = nullptr) {
  if (!mesh.indices.empty() || !mesh.shared_indices || mesh.shared_indices->empty()) return nullptr;
  if (g && g->shared_indices && g->shared_indices->list == mesh.shared_indices) return g->shared_indices;
  auto [it, fresh] = rw.shared_indices.try_emplace(mesh.shared_indices.get());
  SharedIndexList& list = it->second;
  if (!fresh) return &list;
  list.list = mesh.shared_indices;
  list.largest = largest_index(*list.list);
  list.unused_since = rw.frame;
  const std::uint64_t bytes = list.list->size() * 4;
  std::uint64_t offset = 0, unused = 0;
  auto block = allocate(rw, bytes, 0, offset, unused);
  if (!block) {
    ORV_LOG(warn, kLog, "render: no room for {} shared indices; their meshes carry copies", list.list->size());
    return &list;
  }
  auto staging = gpu::transient_alloc(*rw.ctx, bytes, 16);
  if (!staging) {
    gpu::range_free(rw.mesh_blocks[*block].ranges, offset);
    return &list;
  }
  std::memcpy(staging->data, list.list->data(), bytes);
  const VkBufferCopy region{staging->offset, offset, bytes};
  vkCmdCopyBuffer(gpu::upload_commands(*rw.ctx), staging->buffer->handle, rw.mesh_blocks[*block].buffer.handle, 1,
                  &region);
  list.block = *block;
  list.offset = offset;
  return &list;
}

// Lists no mesh has drawn with for a while leave their block.
void forget_unused_shared_lists(RenderWorld& rw) {
  constexpr std::uint64_t kKeep = 120;  // frames: a mesh rebuilt soon after finds its list still there
  if (rw.frame % 30 != 0) return;
  std::erase_if(rw.shared_indices, [&](const auto& kv) {
    const SharedIndexList& list = kv.second;
    if (list.meshes > 0 || rw.frame - list.unused_since < kKeep) return false;
    if (list.block != kNoIndex) gpu::range_free(rw.mesh_blocks[list.block].ranges, list.offset);
    return true;
  });
}

void upload(RenderWorld& rw, AssetId id, GpuMesh& g, const Mesh& mesh) {
  gpu::Context& c = *rw.ctx;
  SharedIndexList* shared = shared_list(rw, mesh, &g);
  if (shared && shared->block == kNoIndex) shared = nullptr;
  const auto vertex_count = static_cast<std::uint32_t>(mesh.positions.size());
  const auto index_count = static_cast<std::uint32_t>(mesh.index_list().size());
  const std::uint64_t vertex_bytes = std::uint64_t{vertex_count} * kVertexStride;
  const std::uint64_t index_bytes = shared ? 0 : std::uint64_t{index_count} * 4;
  // Same sizes and the same kind of indices: rewrite in place.
  const bool was_shared = g.shared_indices != nullptr;
  if (g.block == kNoIndex || g.block == kDynamicBlock || g.vertex_count != vertex_count ||
      g.index_count != index_count || was_shared != (shared != nullptr)) {
    free_ranges(rw, g);
    auto block = allocate(rw, vertex_bytes, index_bytes, g.vertex_offset, g.index_offset);
    if (!block) {
      ORV_LOG(warn, kLog, "render: no room for mesh {} ({} vertices)", id, vertex_count);
      return;
    }
    g.block = g.index_block = *block;
  }
  if (shared) {
    take_shared_indices(rw, g, *shared);
    g.index_block = shared->block;
    g.index_offset = shared->offset;
  }
  g.vertex_count = vertex_count;
  g.index_count = index_count;
  auto staging = gpu::transient_alloc(c, vertex_bytes + index_bytes, 16);
  if (!staging) {
    g.ready = false;
    return;
  }
  pack(g, mesh, staging->data, shared ? nullptr : staging->data + vertex_bytes);
  VkBufferCopy regions[2] = {{staging->offset, g.vertex_offset, vertex_bytes},
                             {staging->offset + vertex_bytes, g.index_offset, index_bytes}};
  vkCmdCopyBuffer(gpu::upload_commands(c), staging->buffer->handle, rw.mesh_blocks[g.block].buffer.handle,
                  index_bytes > 0 ? 2 : 1, regions);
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
  forget_unused_shared_lists(rw);
  if (rw.dirty_meshes.empty()) return;
  struct Dynamic {
    GpuMesh* g;
    const Mesh* mesh;
    SharedIndexList* shared;  // in a block: the mesh's indices are not copied
    AssetId id;
  };
  struct Changed {
    AssetId id;
    const Mesh* mesh;
    GpuMesh* g;
    SharedIndexList* shared;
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
    GpuMesh* g = &rw.meshes[id];
    changed.push_back({id, mesh, g, shared_list(rw, *mesh, g), std::nullopt});
  }
  // Checking every index of every posed model is a pass over all their memory: on the pool too.
  // A shared list's largest index is known.
  parallel_for(world.get_resource_mut<TaskPool>(), changed.size(), [&](std::size_t k) {
    Changed& c = changed[k];
    c.problem = c.shared ? mesh_problem(*c.mesh, c.shared->largest) : mesh_problem(*c.mesh);
  });
  const bool slim = slim_supported();
  std::uint64_t full_vertices = 0, slim_vertices = 0, position_vertices = 0, dynamic_indices = 0, records = 0;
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
      SharedIndexList* shared = c.shared && c.shared->block != kNoIndex ? c.shared : nullptr;
      dynamic.push_back({&g, mesh, shared, id});
      switch (dynamic_layout(*mesh, slim)) {
        case VertexLayout::full: full_vertices += mesh->positions.size(); break;
        case VertexLayout::slim: slim_vertices += mesh->positions.size(); break;
        case VertexLayout::positions:
          position_vertices += mesh->positions.size();
          ++records;
          break;
      }
      if (!shared) dynamic_indices += mesh->index_list().size();
    } else {
      upload(rw, id, g, *mesh);
    }
  }
  rw.dirty_meshes.clear();
  if (dynamic.empty()) return;
  // One stretch of this frame's memory for every dynamic mesh, so draws only move offsets: the
  // full-layout meshes, then the slim ones from a multiple of their stride, the positions
  // layout's (36 is a multiple of 12), the indices, 16 zero bytes the slim meshes read their uv1
  // from, and the positions layout's records.
  const std::uint64_t slim_start = (full_vertices * kVertexStride + kSlimVertexStride - 1) / kSlimVertexStride * kSlimVertexStride;
  const std::uint64_t positions_start = slim_start + slim_vertices * kSlimVertexStride;
  const std::uint64_t vertex_bytes = positions_start + position_vertices * kPositionsVertexStride;
  const std::uint64_t index_bytes = dynamic_indices * 4;
  const std::uint64_t zeros = (vertex_bytes + index_bytes + 15) / 16 * 16;
  const std::uint64_t records_start = zeros + 16;
  auto slice = gpu::transient_alloc(*rw.ctx, records_start + records * kConstantsRecord, kVertexStride);
  if (!slice) {
    for (Dynamic& d : dynamic) upload(rw, d.id, *d.g, *d.mesh);
    return;
  }
  rw.dynamic_block = *slice->buffer;
  rw.dynamic_vertex_base = slice->offset;
  rw.dynamic_index_base = slice->offset + vertex_bytes;
  rw.dynamic_zeros = slice->offset + zeros;
  rw.dynamic_constants_base = slice->offset + records_start;
  std::memset(slice->data + zeros, 0, 16);
  std::uint64_t full = 0, thin = 0, bare = 0, i = 0, record = 0;
  for (Dynamic& d : dynamic) {
    GpuMesh& g = *d.g;
    free_ranges(rw, g);
    g.block = kDynamicBlock;
    g.layout = dynamic_layout(*d.mesh, slim);
    g.vertex_count = static_cast<std::uint32_t>(d.mesh->positions.size());
    g.index_count = static_cast<std::uint32_t>(d.mesh->index_list().size());
    switch (g.layout) {
      case VertexLayout::full:
        g.vertex_offset = full * kVertexStride;
        full += g.vertex_count;
        break;
      case VertexLayout::slim:
        g.vertex_offset = slim_start + thin * kSlimVertexStride;
        thin += g.vertex_count;
        break;
      case VertexLayout::positions:
        g.vertex_offset = positions_start + bare * kPositionsVertexStride;
        bare += g.vertex_count;
        g.constants_offset = record++ * kConstantsRecord;
        break;
    }
    if (d.shared) {
      take_shared_indices(rw, g, *d.shared);
      g.index_block = d.shared->block;
      g.index_offset = d.shared->offset;
    } else {
      g.index_block = kDynamicBlock;
      g.index_offset = i * 4;
      i += g.index_count;
    }
    g.ready = true;
    rw.dynamic_meshes.push_back(d.id);
  }
  // Packing every posed model's vertices is most of this frame's preparation: each mesh has its
  // own stretch of the slice (and its own flags and bounds), so the meshes are packed in parallel.
  std::byte* data = slice->data;
  std::byte* constants = data + records_start;
  parallel_for(world.get_resource_mut<TaskPool>(), dynamic.size(), [&](std::size_t k) {
    GpuMesh& g = *dynamic[k].g;
    std::byte* indices = dynamic[k].shared ? nullptr : data + vertex_bytes + g.index_offset;
    // Its runs' bounds only when a culling camera drew it last frame (a mesh only drawn whole,
    // as the effect batches are, skips them; one that comes into such a view is drawn whole
    // for a frame).
    const bool runs = g.culled_draw;
    g.culled_draw = false;
    pack(g, *dynamic[k].mesh, data + g.vertex_offset, indices, constants + g.constants_offset, runs);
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
  rw.shared_indices.clear();
}

}  // namespace engine::detail
