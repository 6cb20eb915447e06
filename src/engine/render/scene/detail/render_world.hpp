#pragma once
// The renderer's GPU-side state, one resource per app (internal to the render libraries). It owns
// the device; everything else here is freed before it.
#include "engine/asset/asset_id.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/render/gpu/commands.hpp"
#include "engine/render/gpu/context.hpp"
#include "engine/render/gpu/frame.hpp"
#include "engine/render/gpu/pipeline.hpp"
#include "engine/render/gpu/range_allocator.hpp"
#include "engine/render/gpu/resources.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/detail/material_registry.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::detail {

inline constexpr const char* kLog = "engine::render";
inline constexpr std::uint32_t kVertexStride = 64;  // position, normal, uv0, uv1, colour, padding
inline constexpr std::uint32_t kNoIndex = 0xffffffffu;
inline constexpr std::uint32_t kMaxFramesInFlight = 4;
// A mesh of at least kCullChunksFrom runs of kCullChunkElements vertices (indices when indexed)
// keeps each run's bounds: a camera draws only the runs in its view (a map's ground seen from
// close by). Whole triangles per run.
inline constexpr std::uint32_t kCullChunkElements = 96;
inline constexpr std::uint32_t kCullChunksFrom = 8;
static_assert(kCullChunkElements % 3 == 0);

// The vertex layout every mesh is uploaded in.
struct PackedVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv0;
  glm::vec2 uv1;
  glm::vec4 color;
  glm::vec2 padding;
};
static_assert(sizeof(PackedVertex) == kVertexStride);

// The slim layout of meshes rewritten every frame without a second coordinate set: position,
// normal as four 16-bit signed norms (the last 0), uv0, colour as four half floats. The normal
// and colour lose nothing an 8-bit target shows; uv1 is read as zeros from a second binding.
inline constexpr std::uint32_t kSlimVertexStride = 36;

// The positions layout of meshes rewritten every frame whose other attributes are constants:
// the positions alone, and the constants read from a second binding with no stride (a record of
// kConstantsRecord bytes: normal, uv0, uv1 as zeros, 4 bytes unused, colour; all floats, so the
// same values as the full layout).
inline constexpr std::uint32_t kPositionsVertexStride = 12;
inline constexpr std::uint32_t kConstantsRecord = 48;

// How a mesh's vertices are laid out in memory, and so which pipelines draw it.
enum class VertexLayout : std::uint8_t { full, slim, positions };
inline constexpr std::size_t kVertexLayouts = 3;

inline std::uint32_t vertex_stride(VertexLayout layout) {
  switch (layout) {
    case VertexLayout::slim: return kSlimVertexStride;
    case VertexLayout::positions: return kPositionsVertexStride;
    case VertexLayout::full: break;
  }
  return kVertexStride;
}

namespace mesh_flags {
inline constexpr std::uint32_t normals = 1u;
inline constexpr std::uint32_t uv0 = 2u;
inline constexpr std::uint32_t uv1 = 4u;
inline constexpr std::uint32_t colors = 8u;
}  // namespace mesh_flags

// Per-draw data (std430), indexed by the instance index.
struct InstanceData {
  glm::mat4 world_from_local;
  glm::vec4 normal[3];
  glm::uvec4 info;
};
static_assert(sizeof(InstanceData) == 128);

struct ViewDirectional {
  glm::vec4 direction;
  glm::vec4 color;
};
struct ViewPoint {
  glm::vec4 position_range;
  glm::vec4 color;
};
// std140, as shaders/mesh_view.glsl declares it.
struct ViewUniform {
  glm::mat4 clip_from_world;
  glm::mat4 world_from_view;
  glm::mat4 view_from_world;
  glm::mat4 clip_from_view;
  glm::vec4 world_position;
  glm::vec4 viewport;
  glm::vec4 ambient;
  glm::vec4 fog_color;
  glm::vec4 fog_light_color;
  glm::vec4 fog_params;
  glm::uvec4 counts;
  glm::vec4 time;
  ViewDirectional directional[4];
  ViewPoint point[8];
};
static_assert(sizeof(ViewUniform) == 768);

// ---- images

struct GpuImage {
  gpu::Image image;
  ImageSampler sampler_desc;
  VkSampler_T* sampler = nullptr;
  std::uint32_t version = 0;  // changes whenever `image` is a new object
  bool render_target = false;
};

// ---- meshes

struct MeshBlock {
  gpu::Buffer buffer;
  gpu::RangeAllocator ranges;
};

// The block of meshes rewritten in consecutive frames: this frame's own memory.
inline constexpr std::uint32_t kDynamicBlock = 0xfffffffeu;

struct SharedIndexList;

struct GpuMesh {
  std::uint32_t block = kNoIndex;        // the vertices': a MeshBlock, or kDynamicBlock
  std::uint32_t index_block = kNoIndex;  // the indices': the same, or a shared list's block
  std::uint64_t vertex_offset = 0;       // bytes into the block
  std::uint64_t index_offset = 0;        // bytes into the index block (the frame's indices when dynamic)
  std::uint64_t constants_offset = 0;    // positions layout: its record, bytes into the frame's memory
  std::uint64_t uploaded_frame = ~0ull;
  std::uint32_t vertex_count = 0;
  std::uint32_t index_count = 0;    // 0: not indexed
  std::uint32_t flags = 0;
  VertexLayout layout = VertexLayout::full;
  SharedIndexList* shared_indices = nullptr;  // the shared list drawn from (counted in it, so it stays)
  Aabb aabb;
  // A large mesh's bounds per run of kCullChunkElements vertices (indices when indexed), so a
  // camera draws only the runs in its view; empty for smaller meshes.
  std::vector<Aabb> chunks;
  // Whether a camera that culls drew it last frame (or it is new): a mesh rewritten every frame
  // gets its run bounds only then, as only such a camera draws by runs (set while recording).
  mutable bool culled_draw = true;
  bool ready = false;
  bool refused = false;  // logged once; cleared by the next change
};

// A shared index list on the GPU: one copy in a block for every mesh that draws with it, its
// largest index found once.
struct SharedIndexList {
  std::shared_ptr<const std::vector<std::uint32_t>> list;  // held, so its address is not reused
  std::uint32_t block = kNoIndex;  // kNoIndex: no room; its meshes carry copies
  std::uint64_t offset = 0;
  std::uint32_t largest = 0;
  std::uint32_t meshes = 0;        // GpuMeshes drawing from it
  std::uint64_t unused_since = 0;  // the frame its last mesh let go of it
};

// ---- materials

struct MaterialInstance {
  AssetId id;
  MaterialOutput data;
  bool prepared = false;
  std::uint32_t uniform_block = kNoIndex;  // in the uniform pool
  std::uint64_t uniform_offset = 0;        // frames_in_flight copies of `stride` bytes
  std::array<VkDescriptorSet_T*, kMaxFramesInFlight> sets{};
  std::array<std::uint64_t, kMaxFramesInFlight> written_version{};  // what each slot's copy holds
  std::uint64_t version = 1;               // bumps on every change
  std::uint64_t images_stamp = 0;          // sum of the texture images' versions when last checked
  std::uint64_t last_frame = ~0ull;        // frame of the last readiness check
  bool ready_this_frame = false;
  // Cached pipelines for the last view configuration, one per vertex layout.
  std::array<std::uint32_t, kVertexLayouts> view_keys = filled_no_index();
  std::array<std::uint32_t, kVertexLayouts> pipelines = filled_no_index();

  static constexpr std::array<std::uint32_t, kVertexLayouts> filled_no_index() {
    return {kNoIndex, kNoIndex, kNoIndex};
  }
};

struct MaterialKindState {
  MaterialKindDesc desc;
  MaterialShaders shaders;
  bool standard_vertex = false;  // its vertex stage is the standard mesh one
  MaterialLayout layout;
  VkDescriptorSetLayout_T* set_layout = nullptr;
  std::vector<gpu::LayoutBinding> bindings;
  std::vector<std::uint32_t> uniform_offsets;  // per layout entry (uniforms only)
  std::uint32_t uniform_stride = 0;            // one copy of all uniform blocks, aligned
  std::unordered_map<AssetId, std::uint32_t> slots;
  std::vector<MaterialInstance> instances;
  std::vector<std::uint32_t> free_slots;
  std::unordered_set<AssetId> dirty;
  MaterialChanges changes;
  bool shader_missing_logged = false;
};

struct UniformBlock {
  gpu::Buffer buffer;
  gpu::RangeAllocator ranges;
};

// ---- pipelines

struct PipelineKey {
  std::uint32_t kind = 0;
  std::uint32_t bits = 0;
  float depth_bias = 0.0f;
  std::uint8_t alpha = 0;
  std::uint8_t cull = 0;     // 0 none, 1 front, 2 back
  std::uint8_t samples = 1;
  std::uint8_t format = 0;
  VertexLayout layout = VertexLayout::full;
  std::uint32_t view = 0;    // MaterialKey::view
  friend bool operator==(const PipelineKey&, const PipelineKey&) = default;
};
struct PipelineKeyHash {
  std::size_t operator()(const PipelineKey& k) const noexcept;
};

// ---- targets

struct AttachmentCacheEntry {
  gpu::Image image;
  std::uint64_t stored_frame = ~0ull;  // MSAA: the frame whose resolved contents it holds
  std::uint64_t last_used = 0;
};

struct PendingScreenshot {
  Entity request;
  RenderTarget target;
};

// Per-frame working lists, kept to reuse their memory.
struct ItemInfo {
  const GpuMesh* mesh = nullptr;
  MaterialInstance* inst = nullptr;
  Aabb aabb;
  std::uint32_t instance = 0;   // index into the frame's instance data
  std::uint32_t material_id = 0;
  bool drawable = false;
};

struct PhaseItem {
  std::uint64_t key = 0;
  float depth = 0.0f;
  std::uint32_t item = 0;
  std::uint32_t pipeline = 0;
};

struct TargetState {
  std::uint64_t key = 0;
  gpu::Image* color = nullptr;
  bool is_window = false;
  bool drawn = false;
  std::uint32_t msaa_valid = 0;  // the sample count whose MSAA image holds the target's contents
};

struct SpriteItem {
  glm::mat4 world{1.0f};
  Entity entity;
  AssetId image;
  glm::vec4 color{1.0f};
  std::optional<glm::vec2> custom_size;
  std::optional<glm::vec4> rect;
  glm::vec2 anchor{0.0f};
  std::uint64_t layers = 1;
  bool flip_x = false;
  bool flip_y = false;
};

struct DrawScratch {
  std::vector<ItemInfo> infos;
  std::vector<PhaseItem> opaque, mask, transparent;
  std::vector<std::uint8_t> visible;
  std::vector<TargetState> targets;
  std::vector<SpriteItem> sprites;
  std::vector<std::uint32_t> sprite_order;
  std::vector<Entity> visible_entities;
  // The 3D camera being recorded: its view volume without the far side (the projection clips
  // none), for a large mesh's runs.
  Frustum view_volume;
};

// A camera's pass after the 3D passes (the UI pass registers one).
struct CameraPassContext;
using CameraPassHook = std::function<void(World&, CameraPassContext&)>;
using FrameHook = std::function<void(World&)>;

struct RenderWorld {
  gpu::ContextPtr ctx;
  bool headless_window = false;
  std::uint32_t frames_in_flight = 2;

  // The primary window's image when it has no swapchain.
  gpu::Image window_image;
  // A copy of the swapchain image taken for a screenshot before presenting.
  gpu::Image window_capture;
  bool window_captured = false;
  glm::uvec2 window_size{0};
  bool window_cleared_warning = false;

  // Layouts and built-in programs.
  VkDescriptorSetLayout_T* view_layout = nullptr;
  gpu::ShaderModule mesh_vertex;
  gpu::ShaderModule standard_fragment;
  gpu::ShaderModule sprite_vertex;
  gpu::ShaderModule sprite_fragment;
  VkDescriptorSetLayout_T* sprite_texture_layout = nullptr;
  std::uint32_t standard_kind = kNoIndex;

  std::unordered_map<AssetId, GpuImage> images;
  std::unordered_set<AssetId> dirty_images;
  std::vector<MeshBlock> mesh_blocks;
  std::unordered_map<AssetId, GpuMesh> meshes;
  std::unordered_set<AssetId> dirty_meshes;
  std::unordered_map<const std::vector<std::uint32_t>*, SharedIndexList> shared_indices;
  std::vector<AssetId> dynamic_meshes;  // in this frame's memory
  gpu::Buffer dynamic_block;            // this frame's vertex and index memory (a view, not owned)
  std::uint64_t dynamic_vertex_base = 0;
  std::uint64_t dynamic_index_base = 0;
  std::uint64_t dynamic_zeros = 0;  // 16 zero bytes in dynamic_block: slim meshes' uv1
  std::uint64_t dynamic_constants_base = 0;  // the positions layout's records in dynamic_block
  std::vector<std::unique_ptr<MaterialKindState>> kinds;
  std::vector<UniformBlock> uniform_blocks;
  std::unordered_set<AssetId> changed_shaders;

  std::unordered_map<PipelineKey, std::uint32_t, PipelineKeyHash> pipeline_index;
  std::vector<gpu::Pipeline> pipelines;
  std::vector<std::uint32_t> pipeline_layout_ids;  // equal ids: same set layouts
  std::vector<VkPipelineLayout_T*> layout_ids;

  std::unordered_map<std::uint64_t, AttachmentCacheEntry> msaa_images;
  std::unordered_map<std::uint64_t, AttachmentCacheEntry> depth_images;

  std::vector<PendingScreenshot> screenshots;
  std::vector<CameraPassHook> camera_passes;
  std::vector<FrameHook> before_frame;  // with the frame open, before any camera draws

  std::unordered_map<std::uint32_t, gpu::Pipeline> sprite_pipelines;  // by format and samples

  // The UI pass's (render/ui).
  VkDescriptorSetLayout_T* ui_layout = nullptr;
  std::vector<gpu::Image> glyph_pages;
  std::unordered_map<std::uint64_t, gpu::Pipeline> ui_pipelines;

  // Reused every frame.
  std::vector<RenderItem> items;
  DrawScratch scratch;
  std::vector<Entity> seen_entities;
  std::uint32_t draws = 0;  // this frame's, so far
  std::uint64_t mesh_elements = 0;  // this frame's, so far: vertices (indices when indexed) drawn
  bool warned_bad_target = false;
  std::uint64_t frame = 0;
  std::uint32_t frame_slot = 0;
  bool validation = false;
};

// The resource holding it.
struct RenderWorldRes {
  std::shared_ptr<RenderWorld> world;
};

// The current device, or null (no device, or RenderPlugin not added).
RenderWorld* render_world(World& world);

// What a camera pass gets.
struct CameraPassContext {
  RenderWorld& rw;
  gpu::CommandList& cmd;
  Entity camera;
  const Camera& settings;
  const ComputedCamera& computed;
  TargetState& target;
  gpu::Format format;
  std::uint32_t samples;
  gpu::Image* color;     // the attachment (multisampled when samples > 1)
  gpu::Image* resolve;   // the target when color is multisampled
  gpu::Image* depth;     // null for 2D cameras
};

// ---- shared helpers of the implementation files

gpu::Format to_gpu(TextureFormat format);
gpu::SamplerDesc to_gpu(const ImageSampler& sampler);

// Images: reads AssetEvent<Image> into the dirty set; uploads what changed (with a frame open).
void read_image_events(World& world, RenderWorld& rw);
void sync_images(World& world, RenderWorld& rw);
const GpuImage* gpu_image(const RenderWorld& rw, AssetId id);
GpuImage* gpu_image_mut(RenderWorld& rw, AssetId id);

// Meshes.
void read_mesh_events(World& world, RenderWorld& rw);
void sync_meshes(World& world, RenderWorld& rw);
const GpuMesh* gpu_mesh(const RenderWorld& rw, AssetId id);
const gpu::Buffer* mesh_block_buffer(const RenderWorld& rw, std::uint32_t block);
void destroy_meshes(RenderWorld& rw);

// Materials.
std::uint32_t add_material_kind(RenderWorld& rw, MaterialKindDesc desc);
void read_material_events(World& world, RenderWorld& rw);
void sync_materials(World& world, RenderWorld& rw);
// True when the instance can draw this frame (textures ready, set written for this slot).
bool material_ready(World& world, RenderWorld& rw, MaterialKindState& kind, MaterialInstance& inst);
MaterialInstance* material_instance(RenderWorld& rw, std::uint32_t kind, AssetId id);
// The pipeline for an instance in a view; kNoIndex when it cannot be built (logged once). `view`
// is the camera's MaterialKey::view.
std::uint32_t material_pipeline(World& world, RenderWorld& rw, std::uint32_t kind, MaterialInstance& inst,
                                std::uint32_t samples, gpu::Format format, VertexLayout layout = VertexLayout::full,
                                std::uint32_t view = 0);
void destroy_materials(RenderWorld& rw);
// Shader words of a reference: built-in words, or a Shader asset's stage; empty when missing.
std::span<const std::uint32_t> shader_words(World& world, const ShaderRef& ref, bool vertex);

// Drawing.
void draw_cameras(World& world, RenderWorld& rw, gpu::Frame& frame);
void gather_sprites(World& world, RenderWorld& rw);
void draw_sprites(World& world, CameraPassContext& pass, const gpu::TransientSlice& view_uniform);
inline void count_draws(RenderWorld& rw, std::uint32_t n) { rw.draws += n; }

// Attachments.
gpu::Image* msaa_image(RenderWorld& rw, std::uint64_t key, glm::uvec2 size, gpu::Format format, std::uint32_t samples);
gpu::Image* depth_image(RenderWorld& rw, std::uint64_t key, glm::uvec2 size, std::uint32_t samples);
void trim_attachments(RenderWorld& rw);

// Screenshots (after end_frame).
void capture_screenshots(World& world, RenderWorld& rw);

}  // namespace engine::detail
