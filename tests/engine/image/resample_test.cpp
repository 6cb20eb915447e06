/*
 * Checks the resizers, the unsharp mask and the alpha conversions on small images made in memory.
 * Expected values come from hand calculation, from a slow double-precision sum over the whole
 * source, or from properties a filter must keep, such as a flat image staying flat. The Lanczos
 * filter is required to overshoot at an edge and the triangle filter is required not to. Refused
 * sizes are recognised by an empty pixel buffer.
 */
#include "engine/image/resample.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Every row is the same, so filtering vertically should change nothing and a test can reason about
// one row alone.
engine::ImageData grey_row(std::vector<std::uint8_t> values, std::uint32_t rows = 1) {
  engine::ImageData image{static_cast<std::uint32_t>(values.size()), rows, engine::ImageFormat::r8, {}};
  for (std::uint32_t y = 0; y < rows; ++y) image.pixels.insert(image.pixels.end(), values.begin(), values.end());
  return image;
}

// The four channels hold different values, so mixing them up cannot go unnoticed.
engine::ImageData constant_rgba(std::uint32_t w, std::uint32_t h) {
  engine::ImageData image = engine::make_image(w, h, engine::ImageFormat::rgba8);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = 37;
    image.pixels[i + 1] = 200;
    image.pixels[i + 2] = 128;
    image.pixels[i + 3] = 255;
  }
  return image;
}

// Straightforward two-dimensional form of the same filter: every source pixel weighted by the
// product of the two axis kernels, normalised by the total weight.
std::vector<double> naive_lanczos(const engine::ImageData& src, std::uint32_t dw, std::uint32_t dh) {
  const std::uint32_t ch = engine::channel_count(src.format);
  const double rx = double(src.width) / dw, ry = double(src.height) / dh;
  // The kernel is stretched only when shrinking: going from 6 pixels to 2 gives a scale of 3,
  // while enlarging keeps 1. Without the stretch a reduction would skip source pixels.
  const double sx = std::max(rx, 1.0), sy = std::max(ry, 1.0);
  std::vector<double> out;
  for (std::uint32_t oy = 0; oy < dh; ++oy)
    for (std::uint32_t ox = 0; ox < dw; ++ox)
      for (std::uint32_t c = 0; c < ch; ++c) {
        double sum = 0, total = 0;
        for (std::uint32_t y = 0; y < src.height; ++y)
          for (std::uint32_t x = 0; x < src.width; ++x) {
            // Pixel centres lie at half positions. When doubling, output 0 sits at 0.5 * 0.5 =
            // 0.25 in the source, a distance of 0.25 from the first pixel's centre.
            const double w = engine::lanczos3((x + 0.5 - (ox + 0.5) * rx) / sx) *
                             engine::lanczos3((y + 0.5 - (oy + 0.5) * ry) / sy);
            sum += w * src.pixels[(y * src.width + x) * ch + c];
            total += w;
          }
        // Negative kernel lobes can push the sum outside the byte range, so it is clamped.
        // Dividing by the total makes up for weight lost beyond the borders. The value stays
        // unrounded.
        out.push_back(std::clamp(sum / total, 0.0, 255.0));
      }
  return out;
}

TEST(Lanczos3, ConstantImageStaysConstant) {
  const engine::ImageData image = constant_rgba(5, 4);
  // Covers enlarging, shrinking, an unchanged size and a single pixel. The weights are normalised,
  // so the match must be exact, borders included.
  for (auto [w, h] : {std::pair{15u, 12u}, std::pair{2u, 3u}, std::pair{5u, 4u}, std::pair{1u, 1u}}) {
    const engine::ImageData out = engine::resize_lanczos3(image, w, h);
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    EXPECT_EQ(out.pixels, constant_rgba(w, h).pixels);
  }
}

TEST(Lanczos3, HandComputedDoubling) {
  // Output centre 0.25: weights L(0.25) = 0.890067 and L(1.25) = -0.132870, and so on by symmetry.
  const engine::ImageData out = engine::resize_lanczos3(grey_row({100, 200}), 4, 1);
  // The first value is (89.0067 - 26.574) / 0.757197 = 82.45. The last mirrors it around 150: 300
  // - 82.45 = 217.55, which rounds to 218.
  EXPECT_EQ(out.pixels, (std::vector<std::uint8_t>{82, 123, 177, 218}));
}

TEST(Lanczos3, StepEdgeRingsOnBothSides) {
  const engine::ImageData out = engine::resize_lanczos3(grey_row({64, 64, 64, 64, 192, 192, 192, 192}, 2), 16, 4);
  for (std::uint32_t y = 0; y < 4; ++y) {
    const std::uint8_t* row = &out.pixels[y * 16];
    // Output 0 is centred at 0.25 and the nearest bright pixel at 4.5, farther than the kernel's
    // radius of 3, so the ends keep their exact values.
    EXPECT_EQ(row[0], 64);
    EXPECT_EQ(row[15], 192);
    // Half a source pixel either side of the edge the values cross over; one pixel out they ring.
    EXPECT_LT(row[5], 64) << "undershoot on the dark side";
    EXPECT_LT(row[6], 64) << "undershoot on the dark side";
    EXPECT_GT(row[9], 192) << "overshoot on the bright side";
    EXPECT_GT(row[10], 192) << "overshoot on the bright side";
    EXPECT_GT(row[7], 64);
    EXPECT_LT(row[7], row[8]);
    EXPECT_LT(row[8], 192);
  }
}

TEST(Lanczos3, MatchesDirectTwoDimensionalSum) {
  engine::ImageData src = engine::make_image(6, 5, engine::ImageFormat::rgba8);
  for (std::size_t i = 0; i < src.pixels.size(); ++i) src.pixels[i] = static_cast<std::uint8_t>((i * 97 + 13) % 251);
  // The targets enlarge both axes, shrink one while enlarging the other, and shrink both, so the
  // scale of each axis is tested on its own.
  for (auto [w, h] : {std::pair{18u, 15u}, std::pair{4u, 11u}, std::pair{2u, 2u}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const engine::ImageData out = engine::resize_lanczos3(src, w, h);
    const std::vector<double> expected = naive_lanczos(src, w, h);
    ASSERT_EQ(out.pixels.size(), expected.size());
    // Rounding to a whole number costs up to 0.5, which leaves 0.01 for arithmetic error.
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out.pixels[i], expected[i], 0.51) << i;
  }
}

TEST(Lanczos3, RefusesEmptyAndOversizedTargets) {
  const engine::ImageData image = constant_rgba(2, 2);
  EXPECT_TRUE(engine::resize_lanczos3(image, 0, 4).pixels.empty());
  EXPECT_TRUE(engine::resize_lanczos3(image, engine::kMaxImageSide + 1, 1).pixels.empty());
  EXPECT_TRUE(engine::resize_lanczos3(engine::ImageData{}, 4, 4).pixels.empty());
}

TEST(Triangle, HandComputedHalvingAndNoRinging) {
  // Output centre 1.0 of a halving: taps at distances 0.25, 0.25, 0.75 (over 2) weigh 0.75, 0.75,
  // 0.25: (75 + 50) / 1.75 = 71.4; centre 3.0: (25 + 150 + 180) / 1.75 = 202.9.
  EXPECT_EQ(engine::resize_triangle(grey_row({0, 100, 200, 240}), 2, 1).pixels, (std::vector<std::uint8_t>{71, 203}));
  // One target enlarges, one shrinks and one keeps the size. Triangle weights are never negative,
  // so each result is an average that stays between 64 and 192 and cannot fall along a rising
  // edge.
  for (auto [w, h] : {std::pair{16u, 4u}, std::pair{3u, 1u}, std::pair{8u, 2u}}) {
    const engine::ImageData out = engine::resize_triangle(grey_row({64, 64, 64, 64, 192, 192, 192, 192}, 2), w, h);
    ASSERT_EQ(out.width, w);
    for (std::uint32_t y = 0; y < h; ++y)
      for (std::uint32_t x = 0; x < w; ++x) {
        const std::uint8_t v = out.pixels[y * w + x];
        EXPECT_GE(v, 64);
        EXPECT_LE(v, 192);
        if (x > 0) EXPECT_GE(v, out.pixels[y * w + x - 1]) << "the edge rises without a dip";
      }
  }
  EXPECT_EQ(engine::resize_triangle(constant_rgba(5, 4), 2, 3).pixels, constant_rgba(2, 3).pixels);
  EXPECT_TRUE(engine::resize_triangle(constant_rgba(2, 2), 0, 4).pixels.empty());
}

TEST(UnsharpMask, FlatImageIsUnchanged) {
  const engine::ImageData image = constant_rgba(7, 6);
  EXPECT_EQ(engine::unsharp_mask(image, 1.2f, 1.0f, 2).pixels, image.pixels);
  // With a threshold of 0 nothing is held back, yet a flat image equals its own blur, so there is
  // no difference to add.
  EXPECT_EQ(engine::unsharp_mask(image, 1.2f, 1.0f, 0).pixels, image.pixels);
}

TEST(UnsharpMask, SharpensAnEdgeWithExactValues) {
  // Kernel taps at distances 0, 1, 2 weigh 1, 0.70664, 0.24935: the blurred edge reads
  // 50 50 50 63 99 151 187 200 200 200, and values move away from it by the difference.
  const engine::ImageData edge = grey_row({50, 50, 50, 50, 50, 200, 200, 200, 200, 200}, 3);
  const engine::ImageData out = engine::unsharp_mask(edge, 1.2f, 1.0f, 2);
  // The kernel's total weight is 2.91198. At index 3 one bright pixel is in reach: 0.24935 /
  // 2.91198 * 150 = 12.84, so the blur is 62.84 and the result 50 - 12.84 = 37. Index 2 is three
  // pixels from the edge, out of reach, and stays at 50.
  const std::vector<std::uint8_t> expected = {50, 50, 50, 37, 1, 249, 213, 200, 200, 200};
  for (std::uint32_t y = 0; y < 3; ++y)
    EXPECT_EQ(std::vector<std::uint8_t>(out.pixels.begin() + y * 10, out.pixels.begin() + y * 10 + 10), expected);
}

TEST(UnsharpMask, ThresholdKeepsGentleGradients) {
  const engine::ImageData ramp = grey_row({100, 101, 102, 103, 104, 105, 106, 107, 108, 109}, 2);
  // Inside the ramp the symmetric kernel returns the pixel itself. Near the ends the blur is off
  // by less than one level, which is below the threshold of 2.
  EXPECT_EQ(engine::unsharp_mask(ramp, 1.2f, 1.0f, 2).pixels, ramp.pixels);
}

TEST(Premultiply, ExactValuesAndRoundTrip) {
  engine::ImageData image{4, 1, engine::ImageFormat::rgba8,
                          {200, 100, 50, 128, 10, 20, 30, 255, 90, 80, 70, 0, 255, 255, 255, 1}};
  engine::premultiply_alpha(image);
  // Division rounds down: 200 * 128 / 255 = 100.4 becomes 100, and converting back gives 100 * 255
  // / 128 = 199.2, stored as 199. At alpha 0 the colour is lost for good.
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{100, 50, 25, 128, 10, 20, 30, 255, 0, 0, 0, 0, 1, 1, 1, 1}));
  engine::unpremultiply_alpha(image);
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{199, 99, 49, 128, 10, 20, 30, 255, 0, 0, 0, 0, 255, 255, 255, 1}));

  // Every colour at every alpha against the formulas; the round trip loses at most what the
  // alpha's precision allows.
  engine::ImageData all = engine::make_image(256, 256, engine::ImageFormat::rgba8);
  // Row a holds alpha a and column c holds colour c, so the 256x256 image covers every pair once.
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned c = 0; c < 256; ++c) {
      std::uint8_t* p = &all.pixels[(a * 256 + c) * 4];
      p[0] = p[1] = static_cast<std::uint8_t>(c);
      p[2] = static_cast<std::uint8_t>(255 - c);
      p[3] = static_cast<std::uint8_t>(a);
    }
  engine::ImageData pre = all;
  engine::premultiply_alpha(pre);
  engine::ImageData back = pre;
  engine::unpremultiply_alpha(back);
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned c = 0; c < 256; ++c) {
      const std::size_t i = (a * 256 + c) * 4;
      const unsigned premultiplied = c * a / 255;
      ASSERT_EQ(pre.pixels[i], premultiplied) << "c=" << c << " a=" << a;
      ASSERT_EQ(back.pixels[i + 3], a);
      // With no alpha there is nothing to divide by; the colour must read 0, and the checks below
      // would themselves divide by zero.
      if (a == 0) {
        ASSERT_EQ(back.pixels[i], 0);
        continue;
      }
      ASSERT_EQ(back.pixels[i], std::min(255u, premultiplied * 255 / a)) << "c=" << c << " a=" << a;
      // The subtraction is unsigned, so a colour that came back brighter would wrap to a huge
      // number and fail as well. For c=200 and a=128 the loss is 1, within 255 / 128 + 1 = 2; at
      // a=1 nearly the whole range may go.
      ASSERT_LE(c - back.pixels[i], 255u / a + 1) << "c=" << c << " a=" << a;
    }
}

}  // namespace
