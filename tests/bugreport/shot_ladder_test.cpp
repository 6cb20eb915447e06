// The screenshot's JPEG ladder: a large picture shrinks to 960 px, a small one is never enlarged,
// and a picture too busy for the 960-px steps goes out at 720 px.
#include "bugreport/report_window.hpp"

#include "engine/image/codec.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using orv::bugreport::shot_jpeg;

engine::ImageData gradient(std::uint32_t w, std::uint32_t h) {
  engine::ImageData image = engine::make_image(w, h, engine::ImageFormat::rgb8);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      std::uint8_t* p = &image.pixels[(std::size_t{y} * w + x) * 3];
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      p[2] = 90;
    }
  return image;
}

TEST(ShotLadder, LargeShrinksSmallStaysAndBusyGoesDownAStep) {
  struct Case {
    const char* name;
    engine::ImageData picture;
    std::uint32_t width, height;
  };
  // Noise 960 px wide: its three 960-px JPEGs pass 307,200 bytes, the 720-px one does not.
  engine::ImageData busy = engine::make_image(960, 1000, engine::ImageFormat::rgb8);
  std::mt19937 random(5);
  for (std::uint8_t& v : busy.pixels) v = static_cast<std::uint8_t>(random());
  Case cases[] = {
      {"3840 x 2160", gradient(3840, 2160), 960, 540},
      {"600 x 400", gradient(600, 400), 600, 400},
      {"busy", std::move(busy), 720, 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto jpeg = shot_jpeg(c.picture);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, c.width);
    EXPECT_LE(jpeg->bytes.size(), 307'200u);
    const engine::DecodeResult decoded = engine::decode_jpeg(jpeg->bytes);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.image->width, c.width);
    EXPECT_EQ(decoded.image->height, c.height);
  }
}

}  // namespace
