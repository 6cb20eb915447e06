#pragma once
// The renderer's plugin. It makes the Vulkan device for the primary window (a swapchain; or, for
// a headless window, an image of the window's size drawn every frame), registers meshes,
// standard materials, cameras and visibility, and draws every frame at the end of Last:
//
//   PostUpdate  CameraUpdateSystems     ComputedCamera and projections from the targets
//               VisibilitySystems       InheritedVisibility (after transform propagation)
//   Last        RenderSystems::Flush    asset changes of this frame become AssetEvents now
//               RenderSystems::Render   uploads, culling, sorting, recording, submission,
//                                       screenshots
//
// Without any usable Vulkan device it logs one warning and runs on without drawing; the ECS side
// (cameras, visibility, assets, helpers) works all the same.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/image/image.hpp"
#include "engine/render/scene/camera.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

enum class RenderSystems : std::uint8_t { Flush, Render };

struct RenderPlugin {
  // Follows the window: a headless window is drawn into an image.
  bool gpu = true;                 // false: no device at all (CPU-side tests of render components)
  bool validation = false;         // Khronos validation; counted in RenderDiagnostics
  bool prefer_software = false;    // lavapipe (tests; headless runs under sanitizers)
  bool present_mailbox = false;    // default presentation waits for vertical blank (no tearing)
  std::uint32_t frames_in_flight = 2;
  void build(App& app);
  void finish(App& app);
};

// Resource, present while a device exists: what the boot screen asks of the pipeline cache.
// Pipelines are built when first needed, synchronously, so nothing is ever still compiling.
struct PipelineStatus {
  std::unordered_set<std::string> ready;  // labels of built pipelines ("ui_pipeline", ...)
  bool compiling = false;
  bool is_ready(std::string_view label) const { return ready.contains(std::string(label)); }
};

// Resource, present while a device exists.
struct RenderDiagnostics {
  std::string device_name;
  bool software = false;
  std::uint64_t frames = 0;
  std::uint32_t draws = 0;              // last frame
  std::uint64_t mesh_elements = 0;      // last frame: the meshes' vertices (indices when indexed) drawn
  double prepare_ms = 0.0;              // last frame: uploads, culling, sorting, recording
  double submit_ms = 0.0;               // last frame: submission, and waiting for the frame before
                                        // last to finish (the device's own time on a CPU driver)
  std::uint32_t pipelines = 0;          // in the cache
  std::uint32_t validation_errors = 0;  // since start (validation on)
  std::uint32_t validation_warnings = 0;
  std::vector<std::string> validation_messages;  // the first few
};

// ---- screenshots: the pixels of a target after this frame's drawing

// Component on a request entity (spawned by request_screenshot); the renderer answers after the
// frame it sees it in and despawns the entity.
struct Screenshot {
  RenderTarget target;
};

// Triggered on the request entity (observe<ScreenshotCaptured>) and written as a message. The
// image is RGBA8, top row first; empty (width 0) when the target could not be read.
struct ScreenshotCaptured {
  Entity request;
  ImageData image;
};

// Asks for the pixels of a target (the primary window by default) at the end of this frame.
Entity request_screenshot(World& world, RenderTarget target = RenderTarget::primary_window());

// Writes a captured image as PNG, or JPEG when the path ends in ".jpg"/".jpeg" (quality 90).
// False (logged) when it cannot be encoded or written.
bool save_screenshot(const ImageData& image, const std::string& path);

// The system that draws (for ordering against).
void render_system(World& world);

}  // namespace engine
