/*
 * Records graphics work into a Vulkan command buffer while keeping the state stored on each image
 * in step with the barriers recorded for it. A table maps an image state to its pipeline stages,
 * access bits and layout; the barrier helper looks up the old and new state there, records the
 * transition and stores the new state. Beginning a rendering pass moves its attachments through
 * that helper first, then starts dynamic rendering and sets the viewport and scissor. Binds and
 * draws pass straight to Vulkan, so draws belong between begin and end, while transitions and
 * buffer copies belong outside.
 */
#include "engine/render/gpu/commands.hpp"

#include "engine/render/gpu/vk_context.hpp"

#include <algorithm>

namespace engine::gpu {
namespace {

// What one ImageState means to Vulkan. The same entry serves as the source half of a barrier when
// the image leaves the state and as the destination half when it enters.
struct StateInfo {
  VkPipelineStageFlags2 stages;
  VkAccessFlags2 access;
  VkImageLayout layout;
  // True when work in this state can modify the image; image_barrier then records a barrier even
  // if the state does not change.
  bool writes;
};

// The depth flag only matters for shader_read, where it picks the read-only layout. Descriptors
// that sample the image must name the same layout.
StateInfo state_info(ImageState state, bool depth) {
  switch (state) {
    case ImageState::undefined:
      // A fresh swapchain image is handed over at colour output (the acquire semaphore's stage).
      return {VK_PIPELINE_STAGE_2_COLOR_ATTACHMENT_OUTPUT_BIT, 0, VK_IMAGE_LAYOUT_UNDEFINED, false};
    case ImageState::color_target:
      return {VK_PIPELINE_STAGE_2_COLOR_ATTACHMENT_OUTPUT_BIT,
              VK_ACCESS_2_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_2_COLOR_ATTACHMENT_WRITE_BIT,
              VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, true};
    case ImageState::depth_target:
      return {VK_PIPELINE_STAGE_2_EARLY_FRAGMENT_TESTS_BIT |
                  VK_PIPELINE_STAGE_2_LATE_FRAGMENT_TESTS_BIT,
              VK_ACCESS_2_DEPTH_STENCIL_ATTACHMENT_READ_BIT |
                  VK_ACCESS_2_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT,
              VK_IMAGE_LAYOUT_DEPTH_ATTACHMENT_OPTIMAL, true};
    // Covers the vertex and fragment stages only, so a read from another stage would not be
    // ordered by this barrier.
    case ImageState::shader_read:
      return {VK_PIPELINE_STAGE_2_VERTEX_SHADER_BIT | VK_PIPELINE_STAGE_2_FRAGMENT_SHADER_BIT,
              VK_ACCESS_2_SHADER_SAMPLED_READ_BIT,
              depth ? VK_IMAGE_LAYOUT_DEPTH_READ_ONLY_OPTIMAL
                    : VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
              false};
    case ImageState::transfer_src:
      return {VK_PIPELINE_STAGE_2_ALL_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_READ_BIT,
              VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, false};
    case ImageState::transfer_dst:
      return {VK_PIPELINE_STAGE_2_ALL_TRANSFER_BIT, VK_ACCESS_2_TRANSFER_WRITE_BIT,
              VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, true};
    // Nothing later in the command buffer waits on a present transition, hence no stage and no
    // access; presentation is ordered by semaphores.
    case ImageState::present:
      return {VK_PIPELINE_STAGE_2_NONE, 0, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, false};
  }
  // Reached only for a value with no case above. Marking it as writing keeps image_barrier from
  // skipping it.
  return {VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT, 0, VK_IMAGE_LAYOUT_GENERAL, true};
}

// Loading keeps earlier contents only if the image did not come from the undefined state, since
// that transition lets the driver discard them.
VkAttachmentLoadOp to_vk(LoadOp op) {
  switch (op) {
    case LoadOp::load: return VK_ATTACHMENT_LOAD_OP_LOAD;
    case LoadOp::clear: return VK_ATTACHMENT_LOAD_OP_CLEAR;
    case LoadOp::dont_care: return VK_ATTACHMENT_LOAD_OP_DONT_CARE;
  }
  return VK_ATTACHMENT_LOAD_OP_DONT_CARE;
}

VkAttachmentStoreOp to_vk(StoreOp op) {
  return op == StoreOp::store ? VK_ATTACHMENT_STORE_OP_STORE : VK_ATTACHMENT_STORE_OP_DONT_CARE;
}

}  // namespace

// Takes the source half of the barrier from image.state and the destination half from `to`. The
// state is one value for the whole image, so a call covering only some mips still records `to` for
// all of them. `to` must not be undefined when a barrier results, because Vulkan forbids that as a
// new layout.
void image_barrier(VkCommandBuffer cmd, Image& image, ImageState to, std::uint32_t base_mip,
                   std::uint32_t mip_count) {
  const bool depth = is_depth(image.desc.format);
  const StateInfo from_info = state_info(image.state, depth);
  const StateInfo to_info = state_info(to, depth);
  // Repeated reads need no ordering: shader_read to shader_read returns here, while color_target
  // to color_target goes on, so that the second pass waits for the first one's writes.
  if (image.state == to && !to_info.writes) return;

  VkImageMemoryBarrier2 barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER_2};
  barrier.srcStageMask = from_info.stages;
  barrier.srcAccessMask = from_info.access;
  barrier.dstStageMask = to_info.stages;
  barrier.dstAccessMask = to_info.access;
  barrier.oldLayout = from_info.layout;
  barrier.newLayout = to_info.layout;
  // Ignoring both families means no queue ownership transfer takes place.
  barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
  barrier.image = image.handle;
  barrier.subresourceRange = {aspect_of(image.desc.format), base_mip, mip_count, 0, 1};
  VkDependencyInfo dependency{VK_STRUCTURE_TYPE_DEPENDENCY_INFO};
  dependency.imageMemoryBarrierCount = 1;
  dependency.pImageMemoryBarriers = &barrier;
  vkCmdPipelineBarrier2(cmd, &dependency);
  // Updated when the command is recorded, not when it runs, so a list that is recorded but never
  // submitted leaves this ahead of the GPU.
  image.state = to;
}

void cmd_transition(CommandList& cmd, Image& image, ImageState to) {
  image_barrier(cmd.handle, image, to);
}

// Barriers come before vkCmdBeginRendering because layout transitions are not allowed inside the
// pass. Every attachment must be at least as large as the first one used, whose size becomes the
// render area.
void cmd_begin_rendering(CommandList& cmd, const RenderingDesc& desc) {
  std::vector<VkRenderingAttachmentInfo> colors;
  colors.reserve(desc.colors.size());
  // Zero width means that no attachment has supplied the size yet.
  Extent2D extent{};
  for (const ColorAttachment& a : desc.colors) {
    // Empty entries are dropped and later ones move down: with {A, null, B}, B becomes colour
    // attachment 1, not 2.
    if (!a.image) continue;
    image_barrier(cmd.handle, *a.image, ImageState::color_target);
    // The resolve is a write at the colour output stage, so its target needs the same state as the
    // drawn image.
    if (a.resolve) image_barrier(cmd.handle, *a.resolve, ImageState::color_target);
    VkRenderingAttachmentInfo info{VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO};
    info.imageView = a.image->view;
    info.imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    if (a.resolve) {
      // Averaging is valid for float and normalised colour formats; Vulkan does not allow it for
      // integer ones.
      info.resolveMode = VK_RESOLVE_MODE_AVERAGE_BIT;
      info.resolveImageView = a.resolve->view;
      info.resolveImageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    }
    info.loadOp = to_vk(a.load);
    info.storeOp = to_vk(a.store);
    info.clearValue.color = {{a.clear.r, a.clear.g, a.clear.b, a.clear.a}};
    colors.push_back(info);
    if (extent.width == 0) extent = a.image->extent();
  }
  // Declared outside the branch because the rendering info points at it until vkCmdBeginRendering
  // returns.
  VkRenderingAttachmentInfo depth{VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO};
  const bool has_depth = desc.depth && desc.depth->image;
  if (has_depth) {
    image_barrier(cmd.handle, *desc.depth->image, ImageState::depth_target);
    depth.imageView = desc.depth->image->view;
    depth.imageLayout = VK_IMAGE_LAYOUT_DEPTH_ATTACHMENT_OPTIMAL;
    depth.loadOp = to_vk(desc.depth->load);
    depth.storeOp = to_vk(desc.depth->store);
    // The stencil value is a filler, as no stencil attachment is passed below.
    depth.clearValue.depthStencil = {desc.depth->clear_depth, 0};
    if (extent.width == 0) extent = desc.depth->image->extent();
  }
  VkRenderingInfo info{VK_STRUCTURE_TYPE_RENDERING_INFO};
  info.renderArea = {{0, 0}, {extent.width, extent.height}};
  info.layerCount = 1;
  info.colorAttachmentCount = static_cast<std::uint32_t>(colors.size());
  info.pColorAttachments = colors.data();
  info.pDepthAttachment = has_depth ? &depth : nullptr;
  vkCmdBeginRendering(cmd.handle, &info);
  cmd_set_viewport(cmd, 0, 0, static_cast<float>(extent.width), static_cast<float>(extent.height));
  cmd_set_scissor(cmd, 0, 0, extent.width, extent.height);
}

void cmd_end_rendering(CommandList& cmd) { vkCmdEndRendering(cmd.handle); }

// For (0, 0, 800, 600) Vulkan gets y = 600 and height = -600, so clip-space +1 lands on row 0 and
// -1 on row 600. It affects only pipelines whose viewport state is dynamic.
void cmd_set_viewport(CommandList& cmd, float x, float y, float width, float height,
                      float min_depth, float max_depth) {
  // Negative height (core since 1.1) turns Vulkan's y-down clip space into y-up.
  VkViewport viewport{x, y + height, width, -height, min_depth, max_depth};
  vkCmdSetViewport(cmd.handle, 0, 1, &viewport);
}

void cmd_set_scissor(CommandList& cmd, std::int32_t x, std::int32_t y, std::uint32_t width,
                     std::uint32_t height) {
  VkRect2D rect{{std::max(x, 0), std::max(y, 0)}, {width, height}};
  vkCmdSetScissor(cmd.handle, 0, 1, &rect);
}

void cmd_bind_pipeline(CommandList& cmd, const Pipeline& pipeline) {
  vkCmdBindPipeline(cmd.handle, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline.handle);
}

// Sets take consecutive slots: first_set 1 with two sets fills slots 1 and 2. There must be
// exactly one dynamic offset for each dynamic descriptor in them, ordered by set and then by
// binding.
void cmd_bind_sets(CommandList& cmd, const Pipeline& pipeline, std::uint32_t first_set,
                   std::span<VkDescriptorSet_T* const> sets,
                   std::span<const std::uint32_t> dynamic_offsets) {
  vkCmdBindDescriptorSets(cmd.handle, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline.layout, first_set,
                          static_cast<std::uint32_t>(sets.size()), sets.data(),
                          static_cast<std::uint32_t>(dynamic_offsets.size()),
                          dynamic_offsets.data());
}

// `stages` goes to Vulkan unchanged as shader stage flags and must agree with the push constant
// ranges in the pipeline's layout. Offset and size must be multiples of 4.
void cmd_push_constants(CommandList& cmd, const Pipeline& pipeline, std::uint32_t stages,
                        std::uint32_t offset, std::span<const std::byte> bytes) {
  vkCmdPushConstants(cmd.handle, pipeline.layout, stages, offset,
                     static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

// Changes a single binding and leaves the others as they were.
void cmd_bind_vertex_buffer(CommandList& cmd, std::uint32_t binding, const Buffer& buffer,
                            std::uint64_t offset) {
  VkBuffer handle = buffer.handle;
  VkDeviceSize off = offset;
  vkCmdBindVertexBuffers(cmd.handle, binding, 1, &handle, &off);
}

// The offset is in bytes and must be a multiple of the index size, 2 or 4.
void cmd_bind_index_buffer(CommandList& cmd, const Buffer& buffer, std::uint64_t offset,
                           IndexType type) {
  vkCmdBindIndexBuffer(cmd.handle, buffer.handle, offset,
                       type == IndexType::uint16 ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32);
}

void cmd_draw(CommandList& cmd, std::uint32_t vertex_count, std::uint32_t instance_count,
              std::uint32_t first_vertex, std::uint32_t first_instance) {
  vkCmdDraw(cmd.handle, vertex_count, instance_count, first_vertex, first_instance);
}

// vertex_offset is added to each index after it is read: index 5 with offset 100 fetches vertex
// 105.
void cmd_draw_indexed(CommandList& cmd, std::uint32_t index_count, std::uint32_t instance_count,
                      std::uint32_t first_index, std::int32_t vertex_offset,
                      std::uint32_t first_instance) {
  vkCmdDrawIndexed(cmd.handle, index_count, instance_count, first_index, vertex_offset,
                   first_instance);
}

// Offsets and size are in bytes, and size must not be zero. No barrier is recorded here, so the
// caller must order the copy against other uses of both buffers.
void cmd_copy_buffer(CommandList& cmd, const Buffer& src, std::uint64_t src_offset,
                     const Buffer& dst, std::uint64_t dst_offset, std::uint64_t size) {
  VkBufferCopy region{src_offset, dst_offset, size};
  vkCmdCopyBuffer(cmd.handle, src.handle, dst.handle, 1, &region);
}

}  // namespace engine::gpu
