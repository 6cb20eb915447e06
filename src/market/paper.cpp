/*
 * Computes the market background pixel by pixel from hashed value noise and registers it as an
 * image. A hash gives fixed values at grid points, noise blends between them, and paper_pixels
 * mixes several scales into one brightness per pixel, which is then tinted and clamped to bytes.
 */
#include "market/paper.hpp"

#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "market/window.hpp"

#include <algorithm>
#include <cmath>

namespace orv::market {
namespace {

// Hashes a grid point to a value from 0 to 1 inclusive: the two 16-bit halves are folded together
// and divided by 65535. The unsigned products wrap by definition, so equal inputs give equal
// results.
float lattice(std::uint32_t y, std::uint32_t x, std::uint32_t salt) {
  std::uint32_t h = (x * 374761393u) ^ (y * 668265263u) ^ salt;
  h ^= h >> 13;
  h *= 1274126177u;
  return static_cast<float>((h >> 16) ^ (h & 0xFFFFu)) / 65535.0f;
}

float noise(std::uint32_t period, std::uint32_t salt, float a, float b) {
  const float fy0 = std::floor(a), fx0 = std::floor(b);
  const float fy = a - fy0, fx = b - fx0;
  const float sy = fy * fy * (3.0f - 2.0f * fy), sx = fx * fx * (3.0f - 2.0f * fx);
  // The second % handles negatives: with period 384, -1 becomes 383. A cell at the far edge blends
  // toward point 0 again, as 3 wraps to 0 in period 3.
  const auto wrap = [period](float v) {
    const auto p = static_cast<std::int64_t>(period);
    return static_cast<std::uint32_t>(((static_cast<std::int64_t>(v) % p) + p) % p);
  };
  const std::uint32_t y0 = wrap(fy0), y1 = wrap(fy0 + 1.0f), x0 = wrap(fx0), x1 = wrap(fx0 + 1.0f);
  const float top = lattice(y0, x0, salt) + (lattice(y0, x1, salt) - lattice(y0, x0, salt)) * sx;
  const float bottom = lattice(y1, x0, salt) + (lattice(y1, x1, salt) - lattice(y1, x0, salt)) * sx;
  return top + (bottom - top) * sy;
}

std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f)); }

}  // namespace

std::vector<std::uint8_t> paper_pixels() {
  std::vector<std::uint8_t> px(std::size_t{kPaperSize} * kPaperSize * 4);
  // Grid period and weight. The weights sum to 0.98, so f stays near 0.5 on average and the (f -
  // 0.5) term below swings both ways.
  static constexpr std::pair<std::uint32_t, float> kOctaves[] = {{3, 0.42f}, {6, 0.24f}, {12, 0.14f}, {24, 0.08f}, {48, 0.06f}, {96, 0.04f}};
  for (std::uint32_t r = 0; r < kPaperSize; ++r)
    for (std::uint32_t c = 0; c < kPaperSize; ++c) {
      const float u = static_cast<float>(c) / kPaperSize, v = static_cast<float>(r) / kPaperSize;
      float f = 0.0f;
      for (const auto& [p, amp] : kOctaves) f += amp * noise(p, p * 2246822519u, v * static_cast<float>(p), u * static_cast<float>(p));
      // The 0.35 * v shear slants the pattern and takes the column coordinate as far as about 86,
      // which wrap brings back into 0 to 63.
      const float a = noise(64, 0xA9728941u, v * 64.0f, (0.35f * v + u) * 64.0f);
      const float b = noise(4, 0xB54A1E2Fu, v * 4.0f, u * 4.0f);
      const float g = noise(192, 0x91C35F65u, v * 192.0f, u * 192.0f);
      // At t = 0 the pixel is 20, 19, 16, a dark brown; t can fall to about -21, where channel
      // clamps red to 0.
      const float t = (g - 0.5f) * 7.0f + (a * b - 0.25f) * 10.0f + (f - 0.5f) * 30.0f;
      std::uint8_t* out = &px[(std::size_t{r} * kPaperSize + c) * 4];
      out[0] = channel(t + 20.0f);
      out[1] = channel(t * 0.95f + 18.5f);
      out[2] = channel(t * 0.85f + 16.0f);
      out[3] = 255;
    }
  return px;
}

void market_paper_make(engine::World& world) {
  engine::ImageData data = engine::make_image(kPaperSize, kPaperSize, engine::ImageFormat::rgba8);
  data.pixels = paper_pixels();
  auto* images = world.get_resource_mut<engine::Assets<engine::Image>>();
  if (!images) return;
  // Linear, and for the renderer only: no CPU copy is kept once it is uploaded.
  engine::Image image = engine::image_from(std::move(data), engine::TextureFormat::rgba8_unorm);
  image.keep_pixels = false;
  world.insert_resource(MarketPaper{images->add(std::move(image))});
}

}  // namespace orv::market
