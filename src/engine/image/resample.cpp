/*
 * Resizes, blurs and sharpens by filtering columns and rows separately. make_taps works out which
 * source pixels feed each output position and with what weight; run_separable applies one such
 * table across and another down. Values stay float between the passes, so rounding and clamping
 * happen once, at the end. Channels are filtered independently, alpha included, so hidden colour
 * of transparent pixels bleeds into neighbours unless the caller premultiplies before and
 * unpremultiplies after. Unusable input gives a 0x0 image from the resizes and comes back
 * unchanged from the blur and the sharpening.
 */
#include "engine/image/resample.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace engine {
namespace {

// For each output index, the first source index and the normalised weights of its taps.
struct Taps {
  std::vector<std::uint32_t> first;
  // Taps in use per output index; the remaining slots up to `stride` stay zero and are not read.
  std::vector<std::uint32_t> count;
  std::vector<float> weights;  // `stride` per output index
  std::uint32_t stride = 0;
};

// Both sizes must be above zero. Shrinking 4 pixels to 2 with the triangle (support 1) gives ratio
// 2 and radius 2; output 0 has its centre at 1.0 and takes sources 0 to 2 with raw weights 0.75,
// 0.75 and 0.25, which divided by their sum 1.75 become about 0.43, 0.43 and 0.14.
template <typename Kernel>
Taps make_taps(std::uint32_t src_size, std::uint32_t dst_size, double support, Kernel kernel) {
  const double ratio = static_cast<double>(src_size) / dst_size;
  const double scale = std::max(ratio, 1.0);  // widen the filter when shrinking
  const double radius = support * scale;
  Taps taps;
  // An upper bound on the window: rounding both ends outwards adds less than 2 to twice the
  // radius.
  taps.stride = static_cast<std::uint32_t>(std::ceil(radius) * 2 + 2);
  taps.first.resize(dst_size);
  taps.count.resize(dst_size);
  taps.weights.assign(std::size_t{dst_size} * taps.stride, 0.0f);
  std::vector<double> w(taps.stride);
  for (std::uint32_t o = 0; o < dst_size; ++o) {
    // Pixel centres lie at half positions. Enlarging 2 to 4 puts output 0 at 0.25, not at 0, which
    // keeps the picture from shifting.
    const double centre = (o + 0.5) * ratio;
    const auto left = static_cast<std::int64_t>(
        std::clamp<double>(std::floor(centre - radius), 0.0, static_cast<double>(src_size - 1)));
    auto right = static_cast<std::int64_t>(std::min<double>(std::ceil(centre + radius), src_size));
    // Keeps at least one tap and at most `stride`, so `w` is never overrun.
    right = std::clamp<std::int64_t>(right, left + 1, std::min<std::int64_t>(src_size, left + taps.stride));
    double sum = 0;
    for (std::int64_t i = left; i < right; ++i) {
      w[i - left] = kernel((i + 0.5 - centre) / scale);
      sum += w[i - left];
    }
    const auto n = static_cast<std::uint32_t>(right - left);
    float* out = &taps.weights[std::size_t{o} * taps.stride];
    // Dividing by a sum this close to zero would blow the weights up.
    if (std::abs(sum) < 1e-9) {
      // Degenerate window: take the nearest pixel.
      const auto nearest = std::clamp<std::int64_t>(static_cast<std::int64_t>(centre), left, right - 1);
      out[nearest - left] = 1.0f;
    } else {
      // Dividing by the sum keeps flat areas at their brightness, also at the borders, where part
      // of the window is cut off.
      for (std::uint32_t k = 0; k < n; ++k) out[k] = static_cast<float>(w[k] / sum);
    }
    taps.first[o] = static_cast<std::uint32_t>(left);
    taps.count[o] = n;
  }
  return taps;
}

// Rows of `width` source pixels to rows of `taps.first.size()` float pixels. Each source row is
// widened to floats once so the taps run on whole pixels.
template <std::uint32_t C>
void horizontal_pass(const std::uint8_t* src, std::uint32_t width, std::uint32_t height, const Taps& taps,
                     float* dst) {
  const auto dst_width = static_cast<std::uint32_t>(taps.first.size());
  std::vector<float> line(std::size_t{width} * C);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = src + std::size_t{y} * width * C;
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = row[i];
    float* out = dst + std::size_t{y} * dst_width * C;
    for (std::uint32_t x = 0; x < dst_width; ++x) {
      const float* w = &taps.weights[std::size_t{x} * taps.stride];
      const float* p = line.data() + std::size_t{taps.first[x]} * C;
      float acc[C] = {};
      for (std::uint32_t k = 0; k < taps.count[x]; ++k, p += C)
        for (std::uint32_t c = 0; c < C; ++c) acc[c] += w[k] * p[c];
      // Left unclamped on purpose of accuracy: negative Lanczos weights can push values below 0 or
      // above 255, and the vertical pass still needs them.
      for (std::uint32_t c = 0; c < C; ++c) out[x * C + c] = acc[c];
    }
  }
}

// Columns of float rows to the final rounded, clamped bytes, a cache-sized block at a time.
void vertical_pass(const float* src, std::size_t row_len, const Taps& taps, std::uint8_t* dst) {
  constexpr std::size_t kBlock = 256;
  for (std::size_t y = 0; y < taps.first.size(); ++y) {
    const float* w = &taps.weights[y * taps.stride];
    const float* first_row = src + std::size_t{taps.first[y]} * row_len;
    std::uint8_t* out = dst + y * row_len;
    // A block may split a pixel without harm, since each float column is summed on its own. A row
    // of 1000 floats runs as three blocks of 256 and one of 232.
    for (std::size_t i0 = 0; i0 < row_len; i0 += kBlock) {
      const std::size_t n = std::min(kBlock, row_len - i0);
      float acc[kBlock] = {};
      for (std::uint32_t k = 0; k < taps.count[y]; ++k) {
        const float* row = first_row + k * row_len + i0;
        const float weight = w[k];
        for (std::size_t j = 0; j < n; ++j) acc[j] += weight * row[j];
      }
      // Clamping before adding 0.5 keeps the result in a byte: 255 becomes 255.5 and truncates to
      // 255, 99.6 becomes 100, and -3 becomes 0.
      for (std::size_t j = 0; j < n; ++j)
        out[i0 + j] = static_cast<std::uint8_t>(static_cast<int>(std::clamp(acc[j], 0.0f, 255.0f) + 0.5f));
    }
  }
}

// The middle buffer has the new width but the old height: 800x600 RGB going to 400x300 needs 400 *
// 600 * 3 = 720,000 floats.
ImageData run_separable(const ImageData& image, std::uint32_t new_width, std::uint32_t new_height,
                        const Taps& across, const Taps& down) {
  const std::uint32_t channels = channel_count(image.format);
  // Every element is written by the horizontal pass, so the buffer is left uninitialised.
  std::unique_ptr<float[]> mid(new float[std::size_t{new_width} * image.height * channels]);
  // Turns the run-time channel count into a template argument, so the innermost loops have a fixed
  // length.
  switch (channels) {
    case 1: horizontal_pass<1>(image.pixels.data(), image.width, image.height, across, mid.get()); break;
    case 3: horizontal_pass<3>(image.pixels.data(), image.width, image.height, across, mid.get()); break;
    default: horizontal_pass<4>(image.pixels.data(), image.width, image.height, across, mid.get()); break;
  }
  ImageData out = make_image(new_width, new_height, image.format);
  vertical_pass(mid.get(), std::size_t{new_width} * channels, down, out.pixels.data());
  return out;
}

bool usable(const ImageData& image) { return image.width > 0 && image.height > 0 && is_consistent(image); }

double sinc(double x) {
  // The limit at zero, where the division would be 0/0.
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

}  // namespace

// Goes negative between 1 and 2, about -0.135 at 1.5, which sharpens edges but can overshoot.
double lanczos3(double x) { return std::abs(x) < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0; }

ImageData resize_lanczos3(const ImageData& image, std::uint32_t new_width, std::uint32_t new_height) {
  if (!usable(image) || new_width == 0 || new_height == 0 || new_width > kMaxImageSide ||
      new_height > kMaxImageSide)
    return ImageData{0, 0, image.format, {}};
  const Taps across = make_taps(image.width, new_width, 3.0, lanczos3);
  const Taps down = make_taps(image.height, new_height, 3.0, lanczos3);
  return run_separable(image, new_width, new_height, across, down);
}

ImageData resize_triangle(const ImageData& image, std::uint32_t new_width, std::uint32_t new_height) {
  if (!usable(image) || new_width == 0 || new_height == 0 || new_width > kMaxImageSide ||
      new_height > kMaxImageSide)
    return ImageData{0, 0, image.format, {}};
  // Amounts to linear interpolation when enlarging; when shrinking, make_taps widens it to cover
  // the skipped pixels.
  const auto triangle = [](double x) { return std::max(0.0, 1.0 - std::abs(x)); };
  const Taps across = make_taps(image.width, new_width, 1.0, triangle);
  const Taps down = make_taps(image.height, new_height, 1.0, triangle);
  return run_separable(image, new_width, new_height, across, down);
}

ImageData gaussian_blur(const ImageData& image, float sigma) {
  // Written as a negation so that a NaN sigma also returns the image as it is.
  if (!usable(image) || !(sigma > 0.0f)) return image;
  const double s = sigma;
  // The constant divisor cancels out when make_taps normalises the weights.
  const auto gaussian = [s](double x) {
    return std::exp(-x * x / (2 * s * s)) / (std::sqrt(2 * std::numbers::pi) * s);
  };
  const Taps across = make_taps(image.width, image.width, 2.0 * s, gaussian);
  const Taps down = make_taps(image.height, image.height, 2.0 * s, gaussian);
  return run_separable(image, image.width, image.height, across, down);
}

// Adds back the difference from a blurred copy. With c 120, blurred 100, amount 0.5 and threshold
// 3, the difference 20 adds 10 and gives 130.
ImageData unsharp_mask(const ImageData& image, float sigma, float amount, int threshold) {
  if (!usable(image)) return image;
  ImageData out = gaussian_blur(image, sigma);
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const int c = image.pixels[i];
    const int diff = c - out.pixels[i];
    if (std::abs(diff) > threshold) {
      const long moved = amount == 1.0f ? c + diff : c + std::lround(amount * static_cast<float>(diff));
      out.pixels[i] = static_cast<std::uint8_t>(std::clamp<long>(moved, 0, 255));
    } else {
      // `out` holds the blurred value here, so the original has to be put back.
      out.pixels[i] = static_cast<std::uint8_t>(c);
    }
  }
  return out;
}

void premultiply_alpha(ImageData& image) {
  if (image.format != ImageFormat::rgba8) return;
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const unsigned a = image.pixels[i + 3];
    // Rounds down: 200 at alpha 128 becomes 100, which unpremultiply_alpha turns into 199, so a
    // round trip can lose a little.
    for (std::size_t c = 0; c < 3; ++c) image.pixels[i + c] = static_cast<std::uint8_t>(image.pixels[i + c] * a / 255);
  }
}

void unpremultiply_alpha(ImageData& image) {
  if (image.format != ImageFormat::rgba8) return;
  // floor(n / a) for n = C * 255 <= 65025 as (n * ceil(2^24 / a)) >> 24, exact since n * a < 2^24.
  static constexpr std::array<std::uint64_t, 256> kReciprocal = [] {
    std::array<std::uint64_t, 256> r{};
    // Adding a - 1 rounds up, so a = 3 gives 5592406. Entry 0 stays zero and is not used, as alpha
    // 0 is skipped below.
    for (std::uint64_t a = 1; a < 256; ++a) r[a] = ((std::uint64_t{1} << 24) + a - 1) / a;
    return r;
  }();
  for (std::size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    const unsigned a = image.pixels[i + 3];
    if (a == 0) continue;
    for (std::size_t c = 0; c < 3; ++c) {
      // Needs 64 bits, since the product can reach about 65025 * 2^24 at alpha 1.
      const std::uint64_t value = (image.pixels[i + c] * std::uint64_t{255} * kReciprocal[a]) >> 24;
      // A colour above its alpha is not valid premultiplied data and would exceed a byte: 200 at
      // alpha 100 gives 510, stored as 255.
      image.pixels[i + c] = static_cast<std::uint8_t>(std::min<std::uint64_t>(255, value));
    }
  }
}

}  // namespace engine
