// Cursor pictures cut from the game's cursor sheets and turned for the "#45" variants.
#include "combat/hover.hpp"

#include "engine/window/window.hpp"

#include <algorithm>
#include <cmath>

namespace orv::combat {

// Builds the pixels, size and hotspot of a mouse cursor from a picture. In cursor_picture an
// animated cursor first has one frame cut out, at the corner the clock selects, and a turned
// cursor is then rotated with its hotspot carried along. split_turned_name reads from a file name
// whether that turn is wanted. Nothing here keeps state between calls, so the same clock time
// gives the same picture.
glm::uvec2 cursor_frame_origin(float clock_seconds) {
  static constexpr glm::uvec2 kOrigins[6] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}, {0, 32}, {32, 0}};
  const double ticks = std::floor(static_cast<double>(clock_seconds) * 10.0);
  if (!std::isfinite(ticks)) return kOrigins[0];
  // The remainder is taken before the cast, so a huge clock value still fits the integer. It keeps
  // the sign of the ticks: -0.05 s gives tick -1, which the next line wraps to step 5.
  long long step = static_cast<long long>(std::fmod(ticks, 6.0));
  if (step < 0) step += 6;
  return kOrigins[step];
}

std::pair<std::string_view, bool> split_turned_name(std::string_view file) {
  constexpr std::string_view kTurn = "#45";
  // The size test comes first because the subtraction would wrap on a shorter name. The returned
  // view points into the caller's text, which must outlive it.
  if (file.size() >= kTurn.size() && file.substr(file.size() - kTurn.size()) == kTurn) {
    return {file.substr(0, file.size() - kTurn.size()), true};
  }
  return {file, false};
}

RgbaImage cut_rect(const RgbaImage& source, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
  RgbaImage out{std::vector<std::uint8_t>(std::size_t(w) * h * 4, 0), w, h};
  // A pixel buffer shorter than its stated size yields a fully transparent rectangle instead of a
  // read past the end.
  if (source.pixels.size() < std::size_t(source.width) * source.height * 4) return out;
  for (std::uint32_t row = 0; row < h; ++row) {
    // Added in 64 bits, so a large offset cannot wrap round to a valid row.
    const std::uint64_t sy = std::uint64_t(y) + row;
    if (sy >= source.height) break;
    for (std::uint32_t col = 0; col < w; ++col) {
      const std::uint64_t sx = std::uint64_t(x) + col;
      if (sx >= source.width) break;
      const std::size_t from = (std::size_t(sy) * source.width + sx) * 4;
      std::copy_n(source.pixels.begin() + from, 4, out.pixels.begin() + (std::size_t(row) * w + col) * 4);
    }
  }
  return out;
}

// A 32 x 32 frame gets side ceil(64 * 0.7071) = 46, and a hotspot of (0, 0) lands on (23, 1), the
// top corner of the diamond.
RgbaImage turn_45(const RgbaImage& source, glm::uvec2& hotspot) {
  const float w = static_cast<float>(source.width);
  const float h = static_cast<float>(source.height);
  const float k = std::sqrt(0.5f);
  // A square side that holds the turned image whole.
  const auto side = static_cast<std::uint32_t>(std::ceil((w + h) * k));
  RgbaImage out{std::vector<std::uint8_t>(std::size_t(side) * side * 4, 0), side, side};
  if (source.width == 0 || source.height == 0 || source.pixels.size() < std::size_t(source.width) * source.height * 4) {
    hotspot = {0, 0};
    return out;
  }
  const float cx = w * 0.5f, cy = h * 0.5f;
  const float c = side * 0.5f;
  // Screen y grows downward, so a clockwise turn maps (dx, dy) to (k(dx - dy), k(dx + dy)); each
  // destination pixel centre is turned back to find its source pixel.
  for (std::uint32_t row = 0; row < side; ++row) {
    for (std::uint32_t col = 0; col < side; ++col) {
      const float dx = col + 0.5f - c, dy = row + 0.5f - c;
      const float sx = k * (dx + dy) + cx, sy = k * (dy - dx) + cy;
      // Must precede the casts below: a negative float has no defined unsigned value.
      if (sx < 0.0f || sy < 0.0f || sx >= w || sy >= h) continue;
      const std::size_t from = (std::size_t(sy) * source.width + std::size_t(sx)) * 4;
      std::copy_n(source.pixels.begin() + from, 4, out.pixels.begin() + (std::size_t(row) * side + col) * 4);
    }
  }
  const float hx = hotspot.x + 0.5f - cx, hy = hotspot.y + 0.5f - cy;
  const float tx = k * (hx - hy) + c, ty = k * (hx + hy) + c;
  hotspot = {static_cast<std::uint32_t>(std::clamp(tx, 0.0f, side - 1.0f)),
             static_cast<std::uint32_t>(std::clamp(ty, 0.0f, side - 1.0f))};
  return out;
}

engine::CustomCursor cursor_picture(const RgbaImage& image, bool animated, bool turned, float clock_seconds) {
  RgbaImage picture = image;
  if (animated) {
    const glm::uvec2 at = cursor_frame_origin(clock_seconds);
    picture = cut_rect(image, at.x, at.y, kCursorFrame, kCursorFrame);
  }
  glm::uvec2 hotspot{0, 0};
  // Turning follows the cut, so neighbouring frames of the sheet cannot show in the corners.
  if (turned) picture = turn_45(picture, hotspot);
  engine::CustomCursor out;
  out.rgba = std::move(picture.pixels);
  out.width = picture.width;
  out.height = picture.height;
  out.hotspot_x = hotspot.x;
  out.hotspot_y = hotspot.y;
  return out;
}

}  // namespace orv::combat
