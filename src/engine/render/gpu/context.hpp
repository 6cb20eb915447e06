#pragma once
// The Vulkan 1.3 device: instance (with validation when asked), the chosen physical device, one
// graphics queue, memory, caches, frames in flight and, when a window is given, its swapchain.
// Everything in the GPU layer takes a Context&; it is not thread-safe (the renderer runs on the
// main thread).
#include "engine/render/gpu/types.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine::gpu {

enum class PresentMode : std::uint8_t {
  fifo,       // waits for vertical blank: never tears (the default)
  mailbox,    // newest frame wins, no tearing; falls back to fifo where missing
  immediate,  // may tear; falls back to fifo where missing
};

struct ContextDesc {
  std::string application_name = "tarnvale";
  // Khronos validation with a debug messenger that counts what it reports (tests assert zero).
  bool validation = false;
  // With a window the context makes a surface and a swapchain; without one it is headless and
  // renders only into images.
  SDL_Window* window = nullptr;
  Extent2D window_size{};  // drawable size in pixels, for the first swapchain
  PresentMode present_mode = PresentMode::fifo;
  std::uint32_t frames_in_flight = 2;
  std::uint64_t memory_block_size = 64ull << 20;    // device-local blocks
  std::uint64_t host_block_size = 16ull << 20;      // host-visible blocks
  std::uint64_t transient_bytes_per_frame = 8ull << 20;  // staging and per-frame data, grows
};

struct DeviceInfo {
  std::string name;
  std::uint32_t api_version = 0;
  bool software = false;          // lavapipe and other CPU implementations
  bool validation_active = false;
  float max_anisotropy = 1.0f;    // 1 when anisotropic filtering is unavailable
  std::uint32_t color_sample_counts = 1;  // bit n set: 2^n samples usable for colour targets
  std::uint32_t depth_sample_counts = 1;
  std::uint64_t uniform_offset_alignment = 256;
  std::uint64_t storage_offset_alignment = 256;
  std::uint64_t buffer_image_granularity = 1;
  std::uint32_t max_image_dimension_2d = 4096;
};

struct ValidationReport {
  std::uint32_t errors = 0;
  std::uint32_t warnings = 0;
  std::vector<std::string> messages;  // the first messages reported, for test failure output
};

struct ContextDeleter {
  void operator()(Context* context) const;
};
using ContextPtr = std::unique_ptr<Context, ContextDeleter>;

struct ContextResult {
  ContextPtr context;  // null on failure
  std::string error;
};

// Loads Vulkan, picks a device (discrete first, then integrated, virtual, CPU) that has Vulkan
// 1.3 with dynamic rendering and synchronization2 and a graphics queue (that can present when a
// window is given) and creates the device.
ContextResult create_context(const ContextDesc& desc);

const DeviceInfo& device_info(const Context& context);
ValidationReport validation_report(const Context& context);
void clear_validation_report(Context& context);

// Waits until the GPU has finished everything submitted, then frees what waited for it.
void wait_idle(Context& context);

// Points the Vulkan loader at Mesa's lavapipe unless the environment already chooses drivers
// (VK_DRIVER_FILES / VK_ICD_FILENAMES), and keeps lavapipe loaded for the process's life so leak
// checkers see its global allocations as reachable. For tests and headless runs with no GPU;
// call before create_context. Returns the ICD file chosen, or an empty string when none was
// found or the environment already chose.
std::string prefer_software_driver();

}  // namespace engine::gpu
