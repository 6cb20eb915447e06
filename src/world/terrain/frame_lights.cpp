/*
 * Computes the changing light around the hero and prepares it for the ground. Flickering lights
 * near the hero become frame lights, which are summed per grid point into the dynamic light table.
 * The ground colours and the list of touched tiles are then read from that table, so it must be
 * filled first. The remaining helpers work out corner positions, tile alpha and the split into a
 * brightening and a darkening pass. Random values derive from time or position, so equal inputs
 * give equal results.
 */
#include "world/terrain/frame_lights.hpp"

#include "world/saturating.hpp"
#include "world/xorshift.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orv::world {
namespace {

constexpr std::int32_t kSignedGridSide = orv::terrain::kGridSize;

// NaN and out-of-range values are handled before the cast because converting them to an integer
// type that cannot hold them is undefined.
std::int64_t truncated(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return 2147483647;
  if (v <= -2147483648.0f) return -2147483648LL;
  return static_cast<std::int64_t>(v);
}

bool same(float a, float b) { return a == b; }  // NaN never equals

}  // namespace

std::uint32_t flicker_seed(float elapsed_seconds) {
  const float t_ms = elapsed_seconds * 1000.0f;
  // The count changes every 40 ms, so random levels hold for that long: 90 ms and 110 ms both give
  // step 2 and therefore the same seed.
  return saturating_u32(t_ms / 40.0f) * 0x9E3779B9u ^ 0x2545F491u;
}

float flicker_draw(std::uint32_t seed, std::uint32_t index) { return unit_draw(xorshift32(seed ^ index)); }

float flicker_level(const FlickerLight& l, float r, float t_ms) {
  switch (l.kind) {
    case 0: return l.a;
    case 2: return l.a + r * (l.b - l.a);
    // Lit only while r * a is below 1. With a = 4, b = 0.2 and c = 1, r = 0.1 gives 0.2 + 0.1 *
    // 0.8 * 4 = 0.52, while r = 0.5 gives 0.
    case 3: return r * l.a < 1.0f ? l.b + r * (l.c - l.b) * l.a : 0.0f;
    // The object's turn shifts the phase, so lights on differently turned objects need not swing
    // in step.
    default: return std::sin((l.angle_z * l.param + t_ms) * l.a) * l.b + l.c;
  }
}

// Baked lights already contribute their resting strength to the terrain, so only the difference is
// added, and it may be negative. Animated-only lights were never baked and count in full, but not
// below zero.
float flicker_strength(const FlickerLight& l, float level) {
  if (l.animated_only) return std::max(level, 0.0f);
  return level - baked_strength(l.kind, l.a, l.b, l.c);
}

std::size_t push_flicker_lights(std::span<const FlickerLight> lights, float elapsed_seconds, glm::vec2 hero,
                                bool enhanced, std::vector<FrameLight>& out) {
  const float t_ms = elapsed_seconds * 1000.0f;
  const std::uint32_t seed = flicker_seed(elapsed_seconds);
  std::size_t animated = 0;
  // The index runs over the whole list, skipped lights included, so a light keeps its random draw
  // as the hero moves. Results are appended to out without clearing it.
  for (std::uint32_t i = 0; i < lights.size(); ++i) {
    const FlickerLight& l = lights[i];
    if (!(glm::length(glm::vec2(l.position.x, l.position.y) - hero) <= kFlickerReach)) continue;
    if (l.animated_only && !enhanced) continue;
    const float level = flicker_level(l, flicker_draw(seed, i), t_ms);
    out.push_back({l.position.x, l.position.y, l.colour * flicker_strength(l, level), l.radius});
    if (l.animated_only) ++animated;
  }
  return animated;
}

bool same_frame_lights(std::span<const FrameLight> a, std::span<const FrameLight> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const FrameLight &p = a[i], &q = b[i];
    if (!(same(p.x, q.x) && same(p.y, q.y) && same(p.colour.x, q.colour.x) && same(p.colour.y, q.colour.y) &&
          same(p.colour.z, q.colour.z) && same(p.range, q.range)))
      return false;
  }
  return true;
}

void fill_dynamic_light(DynamicLightTable& table, std::span<const FrameLight> lights) {
  clear_dynamic_light(table);
  for (const FrameLight& l : lights) {
    if (!(l.range > 0.0f) || !std::isfinite(l.range)) continue;  // reaches no point
    const float gx = l.x / 100.0f, gy = l.y / 100.0f;
    const std::int64_t cx = truncated(gx), cy = truncated(gy);
    const auto n = static_cast<std::int64_t>(std::ceil(l.range));
    const std::int64_t last = kSignedGridSide - 1;
    // The square around the light is clipped to the grid, so a light just outside the map can
    // still reach border points, and one far away gives empty loops.
    const std::int64_t row0 = std::max<std::int64_t>(cy - n, 0), row1 = std::min<std::int64_t>(cy + n, last);
    const std::int64_t col0 = std::max<std::int64_t>(cx - n, 0), col1 = std::min<std::int64_t>(cx + n, last);
    for (std::int64_t j = row0; j <= row1; ++j) {
      for (std::int64_t k = col0; k <= col1; ++k) {
        const float dx = static_cast<float>(k) - gx, dy = static_cast<float>(j) - gy;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The light falls off linearly to nothing at its range: with range 2, a point 0.5 tiles
        // away receives 0.75 of the colour. Overlapping lights add up in the table.
        if (l.range > d)
          add_dynamic_light(table, static_cast<std::int32_t>(k), static_cast<std::int32_t>(j),
                            l.colour * ((l.range - d) / l.range));
      }
    }
  }
}

// Values up to the knee, negative ones included, pass unchanged. Above it the curve continues with
// the same slope and levels off towards twice the knee, so stacked lights do not burn out
// abruptly.
float ease_ground_light(float d) {
  if (d <= kEaseKnee) return d;
  return kEaseKnee + kEaseKnee * (1.0f - std::exp(-(d - kEaseKnee) / kEaseKnee));
}

glm::vec3 ease_ground_light(glm::vec3 d, bool raw) {
  if (raw) return d;
  return {ease_ground_light(d.x), ease_ground_light(d.y), ease_ground_light(d.z)};
}

void eased_ground_light(const TerrainMap& map, std::span<const std::uint32_t> indexes, std::span<glm::vec4> out,
                        bool raw) {
  const auto& light = map.terrain.light;
  for (std::size_t n = 0; n < indexes.size(); ++n) {
    const std::uint32_t i = indexes[n];
    // The indexes come from the map's own builders: one past the grid (or past the output) is a
    // broken world, not input to live with.
    if (i >= light.size() || n >= out.size()) std::abort();
    const glm::vec3* d = find_dynamic_light(map.dynamic, static_cast<std::int32_t>(i % kSignedGridSide),
                                            static_cast<std::int32_t>(i / kSignedGridSide));
    const glm::vec3 extra = d ? ease_ground_light(*d, raw) : glm::vec3(0.0f);
    // Clamping after the sum keeps darkening lights from pushing a channel below 0 and bright ones
    // from passing 1.
    out[n] = glm::vec4(glm::clamp(light[i] + extra, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f);
  }
}

std::vector<glm::ivec2> lit_tiles(const DynamicLightTable& table) {
  std::vector<glm::ivec2> tiles;
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(kSignedGridSide) * kSignedGridSide, 0);
  for (std::uint32_t point : table.points) {
    const std::int32_t x = static_cast<std::int32_t>(point % kSignedGridSide);
    const std::int32_t y = static_cast<std::int32_t>(point / kSignedGridSide);
    // A grid point is a corner of up to four tiles, each named by its lowest corner. Point (5, 5)
    // touches (5, 5), (4, 5), (5, 4) and (4, 4); the seen table keeps a shared tile from being
    // listed twice.
    const glm::ivec2 around[] = {{x, y}, {x - 1, y}, {x, y - 1}, {x - 1, y - 1}};
    for (const glm::ivec2 t : around) {
      if (t.x < 0 || t.y < 0 || t.x > 251 || t.y > 251) continue;
      std::uint8_t& s = seen[static_cast<std::size_t>(t.y) * kSignedGridSide + t.x];
      if (s) continue;
      s = 1;
      tiles.push_back(t);
    }
  }
  return tiles;
}

std::uint32_t packed_tile_alpha(std::span<const std::uint8_t> alpha, std::int32_t x, std::int32_t y) {
  const auto at = [&](std::int32_t cx, std::int32_t cy) -> std::uint32_t {
    if (cx < 0 || cy < 0 || cx >= kSignedGridSide || cy >= kSignedGridSide) return 0;
    const auto i = static_cast<std::size_t>(cy) * kSignedGridSide + static_cast<std::size_t>(cx);
    return i < alpha.size() ? alpha[i] : 0u;
  };
  // Corners go around the tile from the low byte up, so alphas 0x10, 0x20, 0x30 and 0x40 pack to
  // 0x40302010. Corners off the grid count as 0.
  return at(x, y) | at(x + 1, y) << 8 | at(x + 1, y + 1) << 16 | at(x, y + 1) << 24;
}

float pass_jitter_offset(std::int32_t cx, std::int32_t cy, glm::vec3 hero, float jitter) {
  const std::uint32_t h = (static_cast<std::uint32_t>(cx) * 73856093u) ^ (static_cast<std::uint32_t>(cy) * 19349663u);
  const std::uint32_t q = saturating_u32(7.0f * hero.x + 13.0f * hero.y);
  const std::uint32_t v = ((h ^ (q * 83492791u)) >> 8) % 2001u;
  // Maps 0..2000 to -1..1 times the jitter, so 500 gives minus half of it. The hash depends only
  // on the corner and the hero, so tiles sharing a corner agree on its height and no gap opens.
  return (static_cast<float>(v) / 1000.0f - 1.0f) * jitter;
}

glm::vec3 pass_corner_position(std::int32_t cx, std::int32_t cy, std::span<const float> heights, glm::vec3 hero,
                               const PassLift& lift) {
  const auto i = static_cast<std::size_t>(cy) * kSignedGridSide + static_cast<std::size_t>(cx);
  // The index wraps for negative corners, so it is used only once the bounds have passed; outside
  // the grid the height is 0.
  const bool inside = cx >= 0 && cy >= 0 && cx < kSignedGridSide && cy < kSignedGridSide && i < heights.size();
  const float h = inside ? heights[i] : 0.0f;
  return {static_cast<float>(cx) * 100.0f - hero.x, static_cast<float>(cy) * 100.0f - hero.y,
          h + lift.lift + pass_jitter_offset(cx, cy, hero, lift.jitter) - hero.z};
}

PassCornerLight pass_corner_light(glm::vec3 base, glm::vec3 dynamic, bool raw) {
  const glm::vec3 cl = glm::min(base, glm::vec3(1.0f));
  const glm::vec3 total = glm::clamp(base + ease_ground_light(dynamic, raw), glm::vec3(0.0f), glm::vec3(1.0f));
  // With base 0.4, a raw change of +0.2 gives add 0.2 and mul 1, while -0.1 gives add 0 and mul
  // 0.75. The 0.004 floor prevents division by zero on black ground.
  return {glm::max(total - cl, glm::vec3(0.0f)), glm::min(total / glm::max(cl, glm::vec3(0.004f)), glm::vec3(1.0f))};
}

bool needs_brightening(const PassCornerLight& c) {
  // A change of at most one 8-bit colour step is not worth a pass; the darkening test uses the
  // matching margin below 1.
  constexpr float limit = 1.0f / 255.0f;
  return c.add.x > limit || c.add.y > limit || c.add.z > limit;
}

bool needs_darkening(const PassCornerLight& c) {
  constexpr float limit = 254.0f / 255.0f;
  return c.mul.x < limit || c.mul.y < limit || c.mul.z < limit;
}

}  // namespace orv::world
