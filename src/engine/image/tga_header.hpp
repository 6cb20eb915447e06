#pragma once
// Internal to the image library: the parsed 18-byte Truevision TGA header.
#include <cstdint>
#include <span>

namespace engine {

struct TgaHeader {
  std::uint8_t id_length = 0;
  std::uint8_t colour_map_type = 0;
  std::uint8_t image_type = 0;
  std::uint16_t colour_map_length = 0;
  std::uint8_t colour_map_entry_bits = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t pixel_depth = 0;
  std::uint8_t descriptor = 0;
};

inline constexpr std::size_t kTgaHeaderSize = 18;

TgaHeader read_tga_header(std::span<const std::uint8_t, kTgaHeaderSize> bytes);
// A header we can decode: no colour-mapped images, true-colour of 24 or 32 bits or 8-bit grey.
bool looks_like_tga(std::span<const std::uint8_t> bytes);

}  // namespace engine
