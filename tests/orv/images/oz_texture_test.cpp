#include "orv/images/oz_texture.hpp"
#include "orv/terrain/terrain.hpp"

#include "fixtures/ozj_writer.hpp"
#include "fixtures/terrain_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook installer (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// The largest single allocation while watched: the sanitizer's malloc hook in the sanitized
// build, else this binary's own operator new (defined below).
std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void note_allocation(std::size_t size) {
  if (!g_watching.load(std::memory_order_relaxed)) return;
  std::size_t seen = g_largest.load(std::memory_order_relaxed);
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
}

#if defined(__SANITIZE_ADDRESS__)
void on_malloc(const volatile void*, std::size_t size) { note_allocation(size); }
void on_free(const volatile void*) {}
#endif

struct LargestAllocation {
  LargestAllocation() {
#if defined(__SANITIZE_ADDRESS__)
    [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
#endif
    g_largest = 0;
    g_watching = true;
  }
  ~LargestAllocation() { g_watching = false; }
  std::size_t bytes() const { return g_largest.load(); }
};

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size) {
  note_allocation(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

using namespace orv::oz;
using orv::fixtures::ozj_file;
using orv::fixtures::OzjPayload;

std::vector<std::uint8_t> two_rows() { return {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}; }

TEST(Ozj, RowOrderByteDecidesWhetherRowsAreReversed) {
  for (bool bottom_up : {false, true}) {
    auto image = decode_ozj_bytes(ozj_file(two_rows(), 2, 2, bottom_up));
    ASSERT_TRUE(image) << bottom_up;
    EXPECT_EQ(image->width, 2u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->pixels, two_rows()) << bottom_up;
    EXPECT_FALSE(image->alpha);
  }
}

TEST(Ozj, GreyJpegBecomesOpaqueRgb) {
  std::vector<std::uint8_t> grey(8 * 8 * 4);
  for (std::size_t i = 0; i < grey.size(); i += 4) grey[i] = grey[i + 1] = grey[i + 2] = 128, grey[i + 3] = 255;
  auto image = decode_ozj_bytes(ozj_file(grey, 8, 8, false, OzjPayload::jpeg));
  ASSERT_TRUE(image);
  EXPECT_NEAR(image->pixels[0], 128, 3);
  EXPECT_EQ(image->pixels[0], image->pixels[1]);
  EXPECT_EQ(image->pixels[3], 255);
}

TEST(Ozj, RefusesShortFilesAndBadPayloads) {
  EXPECT_FALSE(decode_ozj_bytes(std::vector<std::uint8_t>(23, 0)));
  EXPECT_FALSE(decode_ozj_bytes(std::vector<std::uint8_t>(200, 0x42)));
  auto file = ozj_file(two_rows(), 2, 2, false);
  file.resize(file.size() / 2);
  EXPECT_FALSE(decode_ozj_bytes(file));
}

TEST(Ozj, TerrainLightImageGivesTheLightGrid) {
  const auto pixels = orv::fixtures::light_image_pixels([](int c, int r) {
    return glm::u8vec3(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - r), 9);
  });
  // The light file stores its rows in the texture's order; decoding and the grid's run order
  // together give cell (c, r) its colour.
  auto image = decode_ozj_bytes(ozj_file(pixels, 256, 256, true));
  ASSERT_TRUE(image);
  const auto grid = orv::terrain::light_grid(orv::terrain::RgbaView{image->pixels, image->width, image->height});
  EXPECT_FLOAT_EQ(grid[3 * 256 + 200].x, 200.0f / 255.0f);
  EXPECT_FLOAT_EQ(grid[3 * 256 + 200].y, 252.0f / 255.0f);
}

}  // namespace

#include <filesystem>
#include <fstream>

namespace {

// A TGA header behind the 4-byte prefix, then the pixel data.
std::vector<std::uint8_t> ozt(std::uint16_t w, std::uint16_t h, std::vector<std::uint8_t> data, std::uint8_t type = 2,
                              std::uint8_t depth = 32, std::uint8_t id_length = 0) {
  std::vector<std::uint8_t> f(22, 0);
  f[4] = id_length;
  f[6] = type;
  f[16] = w & 0xFF;
  f[17] = w >> 8;
  f[18] = h & 0xFF;
  f[19] = h >> 8;
  f[20] = depth;
  f.insert(f.end(), data.begin(), data.end());
  return f;
}

TEST(Ozt, UncompressedPixelsAreSwappedAndRowsReversed) {
  for (std::uint8_t type : {0, 2, 9, 11}) {
    auto one = decode_ozt_bytes(ozt(1, 1, {1, 2, 3, 4}, type, 32, 7));
    ASSERT_TRUE(one) << int(type);
    EXPECT_EQ(one->pixels, (std::vector<std::uint8_t>{3, 2, 1, 4}));
    EXPECT_TRUE(one->alpha);
  }
  auto two_rows = decode_ozt_bytes(ozt(1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 99}));
  ASSERT_TRUE(two_rows);
  EXPECT_EQ(two_rows->pixels, (std::vector<std::uint8_t>{7, 6, 5, 8, 3, 2, 1, 4})) << "extra bytes ignored";
  EXPECT_FALSE(decode_ozt_bytes(ozt(1, 2, {1, 2, 3, 4, 5, 6, 7})));
  EXPECT_FALSE(decode_ozt_bytes(ozt(1, 1, {1, 2, 3}, 2, 24)));
  EXPECT_FALSE(decode_ozt_bytes(std::vector<std::uint8_t>(20, 0)));
  // A 65535 x 65535 header over a few bytes is refused without reserving the image.
  EXPECT_FALSE(decode_ozt_bytes(ozt(65535, 65535, {1, 2, 3, 4})));
  EXPECT_FALSE(decode_ozt_bytes(ozt(65535, 65535, {0xFF, 1, 2, 3, 4}, 10)));
  auto no_rows = decode_ozt_bytes(ozt(5, 0, {}));
  ASSERT_TRUE(no_rows);
  EXPECT_TRUE(no_rows->pixels.empty());
  auto no_width = decode_ozt_bytes(ozt(0, 3, {}, 10));
  ASSERT_TRUE(no_width);
  EXPECT_EQ(no_width->height, 3u);
  EXPECT_TRUE(no_width->pixels.empty());
}

TEST(Ozt, RunLengthPackets) {
  // A raw packet of one pixel, then a run of three that crosses the end of a 1 x 3 image.
  auto cut = decode_ozt_bytes(ozt(1, 3, {0x00, 1, 2, 3, 4, 0x82, 5, 6, 7, 8, 0x80, 9, 9, 9, 9}, 10));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->pixels, (std::vector<std::uint8_t>{7, 6, 5, 8, 7, 6, 5, 8, 3, 2, 1, 4}));
  // One pixel short, a run with too few bytes behind it, and a raw packet cut off.
  EXPECT_FALSE(decode_ozt_bytes(ozt(1, 3, {0x81, 5, 6, 7, 8}, 10)));
  EXPECT_FALSE(decode_tga_rle(std::vector<std::uint8_t>{0x80, 1, 2, 3}, 4));
  EXPECT_FALSE(decode_tga_rle(std::vector<std::uint8_t>{0x01, 1, 2, 3, 4, 5}, 8));
  EXPECT_EQ(decode_tga_rle({}, 0), std::vector<std::uint8_t>{});
}

TEST(Ozt, RunLengthOutputGrowsWithTheDecodedPixels) {
  // A 16384 x 16384 header (1 GiB of pixels, within the image cap) over 11 MB of raw packets that
  // then run dry: long enough to pass the length check, but it decodes only about 11 MB.
  std::vector<std::uint8_t> packets;
  packets.reserve(11'000'000 + 513);
  while (packets.size() < 11'000'000) {
    packets.push_back(0x7F);
    packets.insert(packets.end(), 512, 0x40);
  }
  const std::vector<std::uint8_t> file = ozt(16384, 16384, packets, 10);
  std::size_t largest = 0;
  {
    LargestAllocation watch;
    EXPECT_FALSE(decode_ozt_bytes(file));
    largest = watch.bytes();
  }
  EXPECT_GT(largest, 0u);
  EXPECT_LT(largest, std::size_t{64} << 20) << "the output was reserved ahead of the pixels";

  // A side over the cap is refused before any decoding, raw or run-length.
  for (std::uint8_t type : {2, 10}) {
    const std::vector<std::uint8_t> wide = ozt(20000, 1, std::vector<std::uint8_t>(20000 * 4 + 1, 0), type);
    LargestAllocation watch;
    EXPECT_FALSE(decode_ozt_bytes(wide)) << int(type);
    EXPECT_LT(watch.bytes(), 1000u) << int(type);
  }
  // A whole image still comes out exact, grown past the first reserve.
  std::vector<std::uint8_t> runs;
  for (int i = 0; i < 1000; ++i) runs.insert(runs.end(), {0xFF, 1, 2, 3, 4});
  auto big = decode_ozt_bytes(ozt(512, 250, runs, 10));
  ASSERT_TRUE(big);
  EXPECT_EQ(big->pixels.size(), 512u * 250 * 4);
  EXPECT_EQ(big->pixels.capacity(), big->pixels.size()) << "never reserved past the image";
  EXPECT_EQ(big->pixels[0], 3);
}

TEST(ReadOzTexture, ChoosesTheFormatByTheExtensionAskedFor) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "orv_oz_ext";
  std::filesystem::create_directories(dir);
  const auto png = ozj_file(two_rows(), 2, 2, false);
  const auto tga = ozt(1, 1, {1, 2, 3, 4});
  for (const char* name : {"a.OZJ", "b.ozj", "c.Ozj", "d.OZJ.bak", "e.jpg", "f", ".ozj"})
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  std::ofstream(dir / "g.OzT", std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), tga.size());
  for (const char* name : {"a.OZJ", "b.ozj", "c.Ozj"}) EXPECT_TRUE(read_oz_texture(dir / name)) << name;
  for (const char* name : {"d.OZJ.bak", "e.jpg", "f", ".ozj", "missing.ozj"}) EXPECT_FALSE(read_oz_texture(dir / name)) << name;
  auto t = read_oz_texture(dir / "g.OzT");
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->alpha);
  std::filesystem::remove_all(dir);
}

}  // namespace
