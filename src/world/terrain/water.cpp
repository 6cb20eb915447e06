/*
 * Simulates and meshes the open sea, and times the ripple of the water tiles. Asked ripples become
 * queued waves; step_sea_waves stamps them and its own drops into the current height grid and
 * spreads them; build_sea_surface samples that grid plus moving sines into vertices, which
 * build_sea_layer turns into mesh data. The two grids take turns as current and previous state, so
 * the result of current_waves has to be fetched again after a step.
 */
#include "world/terrain/water.hpp"

#include "engine/log/log.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/objects/clouds.hpp"
#include "world/xorshift.hpp"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::world {

std::span<const std::int32_t> current_waves(const SeaWaves& waves) {
  return waves.grids[waves.second_current ? 1 : 0];
}

namespace {

void ensure_grids(SeaWaves& w) {
  for (auto& g : w.grids) g.resize(65536, 0);
}

// Adds a round ripple to the cells of rows and columns 1..254 of the grid: the cosine of the
// scaled distance swings the height between 0 and twice the strength's share. (Adding the cosine
// to the full 65535 instead of scaling it would leave a flat plateau one unit deep.)
void add_bump(std::vector<std::int32_t>& grid, std::int32_t column, std::int32_t row, std::int32_t i_from,
              std::int32_t i_to, std::int32_t j_from, std::int32_t j_to, float limit, bool inclusive, double scale,
              double strength) {
  for (std::int32_t i = i_from; i <= i_to; ++i) {
    for (std::int32_t j = j_from; j <= j_to; ++j) {
      const std::int32_t d2 = i * i + j * j;
      if (inclusive ? d2 > limit : d2 >= limit) continue;
      const std::int32_t r = row + i, c = column + j;
      // The outermost cells stay 0, because the stepping reads the neighbours on all four sides
      // and so cannot update them.
      if (r < 1 || r > 254 || c < 1 || c > 254) continue;
      // At the centre the cosine is 1, so strength 2000 gives floor(131070 * 2000 / 524288) = 499.
      const double v = std::floor(((std::cos(std::sqrt(static_cast<double>(d2) * scale)) * 65535.0 + 65535.0) * strength) / 524288.0);
      grid[static_cast<std::size_t>(r) * 256 + static_cast<std::size_t>(c)] += static_cast<std::int32_t>(v);
    }
  }
}

}  // namespace

// A reset drops the grids altogether, so later calls have no cells to scan until the sea runs
// again.
void reset_sea_waves(SeaWaves& w) {
  const bool busy = !w.queued.empty() || std::any_of(w.grids.begin(), w.grids.end(), [](const auto& g) {
    return std::any_of(g.begin(), g.end(), [](std::int32_t v) { return v != 0; });
  });
  if (busy) w = SeaWaves{};
}

void take_ripples(SeaWaves& w, WaterRipples& ripples) {
  // NaN becomes 0, and 2147483520 is the largest float below 2^31, so the cast cannot overflow.
  const auto whole = [](float v) {
    if (std::isnan(v)) return std::int32_t{0};
    return static_cast<std::int32_t>(std::clamp(std::round(v), -2147483648.0f, 2147483520.0f));
  };
  for (const WaterRipple& r : ripples.list)
    w.queued.push_back({whole(r.x), whole(r.y), whole(r.a), whole(r.b), whole(r.strength)});
  ripples.list.clear();
}

void step_sea_waves(SeaWaves& w, float delta_seconds, glm::vec2 hero) {
  // A frame of 0.1 s runs two steps and leaves 0.02 s for the next; time beyond 0.2 s is dropped,
  // which bounds the work after a stall.
  w.accumulator = std::min(w.accumulator + delta_seconds, 0.2f);
  while (w.accumulator >= 0.04f) {
    w.accumulator -= 0.04f;
    ensure_grids(w);
    std::vector<std::int32_t>& current = w.grids[w.second_current ? 1 : 0];
    w.drop_clock += 0.04f;
    if (w.drop_clock >= 1.6f) {
      w.drop_clock = 0.0f;
      // Xorshift never leaves 0, so a zero state is replaced by the seed first.
      w.drop_state = xorshift32(w.drop_state == 0 ? kCloudSeed : w.drop_state);
      const float r = unit_draw(w.drop_state);
      const std::int32_t tx = std::clamp(orv::terrain::tile_of(hero.x), -(1 << 20), 1 << 20);
      const std::int32_t ty = std::clamp(orv::terrain::tile_of(hero.y), -(1 << 20), 1 << 20);
      const auto u = static_cast<std::int32_t>(std::floor(r * 30.0f));
      add_bump(current, 2 * tx - 15 + u, 2 * ty + 25, -2, 1, -7, 7, 39.0f, true, 2621.44, 2000.0);
    }
    for (const QueuedWave& q : w.queued) {
      ORV_LOG(info, "orv_client::world", "world: a wave of {} at point ({}, {}) (range ({}, {}))", q.strength, q.column,
              q.row, q.reach_across, q.reach_down);
      if (q.strength == 0 || q.reach_across <= 0 || q.reach_down <= 0) continue;
      const double k = 1024.0 / q.reach_across;
      // The scale is squared because add_bump takes the root of d2 * scale, which yields k times
      // the distance. Reaches of 4 and 9 keep cells with d2 below 36.
      add_bump(current, q.column, q.row, -q.reach_down, q.reach_down - 1, -q.reach_across, q.reach_across - 1,
               static_cast<float>(q.reach_across) * static_cast<float>(q.reach_down), false, k * k, q.strength);
    }
    w.queued.clear();
    const std::vector<std::int32_t>& src = current;
    // After the flip dst is the older grid, holding the heights from one step before src; it
    // supplies the subtracted term and is overwritten with the new heights.
    w.second_current = !w.second_current;
    std::vector<std::int32_t>& dst = w.grids[w.second_current ? 1 : 0];
    for (std::size_t r = 1; r <= 254; ++r) {
      for (std::size_t c = 1; c <= 254; ++c) {
        const std::size_t i = r * 256 + c;
        // Half the sum of the four neighbours less the old height, then damped by a sixteenth:
        // neighbours of 100 and an old 40 give 200 - 40 = 160, stored as 150. The shift rounds
        // down, so -1 becomes 0 while 1 to 15 lose nothing.
        std::int32_t n = ((src[i - 256] + src[i + 256] + src[i - 1] + src[i + 1]) >> 1) - dst[i];
        n -= n >> 4;
        dst[i] = n;
      }
    }
  }
}

bool ripple_due(float& timer, float delta_seconds, bool enhanced) {
  timer += delta_seconds;
  if (timer < kRippleStep && !enhanced) return false;
  // A timer at 0.10 becomes 0.02: missed steps are not made up, one move covers them.
  timer = std::fmod(timer, kRippleStep);
  return true;
}

float ripple_phase(double clock_seconds) {
  constexpr double two_pi = 2.0 * std::numbers::pi;
  double phase = std::fmod(2.0 * clock_seconds, two_pi);
  // fmod keeps the sign of its input, so a clock below 0 is shifted into range.
  if (phase < 0.0) phase += two_pi;
  return static_cast<float>(phase);
}

float ripple_v(float v, float w, float phase) { return v + std::sin(5.0f * w + phase) * 10.0f * 0.002f; }

glm::ivec2 sea_grid_origin(float hero_x, float hero_y) {
  // A hero far outside any map keeps the grid far away, without overflowing.
  constexpr std::int32_t far = 1 << 20;
  const std::int32_t tx = std::clamp(orv::terrain::tile_of(hero_x), -far, far);
  const std::int32_t ty = std::clamp(orv::terrain::tile_of(hero_y), -far, far);
  // For hero tile (100, 100) the grid starts at (171, 181), so the tile's first cell (200, 200)
  // sits at column 29, row 19.
  return {2 * tx - 29, 2 * ty - 19};
}

float sea_height(std::int32_t c, std::int32_t r, double t_ms, std::span<const std::int32_t> waves) {
  if (c < 0 || r < 0 || c > 255 || r > 255) return kSeaHeight;
  const double cd = c, rd = r;
  const double a = std::trunc(50.0 * std::sin(0.1 * rd + 0.005 * t_ms + 0.1 * cd) -
                              50.0 * std::sin(0.1 * cd + 0.003 * t_ms + 0.5 * rd));
  const double b = std::trunc(25.0 * std::sin(0.5 * cd + 0.001 * t_ms + 0.5 * rd) -
                              25.0 * std::sin(cd + 0.002 * t_ms + 0.3 * rd));
  const std::size_t i = static_cast<std::size_t>(r) * 256 + static_cast<std::size_t>(c);
  const double w = i < waves.size() ? waves[i] : 0;
  return static_cast<float>(kSeaHeight + 0.5 * w + 0.25 * (a + b));
}

const std::vector<std::uint32_t>& sea_indices() {
  static const std::vector<std::uint32_t> indices = [] {
    std::vector<std::uint32_t> out;
    out.reserve(kSeaIndices);
    for (std::uint32_t q = 0; q + 1 < kSeaSide; ++q) {
      for (std::uint32_t j = 0; j + 1 < kSeaSide; ++j) {
        const std::uint32_t v = q * kSeaSide + j;
        if ((q + j) % 2 == 1) out.insert(out.end(), {v, v + 1, v + 50, v + 1, v + 51, v + 50});
        else out.insert(out.end(), {v, v + 1, v + 51, v, v + 51, v + 50});
      }
    }
    return out;
  }();
  return indices;
}

void build_sea_surface(SeaSurface& out, glm::vec2 hero, double t_ms, std::span<const std::int32_t> waves) {
  out.positions.clear();
  out.uvs.clear();
  out.colours.clear();
  out.fades.clear();
  out.positions.reserve(kSeaVertices);
  out.uvs.reserve(kSeaVertices);
  out.colours.reserve(kSeaVertices);
  out.fades.reserve(kSeaVertices);
  const glm::ivec2 origin = sea_grid_origin(hero.x, hero.y);
  const auto h = [&](std::int32_t c, std::int32_t r) { return sea_height(c, r, t_ms, waves); };
  for (std::int32_t row = 0; row < kSeaSide; ++row) {
    const std::int32_t r = origin.y + row;
    for (std::int32_t k = 0; k < kSeaSide; ++k) {
      const std::int32_t c = origin.x + k;
      out.positions.emplace_back(static_cast<float>(c) * 50.0f, static_cast<float>(r) * 50.0f, h(c, r));
      // The neighbours lie 100 units apart, so (dx, dy, 100) is the unscaled normal and 10000 is
      // 100 squared. Flat water gives nz = 1, uv (0.5, 0.6) and o = 0.
      const float dx = h(c - 1, r) - h(c + 1, r), dy = h(c, r - 1) - h(c, r + 1);
      const float inv = 1.0f / std::sqrt(dx * dx + dy * dy + 10000.0f);
      const float nz = 100.0f * inv;
      out.uvs.emplace_back(0.5f + 0.5f * dy * inv, 0.1f + 0.5f * nz);
      const float o = std::clamp(1.0f - (nz + dx * inv - dy * inv), 0.0f, 1.0f);
      out.colours.emplace_back(o, std::min(2.5f * o, 1.0f), std::min(3.0f * o, 1.0f));
      const std::int32_t e = std::min({k, kSeaSide - 1 - k, row, kSeaSide - 1 - row});
      const float u = std::clamp(static_cast<float>(e) / 9.0f, 0.0f, 1.0f);
      // Smoothstep: three vertices in, u = 1/3 and the fade is about 0.26.
      out.fades.push_back(u * u * (3.0f - 2.0f * u));
    }
  }
}

void build_sea_layer(SeaLayer& out, const SeaSurface& s, glm::vec2 hero, bool coloured) {
  const std::size_t n = s.positions.size();
  out.positions.assign(s.positions.begin(), s.positions.end());
  // sea_indices stops at vertex 2499, so no triangle uses this one.
  out.positions.emplace_back(hero.x, hero.y, coloured ? 1100000.0f : 1000000.0f);
  out.normals.assign(n + 1, glm::vec3(0.0f, 0.0f, 1.0f));
  out.uvs.assign(s.uvs.begin(), s.uvs.end());
  out.uvs.emplace_back(0.0f, 0.0f);
  out.colours.clear();
  out.colours.reserve(n + 1);
  for (std::size_t i = 0; i < n; ++i) {
    const float f = s.fades[i];
    // The coloured layer carries its colour already multiplied by the fade; the plain one is white
    // and fades through alpha alone.
    out.colours.push_back(coloured ? glm::vec4(s.colours[i] * f, f) : glm::vec4(1.0f, 1.0f, 1.0f, f));
  }
  out.colours.emplace_back(0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace orv::world
