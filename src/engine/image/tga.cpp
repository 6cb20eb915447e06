// Truevision TGA: true-colour (24/32-bit BGR(A)) and 8-bit grey, raw or run-length encoded, with
// either vertical origin and either horizontal direction.
#include "engine/image/codec.hpp"
#include "engine/image/tga_header.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {
namespace {

std::uint16_t u16_at(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool is_grey(std::uint8_t type) { return type == 3 || type == 11; }
bool is_rle(std::uint8_t type) { return type == 10 || type == 11; }

bool depth_fits(const TgaHeader& h) {
  return is_grey(h.image_type) ? h.pixel_depth == 8 : (h.pixel_depth == 24 || h.pixel_depth == 32);
}

DecodeResult fail(std::string text) { return {std::nullopt, "tga: " + std::move(text)}; }

// Stored pixel (BGR, BGRA or grey) to RGBA.
void store_pixel(const std::uint8_t* src, std::uint32_t bytes_per_pixel, std::uint8_t* dst) {
  if (bytes_per_pixel == 1) {
    dst[0] = dst[1] = dst[2] = src[0];
    dst[3] = 255;
    return;
  }
  dst[0] = src[2];
  dst[1] = src[1];
  dst[2] = src[0];
  dst[3] = bytes_per_pixel == 4 ? src[3] : 255;
}

// Expands run-length packets into exactly `count` RGBA pixels. A packet running past the last pixel
// is cut; a stream ending early fails.
bool expand_rle(std::span<const std::uint8_t> data, std::uint32_t bytes_per_pixel, std::size_t count,
                std::uint8_t* out) {
  std::size_t pos = 0;
  std::size_t done = 0;
  while (done < count) {
    if (pos >= data.size()) return false;
    const std::uint8_t head = data[pos++];
    const std::size_t run = std::min<std::size_t>((head & 0x7F) + 1, count - done);
    if (head & 0x80) {
      if (data.size() - pos < bytes_per_pixel) return false;
      for (std::size_t i = 0; i < run; ++i) store_pixel(&data[pos], bytes_per_pixel, out + (done + i) * 4);
      pos += bytes_per_pixel;
    } else {
      // Only the pixels inside the image must be present; the rest of the packet is ignored.
      if (data.size() - pos < run * bytes_per_pixel) return false;
      for (std::size_t i = 0; i < run; ++i)
        store_pixel(&data[pos + i * bytes_per_pixel], bytes_per_pixel, out + (done + i) * 4);
      pos += run * bytes_per_pixel;
    }
    done += run;
  }
  return true;
}

void flip_horizontal(ImageData& image) {
  const std::size_t row = std::size_t{image.width} * 4;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    std::uint8_t* line = image.pixels.data() + y * row;
    for (std::uint32_t l = 0, r = image.width - 1; l < r; ++l, --r)
      std::swap_ranges(line + l * 4, line + l * 4 + 4, line + r * 4);
  }
}

}  // namespace

TgaHeader read_tga_header(std::span<const std::uint8_t, kTgaHeaderSize> b) {
  TgaHeader h;
  h.id_length = b[0];
  h.colour_map_type = b[1];
  h.image_type = b[2];
  h.colour_map_length = u16_at(b, 5);
  h.colour_map_entry_bits = b[7];
  h.width = u16_at(b, 12);
  h.height = u16_at(b, 14);
  h.pixel_depth = b[16];
  h.descriptor = b[17];
  return h;
}

bool looks_like_tga(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kTgaHeaderSize) return false;
  const TgaHeader h = read_tga_header(bytes.first<kTgaHeaderSize>());
  const bool type_ok = h.image_type == 2 || h.image_type == 3 || h.image_type == 10 || h.image_type == 11;
  return type_ok && h.colour_map_type <= 1 && depth_fits(h) && (h.descriptor & 0xC0) == 0;
}

DecodeResult decode_tga(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kTgaHeaderSize) return fail("header truncated");
  const TgaHeader h = read_tga_header(bytes.first<kTgaHeaderSize>());
  if (h.colour_map_type > 1) return fail("bad colour-map type " + std::to_string(h.colour_map_type));
  if (h.image_type != 2 && h.image_type != 3 && h.image_type != 10 && h.image_type != 11)
    return fail("image type " + std::to_string(h.image_type) + " is not supported");
  if (!depth_fits(h)) return fail(std::to_string(h.pixel_depth) + "-bit pixels are not supported");
  if (h.width > kMaxImageSide || h.height > kMaxImageSide)
    return fail("image is " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                ", larger than " + std::to_string(kMaxImageSide) + " pixels on a side");
  if (h.width == 0 || h.height == 0) return fail("image has no pixels");

  // A true-colour image may still carry a colour map: skip it.
  const std::size_t map_bytes =
      h.colour_map_type == 1 ? std::size_t{h.colour_map_length} * ((h.colour_map_entry_bits + 7u) / 8u) : 0;
  const std::size_t start = kTgaHeaderSize + h.id_length + map_bytes;
  if (start > bytes.size()) return fail("truncated before the pixel data");
  const std::span<const std::uint8_t> data = bytes.subspan(start);

  const std::uint32_t bpp = h.pixel_depth / 8;
  const std::size_t count = std::size_t{h.width} * h.height;
  // Check the bytes present can produce the image before allocating it: raw data needs every pixel,
  // run-length data at least one run packet per 128 pixels.
  if (is_rle(h.image_type)) {
    if (data.size() < (count + 127) / 128 * (1 + bpp)) return fail("run-length data truncated");
  } else if (data.size() < count * bpp) {
    return fail("pixel data truncated");
  }

  ImageData image = make_image(h.width, h.height, ImageFormat::rgba8);
  if (is_rle(h.image_type)) {
    if (!expand_rle(data, bpp, count, image.pixels.data())) return fail("run-length data truncated");
  } else {
    for (std::size_t i = 0; i < count; ++i) store_pixel(&data[i * bpp], bpp, image.pixels.data() + i * 4);
  }
  if ((h.descriptor & 0x20) == 0) flip_vertical(image);  // stored bottom row first
  if (h.descriptor & 0x10) flip_horizontal(image);       // stored right to left
  return {std::move(image), {}};
}

}  // namespace engine
