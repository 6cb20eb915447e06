/*
 * Pixels are wrapped into OZJ files by the fixture writer, decoded again and compared, with both
 * row orders and both lossless and JPEG payloads. The last test carries a decoded image on into
 * light_grid, so the row order of the decoder and that of the grid are checked together.
 */
#include "orv/oz_texture.hpp"
#include "orv/terrain.hpp"

#include "fixtures/ozj_writer.hpp"
#include "fixtures/terrain_writer.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv::oz;
using orv::fixtures::ozj_file;
using orv::fixtures::OzjPayload;

// Two rows of two RGBA pixels with different colours, so swapped rows or channels cannot pass
// unseen. Alpha is 255 throughout, which is why the tests expect the alpha flag to be false.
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
  // JPEG is lossy, so the level may drift by up to 3, but red and green must still agree exactly.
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
  // Column 200, row 3 was painted with red 200 and green 255 - 3 = 252.
  EXPECT_FLOAT_EQ(grid[3 * 256 + 200].x, 200.0f / 255.0f);
  EXPECT_FLOAT_EQ(grid[3 * 256 + 200].y, 252.0f / 255.0f);
}

}  // namespace
