// A generated map drawn on lavapipe through the real plugins: the terrain covers the view.
#include "engine/render/render_test.hpp"
#include "world_fixture.hpp"

#include "assets/assets_plugin.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_plugin.hpp"

namespace {

using namespace render_test;

class WorldRender : public RenderTest {
 protected:
  world_test::DataFolder data{"render"};
};

TEST_F(WorldRender, TheHomeMapsTerrainFillsTheViewFromAbove) {
  data.write_map({.folder = 1, .objects = 16});
  app().add_plugins(orv::assets::AssetsPlugin{});
  app().add_plugins(orv::world::WorldPlugin{});
  const Color clear = Color::linear_rgba(1.0f, 0.0f, 1.0f, 1.0f);
  // Map (x, y, z) lies at (x, z, -y) in the engine: look down on the middle of the map.
  PerspectiveProjection p;
  p.far = 200000.0f;
  p.near = 10.0f;
  world().spawn(Camera3d{}, Camera{.clear_color = ClearColorConfig::custom(clear)}, Projection::from(p), Msaa::Off,
                Transform::from_xyz(12600, 4000, -6000).looking_at({12600, 200, -12600}, {0, 1, 0}));
  ImageData image;
  for (int i = 0; i < 3; ++i) image = frame();
  ASSERT_TRUE(world().has_resource<orv::world::TerrainMap>());
  ASSERT_EQ(image.width, kSize);
  const render_test::Rgba magenta{255, 0, 255, 255};
  int ground = 0;
  for (std::uint32_t y = 8; y < kSize; y += 8) {
    for (std::uint32_t x = 8; x < kSize; x += 8) {
      if (!near(pixel(image, x, y), magenta, 8)) ground += 1;
    }
  }
  // The lower part of the view is all ground; the grid of 49 samples is mostly covered.
  EXPECT_FALSE(near(pixel(image, kSize / 2, kSize - 4), magenta, 8));
  EXPECT_GE(ground, 30);
}

}  // namespace
