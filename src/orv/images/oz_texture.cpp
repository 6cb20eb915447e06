/*
 * Turns two texture containers into RGBA pixels. read_oz_texture picks the decoder from the
 * extension and hands it the whole file. The OZJ path leaves the payload to the engine's image
 * decoder, while the OZT path reads the header itself, expands or copies the pixels, then swaps
 * channels and reverses rows. Each failure is an empty optional, so a caller cannot tell a missing
 * file from a malformed one.
 */
#include "orv/images/oz_texture.hpp"

#include "orv/images/pixel_swap.hpp"

#include "engine/image/codec.hpp"
#include "engine/image/image.hpp"
#include "orv/bytes/byte_cursor.hpp"
#include "paths/resolve.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <string>

namespace orv::oz {
namespace {

void reverse_rows(std::vector<std::uint8_t>& pixels, std::size_t row_bytes, std::size_t rows) {
  if (row_bytes == 0) return;
  // bottom is one past the last row not yet swapped. With 5 rows, 0 swaps with 4 and 1 with 3,
  // then the loop stops and row 2 stays in place.
  for (std::size_t top = 0, bottom = rows; top + 1 < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row_bytes),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row_bytes),
                     pixels.begin() + static_cast<std::ptrdiff_t>((bottom - 1) * row_bytes));
}

}  // namespace

std::optional<OzImage> decode_ozj_bytes(std::span<const std::uint8_t> file) {
  // This also guarantees that byte 17, read further down, exists.
  if (file.size() < 24) return std::nullopt;
  auto decoded = engine::decode_image(file.subspan(24));
  if (!decoded) return std::nullopt;
  engine::ImageData image =
      decoded.image->format == engine::ImageFormat::rgba8 ? std::move(*decoded.image) : engine::to_rgba8(*decoded.image);
  if (file[17] == 0) engine::flip_vertical(image);
  return OzImage{std::move(image.pixels), image.width, image.height, false};
}

std::optional<std::vector<std::uint8_t>> decode_tga_rle(std::span<const std::uint8_t> stream, std::size_t n) {
  if (n == 0) return std::vector<std::uint8_t>{};
  // A 5-byte run packet gives at most 512 bytes: a stream too short for n fails at once.
  if (n / 512 > stream.size() / 5 + 1) return std::nullopt;
  // The output grows with the pixels decoded (doubling, never past n), so a stream that claims a
  // large image and then runs dry has only held about twice what it decoded.
  std::vector<std::uint8_t> out;
  out.reserve(std::min(n, kFirstRleReserve));
  // Doubling keeps reallocations few; reserving just what each packet needs could move the whole
  // buffer for every packet.
  auto make_room = [&](std::size_t extra) {
    const std::size_t want = std::min(n, out.size() + extra);
    if (want > out.capacity()) out.reserve(std::min(n, std::max(want, out.capacity() * 2)));
  };
  std::size_t p = 0;
  while (out.size() < n) {
    if (p >= stream.size()) return std::nullopt;
    const std::uint8_t h = stream[p];
    // The low seven bits hold the pixel count less one: 0x02 is 3 raw pixels in a packet of 13
    // bytes, 0xFF a run of 128 pixels in 5 bytes.
    const std::size_t count = (h & 0x7Fu) + 1;
    make_room(count * 4);
    if (h & 0x80u) {
      // p is below the stream size here, so the subtraction cannot wrap.
      if (stream.size() - p - 1 < 4) return std::nullopt;
      const std::uint8_t* px = stream.data() + p + 1;
      for (std::size_t k = 0; k < count && out.size() < n; ++k) out.insert(out.end(), px, px + 4);
      p += 5;
    } else {
      if (stream.size() - p - 1 < count * 4) return std::nullopt;
      out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(p + 1),
                 stream.begin() + static_cast<std::ptrdiff_t>(p + 1 + count * 4));
      p += 1 + count * 4;
    }
  }
  // A raw packet is copied whole and may overshoot: with n = 8 and a packet of 3 pixels, 12 bytes
  // are held and 4 are cut here.
  out.resize(n);
  return out;
}

std::optional<OzImage> decode_ozt_bytes(std::span<const std::uint8_t> file) {
  if (file.size() < 21 || file[20] != 32) return std::nullopt;
  const std::size_t width = load_le<std::uint16_t>(file.data() + 16);
  const std::size_t height = load_le<std::uint16_t>(file.data() + 18);
  // Comes before n is computed, so the engine's cap also bounds the memory a header can ask for.
  if (width > engine::kMaxImageSide || height > engine::kMaxImageSide) return std::nullopt;
  const std::size_t n = width * height * 4;
  OzImage image;
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  image.alpha = true;
  if (file[6] == 10) {
    if (file.size() < 22) return std::nullopt;
    auto pixels = decode_tga_rle(file.subspan(22), n);
    if (!pixels) return std::nullopt;
    image.pixels = std::move(*pixels);
  } else {
    // The length is compared with 22 first because the unsigned subtraction would wrap on a
    // shorter file.
    if (file.size() < 22 || file.size() - 22 < n) return std::nullopt;
    image.pixels.assign(file.begin() + 22, file.begin() + 22 + static_cast<std::ptrdiff_t>(n));
  }
  data::swap_red_blue(image.pixels, 4);
  reverse_rows(image.pixels, width * 4, height);
  return image;
}

std::optional<OzImage> read_oz_texture(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  // A name whose only dot comes first, such as ".ozj", counts as having no extension.
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  const std::string ext = shell::ascii_lower(std::string_view(name).substr(dot + 1));
  if (ext != "ozj" && ext != "ozt") return std::nullopt;
  auto file = orv::paths::resolve_data_file(path);
  if (!file.ok()) return std::nullopt;
  return ext == "ozj" ? decode_ozj_bytes(file.bytes) : decode_ozt_bytes(file.bytes);
}

}  // namespace orv::oz
