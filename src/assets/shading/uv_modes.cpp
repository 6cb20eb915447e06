/*
 * Computes texture coordinates for one vertex at a time from normal, own coordinate and time,
 * without stored state, so equal input gives equal output. animated_uv chooses by kind, falling
 * back to style_uv for layers and for styles that do not move their own coordinate; both draw on
 * the same small mapping functions. small_island_triangles is separate and marks mesh pieces for
 * the caller.
 */
#include "assets/shading/uv_modes.hpp"

#include "assets/shading/texture_names.hpp"
#include "orv/models/stray_pieces.hpp"

#include <cmath>
#include <limits>

namespace orv::assets {

namespace {

// t / period as an unsigned 32-bit count: negative or not a number gives 0, too large the largest.
std::uint32_t saturating_count(double t, double period) {
  const double q = t / period;
  // Written as a negated comparison so that a quotient that is not a number also ends here.
  if (!(q > 0.0)) return 0;
  // Must come before the cast, since converting a double beyond the target's range is undefined.
  if (q >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(q);
}

// Keeps the sign: 1.25 gives 0.25 and -1.25 gives -0.25.
float frac(float y) { return y - std::trunc(y); }

glm::vec2 mapping_a(glm::vec3 n, float s) { return {0.5f * n.z + s, 0.5f * n.y + 2.0f * s}; }
glm::vec2 mapping_b(glm::vec3 n) { return {0.5f * n.z + 0.2f, 0.5f * n.y + 0.5f}; }
glm::vec2 mapping_c(glm::vec3 n, float g) { return {2.0f * g + 0.8f * (n.x + n.z), 3.0f * g + n.x + n.y}; }
glm::vec2 mapping_d(glm::vec3 n, float s, float t) {
  const float c = std::cos(0.001f * t);
  const float w = std::sin(0.002f * t);
  const float r = w * n.y + c * n.x + n.z;
  return {3.0f * w + 0.5f * n.y + r, 1.0f - r - 0.5f * n.z - 3.0f * s};
}
// u and v always sum to 1, so every normal lands on one diagonal line of the texture.
glm::vec2 mapping_f(glm::vec3 n) {
  const float u = -0.1f * n.y - 0.8f * n.z;
  return {u, 1.0f - u};
}

// Runs from 0 up to 1 every 10 seconds: t = 2500 gives 0.25. Adding s or 2s moves by whole texture
// widths per cycle, so a repeating texture shows no jump.
float s_of(float t) { return std::fmod(t, 10000.0f) * 0.0001f; }
// Runs from -0.4 up to 0.8 every 5 seconds: t = 2500 gives 0.6 - 0.4 = 0.2.
float g_of(float t) { return std::fmod(t, 5000.0f) * 0.00024f - 0.4f; }

bool animates_own_coordinate(ShineStyle style) {
  return style == ShineStyle::Added || style == ShineStyle::Opaque || style == ShineStyle::Color;
}

}  // namespace

glm::vec2 style_uv(ShineStyle style, glm::vec3 n, glm::vec2 uv, float t) {
  switch (style) {
    case ShineStyle::Chrome:
    case ShineStyle::Pulse:
    case ShineStyle::Gild:
    case ShineStyle::LitChrome: return mapping_a(n, s_of(t));
    case ShineStyle::Metal:
    case ShineStyle::Shiny02: return mapping_b(n);
    case ShineStyle::Chrome2: return mapping_c(n, g_of(t));
    case ShineStyle::Chrome4: return mapping_d(n, s_of(t), t);
    case ShineStyle::Shell: return {uv.x, uv.y + s_of(t)};
    case ShineStyle::Flat:
    case ShineStyle::Added:
    case ShineStyle::Breathe:
    case ShineStyle::Opaque:
    case ShineStyle::Color: return uv;
  }
  // Reached only by a value outside the listed styles.
  return uv;
}

glm::vec2 animated_uv(const UvMode& mode, glm::vec3 n, glm::vec2 uv, float t) {
  switch (mode.kind) {
    case UvKind::Plus7:
    case UvKind::MeshColour: return mapping_a(n, s_of(t));
    case UvKind::Plus9: return mapping_b(n);
    case UvKind::Plus11: return mapping_c(n, g_of(t));
    case UvKind::Plus13: return mapping_d(n, s_of(t), t);
    case UvKind::Excellent: return uv;
    case UvKind::Ancient: return mapping_f(n);
    case UvKind::Layer: return style_uv(mode.layer.style, n, uv, t);
    default: break;
  }
  // Step kinds: only the own-coordinate styles animate; the others draw as their style.
  if (!animates_own_coordinate(mode.layer.style)) return style_uv(mode.layer.style, n, uv, t);
  const UvMotion& m = mode.motion;
  switch (mode.kind) {
    case UvKind::Still: return uv;
    // Dropping whole turns keeps the offset small as t grows, which preserves float precision in
    // the sum.
    case UvKind::Scroll: return {uv.x + frac(t * m.speed[0]), uv.y + frac(t * m.speed[1])};
    case UvKind::Slide: {
      // A zero period would give a remainder that is not a number; it slides by the offset alone.
      const float r = m.period != 0.0f ? std::fmod(t, m.period) : 0.0f;
      return {uv.x + r * m.rate[0] + m.offset[0], uv.y + r * m.rate[1] + m.offset[1]};
    }
    case UvKind::Stepped: {
      const std::uint32_t q = saturating_count(t, m.period);
      // Each step lasts four periods and there are four steps. With period 50 and t = 460, q is 9,
      // 9 >> 2 is 2, and the step is 0.5.
      const float step = static_cast<float>((q >> 2) & 3u) * 0.25f;
      return m.axis == 0 ? glm::vec2(uv.x + step, uv.y) : glm::vec2(uv.x, uv.y + step);
    }
    case UvKind::Jitter: {
      // The count changes every 40 ms and is scrambled by unsigned multiplication, which wraps by
      // definition. Both offsets are tenths from 0 to 0.9 and depend on time alone, so all
      // vertices jump together.
      const std::uint32_t q = saturating_count(t, 40.0);
      const std::uint32_t h = q * 0x9E3779B1u;
      const std::uint32_t a = (h >> 16) % 10u;
      const std::uint32_t b = ((h + 0x538453D7u) >> 16) % 10u;
      return {uv.x + 0.1f * static_cast<float>(a), uv.y + 0.1f * static_cast<float>(b)};
    }
    case UvKind::Sway: return {uv.x + std::fabs(std::sin(t * m.frequency)), uv.y};
    default: return uv;
  }
}

std::vector<std::uint8_t> small_island_triangles(UvKind kind, const bmd::BmdMesh& mesh, bool skip) {
  const auto k = static_cast<std::uint8_t>(kind);
  // Tests the numeric values of UvKind, so renumbering that enum changes which kinds qualify.
  const bool shiny_kind = (k >= 6 && k <= 9) || k == 11;
  if (skip || !shiny_kind || !ends_with_tga(mesh.texture_name)) return {};
  // Corners left over after the last full triple are ignored.
  std::vector<data::Triangle> triangles(mesh.corners.size() / 3);
  for (std::size_t i = 0; i < triangles.size(); ++i)
    for (std::size_t c = 0; c < 3; ++c) triangles[i][c] = mesh.corners[i * 3 + c].vertex;
  return data::stray_piece_marks(triangles, mesh.vertices.size());
}

}  // namespace orv::assets
