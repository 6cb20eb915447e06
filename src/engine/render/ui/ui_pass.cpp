// The UI pass: each camera's UI draw list over its target, after the camera's own passes.
#include "engine/log/log.hpp"
#include "engine/render/gpu/vk_context.hpp"
#include "engine/render/scene/detail/render_world.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/text/atlas.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"

#include <algorithm>
#include <cstring>
#include <span>

namespace engine {
namespace {

using namespace detail;

const std::uint32_t kUiVert[] = {
#include "shaders/ui.vert.spv.inc"
};
const std::uint32_t kUiFrag[] = {
#include "shaders/ui.frag.spv.inc"
};
const std::uint32_t kUiMaterialVert[] = {
#include "shaders/ui_material.vert.spv.inc"
};

// Four floats: the viewport's origin and extent in pixels, as ui_camera_pass pushes them. Both
// kinds of UI pipeline declare this same range.
constexpr std::uint32_t kPushBytes = 16;

// Shared by the built-in and the material pipelines so that both blend alike. Over an opaque
// target the alpha stays 1, since a + 1 × (1 - a) = 1.
gpu::ColorTarget blended_target(gpu::Format format) {
  gpu::ColorTarget t;
  t.format = format;
  t.blend = true;
  t.color = {gpu::BlendFactor::src_alpha, gpu::BlendFactor::one_minus_src_alpha, gpu::BlendOp::add};
  t.alpha = {gpu::BlendFactor::one, gpu::BlendFactor::one_minus_src_alpha, gpu::BlendOp::add};
  return t;
}

// The kinds of quad a batch holds, as ui.frag's kKinds reads them: bit 1 << kind, and the
// textured flag's bit when one of its boxes samples the texture.
constexpr std::uint32_t kAllKinds = 0x1F;

// Gathers what the batch needs so that ui_pipeline can pick a narrower shader: quads of kinds 0
// and 2 give binary 101. Kind values of 4 and up set no bit of their own.
std::uint32_t batch_kinds(std::span<const UiQuad> quads) {
  std::uint32_t kinds = 0;
  for (const UiQuad& q : quads) {
    const std::uint32_t kind = q.flags & ui_quad_flags::kind_mask;
    kinds |= kind < 4 ? 1u << kind : 0u;
    if (q.kind() == UiQuadKind::Rect && q.textured()) kinds |= ui_quad_flags::textured;
  }
  return kinds;
}

// The built-in UI pipeline for the target format, with the shading of `kinds` only.
gpu::Pipeline ui_pipeline(World& world, RenderWorld& rw, gpu::Format format, std::uint32_t kinds = kAllKinds) {
  // Shares one map with ui_material_pipeline, whose keys put the kind index plus one at bit 16.
  // Here the quad kinds start at bit 40 and the format fills the low bits, so the two sorts of key
  // stay apart.
  const std::uint64_t key = std::uint64_t{kinds} << 40 | static_cast<std::uint64_t>(format);
  if (auto it = rw.ui_pipelines.find(key); it != rw.ui_pipelines.end()) return it->second;
  gpu::Context& c = *rw.ctx;
  gpu::PipelineDesc desc;
  desc.vertex = gpu::shader_module(c, kUiVert);
  desc.fragment = gpu::shader_module(c, kUiFrag);
  desc.fragment_constants = {kinds};
  desc.cull_mode = gpu::CullMode::none;
  desc.color_targets = {blended_target(format)};
  desc.set_layouts = {rw.ui_layout, rw.sprite_texture_layout};
  desc.push_constants = {{gpu::shader_stage::all_graphics, 0, kPushBytes}};
  const gpu::Pipeline p = gpu::pipeline(c, desc);
  rw.ui_pipelines.emplace(key, p);
  // Only the variant with every kind reports itself ready, because it can stand in for each
  // narrower one.
  if (p && kinds == kAllKinds) {
    if (PipelineStatus* status = world.get_resource_mut<PipelineStatus>()) status->ready.insert("ui_pipeline");
  }
  return p;
}

// The pipeline for a material drawn in the UI, cached by material kind and target format. It
// returns an empty pipeline while a shader is absent, and the caller then skips the batch.
gpu::Pipeline ui_material_pipeline(World& world, RenderWorld& rw, std::uint32_t kind_index, gpu::Format format) {
  // The added one keeps kind 0 from producing a key that is the bare format: kind 0 gives 0x10000
  // plus the format value.
  const std::uint64_t key = std::uint64_t{kind_index + 1} << 16 | static_cast<std::uint64_t>(format);
  if (auto it = rw.ui_pipelines.find(key); it != rw.ui_pipelines.end()) return it->second;
  MaterialKindState& kind = *rw.kinds[kind_index];
  std::span<const std::uint32_t> vs =
      kind.shaders.vertex.empty() ? std::span<const std::uint32_t>(kUiMaterialVert) : shader_words(world, kind.shaders.vertex, true);
  std::span<const std::uint32_t> fs = shader_words(world, kind.shaders.fragment, false);
  // Returns before anything is cached, so the next draw tries again.
  if (vs.empty() || fs.empty()) return {};  // its Shader asset is not there yet
  gpu::Context& c = *rw.ctx;
  gpu::PipelineDesc desc;
  desc.vertex = gpu::shader_module(c, vs);
  desc.fragment = gpu::shader_module(c, fs);
  desc.cull_mode = gpu::CullMode::none;
  desc.color_targets = {blended_target(format)};
  desc.set_layouts = {rw.ui_layout, kind.set_layout};
  desc.push_constants = {{gpu::shader_stage::all_graphics, 0, kPushBytes}};
  MaterialKey mkey;
  mkey.alpha_mode = AlphaMode::Blend;
  mkey.cull_mode = std::nullopt;
  mkey.color_format = format;
  // Runs after the description is filled in, so the material sees the UI's defaults and can change
  // them.
  kind.desc.specialize(desc, mkey);
  const gpu::Pipeline p = gpu::pipeline(c, desc);
  if (!p) ORV_LOG(warn, kLog, "render: no UI pipeline for {}", kind.desc.name);
  // A failed pipeline is stored as well, so the warning above comes once for each kind and format
  // and not in every frame.
  rw.ui_pipelines.emplace(key, p);
  return p;
}

// Finds the index of a material type among the registered kinds. The ui flag must match too, so a
// type registered only for meshes is not found.
std::optional<std::uint32_t> ui_kind(RenderWorld& rw, TypeKey type) {
  for (std::uint32_t k = 0; k < rw.kinds.size(); ++k) {
    if (rw.kinds[k]->desc.type == type && rw.kinds[k]->desc.ui) return k;
  }
  return std::nullopt;
}

// The glyph atlas pages that changed, copied into their images before anything draws.
void upload_glyph_pages(World& world, RenderWorld& rw) {
  // Looks for dirty pages through const access and takes the resource for writing only when there
  // is something to collect.
  const TextPipeline* text = world.get_resource<TextPipeline>();
  if (!text) return;
  bool dirty = false;
  for (const text::AtlasPage& page : text->atlas.pages) dirty |= page.dirty.has_value();
  if (!dirty) return;
  TextPipeline& pipeline = world.resource_mut<TextPipeline>();
  const std::uint32_t side = pipeline.atlas.config.page_size;
  gpu::Context& c = *rw.ctx;
  for (const text::DirtyRegion& region : text::take_dirty_regions(pipeline.atlas)) {
    if (region.page >= pipeline.atlas.pages.size()) continue;
    const text::AtlasPage& page = pipeline.atlas.pages[region.page];
    const text::AtlasRect r = region.rect;
    // Skips empty regions, regions reaching past the page, and pages with too few pixels; the row
    // copy below depends on these bounds.
    if (r.w == 0 || r.h == 0 || r.x + r.w > side || r.y + r.h > side || page.pixels.size() < std::size_t{side} * side) continue;
    if (rw.glyph_pages.size() <= region.page) rw.glyph_pages.resize(region.page + 1);
    gpu::Image& image = rw.glyph_pages[region.page];
    // A page gets its image on first use, and a new one when the configured page size no longer
    // matches.
    if (!image.handle || image.desc.width != side) {
      if (image.handle) gpu::destroy(c, image);
      auto made = gpu::create_image(c, {side, side, gpu::Format::r8_unorm, 1, 1, gpu::image_usage::sampled});
      if (!made) continue;
      image = *made;
    }
    // One byte per texel, rows packed without gaps: a 20 × 10 region takes 200 bytes.
    auto staging = gpu::transient_alloc(c, std::uint64_t{r.w} * r.h, 16);
    if (!staging) continue;
    for (std::uint32_t row = 0; row < r.h; ++row) {
      // The source advances by whole page rows and the destination by region rows. On a page 1024
      // wide, a region at x 8, y 2 starts at byte 2 × 1024 + 8 = 2056.
      std::memcpy(staging->data + std::size_t{row} * r.w, page.pixels.data() + std::size_t{r.y + row} * side + r.x, r.w);
    }
    VkCommandBuffer cmd = gpu::upload_commands(c);
    gpu::image_barrier(cmd, image, gpu::ImageState::transfer_dst);
    // The zeroed row length and image height tell Vulkan that the buffer is packed to the extent
    // of the copy, which matches the staging rows.
    VkBufferImageCopy copy{};
    copy.bufferOffset = staging->offset;
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    copy.imageOffset = {static_cast<std::int32_t>(r.x), static_cast<std::int32_t>(r.y), 0};
    copy.imageExtent = {r.w, r.h, 1};
    vkCmdCopyBufferToImage(cmd, staging->buffer->handle, image.handle, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &copy);
    // The image has to be back in the shader-read state before the UI pass samples it.
    gpu::image_barrier(cmd, image, gpu::ImageState::shader_read);
  }
}

// Registered by UiRenderPlugin::build to run before the cameras are drawn, so glyphs rasterised
// this frame are in their images when ui_camera_pass needs them.
void before_frame(World& world) {
  RenderWorld* rw = render_world(world);
  if (!rw) return;
  upload_glyph_pages(world, *rw);
  // The window's pipeline exists from the first frame, so a boot picture can wait for it.
  const gpu::Format window_format =
      rw->headless_window ? gpu::Format::bgra8_srgb : gpu::swapchain_format(*rw->ctx);
  // Called with the default set of kinds, since that is the variant that adds the label to
  // PipelineStatus.
  if (window_format != gpu::Format::undefined) ui_pipeline(world, *rw, window_format);
}

// An entry of the cache that ui_camera_pass keeps for a single call. The sets come from the
// frame's allocator, so they must not be kept beyond the frame.
struct TextureSet {
  UiTexture texture;
  VkDescriptorSet_T* set;
};

// Returns the descriptor set for a texture, writing it on first use within the pass. Null means
// the page or image has no GPU copy yet or no set could be allocated; nothing is cached then, and
// the caller skips the batch.
VkDescriptorSet_T* texture_set(RenderWorld& rw, std::vector<TextureSet>& cache, const UiTexture& texture) {
  for (const TextureSet& t : cache) {
    if (t.texture == texture) return t.set;
  }
  const gpu::Image* image = nullptr;
  VkSampler_T* sampler = nullptr;
  if (texture.kind == UiTextureKind::GlyphPage) {
    if (texture.page < rw.glyph_pages.size() && rw.glyph_pages[texture.page].handle) {
      image = &rw.glyph_pages[texture.page];
      sampler = gpu::sampler(*rw.ctx, gpu::SamplerDesc{});
    }
  } else {
    // Any kind other than a glyph page or an image falls back to the default image, so untextured
    // boxes still have something bound.
    const GpuImage* g = gpu_image(rw, texture.kind == UiTextureKind::Image ? texture.image : kDefaultAssetId);
    if (g) {
      image = &g->image;
      sampler = g->sampler;
    }
  }
  if (!image) return nullptr;
  VkDescriptorSet_T* set = gpu::allocate_frame_set(*rw.ctx, rw.sprite_texture_layout);
  if (!set) return nullptr;
  const gpu::DescriptorWrite w{0, gpu::BindingType::combined_image_sampler, 0, nullptr, 0, 0, image, sampler};
  gpu::write_set(*rw.ctx, set, std::span(&w, 1));
  cache.push_back({texture, set});
  return set;
}

template <class T>
std::optional<gpu::TransientSlice> storage_of(gpu::Context& c, const std::vector<T>& items) {
  // Reserves room for at least one element, because a list without gradients still needs a buffer
  // to bind.
  auto slice = gpu::transient_alloc(c, std::max<std::size_t>(items.size(), 1) * sizeof(T), 0);
  if (slice && !items.empty()) std::memcpy(slice->data, items.data(), items.size() * sizeof(T));
  return slice;
}

// Draws one camera's list in batch order. Quads, gradients and stops go into storage buffers bound
// once as set 0; after that each batch changes only the pipeline, set 1 and, for materials, the
// scissor.
void ui_camera_pass(World& world, CameraPassContext& pass) {
  const UiDrawList* lists = world.get_resource<UiDrawList>();
  const UiCameraDrawList* list = lists ? lists->find(pass.camera) : nullptr;
  if (!list || list->quads.empty() || list->batches.empty()) return;
  RenderWorld& rw = pass.rw;
  gpu::Context& c = *rw.ctx;
  // With multisampling the UI goes onto the resolved image, otherwise straight onto the colour
  // image.
  gpu::Image& target = pass.resolve ? *pass.resolve : *pass.color;
  const gpu::Format format = target.desc.format;
  const gpu::Pipeline pipeline = ui_pipeline(world, rw, format);
  auto quads = storage_of(c, list->quads);
  auto gradients = storage_of(c, list->gradients);
  auto stops = storage_of(c, list->gradient_stops);
  VkDescriptorSet_T* set0 = gpu::allocate_frame_set(c, rw.ui_layout);
  // Everything the pass cannot do without is tested before rendering begins, so this return leaves
  // no rendering scope open.
  if (!pipeline || !quads || !gradients || !stops || !set0) return;
  const gpu::DescriptorWrite writes[] = {
      {0, gpu::BindingType::storage_buffer, 0, quads->buffer, quads->offset, quads->size},
      {1, gpu::BindingType::storage_buffer, 0, gradients->buffer, gradients->offset, gradients->size},
      {2, gpu::BindingType::storage_buffer, 0, stops->buffer, stops->offset, stops->size},
  };
  gpu::write_set(c, set0, writes);

  const glm::uvec2 size(target.desc.width, target.desc.height);
  const glm::uvec2 origin = glm::min(pass.computed.viewport_position, size);
  // Clamping the origin first keeps the unsigned subtraction from wrapping. On a target 800 wide,
  // a viewport at 600 that is 400 wide is cut to 200.
  const glm::uvec2 extent = glm::min(pass.computed.viewport_size, size - origin);
  if (extent.x == 0 || extent.y == 0) return;
  gpu::RenderingDesc rendering;
  // Loading keeps what the camera has already drawn under the UI.
  rendering.colors = {{&target, gpu::LoadOp::load, gpu::StoreOp::store, {}, nullptr}};
  gpu::cmd_begin_rendering(pass.cmd, rendering);
  gpu::cmd_set_viewport(pass.cmd, float(origin.x), float(origin.y), float(extent.x), float(extent.y));
  gpu::cmd_set_scissor(pass.cmd, std::int32_t(origin.x), std::int32_t(origin.y), extent.x, extent.y);
  const float push[4] = {float(origin.x), float(origin.y), float(extent.x), float(extent.y)};

  std::vector<TextureSet> textures;
  VkPipelineLayout_T* bound_layout = nullptr;
  VkPipeline_T* bound = nullptr;
  auto bind = [&](const gpu::Pipeline& p) {
    if (p.handle == bound) return;
    gpu::cmd_bind_pipeline(pass.cmd, p);
    // Set 0 and the push constants remain valid across pipelines of the same layout, so they are
    // sent again only when the layout changes. Set 1 is bound by each batch itself.
    if (p.layout != bound_layout) {
      gpu::cmd_bind_sets(pass.cmd, p, 0, std::span(&set0, 1));
      gpu::cmd_push_constants(pass.cmd, p, gpu::shader_stage::all_graphics, 0, std::as_bytes(std::span(push)));
      bound_layout = p.layout;
    }
    bound = p.handle;
  };
  std::uint32_t draws = 0;
  for (const UiBatch& batch : list->batches) {
    if (batch.count == 0 || batch.first + batch.count > list->quads.size()) continue;
    if (batch.material.type) {
      auto kind = ui_kind(rw, batch.material.type);
      if (!kind) continue;
      MaterialInstance* inst = material_instance(rw, *kind, batch.material.id);
      if (!inst || !material_ready(world, rw, *rw.kinds[*kind], *inst)) continue;
      const gpu::Pipeline p = ui_material_pipeline(world, rw, *kind, format);
      if (!p) continue;
      bind(p);
      // Materials keep a set per frame slot, so the one belonging to the frame being recorded is
      // taken.
      VkDescriptorSet_T* material = inst->sets[rw.frame_slot];
      gpu::cmd_bind_sets(pass.cmd, p, 1, std::span(&material, 1));
      // A material's own shader knows nothing of clipping: the scissor does it, quad by quad.
      for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
        const glm::vec4 clip = list->quads[i].clip;
        const glm::vec2 lo = glm::max(glm::vec2(clip.x, clip.y), glm::vec2(0.0f));
        const glm::vec2 hi = glm::min(glm::vec2(clip.z, clip.w), glm::vec2(extent));
        // Written as a negated comparison so that a NaN in the clip is skipped along with an empty
        // rectangle.
        if (!(hi.x > lo.x && hi.y > lo.y)) continue;
        // Rounds outwards to keep partly covered pixels: a clip from 10.3 to 20.2 becomes 10 to
        // 21. Clips are relative to the viewport, so the origin is added below.
        const glm::ivec2 a = glm::ivec2(glm::floor(lo)), b = glm::ivec2(glm::ceil(hi));
        gpu::cmd_set_scissor(pass.cmd, std::int32_t(origin.x) + a.x, std::int32_t(origin.y) + a.y,
                             std::uint32_t(b.x - a.x), std::uint32_t(b.y - a.y));
        // Instance i is the quad's index in the whole list, just as batch.first is in the
        // instanced draw further down.
        gpu::cmd_draw(pass.cmd, 6, 1, 0, i);
        ++draws;
      }
      // Restores the full viewport; otherwise the following batches would be cut to the last
      // quad's clip.
      gpu::cmd_set_scissor(pass.cmd, std::int32_t(origin.x), std::int32_t(origin.y), extent.x, extent.y);
      continue;
    }
    VkDescriptorSet_T* tex = texture_set(rw, textures, batch.texture);
    if (!tex) continue;  // a picture not uploaded yet
    const std::span<const UiQuad> quads_of_batch(list->quads.data() + batch.first, batch.count);
    gpu::Pipeline shading = ui_pipeline(world, rw, format, batch_kinds(quads_of_batch));
    // If the narrow variant could not be built, the full one draws the same quads.
    if (!shading) shading = pipeline;
    bind(shading);
    gpu::cmd_bind_sets(pass.cmd, shading, 1, std::span(&tex, 1));
    gpu::cmd_draw(pass.cmd, 6, batch.count, 0, batch.first);
    ++draws;
  }
  gpu::cmd_end_rendering(pass.cmd);
  count_draws(rw, draws);
  // The UI went onto the resolved image only.
  pass.target.msaa_valid = 0;
}

}  // namespace

// Rebuilds the list of UI viewports from the active cameras and picks the default one. It needs
// ComputedCamera to be up to date, hence its place after the camera update.
void ui_viewports_from_cameras(World& world) {
  UiViewports next;
  // Marks the list as made here, so that the branch for no cameras resets only such a list and
  // leaves the UI's own entry alone.
  next.managed = true;
  const std::optional<Entity> window = primary_window(world);
  const WindowStandIn* stand_in = world.get_resource<WindowStandIn>();
  // The marked camera of the highest order, else the highest-order camera on the window.
  std::optional<std::pair<std::int32_t, Entity>> best, marked;
  const auto higher = [](const std::optional<std::pair<std::int32_t, Entity>>& than, std::int32_t order, Entity e) {
    // Compares order first and entity index second, so the choice does not depend on query order:
    // with equal orders, index 9 beats index 5.
    return !than || std::make_pair(order, e.index) > std::make_pair(than->first, than->second.index);
  };
  for (auto [e, camera, computed, is_default] :
       world.query<const Camera, const ComputedCamera, Maybe<const IsDefaultUiCamera>>()) {
    if (!camera.is_active || !computed.valid) continue;
    UiViewport vp;
    vp.camera = e;
    const bool on_window = draws_for_window(camera.target, stand_in);
    // Cameras with other targets are listed too, without a window. They can become the default
    // only when marked.
    if (on_window) vp.window = window;
    vp.physical_origin = glm::vec2(computed.viewport_position);
    vp.physical_size = glm::vec2(computed.viewport_size);
    vp.scale_factor = computed.target_scale_factor;
    vp.order = camera.order;
    next.list.push_back(vp);
    if (is_default && higher(marked, camera.order, e)) marked = {camera.order, e};
    if (on_window && higher(best, camera.order, e)) best = {camera.order, e};
  }
  // A marked camera wins even over an unmarked one of higher order.
  if (marked) best = marked;
  if (next.list.empty()) {
    // No camera: the UI's own window entry stands (the renderer draws it onto the bare window).
    const UiViewports* current = world.get_resource<UiViewports>();
    if (current && current->managed) world.resource_mut<UiViewports>() = UiViewports{};
    return;
  }
  if (best) next.default_camera = best->second;
  // Ascending, so cameras of higher order come later; the index settles ties and keeps the list
  // the same from frame to frame, which the comparison below relies on.
  std::stable_sort(next.list.begin(), next.list.end(), [](const UiViewport& a, const UiViewport& b) {
    return a.order != b.order ? a.order < b.order : a.camera.index < b.camera.index;
  });
  world.set_resource_if_neq(std::move(next));
}

// Sets up the viewport system in any case, and the drawing hooks only when a RenderWorld already
// exists. The renderer therefore has to be set up before this runs.
void UiRenderPlugin::build(App& app) {
  if (!app.is_plugin_added<UiPlugin>()) app.add_plugins(UiPlugin{});
  app.configure_sets(PostUpdate, {UiRenderSystems::Viewports})
      .after(CameraUpdateSystems::Update)
      .before(UiSystems::Prepare);
  app.add_systems(PostUpdate, ui_viewports_from_cameras).in_set(UiRenderSystems::Viewports);
  World& world = app.world();
  RenderWorld* rw = render_world(world);
  if (!rw) return;
  // The bindings are quads, gradients and stops, in the order ui_camera_pass writes them. Only the
  // quads are open to the vertex stage as well.
  rw->ui_layout = gpu::descriptor_set_layout(
      *rw->ctx, {{{0, gpu::BindingType::storage_buffer, 1, gpu::shader_stage::all_graphics},
                  {1, gpu::BindingType::storage_buffer, 1, gpu::shader_stage::fragment},
                  {2, gpu::BindingType::storage_buffer, 1, gpu::shader_stage::fragment}}});
  rw->camera_passes.push_back(ui_camera_pass);
  rw->before_frame.push_back(before_frame);
}

}  // namespace engine
