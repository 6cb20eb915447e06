/*
 * Allocates, checks, converts and flips packed pixel buffers, all on the rule that the buffer
 * length equals width times height times channels.
 */
#include "engine/image/image.hpp"

#include <algorithm>

namespace engine {

ImageData make_image(std::uint32_t width, std::uint32_t height, ImageFormat format) {
  ImageData image{width, height, format, {}};
  // Widening the first factor makes the whole product size_t; 70000 x 70000 would already overflow
  // 32 bits.
  image.pixels.resize(std::size_t{width} * height * channel_count(format));
  return image;
}

bool is_consistent(const ImageData& image) {
  return image.pixels.size() ==
         std::size_t{image.width} * image.height * channel_count(image.format);
}

ImageData to_rgba8(const ImageData& image) {
  if (image.format == ImageFormat::rgba8) return image;
  ImageData out = make_image(image.width, image.height, ImageFormat::rgba8);
  const std::size_t count = std::size_t{image.width} * image.height;
  const std::uint32_t channels = channel_count(image.format);
  // A pixel buffer that is too short gives a zero-filled image of the full size instead of a read
  // past its end.
  if (image.pixels.size() < count * channels) return out;
  const std::uint8_t* src = image.pixels.data();
  std::uint8_t* dst = out.pixels.data();
  for (std::size_t i = 0; i < count; ++i, src += channels, dst += 4) {
    if (channels == 1) {
      dst[0] = dst[1] = dst[2] = src[0];
    } else {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
    dst[3] = 255;
  }
  return out;
}

void flip_vertical(ImageData& image) {
  // The height test also keeps height - 1 from wrapping when there are no rows.
  if (!is_consistent(image) || image.height < 2) return;
  const std::size_t row = std::size_t{image.width} * channel_count(image.format);
  std::uint8_t* data = image.pixels.data();
  // With 5 rows this swaps 0 with 4 and 1 with 3; the middle row stays.
  for (std::uint32_t top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(data + top * row, data + (top + 1) * row, data + bottom * row);
}

}  // namespace engine
