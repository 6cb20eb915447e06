/*
 * Skips a file's 24-byte prefix, decodes the rest to RGBA and flips the rows when the prefix asks
 * for it. The size check also covers the read of byte 17.
 */
#include "orv/oz_texture.hpp"

#include "engine/image/codec.hpp"
#include "engine/image/image.hpp"

namespace orv::oz {

std::optional<OzImage> decode_ozj_bytes(std::span<const std::uint8_t> file) {
  if (file.size() < 24) return std::nullopt;
  auto decoded = engine::decode_image(file.subspan(24));
  if (!decoded) return std::nullopt;
  engine::ImageData image = engine::to_rgba8(*decoded.image);
  if (file[17] == 0) engine::flip_vertical(image);
  return OzImage{std::move(image.pixels), image.width, image.height, false};
}

}  // namespace orv::oz
