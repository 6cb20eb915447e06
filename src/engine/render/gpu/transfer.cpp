// Data in and out of the GPU: staged buffer and image uploads, mip generation, read-back.
#include "engine/log/log.hpp"
#include "engine/render/gpu/frame.hpp"
#include "engine/render/gpu/log_target.hpp"
#include "engine/render/gpu/vk_context.hpp"

#include <algorithm>
#include <cstring>

namespace engine::gpu {
namespace {

// A barrier on some mips whose state differs from the image's tracked one.
void mip_barrier(VkCommandBuffer cmd, Image& image, ImageState from, ImageState to,
                 std::uint32_t base, std::uint32_t count) {
  // image_barrier takes its starting state from the image, which holds one value for all mips, so
  // that value is overwritten first. Afterwards the tracked state speaks for these mips only,
  // until the caller puts it right.
  image.state = from;
  image_barrier(cmd, image, to, base, count);
}

// Checks optimal tiling for blitting from, blitting to and linear filtering; all three bits are
// needed, as generate_mips reads and writes the same image with a linear filter.
bool can_blit_linear(const Context& c, Format format) {
  VkFormatProperties props;
  vkGetPhysicalDeviceFormatProperties(c.physical, to_vk(format), &props);
  const VkFormatFeatureFlags need = VK_FORMAT_FEATURE_BLIT_SRC_BIT | VK_FORMAT_FEATURE_BLIT_DST_BIT |
                                    VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT;
  return (props.optimalTilingFeatures & need) == need;
}

// Fills each level from the one above it. Expects at least two levels, all in transfer_dst, with
// level 0 already written. A 5x3 image with three levels goes 5x3, 2x1, 1x1.
void generate_mips(VkCommandBuffer cmd, Image& image) {
  const std::uint32_t levels = image.desc.mip_levels;
  std::int32_t w = static_cast<std::int32_t>(image.desc.width);
  std::int32_t h = static_cast<std::int32_t>(image.desc.height);
  for (std::uint32_t level = 1; level < levels; ++level) {
    // The level just written becomes the source of the next blit; the barrier also makes the blit
    // wait for that write.
    mip_barrier(cmd, image, ImageState::transfer_dst, ImageState::transfer_src, level - 1, 1);
    // Halving rounds down but stops at 1, so a narrow image keeps a valid width while its height
    // still shrinks.
    const std::int32_t nw = std::max(w / 2, 1);
    const std::int32_t nh = std::max(h / 2, 1);
    VkImageBlit blit{};
    blit.srcSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level - 1, 0, 1};
    blit.srcOffsets[1] = {w, h, 1};
    blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, level, 0, 1};
    blit.dstOffsets[1] = {nw, nh, 1};
    vkCmdBlitImage(cmd, image.handle, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, image.handle,
                   VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &blit, VK_FILTER_LINEAR);
    w = nw;
    h = nh;
  }
  // The loop turned every level but the last into a transfer source, so two barriers are needed:
  // with three levels, 0 and 1 leave transfer_src and 2 leaves transfer_dst.
  mip_barrier(cmd, image, ImageState::transfer_src, ImageState::shader_read, 0, levels - 1);
  mip_barrier(cmd, image, ImageState::transfer_dst, ImageState::shader_read, levels - 1, 1);
  image.state = ImageState::shader_read;
}

}  // namespace

bool upload_buffer(Context& c, const Buffer& buffer, std::uint64_t offset,
                   std::span<const std::byte> bytes) {
  // Testing offset first keeps the subtraction from wrapping, and avoids a sum that could
  // overflow. For a 256-byte buffer and offset 250, 6 bytes fit and 10 are refused.
  if (!buffer.handle || offset > buffer.desc.size || bytes.size() > buffer.desc.size - offset) {
    ORV_LOG(error, kLog, "render: upload of {} bytes at {} outside a buffer of {}",
            bytes.size(), offset, buffer.desc.size);
    return false;
  }
  // After the range check, so an empty upload at a bad offset still fails; before staging, because
  // Vulkan does not allow a zero-sized copy.
  if (bytes.empty()) return true;
  if (buffer.allocation.mapped && buffer.desc.memory != MemoryUse::device) {
    std::memcpy(buffer.allocation.mapped + offset, bytes.data(), bytes.size());
    return true;
  }
  if (!(buffer.desc.usage & buffer_usage::transfer_dst)) {
    ORV_LOG(error, kLog, "render: upload into a device buffer without transfer_dst usage");
    return false;
  }
  auto staging = transient_alloc(c, bytes.size(), 16);
  if (!staging) return false;
  // The bytes are copied now, so the caller may reuse its memory on return; the slice itself stays
  // valid until this frame slot comes round again.
  std::memcpy(staging->data, bytes.data(), bytes.size());
  VkBufferCopy region{staging->offset, offset, bytes.size()};
  vkCmdCopyBuffer(upload_commands(c), staging->buffer->handle, buffer.handle, 1, &region);
  return true;
}

bool upload_image(Context& c, Image& image, std::span<const std::byte> pixels,
                  bool want_mips) {
  const ImageDesc& d = image.desc;
  // Widening the width first makes the whole product 64-bit; 65536x65536 would wrap to 0 in 32
  // bits.
  const std::uint64_t expected =
      std::uint64_t{d.width} * d.height * bytes_per_pixel(d.format);
  if (!image.handle || d.samples != 1 || is_depth(d.format) || pixels.size() != expected ||
      !(d.usage & image_usage::sampled)) {
    ORV_LOG(error, kLog, "render: image upload of {} bytes refused ({}x{}, {} expected)",
            pixels.size(), d.width, d.height, expected);
    return false;
  }
  auto staging = transient_alloc(c, pixels.size(), 16);
  if (!staging) return false;
  std::memcpy(staging->data, pixels.data(), pixels.size());

  VkCommandBuffer cmd = upload_commands(c);
  // Old contents are replaced whole: no need to keep them across the transition.
  image.state = ImageState::undefined;
  // The default range covers every mip, so the levels above 0 are also in transfer_dst, as
  // generate_mips expects.
  image_barrier(cmd, image, ImageState::transfer_dst);
  VkBufferImageCopy region{};
  // Row length and image height stay 0, which Vulkan reads as tightly packed rows, matching the
  // size check above.
  region.bufferOffset = staging->offset;
  region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
  region.imageExtent = {d.width, d.height, 1};
  vkCmdCopyBufferToImage(cmd, staging->buffer->handle, image.handle,
                         VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);

  if (want_mips && d.mip_levels > 1) {
    if (can_blit_linear(c, d.format)) {
      // generate_mips ends with all levels in shader_read, so the barrier below must be skipped.
      generate_mips(cmd, image);
      return true;
    }
    ORV_LOG(warn, kLog, "render: format {} cannot be blitted; mips left empty",
            static_cast<int>(d.format));
  }
  image_barrier(cmd, image, ImageState::shader_read);
  return true;
}

std::optional<std::vector<std::uint8_t>> read_back(Context& c, Image& image) {
  const ImageDesc& d = image.desc;
  const bool bgra = d.format == Format::bgra8_unorm || d.format == Format::bgra8_srgb;
  const bool rgba = d.format == Format::rgba8_unorm || d.format == Format::rgba8_srgb;
  if (!image.handle || d.samples != 1 || !(rgba || bgra) ||
      !(d.usage & image_usage::transfer_src)) {
    ORV_LOG(error, kLog,
            "render: read-back needs a single-sample 8-bit RGBA/BGRA image with transfer_src");
    return std::nullopt;
  }
  const std::uint64_t size = std::uint64_t{d.width} * d.height * 4;
  auto buffer = create_buffer(c, {size, buffer_usage::transfer_dst, MemoryUse::readback});
  if (!buffer) return std::nullopt;
  // The lambda captures locals by reference, which works because submit_now waits before
  // returning. The image is left in transfer_src, and later barriers start from there.
  const bool ok = submit_now(c, [&](CommandList& cmd) {
    image_barrier(cmd.handle, image, ImageState::transfer_src);
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {d.width, d.height, 1};
    vkCmdCopyImageToBuffer(cmd.handle, image.handle, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                           buffer->handle, 1, &region);
    // Waiting for the submission does not by itself make the copied bytes visible to the CPU; this
    // barrier does that for the mapped read below.
    VkMemoryBarrier2 to_host{VK_STRUCTURE_TYPE_MEMORY_BARRIER_2};
    to_host.srcStageMask = VK_PIPELINE_STAGE_2_ALL_TRANSFER_BIT;
    to_host.srcAccessMask = VK_ACCESS_2_TRANSFER_WRITE_BIT;
    to_host.dstStageMask = VK_PIPELINE_STAGE_2_HOST_BIT;
    to_host.dstAccessMask = VK_ACCESS_2_HOST_READ_BIT;
    VkDependencyInfo dependency{VK_STRUCTURE_TYPE_DEPENDENCY_INFO};
    dependency.memoryBarrierCount = 1;
    dependency.pMemoryBarriers = &to_host;
    vkCmdPipelineBarrier2(cmd.handle, &dependency);
  });
  // Stays empty if the submission fails, while the buffer is still released on the way out.
  std::optional<std::vector<std::uint8_t>> pixels;
  if (ok) {
    const auto* src = reinterpret_cast<const std::uint8_t*>(buffer->allocation.mapped);
    pixels.emplace(src, src + size);
    if (bgra) {
      // Swaps the first and third byte of each pixel: B, G, R, A of 10, 20, 30, 255 becomes 30,
      // 20, 10, 255.
      for (std::size_t i = 0; i < pixels->size(); i += 4) std::swap((*pixels)[i], (*pixels)[i + 2]);
    }
  }
  // The GPU is done with it (submit_now waited).
  vkDestroyBuffer(c.device, buffer->handle, nullptr);
  free_memory(c, buffer->allocation);
  return pixels;
}

}  // namespace engine::gpu
