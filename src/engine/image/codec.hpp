#pragma once
// Image files to and from ImageData. The format is found from the content, never from a file
// name. Every decoder checks the declared size against kMaxImageSide and against the bytes present
// before it allocates pixels; corrupt or truncated input gives an error text, never a crash.
#include "engine/image/image.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class ImageFileType : std::uint8_t { unknown, png, jpeg, tga };

struct DecodeResult {
  std::optional<ImageData> image;  // RGBA8, rows top to bottom
  std::string error;               // set when image is empty

  explicit operator bool() const { return image.has_value(); }
};

struct EncodeResult {
  std::vector<std::uint8_t> bytes;
  std::string error;  // set when encoding failed

  explicit operator bool() const { return error.empty(); }
};

// PNG and JPEG by signature; TGA (which has none) when its header is plausible.
ImageFileType sniff_image(std::span<const std::uint8_t> bytes);

// Decodes PNG, JPEG or TGA (true-colour or grey, raw or run-length encoded) to RGBA8.
DecodeResult decode_image(std::span<const std::uint8_t> bytes);

DecodeResult decode_png(std::span<const std::uint8_t> bytes);
DecodeResult decode_jpeg(std::span<const std::uint8_t> bytes);
DecodeResult decode_tga(std::span<const std::uint8_t> bytes);

// 8-bit PNG of any ImageFormat (grey, RGB or RGBA).
EncodeResult encode_png(const ImageData& image);
// Baseline JPEG; quality 1..100. Alpha is dropped; R8 gives a greyscale JPEG. Chroma is kept at
// full resolution from quality 90 up, halved below.
EncodeResult encode_jpeg(const ImageData& image, int quality);

}  // namespace engine
