#pragma once
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"

#include <cstdint>
#include <utility>

namespace orv::dev {

// Under ORV_OFFSCREEN: the image (the window's logical size, 8-bit BGRA sRGB) that stands in for
// the window; every camera draws into it.
struct OffscreenImage {
  engine::Handle<engine::Image> image;
};

// The image's size for a window: its physical size over its scale factor, cut toward zero, at
// least one pixel each way (the renderer cannot draw into an empty image).
inline std::pair<std::uint32_t, std::uint32_t> offscreen_size(std::uint32_t physical_width,
                                                               std::uint32_t physical_height, float scale) {
  const auto cut = [scale](std::uint32_t physical) -> std::uint32_t {
    const float v = float(physical) / scale;
    if (!(v >= 1.0f)) return 1;  // also NaN
    return v >= 4294967295.0f ? 4294967295u : std::uint32_t(v);
  };
  return {cut(physical_width), cut(physical_height)};
}

// Where pictures of the screen are taken and where cameras draw when nothing redirects them: the
// off-screen image when there is one, else the primary window.
inline engine::RenderTarget screen_target(const engine::World& world) {
  if (const auto* off = world.get_resource<OffscreenImage>()) return engine::RenderTarget::to_image(off->image, 1.0f);
  return engine::RenderTarget::primary_window();
}

}  // namespace orv::dev
