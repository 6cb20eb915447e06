#pragma once
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"

namespace orv::dev {

// Under ORV_OFFSCREEN: the image (the window's logical size, 8-bit BGRA sRGB) that stands in for
// the window; every camera draws into it.
struct OffscreenScreen {
  engine::Handle<engine::Image> image;
};

}  // namespace orv::dev
