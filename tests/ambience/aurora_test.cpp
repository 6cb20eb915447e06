// The enhanced aurora: curtains hung in the cells around the plain aurora's objects, switched
// with the enhanced look against the plain parts, lighting the ground near the hero.
#include "ambience_rig.hpp"
#include "world/objects/object_entities.hpp"
#include "world/terrain/frame_lights.hpp"

namespace {

using namespace ambience_test;

// Enters its map before a test adds anything, so the first frame runs with no parts at all.
// Whatever a test spawns through part() is new to the ambience at the following frame().
struct Sky : Rig {
  explicit Sky(bool enhanced = true) : Rig(enhanced) { enter(57, 58); }
  // The position sits on the object and the plain part below it keeps an identity transform, so
  // the cell has to come from the parent. Returns the part, not the object, because its Visibility
  // is what the look switches.
  engine::Entity part(glm::vec3 object_at) {
    const engine::Entity object = world().spawn(engine::Transform::from_translation(object_at), engine::Visibility::Inherited,
                                                engine::ChildOf{root});
    return world().spawn(engine::Transform{}, engine::Visibility::Inherited, Curtain{}, engine::ChildOf{object});
  }
  void enhanced(bool on) { world().resource_mut<orv::menu::MenuOptions>().enhanced_looks = on; }
  // Counts a layer's own Visibility: Inherited counts as shown, even if a parent were hidden.
  std::size_t shown_curtains() {
    std::size_t n = 0;
    for (auto [e, layer, v] : world().query<const AuroraLayer, const engine::Visibility>()) n += v != engine::Visibility::Hidden;
    return n;
  }
};

TEST(Aurora, CurtainsHangInTheCellsAroundTheObjects) {
  {
    Sky t;
    t.part({100, 100, 0});
    t.frame();
    EXPECT_EQ(t.count<AuroraLayer>(), 16u) << "a corner object: cells 0..3 on both axes";
  }
  {
    Sky t;
    // The shape test below puts cell 5 at x 3000 to 3600, so cells are 600 wide. 6100, 6300 and
    // 6500 all divide down to cell 10, and three cells to either side give 7 x 7 = 49.
    t.part({6100, 6100, 0});
    t.part({6500, 6300, 0});
    t.frame();
    EXPECT_EQ(t.count<AuroraLayer>(), 49u) << "two objects in one cell: 49, not 98";
    t.frame();
    EXPECT_EQ(t.count<AuroraLayer>(), 49u) << "built once per batch of new parts";
  }
  Sky none;
  none.frame();
  EXPECT_EQ(none.count<AuroraLayer>(), 0u);
}

TEST(Aurora, EveryCellHasItsOwnFixedCurtain) {
  const AuroraShape a = aurora_shape(5, 7), b = aurora_shape(5, 7), c = aurora_shape(7, 5);
  EXPECT_EQ(a.centre, b.centre);
  EXPECT_EQ(a.length, b.length);
  EXPECT_NE(a.centre, c.centre);
  EXPECT_GE(a.centre.x, 3000.0f);
  EXPECT_LT(a.centre.x, 3600.0f);
  EXPECT_GE(a.height, 1500.0f);
  EXPECT_LT(a.height, 2200.0f);
  orv::world::TerrainMap map;
  map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
  const engine::Mesh mesh = aurora_mesh(a, map);
  // 485 is 97 columns of 5 vertices, and 96 x 4 quads of two triangles make the 768. Vertices run
  // up a column first, so 0 is a foot, 4 the top above it and 5 the next foot along.
  ASSERT_EQ(mesh.positions.size(), 485u);
  ASSERT_EQ(mesh.indices.size(), 768u * 3u);
  EXPECT_EQ(mesh.uv1.size(), 485u);
  for (std::uint32_t i : mesh.indices) ASSERT_LT(i, 485u);
  EXPECT_NEAR(mesh.positions[0].z, a.foot, 1e-3f) << "the foot over flat snow";
  EXPECT_NEAR(mesh.positions[4].z, a.foot + a.height, 1e-2f);
  EXPECT_NEAR(mesh.normals[0].z, 0.0f, 1e-6f) << "horizontal normals";
  EXPECT_GT(mesh.uv0[5].x, mesh.uv0[0].x) << "the along-distance grows";
  EXPECT_EQ(orv::ambience::aurora_hue(0.0f), glm::vec3(0.15f, 1.0f, 0.45f));
  EXPECT_NEAR(orv::ambience::aurora_hue(0.375f).b, 1.0f, 1e-5f) << "between blue and violet";
}

TEST(Aurora, TheEnhancedLookSwitchesCurtainsPartsAndGroundLight) {
  Sky t;
  const engine::Entity part = t.part({12800, 12800, 0});
  t.frame();
  t.frame();
  const std::size_t all = t.count<AuroraLayer>();
  EXPECT_EQ(all, 49u);
  EXPECT_EQ(t.shown_curtains(), all);
  EXPECT_EQ(*t.world().get<engine::Visibility>(part), engine::Visibility::Hidden) << "the plain part hides";
  EXPECT_FALSE(t.world().resource<orv::world::TerrainLights>().lights.empty()) << "curtains near the hero light the ground";

  // Emptied by hand, so lights found after the next frame can only have been added under the plain
  // look.
  t.world().resource_mut<orv::world::TerrainLights>().lights.clear();
  t.enhanced(false);
  t.frame();
  EXPECT_EQ(t.shown_curtains(), 0u);
  EXPECT_EQ(*t.world().get<engine::Visibility>(part), engine::Visibility::Inherited);
  EXPECT_TRUE(t.world().resource<orv::world::TerrainLights>().lights.empty());

  // The material follows the camera's distance to the hero.
  t.enhanced(true);
  // The hero's world matrix is written directly. The rig's camera stands 1000 along y and 1000 up
  // from it, so q.x should be about 1414.
  t.world().get_mut<engine::GlobalTransform>(t.hero)->matrix = engine::Transform::from_translation({12800, 12800, 0}).matrix();
  t.frame();
  const auto& layer = t.world().get<engine::MeshMaterial3d<orv::assets::AuroraMat>>(t.all<AuroraLayer>().front().first)->material;
  const float q = t.world().resource<engine::Assets<orv::assets::AuroraMat>>().get(layer)->q.x;
  EXPECT_NEAR(q, glm::length(glm::vec3(0, 1000, 1000)), 1.0f);
}

}  // namespace
