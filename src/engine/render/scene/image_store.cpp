// Image assets on the GPU: made, re-uploaded or remade when their asset changes, dropped with it.
#include "engine/asset/assets.hpp"
#include "engine/log/log.hpp"
#include "engine/render/gpu/vk_context.hpp"
#include "engine/render/scene/detail/render_world.hpp"

namespace engine::detail {

// The switch has no default, so a compiler can warn when a new TextureFormat has no case here; a
// value outside the enumerators ends up as rgba8_unorm.
gpu::Format to_gpu(TextureFormat format) {
  switch (format) {
    case TextureFormat::rgba8_unorm: return gpu::Format::rgba8_unorm;
    case TextureFormat::rgba8_srgb: return gpu::Format::rgba8_srgb;
    case TextureFormat::bgra8_unorm: return gpu::Format::bgra8_unorm;
    case TextureFormat::bgra8_srgb: return gpu::Format::bgra8_srgb;
  }
  return gpu::Format::rgba8_unorm;
}

namespace {

gpu::Filter filter_to_gpu(ImageFilter f) { return f == ImageFilter::nearest ? gpu::Filter::nearest : gpu::Filter::linear; }

gpu::AddressMode address_to_gpu(ImageAddressMode m) {
  switch (m) {
    case ImageAddressMode::repeat: return gpu::AddressMode::repeat;
    case ImageAddressMode::mirrored_repeat: return gpu::AddressMode::mirrored_repeat;
    case ImageAddressMode::clamp_to_edge: return gpu::AddressMode::clamp_to_edge;
    case ImageAddressMode::clamp_to_border: return gpu::AddressMode::clamp_to_border;
  }
  return gpu::AddressMode::clamp_to_edge;
}

// Gives a fresh image defined contents (transparent black) and leaves it ready for sampling.
void clear_new_image(RenderWorld& rw, gpu::Image& image) {
  gpu::Context& c = *rw.ctx;
  VkCommandBuffer cmd = gpu::upload_commands(c);
  // Declaring the old contents undefined lets the barrier discard them, which is fine because the
  // clear overwrites every level.
  image.state = gpu::ImageState::undefined;
  gpu::image_barrier(cmd, image, gpu::ImageState::transfer_dst);
  VkClearColorValue clear{};
  VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, VK_REMAINING_MIP_LEVELS, 0, 1};
  vkCmdClearColorImage(cmd, image.handle, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, &clear, 1, &range);
  gpu::image_barrier(cmd, image, gpu::ImageState::shader_read);
}

// Checks the asset, remakes the GPU image only if its description changed, then uploads pixels and
// refreshes the sampler. A rejected asset returns before rw.images is touched, so an image
// uploaded earlier stays in use.
void update_image(World& world, RenderWorld& rw, AssetId id, const Image& asset) {
  gpu::Context& c = *rw.ctx;
  const std::uint32_t w = asset.width(), h = asset.height();
  const bool has_pixels = !asset.data.pixels.empty();
  if (w == 0 || h == 0) {
    ORV_LOG(warn, kLog, "render: image {} has no size; not drawn", id);
    return;
  }
  // Widening w first makes the product 64-bit on 64-bit builds: 65536x65536 would wrap to 0 in 32
  // bits. A 2x2 image needs exactly 16 bytes. An asset without pixels skips this check.
  if (has_pixels && (asset.data.format != ImageFormat::rgba8 || asset.data.pixels.size() != std::size_t{w} * h * 4)) {
    ORV_LOG(warn, kLog, "render: image {} has {} bytes for {}x{}; not uploaded", id, asset.data.pixels.size(), w, h);
    return;
  }
  gpu::ImageDesc desc;
  desc.width = w;
  desc.height = h;
  desc.format = to_gpu(asset.format);
  // 0 asks for the full mip chain; render targets get a single level even when mipmaps are
  // requested.
  desc.mip_levels = asset.mipmaps && !asset.usage.render_target ? 0 : 1;
  desc.usage = gpu::image_usage::sampled;
  if (asset.usage.render_target) desc.usage |= gpu::image_usage::color_target;
  if (asset.usage.copy_source || asset.usage.render_target) desc.usage |= gpu::image_usage::transfer_src;

  // This inserts an empty entry for a new id, so the failure path below has to erase it again.
  GpuImage& g = rw.images[id];
  const gpu::ImageDesc& old = g.image.desc;
  // The existing image is compared by its real level count, so the 0 request is resolved first.
  const std::uint32_t mips = desc.mip_levels == 0 ? gpu::full_mip_count(w, h) : 1;
  const bool same = g.image.handle && old.width == w && old.height == h && old.format == desc.format &&
                    old.usage == desc.usage && old.mip_levels == mips;
  if (!same) {
    if (g.image.handle) gpu::destroy(c, g.image);
    auto made = gpu::create_image(c, desc);
    if (!made) {
      // The old image is already destroyed here; dropping the entry makes gpu_image return null,
      // which holds back materials that name it.
      rw.images.erase(id);
      return;
    }
    g.image = *made;
    // material_ready mixes the version into its stamp, so a raised version gets descriptor sets
    // rewritten. Uploading into the same image leaves it alone, as those sets still name the right
    // image.
    g.version += 1;
    if (!has_pixels) clear_new_image(rw, g.image);
  }
  if (has_pixels) gpu::upload_image(c, g.image, std::as_bytes(std::span(asset.data.pixels)), desc.mip_levels != 1);
  g.render_target = asset.usage.render_target;
  if (!g.sampler || !(g.sampler_desc == asset.sampler)) {
    g.sampler_desc = asset.sampler;
    g.sampler = gpu::sampler(c, to_gpu(asset.sampler));
    g.version += 1;
  }
  if (has_pixels && !asset.keep_pixels) {
    // The renderer owns the only copy it needs now.
    if (Image* stored = world.resource_mut<Assets<Image>>().get_mut_untracked(id)) {
      stored->data.pixels.clear();
      stored->data.pixels.shrink_to_fit();
    }
  }
}

}  // namespace

gpu::SamplerDesc to_gpu(const ImageSampler& s) {
  gpu::SamplerDesc d;
  d.mag_filter = filter_to_gpu(s.mag_filter);
  d.min_filter = filter_to_gpu(s.min_filter);
  d.mipmap_mode = s.mipmap_filter == ImageFilter::nearest ? gpu::MipmapMode::nearest : gpu::MipmapMode::linear;
  d.address_u = address_to_gpu(s.address_u);
  d.address_v = address_to_gpu(s.address_v);
  d.address_w = address_to_gpu(s.address_w);
  d.min_lod = s.lod_min;
  d.max_lod = s.lod_max;
  d.max_anisotropy = s.anisotropy;
  return d;
}

// Removal needs no separate handling: sync_images looks each id up and treats a missing asset as
// removed.
void read_image_events(World& world, RenderWorld& rw) {
  for (const AssetEvent<Image>& event : world.read<AssetEvent<Image>>()) {
    if (event.kind != AssetEventKind::unused) rw.dirty_images.insert(event.id);
  }
}

// Acts on what the asset store holds now, not on the kind of event. A rejected or failed image
// also leaves the dirty set, so it is tried again only after another event.
void sync_images(World& world, RenderWorld& rw) {
  if (rw.dirty_images.empty()) return;
  const Assets<Image>* assets = world.get_resource<Assets<Image>>();
  for (AssetId id : rw.dirty_images) {
    const Image* image = assets ? assets->get(id) : nullptr;
    if (!image) {
      if (auto it = rw.images.find(id); it != rw.images.end()) {
        gpu::destroy(*rw.ctx, it->second.image);
        rw.images.erase(it);
      }
      continue;
    }
    update_image(world, rw, id, *image);
  }
  rw.dirty_images.clear();
}

const GpuImage* gpu_image(const RenderWorld& rw, AssetId id) {
  auto it = rw.images.find(id);
  return it == rw.images.end() || !it->second.image.handle ? nullptr : &it->second;
}

GpuImage* gpu_image_mut(RenderWorld& rw, AssetId id) {
  auto it = rw.images.find(id);
  return it == rw.images.end() || !it->second.image.handle ? nullptr : &it->second;
}

}  // namespace engine::detail
