#pragma once
// OZJ textures: a 24-byte prefix in front of an ordinary image file (JPEG in the game data).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orv::oz {

struct OzImage {
  std::vector<std::uint8_t> pixels;  // width * height RGBA pixels, row after row
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool alpha = false;  // the alpha channel carries information (OZT); false for OZJ
};

// The payload from byte 24 decoded to RGBA (an image without alpha gets 255); byte 17 = 0 means
// the decoded rows are stored bottom up and are reversed. Nothing for a file under 24 bytes or a
// payload the decoder refuses.
std::optional<OzImage> decode_ozj_bytes(std::span<const std::uint8_t> file);

}  // namespace orv::oz
