#pragma once
// Frames in flight. Between end_frame calls, everything recorded (uploads, transient data,
// descriptor sets, destroyed resources) belongs to the current frame slot; end_frame submits the
// slot's uploads then its drawing, presents when a swapchain image was acquired, and moves to the
// next slot, waiting for the GPU to finish the frame that last used it.
#include "engine/render/gpu/commands.hpp"
#include "engine/render/gpu/resources.hpp"
#include "engine/render/gpu/types.hpp"

#include <cstdint>
#include <functional>
#include <optional>

namespace engine::gpu {

struct Frame {
  CommandList commands;
  // The swapchain image to draw into (state undefined; end_frame makes it presentable), or null
  // when the context is headless.
  Image* target = nullptr;
  std::uint32_t slot = 0;
  std::uint64_t number = 0;
};

// Nothing when there is nothing to draw into this time (a minimised window: size 0, or a
// swapchain that could not be made); the caller skips the frame.
std::optional<Frame> begin_frame(Context& context);
// Submits and presents what begin_frame opened. False when the submission failed.
bool end_frame(Context& context);

// The window's drawable size changed: the swapchain is remade before the next frame.
void resize_swapchain(Context& context, Extent2D size);
Extent2D swapchain_extent(const Context& context);
Format swapchain_format(const Context& context);

// Records commands into a one-off command buffer, submits it after the pending uploads and waits
// for it. For loading and read-back; never inside a frame's rendering.
bool submit_now(Context& context, const std::function<void(CommandList&)>& record);

std::uint32_t frames_in_flight(const Context& context);
std::uint64_t frame_number(const Context& context);

}  // namespace engine::gpu
