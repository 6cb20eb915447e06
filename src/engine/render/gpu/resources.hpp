#pragma once
// Buffers, images, samplers and the ways data reaches them. Resources are plain structs owned by
// the caller; destroy() hands them back to the context, which frees them once no frame in flight
// can still use them.
#include "engine/render/gpu/types.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::gpu {

// A range of one of the context's memory blocks.
struct Allocation {
  VkDeviceMemory_T* memory = nullptr;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::byte* mapped = nullptr;  // host-visible memory only
  std::uint32_t block = 0;
};

struct BufferDesc {
  std::uint64_t size = 0;
  std::uint32_t usage = 0;  // buffer_usage bits
  MemoryUse memory = MemoryUse::device;
};

struct Buffer {
  VkBuffer_T* handle = nullptr;
  Allocation allocation;
  BufferDesc desc;
  std::byte* mapped() const { return allocation.mapped; }
};

struct ImageDesc {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  Format format = Format::rgba8_unorm;
  std::uint32_t mip_levels = 1;  // 0: the full chain down to 1x1
  std::uint32_t samples = 1;     // 1, 2, 4, 8 (see DeviceInfo for what the device has)
  std::uint32_t usage = image_usage::sampled;
};

struct Image {
  VkImage_T* handle = nullptr;
  VkImageView_T* view = nullptr;
  Allocation allocation;
  ImageDesc desc;
  ImageState state = ImageState::undefined;  // what recorded commands left it in
  bool owned = true;                         // swapchain images belong to the swapchain
  Extent2D extent() const { return {desc.width, desc.height}; }
};

struct SamplerDesc {
  Filter mag_filter = Filter::linear;
  Filter min_filter = Filter::linear;
  MipmapMode mipmap_mode = MipmapMode::linear;
  AddressMode address_u = AddressMode::clamp_to_edge;
  AddressMode address_v = AddressMode::clamp_to_edge;
  AddressMode address_w = AddressMode::clamp_to_edge;
  float lod_bias = 0.0f;
  float min_lod = 0.0f;
  float max_lod = 1000.0f;
  float max_anisotropy = 1.0f;  // above 1 turns anisotropic filtering on (clamped to the device)
  std::optional<CompareOp> compare;  // depth-comparison samplers
  BorderColor border = BorderColor::transparent_black;
  friend bool operator==(const SamplerDesc&, const SamplerDesc&) = default;
};

std::uint32_t full_mip_count(std::uint32_t width, std::uint32_t height);

std::optional<Buffer> create_buffer(Context& context, const BufferDesc& desc);
std::optional<Image> create_image(Context& context, const ImageDesc& desc);
// Both release at the end of the frames in flight and leave the struct empty.
void destroy(Context& context, Buffer& buffer);
void destroy(Context& context, Image& image);

// One sampler per description, made on first use and owned by the context.
VkSampler_T* sampler(Context& context, const SamplerDesc& desc);

// Writes bytes into a buffer. Mapped (upload) buffers are written at once: the caller keeps
// frames in flight off the bytes it rewrites. Device buffers are copied through the frame's
// staging ring by the frame's upload commands, which run before its drawing.
bool upload_buffer(Context& context, const Buffer& buffer, std::uint64_t offset,
                   std::span<const std::byte> bytes);

// Fills mip level 0 from tightly packed pixels of the image's format and, when asked and the
// image has more levels, fills the others by linear blits. The image ends in shader_read.
bool upload_image(Context& context, Image& image, std::span<const std::byte> pixels,
                  bool generate_mips);

// Submits the upload commands recorded so far now instead of with the next frame.
void flush_uploads(Context& context);

// Memory of the current frame, host-visible and mapped, usable as vertex, index, uniform or
// storage data by this frame's commands. Valid until this frame slot comes round again.
struct TransientSlice {
  const Buffer* buffer = nullptr;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::byte* data = nullptr;
};
// alignment 0: the device's uniform and storage offset alignment.
std::optional<TransientSlice> transient_alloc(Context& context, std::uint64_t size,
                                              std::uint64_t alignment = 0);

// Copies a single-sample RGBA8/BGRA8 image to CPU memory as RGBA8 rows, top row first. Waits for
// the GPU: meant for screenshots and tests, after end_frame.
std::optional<std::vector<std::uint8_t>> read_back(Context& context, Image& image);

struct MemoryStats {
  std::uint32_t blocks = 0;
  std::uint64_t reserved_bytes = 0;
  std::uint64_t used_bytes = 0;
};
MemoryStats memory_stats(const Context& context);

}  // namespace engine::gpu
