/*
 * Drives the image codec with files built in memory. PNG and JPEG files come from the encoders,
 * some with header fields patched afterwards, while TGA files are assembled byte by byte so that
 * each origin, depth and packet kind can be chosen. Good files are decoded and compared as RGBA8,
 * exactly or within a tolerance for JPEG; bad ones must give a false result, in most cases with an
 * error text that is checked too. The oversize test also reads the allocation tracker, which has
 * to be reset right before the decode it measures.
 */
#include "engine/image/codec.hpp"
#include "largest_allocation.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Sums wrap at 256: in an RGBA image, x=6, y=4, channel 3 gives 222 + 44 + 180 = 446, stored as
// 190. Neighbouring columns, rows and channels differ, so a swap of any two of them shows up.
engine::ImageData pattern(std::uint32_t w, std::uint32_t h, engine::ImageFormat format) {
  engine::ImageData image = engine::make_image(w, h, format);
  const std::uint32_t channels = engine::channel_count(format);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      for (std::uint32_t c = 0; c < channels; ++c)
        image.pixels[(y * w + x) * channels + c] = static_cast<std::uint8_t>(x * 37 + y * 11 + c * 60);
  return image;
}

// A smooth picture that survives JPEG with small errors.
engine::ImageData gradient(std::uint32_t w, std::uint32_t h) {
  engine::ImageData image = engine::make_image(w, h, engine::ImageFormat::rgba8);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &image.pixels[(y * w + x) * 4];
      // The divisions need a width and height of at least 2. The last column and the last row
      // reach exactly 255.
      p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
      p[2] = static_cast<std::uint8_t>(128 + (x + y) % 32);
      p[3] = 255;
    }
  return image;
}

// The CRC-32 that PNG chunks carry, computed bit by bit. Subtracting the low bit from zero gives a
// mask of all ones or all zeros, so the polynomial is applied only when a 1 is shifted out.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, as PNG stores its integers: 20000 is written as 00 00 4E 20. The
// buffer must already reach at + 4.
void put_be32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A real PNG whose IHDR (with a valid CRC) claims another size.
Bytes png_claiming(std::uint32_t w, std::uint32_t h) {
  Bytes png = engine::encode_png(pattern(4, 4, engine::ImageFormat::rgba8)).bytes;
  // Eight signature bytes, then the chunk's length at 8 and its type at 12, put the width at 16
  // and the height at 20.
  put_be32(png, 16, w);
  put_be32(png, 20, h);
  // The CRC covers the type and the 13 data bytes, 17 from offset 12, and is stored right behind
  // them at 29. Left stale, it could get the file refused for its checksum instead of its size.
  put_be32(png, 29, crc32(&png[12], 17));
  return png;
}

// Patches the frame header: after the marker come two length bytes and one precision byte, then
// the height and the width, both big-endian. JPEG has no checksum over these fields, so nothing
// else needs updating.
Bytes jpeg_claiming(std::uint16_t w, std::uint16_t h) {
  Bytes jpg = engine::encode_jpeg(gradient(16, 16), 90).bytes;
  for (std::size_t i = 2; i + 9 < jpg.size(); ++i)
    if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {
      jpg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpg[i + 6] = static_cast<std::uint8_t>(h);
      jpg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpg[i + 8] = static_cast<std::uint8_t>(w);
      return jpg;
    }
  // Records a failure without stopping, so the caller still gets a file, but one with its true
  // size.
  ADD_FAILURE() << "no SOF0 marker";
  return jpg;
}

// Writes the 18-byte header, the optional id field and then the pixel data as given. Sizes are
// little-endian. In the descriptor 0x20 means the top row comes first, 0x10 that rows run right to
// left, and the low four bits count alpha bits, so 0x28 is top-left with 8-bit alpha.
Bytes tga_file(std::uint8_t type, std::uint8_t depth, std::uint16_t w, std::uint16_t h, std::uint8_t descriptor,
               const Bytes& data, const Bytes& id = {}) {
  Bytes b = {static_cast<std::uint8_t>(id.size()), 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
             static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
             static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), depth, descriptor};
  b.insert(b.end(), id.begin(), id.end());
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(ImageCodec, PngRoundTripsEveryFormatToRgba) {
  for (auto format : {engine::ImageFormat::rgba8, engine::ImageFormat::rgb8, engine::ImageFormat::r8}) {
    // Odd, unequal sides make a swapped width and height or a wrong row stride visible.
    const engine::ImageData original = pattern(7, 5, format);
    const engine::EncodeResult png = engine::encode_png(original);
    ASSERT_TRUE(png) << png.error;
    EXPECT_EQ(engine::sniff_image(png.bytes), engine::ImageFileType::png);
    const engine::DecodeResult decoded = engine::decode_image(png.bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.image->width, 7u);
    EXPECT_EQ(decoded.image->height, 5u);
    EXPECT_EQ(decoded.image->format, engine::ImageFormat::rgba8);
    EXPECT_EQ(decoded.image->pixels, engine::to_rgba8(original).pixels);
  }
}

TEST(ImageCodec, JpegRoundTripWithinTolerance) {
  const engine::ImageData original = gradient(64, 48);
  const engine::EncodeResult jpg = engine::encode_jpeg(original, 95);
  ASSERT_TRUE(jpg) << jpg.error;
  EXPECT_EQ(engine::sniff_image(jpg.bytes), engine::ImageFileType::jpeg);
  const engine::DecodeResult decoded = engine::decode_image(jpg.bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  // These two are fatal on failure because the loop below indexes the decoded pixels by the
  // original's size.
  ASSERT_EQ(decoded.image->width, 64u);
  ASSERT_EQ(decoded.image->height, 48u);
  long total = 0;
  int worst = 0;
  for (std::size_t i = 0; i < original.pixels.size(); ++i) {
    const int diff = std::abs(int{original.pixels[i]} - int{decoded.image->pixels[i]});
    // JPEG stores no alpha, so it must come back opaque and is kept out of the error figures.
    if (i % 4 == 3) {
      EXPECT_EQ(decoded.image->pixels[i], 255);
      continue;
    }
    worst = std::max(worst, diff);
    total += diff;
  }
  EXPECT_LE(worst, 12);
  // The mean runs over the 64 * 48 * 3 = 9216 colour samples, so the differences must add up to
  // less than 18432.
  EXPECT_LT(static_cast<double>(total) / (64 * 48 * 3), 2.0);
}

TEST(ImageCodec, GreyJpegBecomesOpaqueRgbWithEqualChannels) {
  const engine::EncodeResult jpg = engine::encode_jpeg(pattern(16, 8, engine::ImageFormat::r8), 90);
  ASSERT_TRUE(jpg) << jpg.error;
  const engine::DecodeResult decoded = engine::decode_image(jpg.bytes);
  ASSERT_TRUE(decoded) << decoded.error;
  const auto& px = decoded.image->pixels;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    EXPECT_EQ(px[i], px[i + 1]);
    EXPECT_EQ(px[i], px[i + 2]);
    EXPECT_EQ(px[i + 3], 255);
  }
}

// Expected top-to-bottom picture of the 2x2 fixtures below.
const Bytes kRgba = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 90, 100, 110, 120};
// Its stored pixels (BGRA): P0 P1 on the top row, X X on the bottom row.
const Bytes kP0 = {30, 20, 10, 40}, kP1 = {70, 60, 50, 80}, kX = {110, 100, 90, 120};

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(ImageCodec, TgaRawAndRunLengthInBothOrigins) {
  struct Case {
    const char* name;
    Bytes file;
    Bytes expected;
  };
  // The 24-bit fixture has no alpha to read, so the same colours are expected with 255.
  const Bytes opaque = {10, 20, 30, 255, 50, 60, 70, 255, 90, 100, 110, 255, 90, 100, 110, 255};
  const Bytes grey = {7, 7, 7, 255, 9, 9, 9, 255, 200, 200, 200, 255, 201, 201, 201, 255};
  // Files with a bottom origin store the X row first. A packet's high bit marks a run and its low
  // seven bits hold the count less one, so 0x83 is a run of four and 0x00 a single raw pixel.
  // Descriptor 0x38 adds right-to-left order, which is why P1 is stored ahead of P0 there.
  const Case cases[] = {
      {"raw top-left", tga_file(2, 32, 2, 2, 0x28, cat({kP0, kP1, kX, kX})), kRgba},
      {"raw bottom-left", tga_file(2, 32, 2, 2, 0x08, cat({kX, kX, kP0, kP1})), kRgba},
      // Run packet (0x81: two of X) and raw packet (0x01: two pixels).
      {"rle bottom-left", tga_file(10, 32, 2, 2, 0x08, cat({{0x81}, kX, {0x01}, kP0, kP1})), kRgba},
      // The last run claims four pixels where two are left: cut at the image's end.
      {"rle top-left, run past end", tga_file(10, 32, 2, 2, 0x28, cat({{0x01}, kP0, kP1, {0x83}, kX})), kRgba},
      {"raw right-to-left", tga_file(2, 32, 2, 2, 0x38, cat({kP1, kP0, kX, kX})), kRgba},
      {"24-bit with id field", tga_file(2, 24, 2, 2, 0x20, {30, 20, 10, 70, 60, 50, 110, 100, 90, 110, 100, 90}, {1, 2, 3}),
       opaque},
      {"grey raw bottom-left", tga_file(3, 8, 2, 2, 0x00, {200, 201, 7, 9}), grey},
      {"grey rle top-left", tga_file(11, 8, 2, 2, 0x20, {0x01, 7, 9, 0x00, 200, 0x00, 201}), grey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These files carry no signature, so they can only be recognised by plausible header fields.
    EXPECT_EQ(engine::sniff_image(c.file), engine::ImageFileType::tga);
    const engine::DecodeResult decoded = engine::decode_image(c.file);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.image->width, 2u);
    EXPECT_EQ(decoded.image->height, 2u);
    EXPECT_EQ(decoded.image->pixels, c.expected);
  }
}

TEST(ImageCodec, RefusesOversizedHeadersBeforeAllocating) {
  struct Case {
    const char* name;
    Bytes file;
    const char* size_text;
  };
  const Case cases[] = {
      {"png wide", png_claiming(20000, 10), "20000x10"},
      {"png huge", png_claiming(20000, 20000), "20000x20000"},
      {"png one past the limit", png_claiming(16385, 1), "16385x1"},
      {"jpeg", jpeg_claiming(20000, 10), "20000x10"},
      {"jpeg tall", jpeg_claiming(8, 65000), "8x65000"},
      {"tga", tga_file(2, 32, 20000, 10, 0x28, Bytes(64, 0)), "20000x10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting here leaves out the memory spent on building the fixtures and the trace text.
    test_alloc::reset_largest();
    const engine::DecodeResult decoded = engine::decode_image(c.file);
    EXPECT_FALSE(decoded);
    EXPECT_NE(decoded.error.find(c.size_text), std::string::npos) << decoded.error;
    EXPECT_NE(decoded.error.find("16384"), std::string::npos) << decoded.error;
    // Even the smallest claim, 16385x1 at four bytes a pixel, would need 65540 bytes, just above
    // this bound of 65536.
    EXPECT_LT(test_alloc::largest(), 64u * 1024u);
  }
  // The limit itself is allowed.
  const engine::DecodeResult edge = engine::decode_image(tga_file(3, 8, 16384, 1, 0x20, Bytes(16384, 5)));
  ASSERT_TRUE(edge) << edge.error;
  EXPECT_EQ(edge.image->width, 16384u);
}

TEST(ImageCodec, TruncatedOrCorruptFilesGiveErrors) {
  const Bytes png = engine::encode_png(pattern(16, 16, engine::ImageFormat::rgba8)).bytes;
  const Bytes jpg = engine::encode_jpeg(gradient(32, 32), 90).bytes;
  const Bytes tga_raw = tga_file(2, 32, 2, 2, 0x28, cat({kP0, kP1, kX, kX}));
  const Bytes tga_rle = tga_file(10, 32, 2, 2, 0x28, cat({{0x01}, kP0, kP1, {0x81}, kX}));
  // A run-length stream that claims a 100x100 image from a few packets.
  const Bytes tga_rle_short = tga_file(10, 32, 100, 100, 0x28, cat({{0xFF}, kX, {0xFF}, kX}));
  for (const Bytes* file : {&png, &jpg, &tga_raw, &tga_rle}) {
    // For the 34-byte raw TGA these cuts leave 3, 20, 17 and 33 bytes: inside the header, two
    // bytes into the pixels, one byte short of a header and one byte short of the whole file.
    for (std::size_t keep : {std::size_t{3}, std::size_t{20}, file->size() / 2, file->size() - 1}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(engine::sniff_image(*file))) + " kept " + std::to_string(keep));
      const Bytes cut(file->begin(), file->begin() + static_cast<std::ptrdiff_t>(keep));
      const engine::DecodeResult decoded = engine::decode_image(cut);
      EXPECT_FALSE(decoded);
      EXPECT_FALSE(decoded.error.empty());
    }
  }
  // Each 0xFF packet is a run of 128, so the stream yields 256 of the 10000 pixels. Too little
  // data is an error, while a run reaching past the image's end is merely cut.
  EXPECT_FALSE(engine::decode_image(tga_rle_short));

  Bytes bad_crc = png;
  // The header chunk ends at byte 33 and the next chunk's length and type take eight more, so its
  // data starts at 41.
  bad_crc[45] ^= 0x55;  // inside the first IDAT: CRC mismatch
  EXPECT_FALSE(engine::decode_image(bad_crc));

  Bytes garbage(200, 0xAB);
  const engine::DecodeResult unknown = engine::decode_image(garbage);
  EXPECT_FALSE(unknown);
  EXPECT_NE(unknown.error.find("unknown format"), std::string::npos);
  EXPECT_FALSE(engine::decode_image(Bytes{}));
}

TEST(ImageCodec, FlipVerticalReversesRows) {
  // With three rows the middle one must stay where it is; each row is 3 pixels of 3 bytes, hence
  // the steps of 9.
  engine::ImageData image = pattern(3, 3, engine::ImageFormat::rgb8);
  const engine::ImageData before = image;
  engine::flip_vertical(image);
  for (std::uint32_t y = 0; y < 3; ++y)
    EXPECT_TRUE(std::equal(image.pixels.begin() + y * 9, image.pixels.begin() + y * 9 + 9,
                           before.pixels.begin() + (2 - y) * 9));
}

}  // namespace
