/*
 * Checks the triangles laid over the ground for marks. Pieces are appended to one GroundMesh, each
 * vertex taking the ground height at its x and y plus the mesh's lift, and long triangles are
 * split so that they can follow the ground.
 */
#include "touch_core/ground_mesh.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using orv::touch::GroundMesh;

// Different slopes along x and y, so swapped coordinates would change the heights.
const orv::touch::HeightAt kSlope = [](float x, float y) { return 0.1f * x + 0.2f * y; };

TEST(GroundMesh, ShortTrianglesStayWholeAndTakeTheGroundHeight) {
  GroundMesh m;
  m.lift = 4.0f;
  m.vertices.resize(5);  // earlier pieces: indices go on from there
  orv::touch::subdivide_triangle(m, {glm::vec2(0, 0), glm::vec2(40, 0), glm::vec2(0, 30)}, kSlope);
  ASSERT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(m.indices, (std::vector<std::uint32_t>{5, 6, 7}));
  EXPECT_FLOAT_EQ(m.vertices[6].z, 0.1f * 40 + 4.0f);
  EXPECT_FLOAT_EQ(m.vertices[7].z, 0.2f * 30 + 4.0f);
}

TEST(GroundMesh, LongTrianglesSplitIntoShortPiecesButAtMostSevenTimes) {
  GroundMesh m;
  orv::touch::subdivide_triangle(m, {glm::vec2(0, 0), glm::vec2(200, 0), glm::vec2(0, 200)}, kSlope);
  ASSERT_GT(m.indices.size(), 3u);
  for (std::size_t i = 0; i < m.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 a = m.vertices[m.indices[i + k]], b = m.vertices[m.indices[i + (k + 1) % 3]];
      EXPECT_LE(glm::distance(glm::vec2(a), glm::vec2(b)), 50.0f + 1e-3f);
    }
  GroundMesh thin;
  orv::touch::subdivide_triangle(thin, {glm::vec2(0, 0), glm::vec2(100000, 0), glm::vec2(0, 1)}, kSlope);
  // The long side is still about 781 units after seven halvings, far over 50, so it is the depth
  // limit that stops the splitting here.
  EXPECT_EQ(thin.indices.size(), 128u * 3u);  // depth 7: 2^7 leaves
}

TEST(GroundMesh, ARibbonHasTwoTrianglesASegmentAndSkipsEmptyOnes) {
  // Segments short enough not to split: two leaves each.
  GroundMesh m;
  const std::vector<glm::vec2> path{{0, 0}, {20, 0}, {20, 0}, {20, 20}};
  const glm::vec2 last = orv::touch::ground_ribbon(m, path, kSlope, 0.1f);
  EXPECT_EQ(last, glm::vec2(20, 20));
  // Four points make three segments, but the repeated (20, 0) gives one of no length. The two
  // others make 2 * 2 triangles, 12 indices.
  EXPECT_EQ(m.indices.size(), 2u * 2u * 3u);
  // Half-width 0.1 tiles: 10 units either side of the first segment.
  EXPECT_FLOAT_EQ(m.vertices[0].y, 10.0f);
  EXPECT_FLOAT_EQ(m.vertices[1].y, -10.0f);
  GroundMesh none;
  orv::touch::ground_ribbon(none, std::vector<glm::vec2>{{5, 5}}, kSlope, 0.1f);
  EXPECT_TRUE(none.indices.empty());
}

TEST(GroundMesh, RingsCloseOnTheirFirstPoint) {
  std::vector<glm::vec2> ring;
  orv::touch::ring_points(ring, 36, {100, 50}, 80.0f);
  ASSERT_EQ(ring.size(), 37u);
  EXPECT_EQ(ring.front(), ring.back());
  // 36 steps of 10 degrees put index 9 at 90 degrees: (100, 50 + 80).
  EXPECT_NEAR(ring[9].x, 100.0f, 1e-3f);  // a quarter turn
  EXPECT_NEAR(ring[9].y, 130.0f, 1e-3f);
}

}  // namespace
