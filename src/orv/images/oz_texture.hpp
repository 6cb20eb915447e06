#pragma once
// The game's texture containers: OZJ (a 24-byte prefix in front of an ordinary image file, JPEG
// in the game data) and OZT (a 4-byte prefix in front of a 32-bit TGA, raw or run-length encoded).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace orv::oz {

struct OzImage {
  std::vector<std::uint8_t> pixels;  // width * height RGBA pixels, row after row
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool alpha = false;  // the alpha channel carries information: true for OZT, false for OZJ
};

// The payload from byte 24 decoded to RGBA (an image without alpha gets 255); byte 17 = 0 means
// the decoded rows are stored bottom up and are reversed. Nothing for a file under 24 bytes or a
// payload the decoder refuses.
std::optional<OzImage> decode_ozj_bytes(std::span<const std::uint8_t> file);

// Width and height from offsets 16 and 18, 32-bit pixels only (byte 20), run-length encoded when
// byte 6 is 10; pixels from offset 22 as B, G, R, A, rows always reversed. Nothing when the bytes
// do not hold the image or a side is over the engine's image cap (kMaxImageSide). A width of 0
// gives an image with no pixels.
std::optional<OzImage> decode_ozt_bytes(std::span<const std::uint8_t> file);

// Exactly n bytes of pixels from TGA run-length packets; nothing when the stream ends first.
// Bytes after the image are ignored; the last packet is cut at n. The output is reserved as the
// pixels arrive (kFirstRleReserve first), never past n.
inline constexpr std::size_t kFirstRleReserve = std::size_t{1} << 16;
std::optional<std::vector<std::uint8_t>> decode_tga_rle(std::span<const std::uint8_t> stream, std::size_t n);

// The texture at a full path (overlay first, then the case-insensitive game-data path), by the
// extension of the path asked for: "ozj" or "ozt" in any letter case; anything else is nothing.
std::optional<OzImage> read_oz_texture(const std::filesystem::path& path);

}  // namespace orv::oz
