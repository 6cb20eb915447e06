// One frame's cameras: per camera (in order) the target, the view data, culling, the opaque,
// alpha-mask and transparent passes (or the sprites of a 2D camera), then its after-passes (UI).
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/render/gpu/vk_context.hpp"
#include "engine/render/scene/detail/render_world.hpp"
#include "engine/render/scene/light.hpp"
#include "engine/render/scene/sprite.hpp"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::detail {
namespace {

// One active camera for the length of draw_cameras. The pointers lead straight into the camera's
// components, so an entry holds only while those components stay where they are; `fog` is null for
// a camera without fog. Entries are rebuilt each frame.
struct CameraEntry {
  Entity entity;
  const Camera* camera;
  const ComputedCamera* computed;
  const GlobalTransform* transform;
  bool is_3d;
  bool is_2d;
  std::uint64_t layers;
  Msaa msaa;
  const DistanceFog* fog;
  Tonemapping tonemapping;
};

// The frame's lights, gathered once and shared by its cameras. `directional` already holds at most
// four; `points` is unbounded, because make_view chooses from it by distance to each camera.
struct Lights {
  std::vector<ViewDirectional> directional;
  std::vector<ViewPoint> points;
};

// Halves the wanted count until the device supports it, so `wanted` has to be a power of two to
// line up with the mask's bits. With 8 wanted and a mask of 1, 2 and 4, the test fails for 8 and
// returns 4. With `depth`, colour and depth attachments must both support the count, as a pass
// uses them together. A wanted 0 or 1 gives 1.
std::uint32_t supported_samples(const gpu::Context& c, std::uint32_t wanted, bool depth) {
  const gpu::DeviceInfo& info = gpu::device_info(c);
  const std::uint32_t mask = info.color_sample_counts & (depth ? info.depth_sample_counts : ~0u);
  for (std::uint32_t s = wanted; s > 1; s >>= 1) {
    if (mask & s) return s;
  }
  return 1;
}

glm::vec4 to_vec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// 0 is kept for no fog, so the falloff kinds are shifted up by one. Both the view block and the
// pipeline key take the mode from here, which keeps the two in agreement.
std::uint32_t fog_mode_of(const CameraEntry& cam) {
  return cam.fog ? 1 + static_cast<std::uint32_t>(cam.fog->falloff.kind) : 0;
}

// MaterialKey::view of the camera: its fog and tone mapping, as the view block's counts hold them.
std::uint32_t pipeline_view_bits(const CameraEntry& cam) {
  // Fog mode sits in the lowest bits and tone mapping starts at bit 4, so the fog mode must stay
  // below 16. Fog mode 1 with tone mapping value 2 gives 0x21, on top of kViewKeyKnown.
  return kViewKeyKnown | fog_mode_of(cam) | static_cast<std::uint32_t>(cam.tonemapping) << 4;
}

// Fills the uniform block that the camera's 3D and sprite drawing share. Starting from a zeroed
// block leaves the fog fields, unused light slots and time at zero when their source is absent.
// The viewport written here is the one asked for; draw_cameras replaces it with the one clamped to
// the image.
ViewUniform make_view(World& world, const CameraEntry& cam, const Lights& lights) {
  ViewUniform v{};
  const glm::mat4 world_from_view = cam.transform->matrix;
  const glm::mat4 view_from_world = glm::inverse(world_from_view);
  v.clip_from_view = cam.computed->clip_from_view;
  v.world_from_view = world_from_view;
  v.view_from_world = view_from_world;
  v.clip_from_world = v.clip_from_view * view_from_world;
  v.world_position = glm::vec4(glm::vec3(world_from_view[3]), 1.0f);
  v.viewport = glm::vec4(glm::vec2(cam.computed->viewport_position), glm::vec2(cam.computed->viewport_size));
  const AmbientLight* ambient = world.get_resource<AmbientLight>();
  const AmbientLight a = ambient ? *ambient : AmbientLight{};
  v.ambient = glm::vec4(a.color.r, a.color.g, a.color.b, 0.0f) * a.brightness;
  const std::uint32_t fog_mode = fog_mode_of(cam);
  if (cam.fog) {
    const DistanceFog& f = *cam.fog;
    v.fog_color = to_vec4(f.color);
    v.fog_light_color = to_vec4(f.directional_light_color);
    v.fog_params = glm::vec4(f.falloff.start, f.falloff.end, f.falloff.density, f.directional_light_exponent);
  }
  const auto dir_count = static_cast<std::uint32_t>(std::min<std::size_t>(lights.directional.size(), 4));
  for (std::uint32_t i = 0; i < dir_count; ++i) v.directional[i] = lights.directional[i];
  // The nearest point lights to this camera.
  std::uint32_t point_count = 0;
  if (!lights.points.empty()) {
    const glm::vec3 eye(v.world_position);
    // Keeps up to eight candidates as squared distance and light index. Squared distances sort the
    // same as real ones, so no root is needed.
    std::array<std::pair<float, std::uint32_t>, 8> best{};
    for (std::uint32_t i = 0; i < lights.points.size(); ++i) {
      const glm::vec3 d = glm::vec3(lights.points[i].position_range) - eye;
      const float dist = glm::dot(d, d);
      if (point_count < 8) {
        best[point_count++] = {dist, i};
      } else {
        // Once eight are held, a nearer light takes the place of the farthest of them. If the
        // farthest held is at squared distance 90, a light at 40 replaces it and one at 100 is
        // dropped. The survivors are not sorted by distance.
        auto worst = std::max_element(best.begin(), best.end());
        if (dist < worst->first) *worst = {dist, i};
      }
    }
    for (std::uint32_t i = 0; i < point_count; ++i) v.point[i] = lights.points[best[i].second];
  }
  v.counts = glm::uvec4(dir_count, point_count, fog_mode, static_cast<std::uint32_t>(cam.tonemapping));
  if (const Time* time = world.get_resource<Time>()) {
    // The wrap at one hour is done in double before narrowing to float, so small time steps stay
    // exact enough in long sessions. At 3600.5 seconds the shader sees 0.5, so an effect driven by
    // this value can jump once an hour.
    v.time = glm::vec4(static_cast<float>(std::fmod(time->elapsed_secs_f64, 3600.0)), time->delta_secs, 0.0f, 0.0f);
  }
  return v;
}

// Refills the world's own Lights storage and returns a reference to it, so capacity is reused
// between frames and the result holds until the next call. Directional lights beyond the first
// four in query order are ignored.
const Lights& gather_lights(World& world) {
  Lights& l = world.local<Lights>();
  l.directional.clear();
  l.points.clear();
  for (auto [e, light, transform] : world.query<const DirectionalLight, const GlobalTransform>()) {
    if (l.directional.size() >= 4) break;
    // A light shines along its negative Z axis, while the stored vector points the other way, from
    // the surface to the light. A transform scaled to zero has no direction; the light is then
    // taken to come from straight above, which avoids a division by zero.
    const glm::vec3 forward = -glm::vec3(transform.matrix[2]);
    const float len = glm::length(forward);
    const glm::vec3 to_light = len > 0.0f ? -forward / len : glm::vec3(0, 1, 0);
    l.directional.push_back({glm::vec4(to_light, 0.0f), to_vec4(light.color) * light.illuminance});
  }
  for (auto [e, light, transform] : world.query<const PointLight, const GlobalTransform>()) {
    // Position and range share one vector: xyz is the world position and w the range, which is why
    // make_view takes only the first three for its distance.
    l.points.push_back({glm::vec4(glm::vec3(transform.matrix[3]), light.range), to_vec4(light.color) * light.intensity});
  }
  return l;
}

// Finds or creates the frame's state for a target. Cameras on the same target get the same entry,
// and so learn whether it has been drawn and which multisampled copy is current. Returns null, and
// the camera is skipped, when there is no image to draw into. The pointer leads into `s.targets`,
// so a later call that makes the vector grow invalidates it.
TargetState* target_for(World& world, RenderWorld& rw, gpu::Frame& frame, const RenderTarget& target) {
  DrawScratch& s = rw.scratch;
  std::uint64_t key = 0;
  gpu::Image* color = nullptr;
  if (target.is_window()) {
    key = 1;
    // The frame's own target comes first, and the stored window image stands in when the frame has
    // none. The end of draw_cameras makes the same choice, so both must change together.
    color = frame.target ? frame.target : (rw.window_image.handle ? &rw.window_image : nullptr);
  } else {
    // The shift makes image keys even, so they cannot meet the window's key 1; a hash of 5 becomes
    // 10. The key also names the target's cached attachments in msaa_image and depth_image.
    key = (std::hash<AssetId>{}(target.image.id()) << 1) | 0;
    key = key == 1 ? 3 : key;
    GpuImage* image = gpu_image_mut(rw, target.image.id());
    if (image && !image->render_target) {
      // One flag covers all images, so the log gets a single warning rather than one per camera
      // and frame.
      if (!rw.warned_bad_target) {
        ORV_LOG(warn, kLog, "render: a camera targets image {}, which is no render target", target.image.id());
      }
      rw.warned_bad_target = true;
      return nullptr;
    }
    color = image ? &image->image : nullptr;
  }
  if (!color) return nullptr;
  for (TargetState& t : s.targets) {
    if (t.key == key) return &t;
  }
  s.targets.push_back({key, color, target.is_window(), false, 0});
  (void)world;
  return &s.targets.back();
}

void clear_whole(gpu::CommandList& cmd, gpu::Image& image, const Color& c) {
  gpu::RenderingDesc pass;
  // The load operation does the clearing, so a pass without draws is enough.
  pass.colors = {{&image, gpu::LoadOp::clear, gpu::StoreOp::store, {c.r, c.g, c.b, c.a}, nullptr}};
  gpu::cmd_begin_rendering(cmd, pass);
  gpu::cmd_end_rendering(cmd);
}

// Camera-facing (or flat) quads of a batch as a small mesh in this frame's memory, in the
// entity's local space so the instance transform places it.
bool write_quads(RenderWorld& rw, const QuadBatch& batch, const glm::mat4& world_from_local,
                 const glm::mat4& world_from_view, gpu::TransientSlice& vertices, gpu::TransientSlice& indices) {
  const std::size_t n = batch.quads.size();
  auto v = gpu::transient_alloc(*rw.ctx, n * 4 * kVertexStride, 16);
  // Four vertices and six 32-bit indices per quad. Below, `out` advances by sizeof(PackedVertex)
  // while the vertex memory is counted in kVertexStride, so the two must be equal.
  auto i = gpu::transient_alloc(*rw.ctx, n * 6 * 4, 16);
  if (!v || !i) return false;
  glm::vec3 right(1, 0, 0), up(0, 1, 0), normal(0, 0, 1);
  if (batch.face_camera) {
    // The instance transform is applied later, so the camera's axes are first taken through its
    // inverse and the two cancel. For an entity scaled by 2, `right` becomes 0.5 long here and 1
    // again once drawn. Normalising `right` and `up` after this step would bring the entity's
    // scale and shear back. Quad centres are not adjusted and still follow the entity.
    const glm::mat3 local_from_world = glm::inverse(glm::mat3(world_from_local));
    right = local_from_world * glm::normalize(glm::vec3(world_from_view[0]));
    up = local_from_world * glm::normalize(glm::vec3(world_from_view[1]));
    normal = glm::normalize(local_from_world * glm::vec3(world_from_view[2]));
  }
  auto* out = reinterpret_cast<PackedVertex*>(v->data);
  auto* idx = reinterpret_cast<std::uint32_t*>(i->data);
  for (std::size_t q = 0; q < n; ++q) {
    const BatchQuad& quad = batch.quads[q];
    const float c = std::cos(quad.rotation), sn = std::sin(quad.rotation);
    const glm::vec3 ax = (c * right + sn * up) * (quad.size.x * 0.5f);
    const glm::vec3 ay = (-sn * right + c * up) * (quad.size.y * 0.5f);
    // Corners run top left, bottom left, bottom right, top right, with `uvs` in the same order:
    // uv.xy belongs to the top left and uv.zw to the bottom right.
    const glm::vec3 corners[4] = {quad.center - ax + ay, quad.center - ax - ay, quad.center + ax - ay,
                                  quad.center + ax + ay};
    const glm::vec2 uvs[4] = {{quad.uv.x, quad.uv.y}, {quad.uv.x, quad.uv.w}, {quad.uv.z, quad.uv.w}, {quad.uv.z, quad.uv.y}};
    for (int k = 0; k < 4; ++k) {
      PackedVertex pv{corners[k], normal, uvs[k], glm::vec2(0.0f), quad.color, glm::vec2(0.0f)};
      std::memcpy(out + q * 4 + k, &pv, sizeof pv);
    }
    const auto b = static_cast<std::uint32_t>(q * 4);
    // Two triangles sharing the diagonal from corner 0 to corner 2. Quad 2 starts at vertex 8 and
    // gets 8, 9, 10 and 8, 10, 11.
    const std::uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::memcpy(idx + q * 6, tri, sizeof tri);
  }
  vertices = *v;
  indices = *i;
  return true;
}

Aabb quads_aabb(const QuadBatch& batch) {
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (const BatchQuad& q : batch.quads) {
    // Half the diagonal reaches the corners at any rotation, so the angle need not be looked at. A
    // quad of 6 by 8 gives a radius of 5, applied on all three axes.
    const float r = 0.5f * glm::length(q.size);
    lo = glm::min(lo, q.center - r);
    hi = glm::max(hi, q.center + r);
  }
  return Aabb::from_min_max(lo, hi);
}

// Resolves each item's material and mesh once per frame and writes the instance records that all
// cameras share. `infos` and `visible` run parallel to `rw.items`, so the items must not be
// reordered until the frame is recorded. An item whose material or mesh is not found stays
// undrawable and is passed over by queue_camera.
void prepare_items(World& world, RenderWorld& rw, gpu::TransientSlice& instances) {
  DrawScratch& s = rw.scratch;
  const std::size_t n = rw.items.size();
  s.infos.assign(n, ItemInfo{});
  s.visible.assign(n, 0);
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const RenderItem& item = rw.items[i];
    ItemInfo& info = s.infos[i];
    MaterialKindState& kind = *rw.kinds[item.kind];
    info.inst = material_instance(rw, item.kind, item.material);
    if (!info.inst) continue;
    // Kind above bit 20, position within the kind's instances below it: kind 2, instance 5 gives
    // 0x200005. queue_camera uses this number to sort draws with the same material together. The
    // subtraction requires `inst` to point into `kind.instances`.
    info.material_id = (item.kind << 20) | static_cast<std::uint32_t>((info.inst - kind.instances.data()) & 0xFFFFF);
    if (item.quads) {
      info.aabb = quads_aabb(*item.quads);
    } else {
      info.mesh = gpu_mesh(rw, item.mesh);
      if (!info.mesh) continue;
      info.aabb = info.mesh->aabb;
    }
    // Numbers are given to drawable items only, so the records are packed. If the second of three
    // items has no mesh, the first and third get 0 and 1.
    info.instance = count++;
    info.drawable = true;
  }
  // Room for at least one record, so that an empty scene still yields a buffer to bind.
  auto slice = gpu::transient_alloc(*rw.ctx, std::max<std::size_t>(count, 1) * sizeof(InstanceData), 0);
  if (!slice) {
    // Without instance memory the numbers handed out above point at nothing, so no item may be
    // queued this frame.
    for (ItemInfo& info : s.infos) info.drawable = false;
    return;
  }
  instances = *slice;
  auto* out = reinterpret_cast<InstanceData*>(slice->data);
  for (std::size_t i = 0; i < n; ++i) {
    const ItemInfo& info = s.infos[i];
    if (!info.drawable) continue;
    const glm::mat4& m = rw.items[i].world;
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(m));
    InstanceData d;
    d.world_from_local = m;
    d.normal[0] = glm::vec4(normal[0], 0.0f);
    d.normal[1] = glm::vec4(normal[1], 0.0f);
    d.normal[2] = glm::vec4(normal[2], 0.0f);
    // Quads have no GpuMesh to ask, so the flags name what write_quads really fills in: normals,
    // the first texture coordinates and colours.
    const std::uint32_t flags = info.mesh ? info.mesh->flags : (mesh_flags::normals | mesh_flags::uv0 | mesh_flags::colors);
    d.info = glm::uvec4(flags, 0, 0, 0);
    std::memcpy(out + info.instance, &d, sizeof d);
  }
  (void)world;
}

// Draws `count` elements from `first`: indices over the vertices from `base_vertex`, or vertices.
void draw_range(gpu::CommandList& cmd, bool indexed, std::uint32_t first, std::uint32_t count, std::uint32_t base_vertex,
                std::uint32_t instance) {
  if (indexed) {
    // `instance` is passed as the first instance of a single one, which is how the shader finds
    // the item's record. Without indices `base_vertex` goes unused, and `first` must already
    // include the mesh's place in its block.
    gpu::cmd_draw_indexed(cmd, count, 1, first, static_cast<std::int32_t>(base_vertex), instance);
  } else {
    gpu::cmd_draw(cmd, count, 1, first, instance);
  }
}

// Draws a large mesh's runs that reach the view, neighbours as one draw, and returns the
// elements drawn. A run left out lies wholly outside the view volume: its triangles would have
// been clipped away, so the picture is the same. Only for the standard vertex stage, which
// places a vertex by the instance transform alone.
std::uint64_t draw_runs_in_view(gpu::CommandList& cmd, const GpuMesh& mesh, const glm::mat4& world_from_local,
                                const Frustum& view, bool indexed, std::uint32_t first, std::uint32_t base_vertex,
                                std::uint32_t instance) {
  const std::uint32_t elements = indexed ? mesh.index_count : mesh.vertex_count;
  const auto runs = static_cast<std::uint32_t>(mesh.chunks.size());
  std::uint64_t drawn = 0;
  std::uint32_t from = 0;
  bool open = false;
  // One step past the last run counts as out of view, which closes a stretch still open at the
  // end. With runs 1, 2 and 4 of five in view, runs 1 and 2 become one draw and run 4 another.
  for (std::uint32_t k = 0; k <= runs; ++k) {
    const bool in_view = k < runs && view.intersects_obb(mesh.chunks[k], world_from_local);
    if (in_view && !open) {
      from = k * kCullChunkElements;
      open = true;
    } else if (!in_view && open) {
      // The last run may be shorter than a full chunk, so its end is cut to the mesh's real count.
      const std::uint32_t to = std::min(elements, k * kCullChunkElements);
      draw_range(cmd, indexed, first + from, to - from, base_vertex, instance);
      drawn += to - from;
      open = false;
    }
  }
  return drawn;
}

// What the command list has bound, so record_phase can skip repeated binds. The initial values
// match no real binding and force the first bind of each kind. One state is carried through a
// camera's three phases; a new camera needs a fresh one because it has its own view set.
struct BindState {
  std::uint32_t pipeline = kNoIndex;
  VkPipelineLayout_T* layout = nullptr;
  VkDescriptorSet_T* material = nullptr;
  std::uint32_t block = kNoIndex;        // of the vertex buffer on binding 0
  std::uint32_t index_block = kNoIndex;  // of the index buffer
  std::uint64_t second = ~0ull;          // offset of binding 1 in the frame's memory
  bool view_bound = false;
};

// Records a sorted phase, binding only what differs from the previous draw. It has to run inside
// the camera's render pass and after prepare_items and queue_camera, whose infos and pipeline
// indices it follows.
void record_phase(World& world, RenderWorld& rw, gpu::CommandList& cmd, const std::vector<PhaseItem>& phase,
                  VkDescriptorSet_T* view_set, const CameraEntry& cam, BindState& bound) {
  (void)world;
  DrawScratch& s = rw.scratch;
  for (const PhaseItem& pi : phase) {
    const ItemInfo& info = s.infos[pi.item];
    const RenderItem& item = rw.items[pi.item];
    const gpu::Pipeline& p = rw.pipelines[pi.pipeline];
    if (pi.pipeline != bound.pipeline) {
      gpu::cmd_bind_pipeline(cmd, p);
      bound.pipeline = pi.pipeline;
      // The view set is bound once, with the first pipeline's layout, and stays in use for later
      // pipelines. Vulkan allows this only while their layouts are compatible for set 0.
      if (!bound.view_bound) {
        gpu::cmd_bind_sets(cmd, p, 0, std::span(&view_set, 1));
        bound.view_bound = true;
      }
      // A different layout can disturb set 1, so the material is forgotten and bound again even if
      // it is the same one.
      if (p.layout != bound.layout) {
        bound.layout = p.layout;
        bound.material = nullptr;
      }
    }
    VkDescriptorSet_T* material = info.inst->sets[rw.frame_slot];
    if (material != bound.material) {
      gpu::cmd_bind_sets(cmd, p, 1, std::span(&material, 1));
      bound.material = material;
    }
    if (info.mesh) {
      const GpuMesh& mesh = *info.mesh;
      // Meshes share large blocks, so a block is bound once and each mesh is picked out by its
      // offsets in the draw call. The dynamic block also needs the base offset of its data in the
      // current frame.
      if (mesh.block != bound.block) {
        const gpu::Buffer* buffer = mesh_block_buffer(rw, mesh.block);
        if (!buffer) continue;
        gpu::cmd_bind_vertex_buffer(cmd, 0, *buffer, mesh.block == kDynamicBlock ? rw.dynamic_vertex_base : 0);
        bound.block = mesh.block;
      }
      if (mesh.index_count > 0 && mesh.index_block != bound.index_block) {
        const gpu::Buffer* buffer = mesh_block_buffer(rw, mesh.index_block);
        if (!buffer) continue;
        gpu::cmd_bind_index_buffer(cmd, *buffer, mesh.index_block == kDynamicBlock ? rw.dynamic_index_base : 0,
                                   gpu::IndexType::uint32);
        bound.index_block = mesh.index_block;
      }
      // The second binding: the slim layout's zeros, or the positions layout's record.
      if (mesh.layout != VertexLayout::full) {
        const std::uint64_t second =
            mesh.layout == VertexLayout::slim ? rw.dynamic_zeros : rw.dynamic_constants_base + mesh.constants_offset;
        if (second != bound.second) {
          gpu::cmd_bind_vertex_buffer(cmd, 1, rw.dynamic_block, second);
          bound.second = second;
        }
      }
      // The buffer is bound at the block's start, so the byte offset has to become a vertex
      // number; it must be a multiple of the stride. With a 48-byte stride, offset 960 is vertex
      // 20. Indices are four bytes each, so offset 400 is index 100.
      const auto first_vertex = static_cast<std::uint32_t>(mesh.vertex_offset / vertex_stride(mesh.layout));
      const bool indexed = mesh.index_count > 0;
      const std::uint32_t first = indexed ? static_cast<std::uint32_t>(mesh.index_offset / 4) : first_vertex;
      const std::uint32_t elements = indexed ? mesh.index_count : mesh.vertex_count;
      // Run boxes describe the mesh as stored. A vertex stage that moves vertices could bring a
      // run into view from outside its box, so such kinds are drawn whole.
      const bool culls = !item.no_cull && rw.kinds[item.kind]->standard_vertex;
      if (culls) mesh.culled_draw = true;
      // Runs are used only if they cover the mesh exactly, with the count rounded up. If a chunk
      // held 300 elements, a mesh of 1000 would need (1000 + 299) / 300 = 4 runs. Any other count
      // falls back to the full draw.
      const bool by_runs = culls && !mesh.chunks.empty() &&
                           mesh.chunks.size() == (elements + kCullChunkElements - 1) / kCullChunkElements;
      if (by_runs) {
        rw.mesh_elements +=
            draw_runs_in_view(cmd, mesh, item.world, s.view_volume, indexed, first, first_vertex, info.instance);
      } else {
        draw_range(cmd, indexed, first, elements, first_vertex, info.instance);
        rw.mesh_elements += elements;
      }
    } else if (item.quads) {
      gpu::TransientSlice vertices, indices;
      // Written anew for each camera, since the quads may turn toward it. If the frame's memory
      // runs out, only this batch is dropped.
      if (!write_quads(rw, *item.quads, item.world, cam.transform->matrix, vertices, indices)) continue;
      gpu::cmd_bind_vertex_buffer(cmd, 0, *vertices.buffer, vertices.offset);
      gpu::cmd_bind_index_buffer(cmd, *indices.buffer, indices.offset, gpu::IndexType::uint32);
      // The quads took over the vertex and index bindings, so the next mesh must bind its block
      // again, even the one used before.
      bound.block = bound.index_block = kNoIndex;
      gpu::cmd_draw_indexed(cmd, static_cast<std::uint32_t>(item.quads->quads.size() * 6), 1, 0, 0, info.instance);
    }
    // Counts items rather than draw calls: a mesh split into several runs adds one.
    ++rw.draws;
  }
}

// Sorts the camera's items into `s.opaque`, `s.mask` and `s.transparent`, replacing those of the
// previous camera; they must be recorded before the next call. `samples` and `format` must be
// those of the attachments in use, because pipelines are chosen to match them.
void queue_camera(World& world, RenderWorld& rw, const CameraEntry& cam, std::uint32_t samples, gpu::Format format,
                  const glm::mat4& clip_from_world) {
  DrawScratch& s = rw.scratch;
  s.opaque.clear();
  s.mask.clear();
  s.transparent.clear();
  const glm::mat4& world_from_view = cam.transform->matrix;
  const glm::vec3 eye = glm::vec3(world_from_view[3]);
  const glm::vec3 forward = -glm::vec3(world_from_view[2]);
  const Projection* projection = world.get<Projection>(cam.entity);
  const float far = projection ? projection->far() : 1000.0f;
  const Frustum frustum = Frustum::from_clip_from_world(clip_from_world, eye, forward, far);
  s.view_volume = frustum;
  // A zero normal with distance 1 gives 1 for any point, so this plane rejects nothing. The copy
  // serves the test of single runs in record_phase, while whole items are tested below against the
  // unchanged `frustum`.
  s.view_volume.planes[5] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);  // always on the inner side
  const glm::mat4 view_from_world = glm::inverse(world_from_view);
  // glm indexes by column first, so this gathers the third row. Its dot product with a position is
  // the view-space z, the only coordinate sorting needs.
  const glm::vec4 view_row2(view_from_world[0][2], view_from_world[1][2], view_from_world[2][2], view_from_world[3][2]);
  for (std::uint32_t i = 0; i < rw.items.size(); ++i) {
    const RenderItem& item = rw.items[i];
    ItemInfo& info = s.infos[i];
    if (!info.drawable || (item.layers & cam.layers) == 0) continue;
    if (!item.no_cull && !frustum.intersects_obb(info.aabb, item.world)) continue;
    MaterialKindState& kind = *rw.kinds[item.kind];
    if (!material_ready(world, rw, kind, *info.inst)) continue;
    const std::uint32_t pipeline =
        material_pipeline(world, rw, item.kind, *info.inst, samples, format,
                          info.mesh ? info.mesh->layout : VertexLayout::full, pipeline_view_bits(cam));
    if (pipeline == kNoIndex) continue;
    // Set only after the material and pipeline are ready, so an item inside the view that cannot
    // be drawn yet does not count as visible. Cameras only ever set the mark; prepare_items resets
    // it each frame.
    s.visible[i] = 1;
    const AlphaMode alpha = info.inst->data.alpha_mode;
    PhaseItem pi;
    pi.item = i;
    pi.pipeline = pipeline;
    if (is_transparent(alpha)) {
      // Depth is that of the item's origin, not of its nearest point, and is negative in front of
      // the camera. The bias shifts the order: an item at -10 with a bias of 9 sorts as -1 and is
      // drawn after one at -2.
      pi.depth = glm::dot(view_row2, glm::vec4(glm::vec3(item.world[3]), 1.0f)) + info.inst->data.depth_bias;
      s.transparent.push_back(pi);
    } else {
      // The costliest change leads the key: pipeline from bit 44, material in the 28 bits from 16,
      // vertex block in the low 16. Sorting by it puts items with equal state side by side, which
      // lets record_phase skip binds. Quads use 0xFFFF, having no mesh block.
      pi.key = std::uint64_t{pipeline} << 44 | std::uint64_t{info.material_id & 0xFFFFFFF} << 16 |
               (info.mesh ? info.mesh->block & 0xFFFF : 0xFFFF);
      (alpha == AlphaMode::Mask || alpha == AlphaMode::AlphaToCoverage ? s.mask : s.opaque).push_back(pi);
    }
  }
  // Ties fall back to the item index, so equal keys still give the same order on each run.
  auto by_key = [](const PhaseItem& a, const PhaseItem& b) { return a.key != b.key ? a.key < b.key : a.item < b.item; };
  std::sort(s.opaque.begin(), s.opaque.end(), by_key);
  std::sort(s.mask.begin(), s.mask.end(), by_key);
  // Back to front: the most negative view depth first; ties keep the order they were found in.
  std::sort(s.transparent.begin(), s.transparent.end(), [](const PhaseItem& a, const PhaseItem& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.item < b.item;
  });
}

}  // namespace


// Records the frame into `frame.commands`. Items and lights are prepared once, then the cameras
// run in order, sharing per-target state so that a later camera can draw over an earlier one.
// Visibility is written back last, when all cameras have marked what they drew.
void draw_cameras(World& world, RenderWorld& rw, gpu::Frame& frame) {
  gpu::Context& c = *rw.ctx;
  DrawScratch& s = rw.scratch;
  s.targets.clear();
  s.targets.reserve(16);
  gpu::TransientSlice instances;
  prepare_items(world, rw, instances);
  const Lights& lights = gather_lights(world);

  std::vector<CameraEntry>& cameras = world.local<std::vector<CameraEntry>>();
  cameras.clear();
  for (auto [e, camera, computed, transform, cam3d, cam2d, layers, msaa, fog, tonemapping] :
       world.query<const Camera, const ComputedCamera, const GlobalTransform, Maybe<const Camera3d>,
                   Maybe<const Camera2d>, Maybe<const RenderLayers>, Maybe<const Msaa>, Maybe<const DistanceFog>,
                   Maybe<const Tonemapping>>()) {
    if (!camera.is_active || !computed.valid) continue;
    // Defaults for missing components: layer bit 0 alone, four samples and no tone mapping.
    cameras.push_back({e, &camera, &computed, &transform, cam3d != nullptr, cam2d != nullptr, layers ? layers->mask : 1,
                       msaa ? *msaa : Msaa::Sample4, fog, tonemapping ? *tonemapping : Tonemapping::None});
  }
  // Lower `order` draws first and ends up underneath. The entity index settles ties, so cameras of
  // equal order do not swap places between frames.
  std::stable_sort(cameras.begin(), cameras.end(), [](const CameraEntry& a, const CameraEntry& b) {
    return a.camera->order != b.camera->order ? a.camera->order < b.camera->order : a.entity.index < b.entity.index;
  });

  const ClearColor* clear_res = world.get_resource<ClearColor>();
  const Color default_clear = clear_res ? clear_res->color : ClearColor{}.color;
  gpu::CommandList& cmd = frame.commands;

  for (const CameraEntry& cam : cameras) {
    TargetState* target = target_for(world, rw, frame, cam.camera->target);
    if (!target) continue;
    gpu::Image& color = *target->color;
    const gpu::Format format = color.desc.format;
    const glm::uvec2 size(color.desc.width, color.desc.height);
    // The camera's viewport, clamped to the image actually drawn into.
    const glm::uvec2 vp_pos = glm::min(cam.computed->viewport_position, size);
    // The position is clamped first, so the unsigned subtraction cannot wrap. On an image 800
    // wide, position 600 and width 400 leave 200; position 900 becomes 800, leaving 0, and the
    // camera is skipped.
    const glm::uvec2 vp_size = glm::min(cam.computed->viewport_size, size - vp_pos);
    if (vp_size.x == 0 || vp_size.y == 0) continue;
    const bool full = vp_pos == glm::uvec2(0) && vp_size == size;

    const ClearColorConfig& cc = cam.camera->clear_color;
    const bool clears = cc.kind != ClearColorConfig::Kind::None;
    const Color clear = cc.kind == ClearColorConfig::Kind::Custom ? cc.color : default_clear;
    // A first camera that loads or covers only part of the window would otherwise show undefined
    // or stale pixels around its own. Image targets are not cleared here and keep what they held.
    if (!target->drawn && target->is_window && !(clears && full)) clear_whole(cmd, color, default_clear);

    std::uint32_t samples = supported_samples(c, static_cast<std::uint32_t>(cam.msaa), cam.is_3d);
    const bool loads = !(clears && full);
    // Drawing over what is there needs a multisampled copy of it; without one, draw single-sampled.
    if (samples > 1 && loads && target->msaa_valid != samples) samples = 1;

    gpu::Image* attachment = &color;
    gpu::Image* resolve = nullptr;
    if (samples > 1) {
      attachment = msaa_image(rw, target->key, size, format, samples);
      if (!attachment) {
        attachment = &color;
        // If the multisampled image cannot be made, the camera draws directly into the target. The
        // count has to drop too, because depth and pipelines are chosen by it below.
        samples = 1;
      } else {
        resolve = &color;
      }
    }
    // Requested after the sample count is settled, as colour and depth in one pass must have the
    // same count.
    gpu::Image* depth = cam.is_3d ? depth_image(rw, target->key, size, samples) : nullptr;

    ViewUniform view = make_view(world, cam, lights);
    view.viewport = glm::vec4(glm::vec2(vp_pos), glm::vec2(vp_size));
    auto view_slice = gpu::transient_alloc(c, sizeof(ViewUniform), 0);
    if (!view_slice) continue;
    std::memcpy(view_slice->data, &view, sizeof view);

    if (cam.is_3d) queue_camera(world, rw, cam, samples, format, view.clip_from_world);

    gpu::RenderingDesc pass;
    gpu::ColorAttachment ca;
    ca.image = attachment;
    ca.load = loads ? gpu::LoadOp::load : gpu::LoadOp::clear;
    // Stored even when resolved, so that a later camera on this target can load the samples and go
    // on drawing over them.
    ca.store = gpu::StoreOp::store;
    ca.clear = {clear.r, clear.g, clear.b, clear.a};
    ca.resolve = resolve;
    pass.colors = {ca};
    // Each 3D camera starts with empty depth, so cameras sharing a target do not hide each other's
    // geometry. The depth is not kept after the pass, and after-passes cannot rely on its
    // contents.
    if (depth) pass.depth = gpu::DepthAttachment{depth, gpu::LoadOp::clear, gpu::StoreOp::dont_care, 0.0f};
    gpu::cmd_begin_rendering(cmd, pass);
    gpu::cmd_set_viewport(cmd, static_cast<float>(vp_pos.x), static_cast<float>(vp_pos.y), static_cast<float>(vp_size.x),
                          static_cast<float>(vp_size.y));
    gpu::cmd_set_scissor(cmd, static_cast<std::int32_t>(vp_pos.x), static_cast<std::int32_t>(vp_pos.y), vp_size.x,
                         vp_size.y);
    if (clears && !full) {
      // Only the viewport: what other cameras drew around it stays.
      VkClearAttachment clear_attachment{};
      clear_attachment.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
      clear_attachment.colorAttachment = 0;
      clear_attachment.clearValue.color = {{clear.r, clear.g, clear.b, clear.a}};
      VkClearRect rect{{{static_cast<std::int32_t>(vp_pos.x), static_cast<std::int32_t>(vp_pos.y)}, {vp_size.x, vp_size.y}}, 0, 1};
      vkCmdClearAttachments(cmd.handle, 1, &clear_attachment, 1, &rect);
    }

    CameraPassContext ctx{rw, cmd, cam.entity, *cam.camera, *cam.computed, *target, format, samples, attachment, resolve, depth};
    if (cam.is_3d) {
      VkDescriptorSet_T* view_set = gpu::allocate_frame_set(c, rw.view_layout);
      // Without a descriptor set or instance buffer the 3D draws are left out, but the pass still
      // clears and ends normally.
      if (view_set && instances.buffer) {
        const gpu::DescriptorWrite writes[] = {
            {0, gpu::BindingType::uniform_buffer, 0, view_slice->buffer, view_slice->offset, sizeof(ViewUniform)},
            {1, gpu::BindingType::storage_buffer, 0, instances.buffer, instances.offset, instances.size},
        };
        gpu::write_set(c, view_set, writes);
        BindState bound;
        record_phase(world, rw, cmd, s.opaque, view_set, cam, bound);
        record_phase(world, rw, cmd, s.mask, view_set, cam, bound);
        // Transparent items come last because they blend with what the earlier phases have put
        // down.
        record_phase(world, rw, cmd, s.transparent, view_set, cam, bound);
      }
    }
    if (cam.is_2d) draw_sprites(world, ctx, *view_slice);
    gpu::cmd_end_rendering(cmd);
    target->drawn = true;
    // Records which multisampled copy matches the target now. A single-sampled camera writes past
    // that copy, so the value returns to 0 and later cameras that load will draw single-sampled
    // too.
    target->msaa_valid = samples > 1 ? samples : 0;

    // Hooks run after the camera's pass has ended, and before an image target is made readable by
    // shaders.
    for (CameraPassHook& hook : rw.camera_passes) hook(world, ctx);
    if (!target->is_window) gpu::cmd_transition(cmd, color, gpu::ImageState::shader_read);
  }

  // A window no camera drew still shows the clear colour; with no camera at all, the after-passes
  // (the UI laid out against the bare window) draw onto it as a camera would.
  if (gpu::Image* window = frame.target ? frame.target : (rw.window_image.handle ? &rw.window_image : nullptr)) {
    bool drawn = false;
    for (const TargetState& t : s.targets) drawn |= t.is_window && t.drawn;
    if (!drawn) {
      clear_whole(cmd, *window, default_clear);
      // Hooks run here only if no camera was active. If cameras exist but none reached the window,
      // it is just cleared.
      if (cameras.empty() && !rw.camera_passes.empty()) {
        TargetState target{1, window, true, true, 0};
        const Camera bare;
        ComputedCamera computed;
        computed.valid = true;
        computed.target_size = computed.viewport_size = glm::uvec2(window->desc.width, window->desc.height);
        CameraPassContext ctx{rw, cmd, Entity::null(), bare, computed, target, window->desc.format, 1, window, nullptr, nullptr};
        for (CameraPassHook& hook : rw.camera_passes) hook(world, ctx);
      }
    }
  }

  // ViewVisibility: visible to some camera in this frame.
  s.visible_entities.clear();
  for (std::uint32_t i = 0; i < rw.items.size(); ++i) {
    if (s.visible[i]) s.visible_entities.push_back(rw.items[i].entity);
  }
  // Hiding last frame's entities must come before showing this frame's; the other way round, those
  // seen in both frames would end up hidden. An entity without the component is skipped, and one
  // with several items is written only once.
  for (Entity e : rw.seen_entities) {
    if (const ViewVisibility* v = world.get<ViewVisibility>(e); v && v->visible) world.get_mut<ViewVisibility>(e)->visible = false;
  }
  for (Entity e : s.visible_entities) {
    if (const ViewVisibility* v = world.get<ViewVisibility>(e); v && !v->visible) world.get_mut<ViewVisibility>(e)->visible = true;
  }
  // This frame's list becomes the one to hide next time, and the old buffer is kept for reuse.
  std::swap(rw.seen_entities, s.visible_entities);
}

// Returns the cached multisampled colour image for a target, remade when size or format changes,
// or null if creation fails. The pointer leads into the cache entry, whose contents the cameras of
// a frame share.
gpu::Image* msaa_image(RenderWorld& rw, std::uint64_t key, glm::uvec2 size, gpu::Format format, std::uint32_t samples) {
  // The sample count fills the low four bits, so it must stay below 16. The window, key 1, at 4
  // samples uses slot 20 and at 8 samples slot 24, so both can exist side by side.
  AttachmentCacheEntry& e = rw.msaa_images[key * 16 + samples];
  if (!e.image.handle || e.image.desc.width != size.x || e.image.desc.height != size.y || e.image.desc.format != format) {
    if (e.image.handle) gpu::destroy(*rw.ctx, e.image);
    auto made = gpu::create_image(*rw.ctx, {size.x, size.y, format, 1, samples, gpu::image_usage::color_target});
    if (!made) return nullptr;
    e.image = *made;
  }
  e.last_used = rw.frame;
  return &e.image;
}

// Works as msaa_image does, but the format is fixed and single-sampled cameras use it as well.
gpu::Image* depth_image(RenderWorld& rw, std::uint64_t key, glm::uvec2 size, std::uint32_t samples) {
  AttachmentCacheEntry& e = rw.depth_images[key * 16 + samples];
  if (!e.image.handle || e.image.desc.width != size.x || e.image.desc.height != size.y) {
    if (e.image.handle) gpu::destroy(*rw.ctx, e.image);
    auto made = gpu::create_image(*rw.ctx, {size.x, size.y, gpu::Format::d32_float, 1, samples, gpu::image_usage::depth_target});
    if (!made) return nullptr;
    e.image = *made;
  }
  e.last_used = rw.frame;
  return &e.image;
}

void trim_attachments(RenderWorld& rw) {
  for (auto* cache : {&rw.msaa_images, &rw.depth_images}) {
    for (auto it = cache->begin(); it != cache->end();) {
      // Frees attachments unused for more than 120 frames, such as those of a closed target. One
      // last used in frame 100 survives frame 220 and goes in 221. Erasing returns the next entry,
      // so the loop must not also advance.
      if (rw.frame - it->second.last_used > 120) {
        gpu::destroy(*rw.ctx, it->second.image);
        it = cache->erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace engine::detail
