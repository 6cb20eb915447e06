#pragma once
// CPU-side images: tightly packed 8-bit pixels, rows top to bottom. RGBA8 is the working format;
// R8 and RGB8 exist for encoders and single-channel masks.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class ImageFormat : std::uint8_t { r8, rgb8, rgba8 };

// Decoders refuse any image wider or taller than this, before allocating its pixels.
inline constexpr std::uint32_t kMaxImageSide = 16384;

struct ImageData {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ImageFormat format = ImageFormat::rgba8;
  std::vector<std::uint8_t> pixels;  // width * height * channel_count(format) bytes
};

constexpr std::uint32_t channel_count(ImageFormat format) {
  switch (format) {
    case ImageFormat::r8: return 1;
    case ImageFormat::rgb8: return 3;
    case ImageFormat::rgba8: return 4;
  }
  return 4;
}

// A zero-filled image; sizes are taken as given (callers check them against kMaxImageSide).
ImageData make_image(std::uint32_t width, std::uint32_t height, ImageFormat format);

// True when the pixel vector holds exactly width * height * channels bytes.
bool is_consistent(const ImageData& image);

// Any format to RGBA8: grey spreads to R, G and B; missing alpha becomes 255.
ImageData to_rgba8(const ImageData& image);

// Reverses the row order in place (bottom-up data, upload conventions).
void flip_vertical(ImageData& image);

}  // namespace engine
