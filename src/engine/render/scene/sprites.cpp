// Sprites of 2D cameras: sorted by z, instanced, one draw per run of sprites sharing an image.
#include "engine/log/log.hpp"
#include "engine/render/scene/detail/builtin_shaders.hpp"
#include "engine/render/scene/detail/render_world.hpp"
#include "engine/render/scene/sprite.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>

namespace engine::detail {
namespace {

// Called by draw_sprites for each camera pass; the pipeline is built the first time a format and
// sample count meet and found in the map after that.
gpu::Pipeline sprite_pipeline(RenderWorld& rw, gpu::Format format, std::uint32_t samples) {
  // The sample count takes the low eight bits and the format the bits above, so format value 5
  // with 4 samples gives 5 × 256 + 4 = 1284. Two pairs stay distinct as long as the sample count
  // is below 256.
  const std::uint32_t key = static_cast<std::uint32_t>(format) << 8 | samples;
  if (auto it = rw.sprite_pipelines.find(key); it != rw.sprite_pipelines.end()) return it->second;
  gpu::Context& c = *rw.ctx;
  gpu::PipelineDesc desc;
  desc.vertex = gpu::shader_module(c, sprite_vertex_spirv());
  desc.fragment = gpu::shader_module(c, sprite_fragment_spirv());
  // A transform with a negative scale reverses the quad's winding, and with culling on such a
  // sprite would vanish.
  desc.cull_mode = gpu::CullMode::none;
  gpu::ColorTarget t;
  t.format = format;
  t.blend = true;
  t.color = {gpu::BlendFactor::src_alpha, gpu::BlendFactor::one_minus_src_alpha, gpu::BlendOp::add};
  // The source factor is one here, not src_alpha, so the target's alpha gathers coverage: alpha
  // 0.5 over an empty target leaves 0.5, where src_alpha would leave 0.25.
  t.alpha = {gpu::BlendFactor::one, gpu::BlendFactor::one_minus_src_alpha, gpu::BlendOp::add};
  desc.color_targets = {t};
  desc.samples = samples;
  // Set 0 is the view and set 1 the texture; draw_sprites binds them by these numbers.
  desc.set_layouts = {rw.view_layout, rw.sprite_texture_layout};
  const gpu::Pipeline p = gpu::pipeline(c, desc);
  rw.sprite_pipelines.emplace(key, p);
  return p;
}

}  // namespace

// Rebuilds the scratch list without regard to any camera; draw_sprites then filters it by layer,
// so this has to run first. The order of the query becomes the order of the list, which later
// breaks ties in z.
void gather_sprites(World& world, RenderWorld& rw) {
  std::vector<SpriteItem>& out = rw.scratch.sprites;
  out.clear();
  for (auto [e, sprite, transform, inherited, layers] :
       world.query<const Sprite, const GlobalTransform, Maybe<const InheritedVisibility>, Maybe<const RenderLayers>>()) {
    // An entity without InheritedVisibility counts as visible.
    if (inherited && !inherited->visible) continue;
    SpriteItem& s = out.emplace_back();
    s.world = transform.matrix;
    s.entity = e;
    s.image = sprite.image.id();
    s.color = {sprite.color.r, sprite.color.g, sprite.color.b, sprite.color.a};
    s.custom_size = sprite.custom_size;
    s.rect = sprite.rect;
    s.anchor = sprite.anchor;
    s.layers = layers ? layers->mask : 1;
    s.flip_x = sprite.flip_x;
    s.flip_y = sprite.flip_y;
  }
}

// Filters and sorts the gathered sprites for one camera, writes an instance per sprite in drawing
// order, then issues a draw per run of equal images. When memory, the pipeline or the view set is
// not to be had, it returns before recording a command.
void draw_sprites(World& world, CameraPassContext& pass, const gpu::TransientSlice& view_uniform) {
  RenderWorld& rw = pass.rw;
  DrawScratch& s = rw.scratch;
  const RenderLayers* cam_layers = world.get<RenderLayers>(pass.camera);
  const std::uint64_t layers = cam_layers ? cam_layers->mask : 1;
  std::vector<std::uint32_t>& order = s.sprite_order;
  order.clear();
  for (std::uint32_t i = 0; i < s.sprites.size(); ++i) {
    // The unchecked dereferences of gpu_image further down rely on this test: a sprite whose image
    // has no GPU copy must not enter the order.
    if ((s.sprites[i].layers & layers) != 0 && gpu_image(rw, s.sprites[i].image)) order.push_back(i);
  }
  if (order.empty()) return;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const float za = s.sprites[a].world[3][2], zb = s.sprites[b].world[3][2];
    // Smaller z is drawn first, so larger z blends on top. std::sort is not stable, so the index
    // decides between equals: z values 0, 0, -1 give the order 2, 0, 1.
    return za != zb ? za < zb : a < b;
  });
  gpu::Context& c = *rw.ctx;
  auto slice = gpu::transient_alloc(c, order.size() * sizeof(InstanceData), 0);
  if (!slice) return;
  auto* out = reinterpret_cast<InstanceData*>(slice->data);
  for (std::size_t k = 0; k < order.size(); ++k) {
    const SpriteItem& sp = s.sprites[order[k]];
    const GpuImage& image = *gpu_image(rw, sp.image);
    const glm::vec2 image_size(image.image.desc.width, image.image.desc.height);
    glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
    glm::vec2 size = image_size;
    // The rect is in texels: (16, 0, 32, 16) of a 64 × 32 image becomes uv (0.25, 0, 0.5, 0.5) and
    // a size of 16 × 16.
    if (sp.rect) {
      uv = glm::vec4(sp.rect->x / image_size.x, sp.rect->y / image_size.y, sp.rect->z / image_size.x,
                     sp.rect->w / image_size.y);
      size = glm::vec2(sp.rect->z - sp.rect->x, sp.rect->w - sp.rect->y);
    }
    if (sp.custom_size) size = *sp.custom_size;
    // A flip swaps texture coordinates only, so size stays as it was and the anchor offset below
    // is unaffected.
    if (sp.flip_x) std::swap(uv.x, uv.z);
    if (sp.flip_y) std::swap(uv.y, uv.w);
    InstanceData d{};
    // The shift is applied in the sprite's local space before scaling. With anchor (0.5, 0.5) and
    // size 10 × 20 the quad moves by (-5, -10), which puts its top right corner on the entity's
    // origin.
    d.world_from_local = glm::scale(glm::translate(sp.world, glm::vec3(-sp.anchor * size, 0.0f)), glm::vec3(size, 1.0f));
    // Sprites are not lit, so the slots for the normal matrix carry the uv rectangle and the tint
    // instead.
    d.normal[0] = uv;
    d.normal[1] = sp.color;
    std::memcpy(out + k, &d, sizeof d);
  }
  const gpu::Pipeline pipeline = sprite_pipeline(rw, pass.format, pass.samples);
  VkDescriptorSet_T* view_set = gpu::allocate_frame_set(c, rw.view_layout);
  if (!pipeline || !view_set) return;
  const gpu::DescriptorWrite writes[] = {
      {0, gpu::BindingType::uniform_buffer, 0, view_uniform.buffer, view_uniform.offset, sizeof(ViewUniform)},
      {1, gpu::BindingType::storage_buffer, 0, slice->buffer, slice->offset, slice->size},
  };
  gpu::write_set(c, view_set, writes);
  gpu::cmd_bind_pipeline(pass.cmd, pipeline);
  gpu::cmd_bind_sets(pass.cmd, pipeline, 0, std::span(&view_set, 1));
  std::size_t first = 0;
  // Only neighbours in the sorted order are merged, because grouping by image would break the
  // blending order: images A, A, B, A take three draws.
  while (first < order.size()) {
    const AssetId image_id = s.sprites[order[first]].image;
    std::size_t end = first + 1;
    while (end < order.size() && s.sprites[order[end]].image == image_id) ++end;
    const GpuImage& image = *gpu_image(rw, image_id);
    VkDescriptorSet_T* texture_set = gpu::allocate_frame_set(c, rw.sprite_texture_layout);
    if (texture_set) {
      const gpu::DescriptorWrite w{0, gpu::BindingType::combined_image_sampler, 0, nullptr, 0, 0, &image.image, image.sampler};
      gpu::write_set(c, texture_set, std::span(&w, 1));
      gpu::cmd_bind_sets(pass.cmd, pipeline, 1, std::span(&texture_set, 1));
      // The first instance is the run's offset into the instance buffer, so a single buffer bound
      // once serves every run.
      gpu::cmd_draw(pass.cmd, 6, static_cast<std::uint32_t>(end - first), 0, static_cast<std::uint32_t>(first));
      count_draws(rw, 1);
    }
    // Moves on even when no texture set was available; that run is left out and the loop still
    // ends.
    first = end;
  }
}

}  // namespace engine::detail
