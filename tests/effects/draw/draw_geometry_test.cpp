// The batch geometry: sprite frames and quads, ribbon strips, ground rings and bands.
#include "effects/draw/draw_geometry.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

namespace orv::effects {
namespace {

Sprite sheet_sprite(std::int32_t life) {
  Sprite s;
  s.texture = "Effect/Explotion01.OZJ";
  s.sheet = Sheet{4, 4, 20, 2};
  s.life = life;
  return s;
}

TEST(BatchGeometry, SheetFramesFollowTheLifeAndTheRectangleShrinksHalfATexel) {
  struct Case {
    std::int32_t life;
    int frame;
  };
  for (const Case c : {Case{20, 0}, Case{13, 3}, Case{-40, 15}, Case{25, 0}}) {
    const SpriteFrame f = sprite_frame(sheet_sprite(c.life), {128.0f, 64.0f});
    const float col = static_cast<float>(c.frame % 4), row = static_cast<float>(c.frame / 4);
    EXPECT_FLOAT_EQ(f.rect.left, col / 4 + 0.5f / 128) << c.life;
    EXPECT_FLOAT_EQ(f.rect.right, (col + 1) / 4 - 0.5f / 128) << c.life;
    EXPECT_FLOAT_EQ(f.rect.top, row / 4 + 0.5f / 64) << c.life;
    EXPECT_FLOAT_EQ(f.rect.bottom, (row + 1) / 4 - 0.5f / 64) << c.life;
    EXPECT_EQ(f.texels, glm::vec2(32.0f, 16.0f));
  }
  // The rain drop sheet: 3 x 3 frames by age inside a power-of-two height.
  Sprite drop;
  drop.texture = "Object8/drop01.OZJ";
  drop.age = 13;  // frame 4: column 1, row 1
  const SpriteFrame f = sprite_frame(drop, {64.0f, 48.0f});
  EXPECT_FLOAT_EQ(f.rect.left, 0.255f);
  EXPECT_FLOAT_EQ(f.rect.right, 0.495f);
  EXPECT_FLOAT_EQ(f.rect.top, 64.0f / 48.0f * 0.255f);
  EXPECT_FLOAT_EQ(f.rect.bottom, 64.0f / 48.0f * 0.495f);
  EXPECT_EQ(f.texels, glm::vec2(64.0f, 64.0f));
}

TEST(BatchGeometry, SpriteQuadFacesTheCameraWithItsOpacity) {
  Sprite s;
  s.tex_size = std::array<float, 2>{64.0f, 64.0f};  // a missing texture's size
  s.colour = {2.0f, 0.5f, 0.25f};
  s.fade_out = 4.0f;
  s.life = 2;
  BatchGeometry g;
  push_sprite_quad(g, s, {10, 0, 0}, {1, 0, 0}, {0, 0, 1});
  ASSERT_EQ(g.quads(), 1u);
  // Size 1: 64 x 64 units, upright, top-left first.
  EXPECT_EQ(g.positions[0], glm::vec3(-22, 0, 32));
  EXPECT_EQ(g.positions[2], glm::vec3(42, 0, -32));
  EXPECT_EQ(g.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(g.colours[0], glm::vec4(1.0f, 0.25f, 0.125f, 1.0f));  // half faded, then clamped
  EXPECT_LT(g.uvs[0].x, g.uvs[1].x);
  EXPECT_LT(g.uvs[0].y, g.uvs[3].y);

  // Turned 90 degrees the top edge points left; mode 1 carries the strength in alpha.
  s.angle = 90.0f;
  s.blend = 1;
  push_sprite_quad(g, s, {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  EXPECT_NEAR(g.positions[4].x, -32.0f, 1e-4f);
  EXPECT_NEAR(g.positions[4].z, -32.0f, 1e-4f);
  EXPECT_EQ(g.colours[4], glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(BatchGeometry, SpriteOpacityFromFadesAndFloating) {
  struct Case {
    std::int32_t life;
    std::uint32_t age;
    float fade_out;
    std::int32_t fade_in;
    bool float_up;
    float alpha;
  };
  const Case cases[] = {
      {5, 0, 0.0f, 0, false, 1.0f},      {5, 0, 10.0f, 0, false, 0.5f},   {-3, 0, 10.0f, 0, false, 0.0f},
      {5, 2, 10.0f, 4, false, 0.25f},    {5, 9, 0.0f, 4, false, 1.0f},    {5, 10, 0.0f, 0, true, 0.5f},
      {5, 150, 0.0f, 0, true, 1.0f},     {5, 170, 0.0f, 0, true, 0.5f},   {5, 400, 0.0f, 0, true, 0.1f},
  };
  for (const Case& c : cases) {
    Sprite s;
    s.life = c.life;
    s.age = c.age;
    s.fade_out = c.fade_out;
    s.fade_in = c.fade_in;
    s.float_up = c.float_up;
    EXPECT_NEAR(sprite_alpha(s), c.alpha, 1e-6f) << c.life << " " << c.age;
  }
}

Joint ribbon(std::size_t points, std::uint64_t max_points) {
  Joint j;
  j.max_points = max_points;
  j.colour = {0.8f, 0.4f, 1.6f};
  for (std::size_t i = 0; i < points; ++i) {
    j.tail.push_back(TailPoint{{static_cast<float>(i) * 10, 0, 0}, {0, 5, 0}, {0, 0, 5}});
  }
  return j;
}

TEST(BatchGeometry, RibbonStripsCrossUnlessFlat) {
  for (std::size_t points : {1u, 2u, 5u}) {
    Joint j = ribbon(points, 10);
    BatchGeometry g;
    push_ribbon(g, j, {}, 0.0f);
    EXPECT_EQ(g.quads(), points < 2 ? 0u : 2 * (points - 1));
    j.flat = 1;
    BatchGeometry f;
    push_ribbon(f, j, {}, 0.0f);
    EXPECT_EQ(f.quads(), points < 2 ? 0u : points - 1);
  }
  // A full ribbon of 10 runs u from 10/9 at the head to 1/9; the quads span the side vectors.
  Joint j = ribbon(10, 10);
  j.flat = 1;
  BatchGeometry g;
  push_ribbon(g, j, {100, 0, 0}, 0.0f);
  EXPECT_FLOAT_EQ(g.uvs[0].x, 10.0f / 9.0f);
  EXPECT_FLOAT_EQ(g.uvs.back().x, 1.0f / 9.0f);
  EXPECT_EQ(g.positions[0], glm::vec3(100, -5, 0));
  EXPECT_EQ(g.positions[2], glm::vec3(110, 5, 0));
  // Scrolling: 2u - t.
  j.scroll = 1;
  BatchGeometry s;
  push_ribbon(s, j, {}, 0.25f);
  EXPECT_FLOAT_EQ(s.uvs[0].x, 20.0f / 9.0f - 0.25f);
  EXPECT_FLOAT_EQ(scroll_phase(12.75), 0.75f);
}

// Every corner, coordinate and colour of a ribbon's quads, to the bit, worked out one quad at a
// time from the tail's points: for a tail whose ring has wrapped, crossed or flat, fading or
// not, scrolling or not, with odd numbers so rounding shows.
TEST(BatchGeometry, RibbonQuadsAreTheirPointsCornersToTheBit) {
  Joint j;
  j.max_points = 7;
  j.colour = {0.3f, 1.7f, 0.61f};
  for (int k = 0; k < 19; ++k) {  // the ring wraps: only the newest seven stay
    const float f = static_cast<float>(k);
    j.tail.push_front_within(TailPoint{{1.1f * f, 100.3f - 0.7f * f, 33.3f + 0.01f * f * f},
                                       {0.31f, -2.7f + 0.1f * f, 0.013f},
                                       {-0.2f * f, 0.77f, 4.1f}},
                             j.max_points);
  }
  ASSERT_EQ(j.tail.size(), 7u);
  ASSERT_FALSE(j.tail.runs()[1].empty());
  const glm::vec3 offset(-12.345f, 6.789f, 0.125f);
  for (std::uint8_t flat : {0, 1}) {
    for (std::uint8_t fade : {0, 1}) {
      for (std::uint8_t scroll : {0, 1}) {
        for (std::uint8_t mode : {0, 1}) {
          j.flat = flat;
          j.tail_fade = fade;
          j.scroll = scroll;
          j.colour_mode = mode;
          BatchGeometry g;
          g.quad({}, {}, {});  // something laid before: the ribbon's quads follow it
          push_ribbon(g, j, offset, 0.37f);
          const std::size_t n = j.tail.size();
          const float length = static_cast<float>(n);
          auto u_at = [&](std::size_t k) {
            const float u = (length - static_cast<float>(k)) / 6.0f;
            return scroll != 0 ? 2.0f * u - 0.37f : u;
          };
          auto colour_at = [&](std::size_t k) {
            glm::vec3 c = j.colour;
            if (fade != 0) c *= k == 0 ? 0.0f : (length - 1.0f - static_cast<float>(k)) / (length - 2.0f);
            return batch_colour(c, mode);
          };
          ASSERT_EQ(g.quads(), 1 + (n - 1) * (flat != 0 ? 1 : 2));
          std::size_t v = 4;
          for (std::size_t k = 0; k + 1 < n; ++k) {
            const TailPoint& pa = j.tail[k];
            const TailPoint& pb = j.tail[k + 1];
            const glm::vec3 a = pa.position + offset;
            const glm::vec3 b = pb.position + offset;
            for (int strip = 0; strip < (flat != 0 ? 1 : 2); ++strip, v += 4) {
              const glm::vec3 va = strip == 0 ? pa.side : pa.up;
              const glm::vec3 vb = strip == 0 ? pb.side : pb.up;
              EXPECT_EQ(g.positions[v], a - va);
              EXPECT_EQ(g.positions[v + 1], a + va);
              EXPECT_EQ(g.positions[v + 2], b + vb);
              EXPECT_EQ(g.positions[v + 3], b - vb);
              EXPECT_EQ(g.uvs[v], glm::vec2(u_at(k), 0.0f));
              EXPECT_EQ(g.uvs[v + 1], glm::vec2(u_at(k), 1.0f));
              EXPECT_EQ(g.uvs[v + 2], glm::vec2(u_at(k + 1), 1.0f));
              EXPECT_EQ(g.uvs[v + 3], glm::vec2(u_at(k + 1), 0.0f));
              EXPECT_EQ(g.colours[v], colour_at(k));
              EXPECT_EQ(g.colours[v + 1], colour_at(k));
              EXPECT_EQ(g.colours[v + 2], colour_at(k + 1));
              EXPECT_EQ(g.colours[v + 3], colour_at(k + 1));
            }
          }
          ASSERT_EQ(g.indices.size(), 6 * g.quads());
          for (std::size_t q = 0; q < g.quads(); ++q) {
            const auto b = static_cast<std::uint32_t>(4 * q);
            EXPECT_EQ(std::vector<std::uint32_t>(g.indices.begin() + 6 * q, g.indices.begin() + 6 * q + 6),
                      (std::vector<std::uint32_t>{b, b + 1, b + 2, b, b + 2, b + 3}));
          }
        }
      }
    }
  }
}

// Lists laid over: a geometry taking turns with two meshes (as the wing meshes share theirs)
// hands each exactly what was laid since its restart, and the quads' indices stay right whether
// the lists coming back were its own or another mesh's.
TEST(BatchGeometry, ListsLaidOverHoldOnlyWhatWasLaidSinceTheRestart) {
  auto lay = [](BatchGeometry& g, std::size_t quads, float mark) {
    g.restart();
    for (std::size_t q = 0; q < quads; ++q) {
      const float f = mark + static_cast<float>(q);
      g.quad({glm::vec3(f), glm::vec3(f), glm::vec3(f), glm::vec3(f)}, {glm::vec2(f), glm::vec2(f), glm::vec2(f), glm::vec2(f)},
             {glm::vec4(f), glm::vec4(f), glm::vec4(f), glm::vec4(f)});
    }
  };
  auto expect_holds = [](const engine::Mesh& m, std::size_t quads, float mark) {
    ASSERT_EQ(m.positions.size(), 4 * quads);
    ASSERT_EQ(m.uv0.size(), 4 * quads);
    ASSERT_EQ(m.colors.size(), 4 * quads);
    ASSERT_EQ(m.indices.size(), 6 * quads);
    for (std::size_t q = 0; q < quads; ++q) {
      EXPECT_EQ(m.positions[4 * q + 3], glm::vec3(mark + static_cast<float>(q)));
      EXPECT_EQ(m.colors[4 * q], glm::vec4(mark + static_cast<float>(q)));
      EXPECT_EQ(m.indices[6 * q + 5], 4 * q + 3);
    }
  };
  BatchGeometry g;
  engine::Mesh one, two;
  const std::size_t counts[] = {5, 2, 9, 1, 9, 0, 4};
  float mark = 0.0f;
  for (std::size_t i = 0; i < std::size(counts); ++i) {
    engine::Mesh& m = i % 3 == 2 ? two : one;
    mark += 100.0f;
    lay(g, counts[i], mark);
    EXPECT_EQ(g.quads(), counts[i]);
    g.hand_to(m);
    expect_holds(m, counts[i], mark);
  }
  // Taken back: the next frame is laid over the same lists.
  lay(g, 3, 1.0f);
  g.hand_to(one);
  g.take_back(one);
  lay(g, 6, 2.0f);
  g.hand_to(one);
  expect_holds(one, 6, 2.0f);
}

TEST(BatchGeometry, TailFadeIsDarkAtTheHeadFullNextAndNothingAtTheEnd) {
  Joint j = ribbon(3, 10);
  j.flat = 1;
  j.tail_fade = 1;
  BatchGeometry g;
  push_ribbon(g, j, {}, 0.0f);
  ASSERT_EQ(g.quads(), 2u);
  EXPECT_EQ(g.colours[0], glm::vec4(0, 0, 0, 1));            // head
  EXPECT_EQ(g.colours[2], glm::vec4(0.8f, 0.4f, 1.0f, 1));   // next point, clamped
  EXPECT_EQ(g.colours[6], glm::vec4(0, 0, 0, 1));            // oldest
  j.colour_mode = 1;
  BatchGeometry m;
  push_ribbon(m, j, {}, 0.0f);
  EXPECT_EQ(m.colours[0], glm::vec4(1, 1, 1, 0));
  EXPECT_EQ(m.colours[2], glm::vec4(1, 1, 1, 1));
}

TEST(BatchGeometry, GroundRingLiesOnTheTerrainAndTurnsItsPicture) {
  std::vector<float> heights(256 * 256, 0.0f);
  for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>(i % 256);  // rises along x
  GroundRing ring{"Effect/ring.OZJ", 3, {1000, 2000, 0}, 200.0f, {2, 0.5f, 0}, 90.0f};
  BatchGeometry g;
  push_ground_ring(g, ring, heights, {1000, 2000, 0});
  ASSERT_EQ(g.quads(), 64u);
  // First corner: (-100, -100) from the centre, on the ground at x = 900 (height 9) plus 4.
  EXPECT_EQ(g.positions[0], glm::vec3(-100, -100, 13));
  EXPECT_EQ(g.colours[0], glm::vec4(1, 0.5f, 0, 1));
  // Turned 90 degrees: (gx, gy) = (-0.5, -0.5) takes (0.5 + 0.5, -0.5 + 0.5).
  EXPECT_NEAR(g.uvs[0].x, 1.0f, 1e-6f);
  EXPECT_NEAR(g.uvs[0].y, 0.0f, 1e-6f);
}

TEST(BatchGeometry, BandIsWhiteBelowAndBlackAboveAndMayBeACone) {
  Band band{"Effect/band.OZJ", 1, {0, 0, 10}, 50.0f, 100.0f, 30.0f, 0.0f};
  BatchGeometry g;
  push_band(g, band, {});
  ASSERT_EQ(g.quads(), 12u);
  EXPECT_NEAR(g.positions[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(g.positions[0].y, 50.0f, 1e-4f);  // angle 0 lies along +y
  EXPECT_FLOAT_EQ(g.positions[0].z, 10.0f);
  EXPECT_NEAR(glm::length(glm::vec2(g.positions[2])), 100.0f, 1e-3f);
  EXPECT_FLOAT_EQ(g.positions[2].z, 40.0f);
  EXPECT_NEAR(g.positions[1].x, -25.0f, 1e-4f);  // 30 degrees on: x = -r sin a
  EXPECT_EQ(g.colours[0], glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(g.colours[2], glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(g.uvs[1], glm::vec2(1.0f / 12.0f, 1.0f));
}

}  // namespace
}  // namespace orv::effects
