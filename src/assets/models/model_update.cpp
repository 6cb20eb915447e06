#include "assets/models/model_update.hpp"

#include "assets/items/item_looks.hpp"
#include "assets/log_target.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/corner_table.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/shading/uv_modes.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "engine/os/task_pool.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/visibility.hpp"
#include "menu/menu_options.hpp"
#include "orv/models/posing.hpp"
#include "orv/models/skinning.hpp"
#include "orv/terrain/terrain.hpp"
#include "player_core/hero_control.hpp"
#include "shell/text.hpp"

#include <glm/glm.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace orv::assets {
namespace {

// Memory of the system between runs.
struct UpdateMemory {
  std::pair<std::int32_t, std::int32_t> hero_tile{0, 0};
  std::optional<bool> gold_reported;
};


void log_shadows_off_once(float elapsed) {
  static std::atomic<bool> logged{false};
  if (logged.exchange(true)) return;
  ORV_LOG(info, kLog, "assets: shadows off at {:.3f} s (ORV_SHADOW_OFF_AT)", elapsed);
}

// Projects the shadow corners of one model: the world placement and its inverse are fixed per
// model, the hanging point and the bones per part. The arithmetic is terrain::shadow_vertex's
// (and grid_height_triangle's), written out here because it runs for every shadow corner of every
// model in every frame: each vertex is placed and projected once, then the mesh's distinct
// corners gather them and its corners index those, as the posing does.
struct ShadowProjector {
  glm::mat4 place{1.0f};
  glm::mat4 inverse{1.0f};
  float reach = 1.0f;
  std::optional<float> ground;
  std::span<const float> heights;
  glm::vec3 anchor{0.0f};              // the part's link offset placed in the world
  std::vector<glm::mat4> world_bones;  // place x each bone of the part
  std::vector<glm::vec3> projected;    // per distinct vertex of the mesh at hand

  // `placed`: world_bones already hold these bones placed (parts sharing the bearer's bones).
  void set_part(glm::vec3 offset, std::span<const glm::mat4> bones, bool placed) {
    anchor = glm::vec3(place * glm::vec4(offset, 1.0f));
    if (placed) return;
    world_bones.resize(bones.size());
    for (std::size_t k = 0; k < bones.size(); ++k) world_bones[k] = place * bones[k];
  }

  glm::vec3 project_point(glm::vec3 b) const {
    const glm::vec3 d = b - anchor;
    // The projection has a pole at a rise of 4000: rises within one unit of it use 3999.
    const float rise = std::fabs(d.z - 4000.0f) < 1.0f ? 3999.0f : d.z;
    const float px = anchor.x + reach * (d.x + (2000.0f + d.x) * rise / (rise - 4000.0f));
    const float py = anchor.y + reach * d.y;
    float h = ground.value_or(0.0f);
    if (!ground && heights.size() >= terrain::kCells) {
      auto cell = [](float world) {
        float f = world / terrain::kCellUnits;
        f = f > 0.0f ? f : 0.0f;  // NaN counts as 0
        return f < 254.0f ? f : 254.0f;
      };
      constexpr std::size_t kRow = terrain::kGridSize;
      const float fx = cell(px), fy = cell(py);
      const int col = static_cast<int>(fx), row = static_cast<int>(fy);  // 0..254
      const float tx = fx - static_cast<float>(col), ty = fy - static_cast<float>(row);
      const float* g = heights.data() + static_cast<std::size_t>(row) * kRow + static_cast<std::size_t>(col);
      // Both triangles, then a select: which one a corner falls in is a coin toss for the branch
      // predictor.
      const float upper = g[0] + (g[1] - g[0]) * tx + (g[kRow + 1] - g[1]) * ty;
      const float lower = g[0] + (g[kRow] - g[0]) * ty + (g[kRow + 1] - g[kRow]) * tx;
      h = tx >= ty ? upper : lower;
    }
    return glm::vec3(inverse[0]) * px + glm::vec3(inverse[1]) * py + glm::vec3(inverse[2]) * (h + 5.0f) +
           glm::vec3(inverse[3]);
  }

#if defined(__SSE2__)
  // project_point's arithmetic on four vertices at once, operation for operation the same (so
  // the same results); returns how many vertices it did (a multiple of four).
  std::size_t project_four_at_a_time(const bmd::BmdMesh& mesh) {
    const std::size_t nv = mesh.vertices.size();
    const bool grid = !ground && heights.size() >= terrain::kCells;
    const __m128 ax = _mm_set1_ps(anchor.x), ay = _mm_set1_ps(anchor.y), az = _mm_set1_ps(anchor.z);
    const __m128 vreach = _mm_set1_ps(reach), pole = _mm_set1_ps(4000.0f), one = _mm_set1_ps(1.0f);
    const __m128 near_pole = _mm_set1_ps(3999.0f), half_pole = _mm_set1_ps(2000.0f);
    const __m128 abs_mask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128 cell_units = _mm_set1_ps(terrain::kCellUnits), last_cell = _mm_set1_ps(254.0f);
    const __m128 zero = _mm_setzero_ps(), lift = _mm_set1_ps(5.0f), fixed = _mm_set1_ps(ground.value_or(0.0f));
    const __m128 i0 = _mm_loadu_ps(&inverse[0].x), i1 = _mm_loadu_ps(&inverse[1].x), i2 = _mm_loadu_ps(&inverse[2].x),
                 i3 = _mm_loadu_ps(&inverse[3].x);
    auto splat = [](__m128 r, int k) {
      switch (k) {
        case 0: return _mm_shuffle_ps(r, r, 0x00);
        case 1: return _mm_shuffle_ps(r, r, 0x55);
        default: return _mm_shuffle_ps(r, r, 0xAA);
      }
    };
    // The inverse's rows as four lanes each: lane k of ix is inverse[k].x.
    __m128 ix = i0, iy = i1, iz = i2, iw = i3;
    _MM_TRANSPOSE4_PS(ix, iy, iz, iw);
    (void)iw;
    const __m128 inv_x[4] = {splat(ix, 0), splat(ix, 1), splat(ix, 2), splat(_mm_shuffle_ps(ix, ix, 0xFF), 0)};
    const __m128 inv_y[4] = {splat(iy, 0), splat(iy, 1), splat(iy, 2), splat(_mm_shuffle_ps(iy, iy, 0xFF), 0)};
    const __m128 inv_z[4] = {splat(iz, 0), splat(iz, 1), splat(iz, 2), splat(_mm_shuffle_ps(iz, iz, 0xFF), 0)};
    constexpr std::size_t kRow = terrain::kGridSize;
    const float* hs = heights.data();
    std::size_t v = 0;
    for (; v + 4 <= nv; v += 4) {
      __m128 r[4];
      for (int k = 0; k < 4; ++k) {
        const bmd::BmdVertex& vertex = mesh.vertices[v + k];
        const bool own = (vertex.bone & 0x8000u) == 0 && vertex.bone < world_bones.size();
        const glm::mat4& m = own ? world_bones[vertex.bone] : place;
        const glm::vec3 p = vertex.position;
        r[k] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m[0].x), _mm_set1_ps(p.x)),
                                                _mm_mul_ps(_mm_loadu_ps(&m[1].x), _mm_set1_ps(p.y))),
                                     _mm_mul_ps(_mm_loadu_ps(&m[2].x), _mm_set1_ps(p.z))),
                          _mm_loadu_ps(&m[3].x));
      }
      _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]);  // r[0] the four x, r[1] the y, r[2] the z
      const __m128 dx = _mm_sub_ps(r[0], ax), dy = _mm_sub_ps(r[1], ay), dz = _mm_sub_ps(r[2], az);
      const __m128 at_pole = _mm_cmplt_ps(_mm_and_ps(_mm_sub_ps(dz, pole), abs_mask), one);
      const __m128 rise = _mm_or_ps(_mm_and_ps(at_pole, near_pole), _mm_andnot_ps(at_pole, dz));
      const __m128 px = _mm_add_ps(
          ax, _mm_mul_ps(vreach, _mm_add_ps(dx, _mm_div_ps(_mm_mul_ps(_mm_add_ps(half_pole, dx), rise),
                                                           _mm_sub_ps(rise, pole)))));
      const __m128 py = _mm_add_ps(ay, _mm_mul_ps(vreach, dy));
      __m128 h = fixed;
      if (grid) {
        auto cell = [&](__m128 world) {
          const __m128 f = _mm_div_ps(world, cell_units);
          return _mm_min_ps(_mm_and_ps(_mm_cmpgt_ps(f, zero), f), last_cell);  // NaN counts as 0
        };
        const __m128 fx = cell(px), fy = cell(py);
        const __m128i col = _mm_cvttps_epi32(fx), row = _mm_cvttps_epi32(fy);
        const __m128 tx = _mm_sub_ps(fx, _mm_cvtepi32_ps(col)), ty = _mm_sub_ps(fy, _mm_cvtepi32_ps(row));
        alignas(16) std::int32_t cols[4], rows[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(cols), col);
        _mm_store_si128(reinterpret_cast<__m128i*>(rows), row);
        alignas(16) float g00[4], g01[4], g10[4], g11[4];
        for (int k = 0; k < 4; ++k) {
          const float* g = hs + static_cast<std::size_t>(rows[k]) * kRow + static_cast<std::size_t>(cols[k]);
          g00[k] = g[0];
          g01[k] = g[1];
          g10[k] = g[kRow];
          g11[k] = g[kRow + 1];
        }
        const __m128 a = _mm_load_ps(g00), b = _mm_load_ps(g01), c = _mm_load_ps(g10), d = _mm_load_ps(g11);
        const __m128 upper = _mm_add_ps(_mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), tx)), _mm_mul_ps(_mm_sub_ps(d, b), ty));
        const __m128 lower = _mm_add_ps(_mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(c, a), ty)), _mm_mul_ps(_mm_sub_ps(d, c), tx));
        const __m128 first = _mm_cmpge_ps(tx, ty);
        h = _mm_or_ps(_mm_and_ps(first, upper), _mm_andnot_ps(first, lower));
      }
      const __m128 hh = _mm_add_ps(h, lift);
      // Back into the model's space: inverse[0] * px + inverse[1] * py + inverse[2] * hh + inverse[3].
      __m128 out[3];
      for (int k = 0; k < 3; ++k) {
        const __m128 col0 = k == 0 ? inv_x[0] : k == 1 ? inv_y[0] : inv_z[0];
        const __m128 col1 = k == 0 ? inv_x[1] : k == 1 ? inv_y[1] : inv_z[1];
        const __m128 col2 = k == 0 ? inv_x[2] : k == 1 ? inv_y[2] : inv_z[2];
        const __m128 col3 = k == 0 ? inv_x[3] : k == 1 ? inv_y[3] : inv_z[3];
        out[k] = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(col0, px), _mm_mul_ps(col1, py)), _mm_mul_ps(col2, hh)),
                            col3);
      }
      alignas(16) float xs[4], ys[4], zs[4];
      _mm_store_ps(xs, out[0]);
      _mm_store_ps(ys, out[1]);
      _mm_store_ps(zs, out[2]);
      for (int k = 0; k < 4; ++k) projected[v + k] = glm::vec3(xs[k], ys[k], zs[k]);
    }
    return v;
  }
#endif

  // The distinct corners of a mesh posed with the part's bones, projected, written to `out` from
  // `used` on (which then counts them too). The list only grows: a model writes the same number
  // each frame, so it is not filled with zeros first every time.
  void project_mesh(const bmd::BmdMesh& mesh, const CornerTable& table, std::vector<glm::vec3>& out,
                    std::size_t& used) {
    const std::size_t nv = mesh.vertices.size();
    projected.resize(nv);
    std::size_t v = 0;
#if defined(__SSE2__)
    v = project_four_at_a_time(mesh);
#endif
    for (; v < nv; ++v) {
      const bmd::BmdVertex& vertex = mesh.vertices[v];
      const bool own = (vertex.bone & 0x8000u) == 0 && vertex.bone < world_bones.size();
      const glm::mat4& m = own ? world_bones[vertex.bone] : place;
      const glm::vec3 p = vertex.position;
      projected[v] = project_point(glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z +
                                   glm::vec3(m[3]));
    }
    // A corner whose vertex is out of range stands at bone 0's origin, as posing puts it.
    const glm::vec3 stray = project_point(glm::vec3((world_bones.empty() ? place : world_bones[0])[3]));
    const std::size_t start = used;
    used += table.distinct.size();
    if (out.size() < used) out.resize(used);
    glm::vec3* o = out.data() + start;
    for (const bmd::MeshCorner& c : table.distinct) *o++ = c.vertex < nv ? projected[c.vertex] : stray;
  }
};

// The corner indices of meshes projected one after the other into one shadow mesh: each table's,
// moved past the corners before them, appended to `indices`.
void append_shadow_indices(const CornerTable& table, std::size_t base, std::vector<std::uint32_t>& indices) {
  const std::size_t first = indices.size();
  indices.resize(first + table.indices->size());
  std::uint32_t* k = indices.data() + first;
  for (const std::uint32_t i : *table.indices) *k++ = static_cast<std::uint32_t>(base) + i;
}

// The indices of a model's shared shadow mesh, which depend only on which meshes cast into it:
// kept while the same tables cast in the same order, so the renderer sees the same list.
struct ShadowIndices {
  std::vector<const CornerTable*> tables;  // this run's, in order
  engine::SharedIndices list;
  // The tables' lists `list` was built from, held so that no other list takes their addresses,
  // and their distinct corner counts.
  std::vector<engine::SharedIndices> built;
  std::vector<std::size_t> built_corners;

  bool same_as_built() const {
    if (!list || tables.size() != built.size()) return false;
    for (std::size_t k = 0; k < tables.size(); ++k) {
      if (tables[k]->indices != built[k] || tables[k]->distinct.size() != built_corners[k]) return false;
    }
    return true;
  }

  void finish() {
    if (tables.empty()) {
      list.reset();
      built.clear();
      built_corners.clear();
    } else if (!same_as_built()) {
      auto indices = std::make_shared<std::vector<std::uint32_t>>();
      built.clear();
      built_corners.clear();
      std::size_t base = 0;
      for (const CornerTable* t : tables) {
        append_shadow_indices(*t, base, *indices);
        base += t->distinct.size();
        built.push_back(t->indices);
        built_corners.push_back(t->distinct.size());
      }
      list = std::move(indices);
    }
    tables.clear();
  }
};

// The corner table's indices as a mesh's: its own list emptied, the shared one taken unless it
// already is (a shared pointer's count is one cache line every thread posing that mesh would
// write).
void use_shared_indices(engine::Mesh& mesh, const engine::SharedIndices& indices) {
  mesh.indices.clear();
  if (mesh.shared_indices != indices) mesh.shared_indices = indices;
}

// One mesh rewrite of a model's posing: its positions, normals, colours, coordinates and indices.
// Written straight into the mesh (`target`, found by the thread posing the model) when the
// model is the only one writing it this frame; otherwise into the lists below, swapped into the
// mesh after the loop in query order, so the next frame poses into last frame's memory.
struct MeshWrite {
  engine::AssetId mesh;
  engine::Mesh* target = nullptr;
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec4> colours;
  std::vector<glm::vec2> coords;
  const engine::SharedIndices* indices = nullptr;  // the corner table's

  std::vector<glm::vec3>& positions_out() { return target ? target->positions : positions; }
  std::vector<glm::vec3>& normals_out() { return target ? target->normals : normals; }
  std::vector<glm::vec4>& colours_out() { return target ? target->colors : colours; }
  std::vector<glm::vec2>& coords_out() { return target ? target->uv0 : coords; }
  void set_indices(const engine::SharedIndices& list) {
    indices = &list;
    if (target) use_shared_indices(*target, list);
  }
};

// What the posing of one model reads: prepared on the main thread, never the world itself.
struct ModelJob {
  engine::Entity entity;
  const Animated* model = nullptr;
  const Shadow* shadow = nullptr;
  glm::mat4 place{1.0f};
  glm::vec3 at{0.0f};  // the placement's translation
  Rgb light{1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  bool drawn = false;   // the shadow shows this frame
  bool gather = false;  // ... and has its shared mesh: its corners are projected
  bool full_bright = false;
  bmd::PoseTurn turn;
  std::vector<PartFrame> part_frames;   // per part
  std::vector<const std::vector<CornerTable>*> tables;  // per part with a model: per mesh
  std::vector<std::uint8_t> live_layers;  // per look layer: its mesh is in the store
  // The model writes its meshes in place (found in the store by the thread posing it): no other
  // model, and no other write of its own, writes one of them this run. Otherwise its results wait
  // in its slot.
  bool in_place = false;
};

// One model's results and its own buffers, kept from run to run so a steady frame allocates
// nothing. Only the thread posing that model touches its slot.
struct ModelSlot {
  std::vector<MeshWrite> writes;
  std::size_t writes_used = 0;
  std::vector<glm::vec3> shared;  // projected corners of the shared shadow mesh
  std::size_t shared_used = 0;
  engine::Mesh* shadow_target = nullptr;  // the shared shadow mesh, written in place
  ShadowIndices shared_indices;
  std::vector<std::vector<glm::vec3>> pieces;  // ... of each textured piece
  std::vector<std::vector<glm::vec2>> piece_uvs;
  std::vector<std::vector<std::uint32_t>> piece_indices;
  std::vector<std::uint8_t> piece_hit;  // the piece received corners this run
  std::vector<glm::mat4> bones, part, grown;
  bmd::PosedMesh posed;
  std::vector<glm::vec2> uvs;
  ShadowProjector projector;

  // The next write, into the mesh itself when the model writes in place. Finding a mesh only
  // reads the store, which nobody changes during the loop.
  std::size_t add_write(const ModelJob& job, engine::Assets<engine::Mesh>& meshes, engine::AssetId mesh) {
    if (writes_used == writes.size()) writes.emplace_back();
    MeshWrite& w = writes[writes_used];
    w.mesh = mesh;
    w.target = job.in_place ? meshes.get_mut_untracked(mesh) : nullptr;
    w.indices = nullptr;
    return writes_used++;
  }
};

// The system's buffers between runs.
struct UpdateBuffers {
  std::vector<ModelJob> jobs;
  std::vector<ModelSlot> slots;
  CornerTables tables;
  // Per slot of the mesh store: the last run that found a model writing that mesh.
  std::vector<std::uint32_t> claims;
  std::uint32_t run = 0;

  // Whether the mesh is written by no model before this one in this run; marks it.
  bool claim(engine::AssetId mesh) {
    if (!mesh.is_index()) return false;  // a fixed id: no slot to mark it in
    const std::size_t k = mesh.index();
    if (k >= claims.size()) claims.resize(k + 1, 0);
    if (claims[k] == run) return false;
    claims[k] = run;
    return true;
  }
};

// Where a part hangs from for its shadow: a linked part with its own skeleton hangs from its
// offset turned by its bone; every other part from the model's origin.
glm::vec3 link_offset(const ModelPart& part, std::span<const glm::mat4> bones) {
  if (!part.link || !part.own_skeleton) return glm::vec3(0.0f);
  if (part.link->bone >= bones.size()) return glm::vec3(0.0f);
  return glm::mat3(bones[part.link->bone]) * glm::vec3(part.link->offset[3]);
}

bool casts_no_shadow(const ModelPart& part) {
  if (part.link && part.link->bone == 47 && !part.own_skeleton) return true;
  const auto& item = part.look.item;
  if (item && item->group == 13 && item->index == 1) return true;
  return false;
}

bool small_item_shadowless(const LookSpec& look) { return look.item && look.item->group == 4 && look.item->index < 33; }

bool is_shell(const UvMode& mode) { return carries_style(mode.kind) && mode.layer.style == ShineStyle::Shell; }
bool is_gild(const UvMode& mode) { return carries_style(mode.kind) && mode.layer.style == ShineStyle::Gild; }

void set_visibility(engine::World& world, engine::Entity e, engine::Visibility v) {
  if (world.alive(e) && world.has<engine::Visibility>(e)) world.set_if_neq(e, v);
}

}  // namespace

const std::optional<float>& shadow_off_at() {
  static const std::optional<float> value = parse_shadow_off_at(std::getenv("ORV_SHADOW_OFF_AT"));
  return value;
}

std::optional<float> parse_shadow_off_at(const char* value) {
  if (!value) return std::nullopt;
  const std::optional<float> v = shell::parse_float(value);
  if (!v || std::isnan(*v)) return std::nullopt;
  return v;
}

bool shadows_on(std::uint16_t map, bool ground_hidden, std::optional<float> off_at, float elapsed_secs) {
  if (shadowless_map(map) || ground_hidden) return false;
  return !(off_at && elapsed_secs >= *off_at);
}

namespace {

// The darkness of the model's shadow from its height over the ground and its fade.
float shadow_strength_at(const ModelJob& job, std::span<const float> heights) {
  const Shadow& shadow = *job.shadow;
  const glm::vec3 at = job.at;
  const float h = shadow.ground ? *shadow.ground : terrain::grid_height_bilinear(heights, at.x, at.y);
  return shadow_strength(h, at.z, job.alpha);
}

// The alpha of the shared shadow mesh.
float shadow_alpha(const ModelJob& job, std::span<const float> heights) {
  return shadow_strength_at(job, heights) * job.shadow->darkness * job.shadow->reach;
}

// Poses one model into its slot: bones, posed corners, vertex colours, look layers, moving
// texture coordinates and the shadow's projected corners. Reads the job, the model's immutable
// data and the mesh store; writes only the slot and, when the job says so, the meshes only this
// model writes.
void pose_model(const ModelJob& job, ModelSlot& s, engine::Assets<engine::Mesh>& meshes, std::span<const float> heights,
                float t_ms, bool enhanced) {
  const Animated& model = *job.model;
  const Shadow* shadow = job.shadow;
  s.writes_used = 0;
  s.shared_used = 0;
  s.shadow_target = job.in_place && job.gather ? meshes.get_mut_untracked(shadow->shared_mesh->id()) : nullptr;

  pose_model_bones(s.bones, model, job.turn);

  ShadowProjector& project = s.projector;
  const bool gather = job.gather;
  if (gather) {
    project.place = job.place;
    project.inverse = glm::inverse(project.place);
    project.reach = shadow->reach;
    project.ground = shadow->ground;
    project.heights = heights;
    s.pieces.resize(shadow->pieces.size());
    s.piece_uvs.resize(shadow->pieces.size());
    s.piece_indices.resize(shadow->pieces.size());
    for (auto& v : s.pieces) v.clear();
    for (auto& v : s.piece_uvs) v.clear();
    for (auto& v : s.piece_indices) v.clear();
  }
  s.piece_hit.assign(gather ? shadow->pieces.size() : 0, 0);

  bool bearer_placed = false;  // the projector holds the bearer's bones placed
  for (std::size_t p = 0; p < model.parts.size(); ++p) {
    const ModelPart& part = model.parts[p];
    if (!part.model) continue;
    const PartFrame pf = job.part_frames[p];
    const std::span<const glm::mat4> bones = part_bones(part, s.bones, pf.action, pf.frame, s.part);
    const LookSpec& look = part.look;
    MeshColourInputs colour_in;
    colour_in.model_light = job.light;
    colour_in.fade = job.alpha;
    colour_in.full_bright = job.full_bright;
    colour_in.part_linked = part.link.has_value();
    colour_in.action = model.action;
    colour_in.frame = model.frame;
    colour_in.t_ms = t_ms;
    const bool part_casts = gather && !casts_no_shadow(part) && !small_item_shadowless(look);
    if (part_casts) {
      const bool bearer = bones.data() == s.bones.data() && bones.size() == s.bones.size();
      project.set_part(link_offset(part, s.bones), bones, bearer && bearer_placed);
      bearer_placed = bearer;
    }
    const std::vector<std::optional<ImageHandle>>* keys =
        p < model.texture_keys.size() ? &model.texture_keys[p] : nullptr;

    const std::size_t count = std::min(part.model->meshes.size(), part.display.size());
    const std::vector<CornerTable>& tables = *job.tables[p];
    for (std::size_t m = 0; m < count; ++m) {
      const bmd::BmdMesh& bmd_mesh = part.model->meshes[m];
      const CornerTable& table = tables[m];
      // Pose straight into the write's lists when the mesh is shown; otherwise into scratch.
      std::optional<std::size_t> base;
      if (part.display[m]) {
        base = s.add_write(job, meshes, part.display[m]->id());
        MeshWrite& write = s.writes[*base];
        std::swap(s.posed.positions, write.positions_out());
        std::swap(s.posed.normals, write.normals_out());
        std::swap(s.posed.uvs, write.coords_out());
        write.set_indices(table.indices);
      }
      bmd::pose_corners_into(s.posed, bmd_mesh, bones, table.distinct, table.top);
      const std::vector<glm::vec3>& positions = s.posed.positions;
      const std::vector<glm::vec3>& normals = s.posed.normals;
      const std::vector<glm::vec2>& uvs = s.posed.uvs;

      for (std::size_t l = 0; l < model.look_layers.size(); ++l) {
        const LookLayer& layer = model.look_layers[l];
        if (layer.part != p || layer.mesh_index != m || !job.live_layers[l]) continue;
        MeshWrite& over = s.writes[s.add_write(job, meshes, layer.mesh.id())];
        over.set_indices(table.indices);
        const glm::vec4 colour = look_layer_colour(layer.mode, look, job.light, t_ms, job.alpha, enhanced);
        over.colours_out().assign(positions.size(), colour);
        std::vector<glm::vec2>& coords = over.coords_out();
        if (layer.keep_own_coordinates) {
          coords.assign(uvs.begin(), uvs.end());
        } else {
          coords.resize(uvs.size());
          for (std::size_t i = 0; i < uvs.size(); ++i) coords[i] = animated_uv(layer.mode, normals[i], uvs[i], t_ms);
        }
        if (is_shell(layer.mode)) {
          s.grown.assign(bones.begin(), bones.end());
          for (glm::mat4& g : s.grown) {
            g[0] *= layer.mode.layer.scale;
            g[1] *= layer.mode.layer.scale;
            g[2] *= layer.mode.layer.scale;
          }
          bmd::PosedMesh shell;
          std::swap(shell.positions, over.positions_out());
          std::swap(shell.normals, over.normals_out());
          std::swap(shell.uvs, s.uvs);
          bmd::pose_corners_into(shell, bmd_mesh, s.grown, table.distinct, table.top);
          std::swap(shell.positions, over.positions_out());
          std::swap(shell.normals, over.normals_out());
          std::swap(shell.uvs, s.uvs);
        } else {
          over.positions_out().assign(positions.begin(), positions.end());
          over.normals_out().assign(normals.begin(), normals.end());
        }
      }

      if (base) {
        MeshWrite& write = s.writes[*base];
        const TextureRule rule = item_texture_rule(look, m, bmd_mesh.texture_name);
        // Shadow corners, whether or not the mesh is still in the store.
        if (part_casts && rule != TextureRule::Glow) {
          std::size_t piece = shadow->pieces.size();
          if (keys && m < keys->size() && (*keys)[m]) {
            for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
              if (shadow->pieces[k].texture && *shadow->pieces[k].texture == *(*keys)[m]) {
                piece = k;
                break;
              }
            }
          }
          if (piece < shadow->pieces.size()) {
            std::size_t used = s.pieces[piece].size();
            append_shadow_indices(table, used, s.piece_indices[piece]);
            project.project_mesh(bmd_mesh, table, s.pieces[piece], used);
            s.piece_uvs[piece].insert(s.piece_uvs[piece].end(), uvs.begin(), uvs.end());
            s.piece_hit[piece] = 1;
          } else {
            s.shared_indices.tables.push_back(&table);
            project.project_mesh(bmd_mesh, table, s.shadow_target ? s.shadow_target->positions : s.shared,
                                 s.shared_used);
          }
        }
        colour_in.rule = rule;
        std::vector<glm::vec4>& colours = write.colours_out();
        mesh_vertex_colours(look, m, colour_in, normals, colours);
        add_part_glow(part.glow, colours);
        // Texture coordinates: the distinct corners' own, posed into the mesh's list, moved
        // there where they move (the look layers and shadow pieces above took them unmoved).
        std::vector<glm::vec2>& coords = s.posed.uvs;
        if (rule == TextureRule::Shiny) {
          const UvMode shiny = fixed_pass(UvKind::Plus9);
          for (std::size_t i = 0; i < coords.size(); ++i) coords[i] = animated_uv(shiny, normals[i], coords[i], t_ms);
        } else if (look.scroll && look.scroll->mesh == m && (look.scroll->u != 0.0f || look.scroll->v != 0.0f)) {
          const float t = -std::fmod(t_ms, 10000.0f);
          const glm::vec2 shift(t * look.scroll->u, t * look.scroll->v);
          for (glm::vec2& c : coords) c = c + shift;
        } else if (rule == TextureRule::Glow && look.glow_offset != 0.0f) {
          for (glm::vec2& c : coords) c = c + glm::vec2(look.glow_offset, 0.0f);
        }
        std::swap(s.posed.positions, write.positions_out());
        std::swap(s.posed.normals, write.normals_out());
        std::swap(s.posed.uvs, write.coords_out());
      }
    }
  }
  s.shared_indices.finish();
  // The shared shadow mesh written in place: its used part, its indices and constants.
  if (engine::Mesh* mesh = s.shadow_target) {
    mesh->positions.resize(s.shared_used);
    use_shared_indices(*mesh, s.shared_indices.list);
    finish_shadow_mesh(*mesh, {}, shadow_alpha(job, heights));
  }
}

// Hands a model's results to the mesh store, in the order they were made: each rewritten mesh is
// announced (taken with get_mut), and the lists of a model that did not write in place swapped in.
void apply_writes(engine::Assets<engine::Mesh>& meshes, ModelSlot& s) {
  for (std::size_t i = 0; i < s.writes_used; ++i) {
    MeshWrite& w = s.writes[i];
    engine::Mesh* mesh = meshes.get_mut(w.mesh);
    if (!mesh || w.target) continue;
    std::swap(mesh->positions, w.positions);
    std::swap(mesh->normals, w.normals);
    std::swap(mesh->colors, w.colours);
    std::swap(mesh->uv0, w.coords);
    if (w.indices) use_shared_indices(*mesh, *w.indices);
  }
}

// The shadow's entities and meshes from the projected corners.
void apply_shadow(engine::World& world, engine::Assets<engine::Mesh>& meshes, const ModelGround& ground,
                  const ModelJob& job, ModelSlot& s) {
  const Shadow* shadow = job.shadow;
  if (!shadow || !shadow->shared_mesh) return;
  for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
    const bool show = job.drawn && k < s.piece_hit.size() && s.piece_hit[k];
    set_visibility(world, shadow->pieces[k].entity, show ? engine::Visibility::Inherited : engine::Visibility::Hidden);
  }
  if (!job.drawn) {
    set_visibility(world, shadow->shadow_root, engine::Visibility::Hidden);
    return;
  }
  set_visibility(world, shadow->shadow_root,
                 s.shared_used == 0 ? engine::Visibility::Hidden : engine::Visibility::Inherited);
  const float strength = shadow_strength_at(job, ground.heights);
  // An empty list leaves a hidden mesh; its other lists follow so it stays a valid mesh. The
  // slot's corner list only grows (a model writes the same number each frame): the mesh gets
  // its used part. Written in place, it only needs announcing.
  if (engine::Mesh* mesh = meshes.get_mut(*shadow->shared_mesh); mesh && !s.shadow_target) {
    std::swap(mesh->positions, s.shared);
    mesh->positions.resize(s.shared_used);
    use_shared_indices(*mesh, s.shared_indices.list);
    finish_shadow_mesh(*mesh, {}, strength * shadow->darkness * shadow->reach);
  }
  for (std::size_t k = 0; k < shadow->pieces.size(); ++k) {
    if (k >= s.piece_hit.size() || !s.piece_hit[k]) continue;
    refill_shadow_mesh(meshes, shadow->pieces[k].mesh, s.pieces[k], s.piece_uvs[k], s.piece_indices[k], strength,
                       shadow->darkness, shadow->reach);
  }
}

}  // namespace

void animate_models(engine::World& world) {
  using Clock = std::chrono::steady_clock;
  PoseTimings* timings = world.get_resource_mut<PoseTimings>();
  const Clock::time_point started = timings ? Clock::now() : Clock::time_point{};
  std::optional<ModelGround> ground = read_model_ground(world);
  if (!ground) return;
  auto* meshes = world.get_resource_mut<engine::Assets<engine::Mesh>>();
  if (!meshes) return;
  const engine::Time* time = world.get_resource<engine::Time>();
  const float delta = time ? time->delta_secs : 0.0f;
  const float elapsed = time ? time->elapsed_secs : 0.0f;
  const float t_ms = elapsed * 1000.0f;
  const PartFrames* frames = world.get_resource<PartFrames>();
  const menu::MenuOptions* options = world.get_resource<menu::MenuOptions>();
  const bool enhanced = options && options->enhanced_looks;

  bool on = shadows_on(ground->map, ground->ground_hidden, std::nullopt, elapsed);
  if (on && shadow_off_at() && elapsed >= *shadow_off_at()) {
    log_shadows_off_once(elapsed);
    on = false;
  }

  engine::TaskPool* pool = world.get_resource_mut<engine::TaskPool>();

  UpdateMemory& memory = world.local<UpdateMemory>();
  UpdateBuffers& buffers = world.local<UpdateBuffers>();
  engine::Commands commands = world.commands();
  age_corner_tables(buffers.tables);
  ++buffers.run;

  // 1. On the main thread, in query order: fades, lights, animation clocks and everything else
  // the posing reads from the world.
  std::size_t n = 0;
  for (auto [entity, model, place, fade, shadow, full_bright, ground_light, tint, ability, head, hero] :
       world.query<Animated, const engine::Transform, engine::Maybe<Fade>, engine::Maybe<const Shadow>,
                   engine::Maybe<const FullBright>, engine::Maybe<const GroundLight>, engine::Maybe<const Tint>,
                   engine::Maybe<const AbilityLight>, engine::Maybe<const HeadTurn>,
                   engine::Maybe<const player::Player>>()) {
    // From the second model on the posing runs on the pool: its workers wake while the inputs
    // are gathered.
    if (n == 1 && pool) pool->expect_loop(std::chrono::milliseconds(1));
    if (n == buffers.jobs.size()) buffers.jobs.emplace_back();
    ModelJob& job = buffers.jobs[n++];
    job.entity = entity;
    job.model = &model;
    job.shadow = shadow;
    job.full_bright = full_bright != nullptr;

    // Fade.
    float alpha = 1.0f;
    if (fade) {
      if (world.is_added<Fade>(entity)) {
        ORV_LOG(info, kLog, "assets: fade of {} from {:.2f} to {}", entity, fade->current, fade->target);
      }
      const FadeStep step = step_fade(*fade, delta);
      if (step.reached) {
        ORV_LOG(info, kLog, "assets: fade of {} reached {}", entity, fade->target);
        if (step.remove) commands.entity(entity).remove<Fade>();
      }
      alpha = fade->current;
    }
    job.alpha = alpha;

    // Shadow and light.
    job.drawn = shadow && (shadow->ground || on) && shadow->enabled && alpha >= shadow->min_alpha && alpha >= 0.01f;
    job.gather = job.drawn && shadow->shared_mesh;
    job.place = place.matrix();
    job.at = place.translation;
    const glm::vec3 at = place.translation;
    const glm::vec3 ground_rgb = ground->light ? ground->light(at.x, at.y) : glm::vec3(1.0f);
    ModelLightSources sources;
    if (ground_light) sources.ground_light = ground_light->colour;
    if (!model.parts.empty()) sources.look_light = model.parts.front().look.light;
    sources.hero = hero != nullptr;
    if (tint) sources.tint = tint->colour;
    if (ability) sources.ability = ability->colour;
    job.light = model_light(sources, Rgb{ground_rgb.x, ground_rgb.y, ground_rgb.z});
    if (hero) {
      const auto tile = hero_tile(at.x, at.y);
      if (tile != memory.hero_tile) {
        memory.hero_tile = tile;
        ORV_LOG(info, kLog, "{}", hero_light_line(job.light, tile, ground_rgb.x));
      }
    }

    // The meshes the posing writes are written in place unless another model before it, or this
    // one twice, writes one of them this run (then the last to write it wins, as in a serial
    // run). They are announced after the loop.
    job.in_place = true;
    auto claim = [&](engine::AssetId id) {
      if (!buffers.claim(id)) job.in_place = false;
    };
    if (job.gather) {
      claim(shadow->shared_mesh->id());
      for (const ShadowPiece& piece : shadow->pieces) claim(piece.mesh.id());  // written after the loop
    }

    // Animation, and the frame each part is posed at.
    advance_animation(model, delta);
    job.turn = head ? bmd::PoseTurn{true, head->bone, head->angle_x, head->angle_z} : bmd::PoseTurn{};
    job.part_frames.resize(model.parts.size());
    job.tables.assign(model.parts.size(), nullptr);
    for (std::size_t p = 0; p < model.parts.size(); ++p) {
      const ModelPart& part = model.parts[p];
      if (!part.model) continue;
      job.part_frames[p] = part_frame(frames, part, model, elapsed);
      job.tables[p] = &corner_tables(buffers.tables, part.model);
      const std::size_t count = std::min(part.model->meshes.size(), part.display.size());
      for (std::size_t m = 0; m < count; ++m) {
        if (part.display[m]) claim(part.display[m]->id());
      }
    }

    // Look layers drawn over a shown mesh whose own mesh is in the store.
    job.live_layers.assign(model.look_layers.size(), 0);
    for (std::size_t l = 0; l < model.look_layers.size(); ++l) {
      const LookLayer& layer = model.look_layers[l];
      if (layer.part >= model.parts.size()) continue;
      const ModelPart& part = model.parts[layer.part];
      if (!part.model || layer.mesh_index >= std::min(part.model->meshes.size(), part.display.size())) continue;
      if (!meshes->get(layer.mesh)) continue;
      job.live_layers[l] = 1;
      claim(layer.mesh.id());
      if (is_gild(layer.mode) && gold_state_changed(memory.gold_reported, enhanced)) {
        ORV_LOG(info, kLog, "{}", gold_state_line(enhanced));
      }
    }
  }

  const Clock::time_point prepared = timings ? Clock::now() : Clock::time_point{};
  // 2. The posing, spread over the task pool: each model writes only its own slot and the meshes
  // no other model writes.
  if (buffers.slots.size() < n) buffers.slots.resize(n);
  const std::span<const float> heights = ground->heights;
  engine::parallel_for(pool, n, [&](std::size_t i) {
    pose_model(buffers.jobs[i], buffers.slots[i], *meshes, heights, t_ms, enhanced);
  });

  const Clock::time_point posed = timings ? Clock::now() : Clock::time_point{};
  // 3. Back on the main thread, in the same order: the meshes announced (or swapped in), the
  // shadows' entities.
  for (std::size_t i = 0; i < n; ++i) {
    apply_writes(*meshes, buffers.slots[i]);
    apply_shadow(world, *meshes, *ground, buffers.jobs[i], buffers.slots[i]);
  }
  if (timings) {
    using Ms = std::chrono::duration<double, std::milli>;
    *timings = PoseTimings{Ms(prepared - started).count(), Ms(posed - prepared).count(),
                           Ms(Clock::now() - posed).count()};
  }
}

}  // namespace orv::assets
