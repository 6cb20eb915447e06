/*
 * Builds Image values on the CPU side from decoded pixels, from a bare size, or as a single white
 * pixel.
 */
#include "engine/asset/image_asset.hpp"

#include <utility>

namespace engine {

Image image_from(ImageData pixels, TextureFormat format, ImageSampler sampler) {
  Image image;
  // Pixels already in rgba8 are moved rather than converted; format is only recorded and reorders
  // no channels.
  image.data = pixels.format == ImageFormat::rgba8 ? std::move(pixels) : to_rgba8(pixels);
  image.format = format;
  image.sampler = sampler;
  return image;
}

Image render_target_image(std::uint32_t width, std::uint32_t height, TextureFormat format) {
  Image image;
  image.data.width = width;
  image.data.height = height;
  image.format = format;
  image.usage = {.sampled = true, .render_target = true, .copy_source = true};
  return image;
}

Image default_image() {
  Image image;
  image.data = ImageData{1, 1, ImageFormat::rgba8, {255, 255, 255, 255}};
  return image;
}

}  // namespace engine
