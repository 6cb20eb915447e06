/*
 * Runs a ring of frame slots so that the CPU can record one frame while the GPU still works on
 * earlier ones. begin_frame acquires a swapchain image and opens the drawing commands; end_frame
 * submits, presents, advances c.slot and reclaims the next slot once its fence has signalled. As
 * that slot is ready before end_frame returns, uploads and transient memory can also be used
 * between frames. Uploads have a command buffer of their own, opened on first use and queued ahead
 * of the drawing. create_frame_slots must run before the rest, and nothing here takes a lock on
 * the shared context.
 */
#include "engine/render/gpu/frame.hpp"

#include "engine/log/log.hpp"
#include "engine/render/gpu/log_target.hpp"
#include "engine/render/gpu/vk_context.hpp"

#include <algorithm>

namespace engine::gpu {
namespace {

// Logs a failure and carries on; a caller that has to react tests the result itself.
void check(VkResult r, const char* what) {
  if (r != VK_SUCCESS) ORV_LOG(error, kLog, "render: {} failed: {}", what, vk_result_name(r));
}

// Everything submitted before reads what the uploads wrote, whatever stage reads it.
void upload_to_reads_barrier(VkCommandBuffer cmd) {
  // A global memory barrier, so it covers every buffer and image but changes no image layout. Its
  // effect reaches later command buffers on the same queue, which is how the drawing sees data
  // written in the upload buffer.
  VkMemoryBarrier2 barrier{VK_STRUCTURE_TYPE_MEMORY_BARRIER_2};
  barrier.srcStageMask = VK_PIPELINE_STAGE_2_ALL_TRANSFER_BIT;
  barrier.srcAccessMask = VK_ACCESS_2_TRANSFER_WRITE_BIT;
  barrier.dstStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
  barrier.dstAccessMask = VK_ACCESS_2_MEMORY_READ_BIT | VK_ACCESS_2_MEMORY_WRITE_BIT;
  VkDependencyInfo dependency{VK_STRUCTURE_TYPE_DEPENDENCY_INFO};
  dependency.memoryBarrierCount = 1;
  dependency.pMemoryBarriers = &barrier;
  vkCmdPipelineBarrier2(cmd, &dependency);
}

// Uploads may overwrite what earlier frames still read (a mesh rewritten every frame).
void reads_to_upload_barrier(VkCommandBuffer cmd) {
  VkMemoryBarrier2 barrier{VK_STRUCTURE_TYPE_MEMORY_BARRIER_2};
  // srcAccessMask stays 0 because holding a write back until earlier reads are done needs
  // execution order only, with no caches to flush.
  barrier.srcStageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
  barrier.dstStageMask = VK_PIPELINE_STAGE_2_ALL_TRANSFER_BIT;
  barrier.dstAccessMask = VK_ACCESS_2_TRANSFER_WRITE_BIT;
  VkDependencyInfo dependency{VK_STRUCTURE_TYPE_DEPENDENCY_INFO};
  dependency.memoryBarrierCount = 1;
  dependency.pMemoryBarriers = &barrier;
  vkCmdPipelineBarrier2(cmd, &dependency);
}

// Chunks of 4 and 8 MiB become one of 12 MiB, so a frame of the same size next time needs no new
// chunk. The GPU must be done with the slot.
void recycle_transient(Context& c, FrameSlot& slot) {
  // Several chunks last time round: replace them by one that holds it all.
  if (slot.transient.size() > 1) {
    std::uint64_t total = 0;
    for (Buffer& b : slot.transient) {
      total += b.desc.size;
      slot.doomed.buffers.emplace_back(b.handle, b.allocation);
    }
    slot.transient.clear();
    // Released before the new buffer is made, so the old chunks' memory is already given back when
    // the larger one asks for its own.
    release_doomed(c, slot.doomed);
    BufferDesc desc{total,
                    buffer_usage::vertex | buffer_usage::index | buffer_usage::uniform |
                        buffer_usage::storage | buffer_usage::transfer_src,
                    MemoryUse::upload};
    // On failure the list stays empty, and transient_alloc makes a chunk at the next request.
    if (auto b = create_buffer(c, desc)) slot.transient.push_back(*b);
  }
  slot.transient_used = 0;
}

// Waits until the GPU is done with the slot's last frame, then reclaims what it held.
void prepare_slot(Context& c, FrameSlot& slot) {
  // This wait has to come first: everything below resets or frees things the slot's last
  // submission may still be using. A slot that has not been submitted yet passes at once, as its
  // fence is created signalled.
  check(vkWaitForFences(c.device, 1, &slot.fence, VK_TRUE, UINT64_MAX), "vkWaitForFences");
  // Resets all command buffers of the pool together, so begin_slot_commands can hand them out
  // again from index 0.
  vkResetCommandPool(c.device, slot.pool, 0);
  slot.command_buffers_used = 0;
  slot.uploads = VK_NULL_HANDLE;
  slot.drawing = VK_NULL_HANDLE;
  release_doomed(c, slot.doomed);
  recycle_transient(c, slot);
  reset_descriptor_pools(c, slot);
}

// A null wait or signal semaphore is left out by setting its count to 0, and a null fence means
// nobody is told of completion. An empty list of commands is valid and just signals the fence,
// which end_frame relies on.
bool submit(Context& c, std::span<const VkCommandBuffer> cmds, VkFence fence,
            VkSemaphore wait = VK_NULL_HANDLE, VkSemaphore signal = VK_NULL_HANDLE) {
  std::vector<VkCommandBufferSubmitInfo> infos;
  for (VkCommandBuffer cmd : cmds) {
    VkCommandBufferSubmitInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_SUBMIT_INFO};
    info.commandBuffer = cmd;
    infos.push_back(info);
  }
  VkSemaphoreSubmitInfo wait_info{VK_STRUCTURE_TYPE_SEMAPHORE_SUBMIT_INFO};
  wait_info.semaphore = wait;
  // Only colour output waits for the acquired image, so earlier stages such as vertex work may
  // start before the image is available.
  wait_info.stageMask = VK_PIPELINE_STAGE_2_COLOR_ATTACHMENT_OUTPUT_BIT;
  VkSemaphoreSubmitInfo signal_info{VK_STRUCTURE_TYPE_SEMAPHORE_SUBMIT_INFO};
  signal_info.semaphore = signal;
  signal_info.stageMask = VK_PIPELINE_STAGE_2_ALL_COMMANDS_BIT;
  VkSubmitInfo2 submit{VK_STRUCTURE_TYPE_SUBMIT_INFO_2};
  submit.commandBufferInfoCount = static_cast<std::uint32_t>(infos.size());
  submit.pCommandBufferInfos = infos.data();
  submit.waitSemaphoreInfoCount = wait ? 1 : 0;
  submit.pWaitSemaphoreInfos = &wait_info;
  submit.signalSemaphoreInfoCount = signal ? 1 : 0;
  submit.pSignalSemaphoreInfos = &signal_info;
  const VkResult r = vkQueueSubmit2(c.queue, 1, &submit, fence);
  check(r, "vkQueueSubmit2");
  return r == VK_SUCCESS;
}

}  // namespace

// frames_in_flight must be at least 1, because end_frame takes the next slot modulo the number of
// slots.
void create_frame_slots(Context& c) {
  c.frames.resize(c.desc.frames_in_flight);
  for (FrameSlot& slot : c.frames) {
    VkCommandPoolCreateInfo pool{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    pool.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
    pool.queueFamilyIndex = c.queue_family;
    check(vkCreateCommandPool(c.device, &pool, nullptr, &slot.pool), "vkCreateCommandPool");
    VkFenceCreateInfo fence{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    // prepare_slot waits on this fence before the slot is first submitted; created unsignalled, it
    // would block there forever.
    fence.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    check(vkCreateFence(c.device, &fence, nullptr, &slot.fence), "vkCreateFence");
    VkSemaphoreCreateInfo semaphore{VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO};
    // The acquire semaphore belongs to the slot, since the image index is not known until the
    // acquire returns. The semaphore that presenting waits on is kept per swapchain image instead.
    check(vkCreateSemaphore(c.device, &semaphore, nullptr, &slot.acquired), "vkCreateSemaphore");
    // At least 65536 bytes, even when the configured size is 0.
    BufferDesc desc{std::max<std::uint64_t>(c.desc.transient_bytes_per_frame, 1 << 16),
                    buffer_usage::vertex | buffer_usage::index | buffer_usage::uniform |
                        buffer_usage::storage | buffer_usage::transfer_src,
                    MemoryUse::upload};
    if (auto b = create_buffer(c, desc)) slot.transient.push_back(*b);
  }
  c.slot = 0;
}

// Chunks go through the doomed list so that release_doomed is the one place that gives back
// buffers and their memory.
void destroy_transient(Context& c, FrameSlot& slot) {
  for (Buffer& b : slot.transient) slot.doomed.buffers.emplace_back(b.handle, b.allocation);
  slot.transient.clear();
  release_doomed(c, slot.doomed);
}

// Frees without waiting on any fence, so the GPU must be idle. Destroying a command pool also
// frees the command buffers allocated from it.
void destroy_frame_slots(Context& c) {
  for (FrameSlot& slot : c.frames) {
    destroy_transient(c, slot);
    release_doomed(c, slot.doomed);
    vkDestroySemaphore(c.device, slot.acquired, nullptr);
    vkDestroyFence(c.device, slot.fence, nullptr);
    vkDestroyCommandPool(c.device, slot.pool, nullptr);
  }
  c.frames.clear();
}

// Hands out the slot's next command buffer and allocates one only when all are taken. A frame with
// uploads, drawing, a flush and more uploads uses three; later rounds reuse them after the pool
// reset.
VkCommandBuffer begin_slot_commands(Context& c, FrameSlot& slot) {
  if (slot.command_buffers_used == slot.command_buffers.size()) {
    VkCommandBufferAllocateInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    info.commandPool = slot.pool;
    info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    info.commandBufferCount = 1;
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    check(vkAllocateCommandBuffers(c.device, &info, &cmd), "vkAllocateCommandBuffers");
    slot.command_buffers.push_back(cmd);
  }
  VkCommandBuffer cmd = slot.command_buffers[slot.command_buffers_used++];
  VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  vkBeginCommandBuffer(cmd, &begin);
  return cmd;
}

// Do not keep the returned buffer across flush_uploads, wait_idle, submit_now or end_frame, which
// close it. An upload recorded halfway through a frame still runs before all of that frame's
// drawing, so earlier draws see the new data too.
VkCommandBuffer upload_commands(Context& c) {
  FrameSlot& slot = current_slot(c);
  if (!slot.uploads) {
    slot.uploads = begin_slot_commands(c, slot);
    // Recorded once at the start, this barrier covers every upload that follows in the same
    // buffer.
    reads_to_upload_barrier(slot.uploads);
  }
  return slot.uploads;
}

// Returns null when nothing was uploaded. Otherwise the caller must submit the buffer ahead of the
// commands that read the uploaded data.
VkCommandBuffer close_upload_commands(Context& c) {
  FrameSlot& slot = current_slot(c);
  VkCommandBuffer cmd = slot.uploads;
  if (!cmd) return VK_NULL_HANDLE;
  upload_to_reads_barrier(cmd);
  vkEndCommandBuffer(cmd);
  // Makes the next upload_commands call open a new buffer instead of recording into an ended one.
  slot.uploads = VK_NULL_HANDLE;
  return cmd;
}

void flush_uploads(Context& c) {
  if (VkCommandBuffer cmd = close_upload_commands(c)) {
    // The slot's fence, signalled by its frame's submission later, covers the staging memory.
    submit(c, std::span(&cmd, 1), VK_NULL_HANDLE);
  }
}

// Bumps an offset through the slot's last chunk and adds a chunk when the request does not fit.
// The slice may be written through its mapped pointer and lasts until the slot is recycled. Upload
// memory is host coherent, so no flush is needed.
std::optional<TransientSlice> transient_alloc(Context& c, std::uint64_t size,
                                              std::uint64_t alignment) {
  if (alignment == 0) {
    // The default suits any use of the slice: with a uniform alignment of 256 and a storage
    // alignment of 64, it is 256.
    alignment = std::max<std::uint64_t>({16, c.info.uniform_offset_alignment,
                                         c.info.storage_offset_alignment});
  }
  // A zero-sized request still gets a real buffer and an offset of its own.
  if (size == 0) size = 1;
  FrameSlot& slot = current_slot(c);
  auto fits = [&](const Buffer& b, std::uint64_t used) {
    // Rounds up to the next multiple: used 100 with alignment 64 gives 128.
    const std::uint64_t start = (used + alignment - 1) / alignment * alignment;
    // The first test must come first, because the unsigned subtraction would wrap if start lay
    // past the end of the buffer.
    return start <= b.desc.size && b.desc.size - start >= size;
  };
  if (slot.transient.empty() || !fits(slot.transient.back(), slot.transient_used)) {
    const std::uint64_t last = slot.transient.empty() ? 0 : slot.transient.back().desc.size;
    // Doubling keeps the number of chunks low: after a 4 MiB chunk, a small request gets at least
    // 8 MiB. A request larger than that sets the size itself, with room for its alignment.
    BufferDesc desc{std::max({size + alignment, last * 2, c.desc.transient_bytes_per_frame}),
                    buffer_usage::vertex | buffer_usage::index | buffer_usage::uniform |
                        buffer_usage::storage | buffer_usage::transfer_src,
                    MemoryUse::upload};
    auto b = create_buffer(c, desc);
    if (!b) return std::nullopt;
    slot.transient.push_back(*b);
    // transient_used refers to the last chunk alone; what was left in the one before stays unused
    // until the slot is recycled.
    slot.transient_used = 0;
  }
  const Buffer& buffer = slot.transient.back();
  const std::uint64_t start = (slot.transient_used + alignment - 1) / alignment * alignment;
  slot.transient_used = start + size;
  return TransientSlice{&buffer, start, size, buffer.allocation.mapped + start};
}

// frame_open is set at the very end, so a call that returns nothing leaves no frame to close.
// Uploads already recorded stay with the slot and go out with a later frame or flush.
std::optional<Frame> begin_frame(Context& c) {
  if (c.frame_open) {
    ORV_LOG(error, kLog, "render: begin_frame while a frame is open");
    return std::nullopt;
  }
  FrameSlot& slot = current_slot(c);
  Frame frame;
  frame.slot = c.slot;
  frame.number = c.frame_number;
  if (c.surface) {
    Swapchain& sc = c.swapchain;
    // An out-of-date swapchain gets one more try: the first pass marks it stale, the second
    // remakes it and acquires again. If that fails the same way, there is no target and the frame
    // is skipped.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (sc.stale && !create_swapchain(c)) return std::nullopt;
      if (!sc.handle) return std::nullopt;
      std::uint32_t index = 0;
      const VkResult r =
          vkAcquireNextImageKHR(c.device, sc.handle, UINT64_MAX, slot.acquired, VK_NULL_HANDLE, &index);
      if (r == VK_ERROR_OUT_OF_DATE_KHR) {
        sc.stale = true;
        continue;
      }
      if (r != VK_SUCCESS && r != VK_SUBOPTIMAL_KHR) {
        check(r, "vkAcquireNextImageKHR");
        return std::nullopt;
      }
      // A suboptimal acquire did deliver an image and will signal the semaphore, so the image has
      // to be used.
      if (r == VK_SUBOPTIMAL_KHR) sc.stale = true;  // remade after this frame
      sc.acquired_index = index;
      // The old contents of the image are not kept, so the frame has to draw or clear all it wants
      // to show.
      sc.images[index].state = ImageState::undefined;
      frame.target = &sc.images[index];
      break;
    }
    if (!frame.target) return std::nullopt;
  }
  // Opened after the acquire, so that a skipped frame leaves no command buffer half recorded.
  slot.drawing = begin_slot_commands(c, slot);
  frame.commands = CommandList{slot.drawing, &c};
  c.frame_open = true;
  return frame;
}

bool end_frame(Context& c) {
  if (!c.frame_open) return false;
  c.frame_open = false;
  FrameSlot& slot = current_slot(c);
  Swapchain& sc = c.swapchain;
  // UINT32_MAX marks that no image is acquired.
  const bool presenting = c.surface && sc.acquired_index != UINT32_MAX;
  // Must be the drawing's last command, as presenting needs the image in this state.
  if (presenting) image_barrier(slot.drawing, sc.images[sc.acquired_index], ImageState::present);
  vkEndCommandBuffer(slot.drawing);

  std::vector<VkCommandBuffer> cmds;
  if (VkCommandBuffer uploads = close_upload_commands(c)) cmds.push_back(uploads);
  cmds.push_back(slot.drawing);
  slot.drawing = VK_NULL_HANDLE;
  // Reset just before the submission that signals it. A reset fence without such a submission
  // would make prepare_slot wait forever, which is also why a failed submit is followed by an
  // empty one.
  vkResetFences(c.device, 1, &slot.fence);
  bool ok = submit(c, cmds, slot.fence, presenting ? slot.acquired : VK_NULL_HANDLE,
                   presenting ? sc.rendered[sc.acquired_index] : VK_NULL_HANDLE);
  if (!ok) {
    // Keep the fence usable: an empty submission signals it.
    submit(c, {}, slot.fence);
  }
  if (presenting) {
    VkPresentInfoKHR present{VK_STRUCTURE_TYPE_PRESENT_INFO_KHR};
    // After a failed submission nothing will signal the rendered semaphore, so the present must
    // not wait for it.
    present.waitSemaphoreCount = ok ? 1 : 0;
    present.pWaitSemaphores = &sc.rendered[sc.acquired_index];
    present.swapchainCount = 1;
    present.pSwapchains = &sc.handle;
    present.pImageIndices = &sc.acquired_index;
    const VkResult r = vkQueuePresentKHR(c.queue, &present);
    if (r == VK_ERROR_OUT_OF_DATE_KHR || r == VK_SUBOPTIMAL_KHR) {
      sc.stale = true;
    } else {
      check(r, "vkQueuePresentKHR");
    }
    sc.acquired_index = UINT32_MAX;
  }
  c.frame_number += 1;
  // With two slots this goes 0, 1, 0, 1.
  c.slot = (c.slot + 1) % static_cast<std::uint32_t>(c.frames.size());
  // The CPU may block here until the GPU has finished the frame that last used this slot, which
  // bounds how far it can run ahead.
  prepare_slot(c, current_slot(c));
  return ok;
}

// The callback runs before this returns, and its CommandList must not be kept, as the command
// buffer is freed at the end. True means the GPU has finished, so read-back memory may be read.
bool submit_now(Context& c, const std::function<void(CommandList&)>& record) {
  if (c.frame_open) {
    // The frame's own commands would run after these: order would not match recording.
    ORV_LOG(error, kLog, "render: submit_now while a frame is open");
    return false;
  }
  // Queued first, so the recorded commands see all uploads made so far.
  flush_uploads(c);
  VkCommandBufferAllocateInfo info{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
  info.commandPool = c.immediate_pool;
  info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
  info.commandBufferCount = 1;
  VkCommandBuffer cmd = VK_NULL_HANDLE;
  if (vkAllocateCommandBuffers(c.device, &info, &cmd) != VK_SUCCESS) return false;
  VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
  begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
  vkBeginCommandBuffer(cmd, &begin);
  CommandList list{cmd, &c};
  record(list);
  vkEndCommandBuffer(cmd);
  vkResetFences(c.device, 1, &c.immediate_fence);
  bool ok = submit(c, std::span(&cmd, 1), c.immediate_fence);
  if (ok) {
    const VkResult r = vkWaitForFences(c.device, 1, &c.immediate_fence, VK_TRUE, UINT64_MAX);
    check(r, "vkWaitForFences");
    ok = r == VK_SUCCESS;
  }
  vkFreeCommandBuffers(c.device, c.immediate_pool, 1, &cmd);
  return ok;
}

// Pending uploads are submitted first, because the doomed lists released below may hold staging
// buffers those uploads read from.
void wait_idle(Context& c) {
  flush_uploads(c);
  vkDeviceWaitIdle(c.device);
  // Nothing is in flight: what waited for the GPU can go now, except what an open frame's
  // recording may still name.
  for (std::uint32_t i = 0; i < c.frames.size(); ++i) {
    // With a frame open in slot 1 of two, only slot 0 is released; with no frame open, both are.
    if (i != c.slot || !c.frame_open) release_doomed(c, c.frames[i].doomed);
  }
}

std::uint32_t frames_in_flight(const Context& c) { return static_cast<std::uint32_t>(c.frames.size()); }
std::uint64_t frame_number(const Context& c) { return c.frame_number; }

}  // namespace engine::gpu
