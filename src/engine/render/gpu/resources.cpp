/*
 * Creates buffers and images with their memory bound, caches samplers by description, and
 * translates the engine's formats and flags to and from Vulkan's. Creation checks the description,
 * makes the Vulkan object, asks what memory it needs and binds an allocation, undoing the earlier
 * steps if the allocation or the image view fails. Destroying a buffer or image only queues its
 * handles in the current frame slot's doomed list; release_doomed later destroys them and gives
 * their memory back. Samplers stay in the context's cache until destroy_samplers runs.
 */
#include "engine/log/log.hpp"
#include "engine/render/gpu/log_target.hpp"
#include "engine/render/gpu/vk_context.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

namespace engine::gpu {
namespace {

// A usage bit without a line here is dropped silently, so a new bit in buffer_usage needs its own
// test.
VkBufferUsageFlags buffer_usage_flags(std::uint32_t usage) {
  VkBufferUsageFlags flags = 0;
  if (usage & buffer_usage::vertex) flags |= VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
  if (usage & buffer_usage::index) flags |= VK_BUFFER_USAGE_INDEX_BUFFER_BIT;
  if (usage & buffer_usage::uniform) flags |= VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT;
  if (usage & buffer_usage::storage) flags |= VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
  if (usage & buffer_usage::transfer_src) flags |= VK_BUFFER_USAGE_TRANSFER_SRC_BIT;
  if (usage & buffer_usage::transfer_dst) flags |= VK_BUFFER_USAGE_TRANSFER_DST_BIT;
  if (usage & buffer_usage::indirect) flags |= VK_BUFFER_USAGE_INDIRECT_BUFFER_BIT;
  return flags;
}

VkImageUsageFlags image_usage_flags(std::uint32_t usage) {
  VkImageUsageFlags flags = 0;
  if (usage & image_usage::sampled) flags |= VK_IMAGE_USAGE_SAMPLED_BIT;
  if (usage & image_usage::color_target) flags |= VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT;
  if (usage & image_usage::depth_target) flags |= VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT;
  if (usage & image_usage::transfer_src) flags |= VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
  if (usage & image_usage::transfer_dst) flags |= VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  if (usage & image_usage::storage) flags |= VK_IMAGE_USAGE_STORAGE_BIT;
  return flags;
}

VkFilter to_vk(Filter f) { return f == Filter::nearest ? VK_FILTER_NEAREST : VK_FILTER_LINEAR; }

// The switch has no default, so a compiler can warn when an enumerator is added without a case;
// the return after it covers values outside the enum.
VkSamplerAddressMode to_vk(AddressMode m) {
  switch (m) {
    case AddressMode::repeat: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
    case AddressMode::mirrored_repeat: return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
    case AddressMode::clamp_to_edge: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    case AddressMode::clamp_to_border: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_BORDER;
  }
  return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
}

VkBorderColor to_vk(BorderColor b) {
  switch (b) {
    case BorderColor::transparent_black: return VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
    case BorderColor::opaque_black: return VK_BORDER_COLOR_FLOAT_OPAQUE_BLACK;
    case BorderColor::opaque_white: return VK_BORDER_COLOR_FLOAT_OPAQUE_WHITE;
  }
  return VK_BORDER_COLOR_FLOAT_TRANSPARENT_BLACK;
}

// The shifts feed the old seed back in, so the result depends on the order of the calls as well as
// on the values.
template <typename T>
void hash_mix(std::size_t& seed, const T& v) {
  seed ^= std::hash<T>{}(v) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

// The plain cast relies on CompareOp having the same numeric values as VkCompareOp; reordering
// either enum's values would silently change comparisons.
VkCompareOp compare_to_vk(CompareOp op) { return static_cast<VkCompareOp>(op); }

bool is_depth(Format format) { return format == Format::d32_float; }

// Undefined or out-of-range formats give 0, so check before dividing by the result.
std::uint32_t bytes_per_pixel(Format format) {
  switch (format) {
    case Format::undefined: return 0;
    case Format::r8_unorm: return 1;
    case Format::rgba8_unorm:
    case Format::rgba8_srgb:
    case Format::bgra8_unorm:
    case Format::bgra8_srgb:
    case Format::d32_float: return 4;
    case Format::rgba16_float: return 8;
  }
  return 0;
}

VkFormat to_vk(Format format) {
  switch (format) {
    case Format::undefined: return VK_FORMAT_UNDEFINED;
    case Format::r8_unorm: return VK_FORMAT_R8_UNORM;
    case Format::rgba8_unorm: return VK_FORMAT_R8G8B8A8_UNORM;
    case Format::rgba8_srgb: return VK_FORMAT_R8G8B8A8_SRGB;
    case Format::bgra8_unorm: return VK_FORMAT_B8G8R8A8_UNORM;
    case Format::bgra8_srgb: return VK_FORMAT_B8G8R8A8_SRGB;
    case Format::rgba16_float: return VK_FORMAT_R16G16B16A16_SFLOAT;
    case Format::d32_float: return VK_FORMAT_D32_SFLOAT;
  }
  return VK_FORMAT_UNDEFINED;
}

// Reverse of to_vk for the formats the engine knows. Any other Vulkan format becomes undefined,
// which create_image refuses.
Format from_vk(VkFormat format) {
  switch (format) {
    case VK_FORMAT_R8_UNORM: return Format::r8_unorm;
    case VK_FORMAT_R8G8B8A8_UNORM: return Format::rgba8_unorm;
    case VK_FORMAT_R8G8B8A8_SRGB: return Format::rgba8_srgb;
    case VK_FORMAT_B8G8R8A8_UNORM: return Format::bgra8_unorm;
    case VK_FORMAT_B8G8R8A8_SRGB: return Format::bgra8_srgb;
    case VK_FORMAT_R16G16B16A16_SFLOAT: return Format::rgba16_float;
    case VK_FORMAT_D32_SFLOAT: return Format::d32_float;
    default: return Format::undefined;
  }
}

// The one depth format has no stencil part, so the depth aspect alone is enough; a combined
// depth-stencil format would need more here and in is_depth.
VkImageAspectFlags aspect_of(Format format) {
  return is_depth(format) ? VK_IMAGE_ASPECT_DEPTH_BIT : VK_IMAGE_ASPECT_COLOR_BIT;
}

// Levels down to 1x1, set by the longer side: 1024x512 gives bit_width(1024) = 11, and 5x3 gives 3
// (5, 2, 1). The extra 1u makes a zero size count as one level.
std::uint32_t full_mip_count(std::uint32_t width, std::uint32_t height) {
  return static_cast<std::uint32_t>(std::bit_width(std::max({width, height, 1u})));
}

std::optional<Buffer> create_buffer(Context& c, const BufferDesc& desc) {
  if (desc.size == 0 || desc.usage == 0) {
    ORV_LOG(error, kLog, "render: buffer of {} bytes with usage {:#x} refused", desc.size,
            desc.usage);
    return std::nullopt;
  }
  VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
  info.size = desc.size;
  info.usage = buffer_usage_flags(desc.usage);
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  Buffer buffer;
  buffer.desc = desc;
  if (VkResult r = vkCreateBuffer(c.device, &info, nullptr, &buffer.handle); r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateBuffer failed: {}", vk_result_name(r));
    return std::nullopt;
  }
  // Size, alignment and allowed memory types are known only once the buffer exists, so allocation
  // has to follow creation.
  VkMemoryRequirements req;
  vkGetBufferMemoryRequirements(c.device, buffer.handle, &req);
  // Buffers count as linear, which lets the range allocator keep them off pages shared with
  // optimal-tiling images.
  auto allocation = allocate_memory(c, req, desc.memory, RangeKind::linear);
  if (!allocation) {
    vkDestroyBuffer(c.device, buffer.handle, nullptr);
    return std::nullopt;
  }
  buffer.allocation = *allocation;
  vkBindBufferMemory(c.device, buffer.handle, allocation->memory, allocation->offset);
  return buffer;
}

std::optional<Image> create_image(Context& c, const ImageDesc& in) {
  ImageDesc desc = in;
  const std::uint32_t max_dim = c.properties.limits.maxImageDimension2D;
  // Supported sample counts differ between depth and colour formats, so the mask follows the
  // format.
  const std::uint32_t sample_mask =
      is_depth(desc.format) ? c.info.depth_sample_counts : c.info.color_sample_counts;
  // The single-bit test is needed beside the mask test: 3 samples against a mask of 5 (counts 1
  // and 4) would give a non-zero result, though 3 is not a valid count. It also refuses 0.
  if (desc.width == 0 || desc.height == 0 || desc.width > max_dim || desc.height > max_dim ||
      desc.format == Format::undefined || !std::has_single_bit(desc.samples) ||
      !(sample_mask & desc.samples) || desc.usage == 0) {
    ORV_LOG(error, kLog, "render: image {}x{} (format {}, {} samples) refused", desc.width,
            desc.height, static_cast<int>(desc.format), desc.samples);
    return std::nullopt;
  }
  const std::uint32_t full = full_mip_count(desc.width, desc.height);
  // Zero asks for the full chain and larger requests are cut to it: a 256x256 image asked for 20
  // levels gets 9.
  desc.mip_levels = desc.mip_levels == 0 ? full : std::min(desc.mip_levels, full);
  // Vulkan allows only one mip level on a multisampled image.
  if (desc.samples > 1) desc.mip_levels = 1;

  VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
  info.imageType = VK_IMAGE_TYPE_2D;
  info.format = to_vk(desc.format);
  info.extent = {desc.width, desc.height, 1};
  info.mipLevels = desc.mip_levels;
  info.arrayLayers = 1;
  // Each VkSampleCountFlagBits value equals its count (4 samples is bit value 4), so the cast
  // holds for the single-bit values let through above.
  info.samples = static_cast<VkSampleCountFlagBits>(desc.samples);
  info.tiling = VK_IMAGE_TILING_OPTIMAL;
  info.usage = image_usage_flags(desc.usage);
  // Mip generation blits from the image into itself.
  if (desc.mip_levels > 1) info.usage |= VK_IMAGE_USAGE_TRANSFER_SRC_BIT;
  // Sampled images can be filled by copies or blits without the caller asking for transfer_dst.
  if (desc.usage & image_usage::sampled) info.usage |= VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
  info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;

  Image image;
  // Stores the adjusted description, so the image reports the mip count it really has, not the one
  // requested.
  image.desc = desc;
  if (VkResult r = vkCreateImage(c.device, &info, nullptr, &image.handle); r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateImage failed: {}", vk_result_name(r));
    return std::nullopt;
  }
  VkMemoryRequirements req;
  vkGetImageMemoryRequirements(c.device, image.handle, &req);
  // Must agree with the tiling chosen above: a linear kind here would defeat the page separation
  // between buffers and optimal images.
  auto allocation = allocate_memory(c, req, MemoryUse::device, RangeKind::optimal);
  if (!allocation) {
    vkDestroyImage(c.device, image.handle, nullptr);
    return std::nullopt;
  }
  image.allocation = *allocation;
  vkBindImageMemory(c.device, image.handle, allocation->memory, allocation->offset);

  VkImageViewCreateInfo view{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
  view.image = image.handle;
  view.viewType = VK_IMAGE_VIEW_TYPE_2D;
  view.format = info.format;
  // The view covers every mip level and the single array layer.
  view.subresourceRange = {aspect_of(desc.format), 0, desc.mip_levels, 0, 1};
  if (VkResult r = vkCreateImageView(c.device, &view, nullptr, &image.view); r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateImageView failed: {}", vk_result_name(r));
    // Nothing has been submitted with this image yet, so it can be destroyed at once instead of
    // being queued. It goes before its memory, which could otherwise be handed out while still
    // bound.
    vkDestroyImage(c.device, image.handle, nullptr);
    free_memory(c, image.allocation);
    return std::nullopt;
  }
  return image;
}

// Frames in flight may still read the buffer, so its handle and memory are only queued. The reset
// makes a second call on the same object do nothing.
void destroy(Context& c, Buffer& buffer) {
  if (buffer.handle) current_slot(c).doomed.buffers.emplace_back(buffer.handle, buffer.allocation);
  buffer = Buffer{};
}

void destroy(Context& c, Image& image) {
  // An image that is not owned is just forgotten here: its handle and view are left for whoever
  // made them.
  if (image.handle && image.owned) {
    current_slot(c).doomed.images.emplace_back(image.handle, image.view, image.allocation);
  }
  image = Image{};
}

// Call this only when the GPU has finished with everything in the list, since Vulkan forbids
// destroying objects that are in use. Each view goes before its image, and each resource before
// its memory returns to the allocator. Clearing the lists at the end lets the same Doomed be
// filled again.
void release_doomed(Context& c, Doomed& doomed) {
  for (auto& [handle, allocation] : doomed.buffers) {
    vkDestroyBuffer(c.device, handle, nullptr);
    free_memory(c, allocation);
  }
  for (auto& [handle, view, allocation] : doomed.images) {
    if (view) vkDestroyImageView(c.device, view, nullptr);
    vkDestroyImage(c.device, handle, nullptr);
    free_memory(c, allocation);
  }
  for (VkDescriptorSet set : doomed.persistent_sets) {
    // persistent_owner maps a set to the pool it came from, which Vulkan needs to free it. Erasing
    // the entry means a set queued twice is freed once, as the second lookup finds nothing.
    if (auto it = c.persistent_owner.find(set); it != c.persistent_owner.end()) {
      vkFreeDescriptorSets(c.device, it->second, 1, &set);
      c.persistent_owner.erase(it);
    }
  }
  doomed.buffers.clear();
  doomed.images.clear();
  doomed.persistent_sets.clear();
}

std::size_t SamplerDescHash::operator()(const SamplerDesc& d) const {
  std::size_t seed = 0;
  // Packs the enums four bits apart into one integer. A value of 16 or more would spill into the
  // next field, which only causes more collisions, because the map still compares whole
  // descriptions.
  hash_mix(seed, static_cast<int>(d.mag_filter) | static_cast<int>(d.min_filter) << 4 |
                     static_cast<int>(d.mipmap_mode) << 8 | static_cast<int>(d.address_u) << 12 |
                     static_cast<int>(d.address_v) << 16 | static_cast<int>(d.address_w) << 20 |
                     static_cast<int>(d.border) << 24);
  hash_mix(seed, d.lod_bias);
  hash_mix(seed, d.min_lod);
  hash_mix(seed, d.max_lod);
  hash_mix(seed, d.max_anisotropy);
  // The -1 separates a sampler without comparison from one whose compare operator has value 0.
  hash_mix(seed, d.compare ? static_cast<int>(*d.compare) : -1);
  return seed;
}

// Returns the cached sampler for an equal description, or makes one. The cache keeps ownership, so
// callers must not destroy the handle. The key is the description as requested, before the limits
// below are applied, so two requests that differ only above the device's anisotropy limit make two
// samplers.
VkSampler sampler(Context& c, const SamplerDesc& desc) {
  if (auto it = c.samplers.find(desc); it != c.samplers.end()) return it->second;
  VkSamplerCreateInfo info{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
  info.magFilter = to_vk(desc.mag_filter);
  info.minFilter = to_vk(desc.min_filter);
  info.mipmapMode = desc.mipmap_mode == MipmapMode::nearest ? VK_SAMPLER_MIPMAP_MODE_NEAREST
                                                            : VK_SAMPLER_MIPMAP_MODE_LINEAR;
  info.addressModeU = to_vk(desc.address_u);
  info.addressModeV = to_vk(desc.address_v);
  info.addressModeW = to_vk(desc.address_w);
  info.mipLodBias = desc.lod_bias;
  // A request for 16 on a device limited to 8 gets 8. A result of 1 or less turns anisotropy off,
  // and the value passed then falls back to 1.
  const float anisotropy = std::min(desc.max_anisotropy, c.info.max_anisotropy);
  info.anisotropyEnable = c.anisotropy_enabled && anisotropy > 1.0f;
  info.maxAnisotropy = info.anisotropyEnable ? anisotropy : 1.0f;
  info.compareEnable = desc.compare.has_value();
  info.compareOp = desc.compare ? compare_to_vk(*desc.compare) : VK_COMPARE_OP_ALWAYS;
  info.minLod = desc.min_lod;
  // Vulkan requires maxLod to be at least minLod, so a reversed range collapses to min_lod.
  info.maxLod = std::max(desc.min_lod, desc.max_lod);
  info.borderColor = to_vk(desc.border);
  VkSampler handle = VK_NULL_HANDLE;
  // A failure is not cached, so the next request with this description tries again and may log
  // again.
  if (VkResult r = vkCreateSampler(c.device, &info, nullptr, &handle); r != VK_SUCCESS) {
    ORV_LOG(error, kLog, "render: vkCreateSampler failed: {}", vk_result_name(r));
    return VK_NULL_HANDLE;
  }
  c.samplers.emplace(desc, handle);
  return handle;
}

// No submitted work may still use these samplers. Clearing the map keeps a later sampler call from
// returning a destroyed handle.
void destroy_samplers(Context& c) {
  for (auto& [desc, handle] : c.samplers) vkDestroySampler(c.device, handle, nullptr);
  c.samplers.clear();
}

}  // namespace engine::gpu
