// Posed meshes drawn indexed: each distinct corner once, and every corner's index into them.
#include "assets/models/corner_table.hpp"
#include "model_fixture.hpp"
#include "orv/models/skinning.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace {

using namespace orv::assets;
namespace bmd = orv::bmd;

TEST(CornerTable, SharedCornersAreKeptOnceInTheOrderFirstMet) {
  bmd::BmdMesh m = assets_test::square_mesh("a.jpg");
  // A third triangle reusing vertex 2 with another coordinate: a corner of its own.
  m.uvs.push_back({0.5f, 0.5f});
  for (bmd::MeshCorner c : {bmd::MeshCorner{0, 0, 0}, bmd::MeshCorner{2, 0, 4}, bmd::MeshCorner{3, 0, 3}}) m.corners.push_back(c);
  const CornerTable t = build_corner_table(m);
  ASSERT_EQ(t.distinct.size(), 5u);
  EXPECT_EQ(*t.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 4, 3}));
  EXPECT_EQ(t.distinct[4].vertex, 2);
  EXPECT_EQ(t.distinct[4].uv, 4);
  EXPECT_EQ(t.top.vertex, 3);
  EXPECT_EQ(t.top.uv, 4);
}

TEST(CornerTable, PosingTheDistinctCornersGivesEveryCornersPose) {
  // Two bones; one corner's vertex, one's normal and one's coordinate out of range (the stray
  // rules of the posing must hold through the table too).
  bmd::BmdMesh m = assets_test::square_mesh("a.jpg", 1, {3, 0, 0});
  m.normals.push_back({0, glm::normalize(glm::vec3(1, 0, 1))});
  m.corners[1].normal = 1;
  for (bmd::MeshCorner c : {bmd::MeshCorner{40, 0, 1}, bmd::MeshCorner{1, 9, 1}, bmd::MeshCorner{2, 0, 30}}) m.corners.push_back(c);
  m.corner_max = {40, 9, 30};
  const std::vector<glm::mat4> bones{glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 7)),
                                     glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 0, 1))};
  const bmd::PosedMesh want = bmd::pose_mesh_vertices(m, bones);
  const CornerTable t = build_corner_table(m);
  bmd::PosedMesh got;
  bmd::pose_corners_into(got, m, bones, t.distinct, t.top);
  ASSERT_EQ(got.positions.size(), t.distinct.size());
  ASSERT_EQ(t.indices->size(), m.corners.size());
  for (std::size_t k = 0; k < m.corners.size(); ++k) {
    EXPECT_EQ(got.positions[(*t.indices)[k]], want.positions[k]) << "corner " << k;
    EXPECT_EQ(got.normals[(*t.indices)[k]], want.normals[k]) << "corner " << k;
    EXPECT_EQ(got.uvs[(*t.indices)[k]], want.uvs[k]) << "corner " << k;
  }
}

}  // namespace
