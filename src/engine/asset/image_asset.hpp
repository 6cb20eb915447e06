#pragma once
// Image, the asset the renderer turns into textures (it uploads on AssetEvent<Image>). The CPU side
// is the pixels, the texture format, how it is sampled and what it is used for; the codec
// (engine/image) stays free of the ECS.
#include "engine/image/image.hpp"

#include <cstdint>

namespace engine {

enum class TextureFormat : std::uint8_t { rgba8_unorm, rgba8_srgb, bgra8_unorm, bgra8_srgb };

constexpr bool is_srgb(TextureFormat f) { return f == TextureFormat::rgba8_srgb || f == TextureFormat::bgra8_srgb; }

enum class ImageFilter : std::uint8_t { nearest, linear };
enum class ImageAddressMode : std::uint8_t { repeat, mirrored_repeat, clamp_to_edge, clamp_to_border };

struct ImageSampler {
  ImageFilter mag_filter = ImageFilter::linear;
  ImageFilter min_filter = ImageFilter::linear;
  ImageFilter mipmap_filter = ImageFilter::linear;
  ImageAddressMode address_u = ImageAddressMode::clamp_to_edge;
  ImageAddressMode address_v = ImageAddressMode::clamp_to_edge;
  ImageAddressMode address_w = ImageAddressMode::clamp_to_edge;
  float lod_min = 0.0f;
  float lod_max = 32.0f;
  float anisotropy = 1.0f;  // above 1 asks for anisotropic filtering
  friend bool operator==(const ImageSampler&, const ImageSampler&) = default;
};

struct ImageUsage {
  bool sampled = true;
  bool render_target = false;  // cameras may draw into it
  bool copy_source = false;    // its pixels may be read back (screenshots, tests)
  friend bool operator==(const ImageUsage&, const ImageUsage&) = default;
};

struct Image {
  // Width and height are always the texture's size. Pixels are 4 bytes each in the format's
  // channel order (data.format says rgba8 for both orders), top row first; empty for a render
  // target, and after the renderer dropped a copy it was allowed to drop.
  ImageData data;
  TextureFormat format = TextureFormat::rgba8_unorm;
  ImageSampler sampler;
  ImageUsage usage;
  bool mipmaps = false;      // build the mip chain on upload
  bool keep_pixels = true;   // false: the renderer drops the CPU copy once it has uploaded it

  std::uint32_t width() const { return data.width; }
  std::uint32_t height() const { return data.height; }
};

// An image from decoded pixels of any format (converted to RGBA8).
Image image_from(ImageData pixels, TextureFormat format = TextureFormat::rgba8_unorm, ImageSampler sampler = {});
// A render target of that size with no pixels on the CPU side.
Image render_target_image(std::uint32_t width, std::uint32_t height, TextureFormat format);
// The engine's default image: one opaque white pixel.
Image default_image();

}  // namespace engine
