// The aurora drawn: the curtains built over a flat map, lit by their own material on the
// software renderer, seen from beside the field. The picture (kept under ORV_E2E_SHOTS) shows
// green light near the curtains' feet over a black sky.
#include "ambience/ambience.hpp"
#include "assets/shading/aurora.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/shader_asset.hpp"
#include "engine/core/app.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/image/codec.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material_plugin.hpp"
#include "engine/render/capture_frame.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/window/window.hpp"
#include "menu/menu_options.hpp"
#include "world/objects/object_entities.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace orv::ambience;

// Nothing here comes from the ambience plugin: the shader, the options and the map are put in by
// hand and the two aurora systems are run once each, so the picture depends on the curtain alone.
TEST(AuroraPicture, CurtainsGlowGreenAtTheirFeetOverTheSky) {
  engine::App app;
  app.add_plugins(engine::TransformPlugin{});
  engine::WindowPlugin window;
  window.headless = true;
  window.primary_window.resolution.physical_width = 320;
  window.primary_window.resolution.physical_height = 240;
  app.add_plugins(std::move(window));
  app.add_plugins(engine::RenderPlugin{.validation = false, .prefer_software = true});
  // Without a device this ends as skipped, not failed. The check has to stand before the material
  // plugin and the shader are added.
  if (!app.world().has_resource<engine::RenderDiagnostics>()) GTEST_SKIP() << "no Vulkan device";
  app.add_plugins(engine::MaterialPlugin<orv::assets::AuroraMat>{});
  engine::World& world = app.world();
  world.run_system(orv::assets::add_aurora_shader);
  orv::menu::MenuOptions options;
  options.enhanced_looks = true;
  world.insert_resource(options);

  orv::world::TerrainMap map;
  map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
  map.root = world.spawn(engine::Transform{}, engine::Visibility::Inherited);
  world.insert_resource(std::move(map));
  const engine::Entity object = world.spawn(engine::Transform::from_translation({300, 300, 0}), engine::Visibility::Inherited);
  // One curtain on one object at (300, 300) is enough: it must unfold into the 16 layers counted
  // below, or the picture would have nothing to show.
  world.spawn(engine::Transform{}, engine::Visibility::Inherited, Curtain{}, engine::ChildOf{object});
  world.run_system(aurora_sky);
  world.run_system(aurora_layers);
  ASSERT_EQ(world.count<AuroraLayer>(), 16u);

  // The eye is 2900 units from the object on both x and y, about 4100 in all, and looks slightly
  // up past it, from height 700 to 900 with z as up.
  engine::Transform eye = engine::Transform::from_translation({-2600, -2600, 700}).looking_at({1200, 1200, 900}, {0, 0, 1});
  // Black as the clear colour means that any brightness counted below was added by the curtains.
  world.spawn(engine::Camera3d{}, engine::Camera{.clear_color = engine::ClearColorConfig::custom(engine::colors::black)},
              engine::Projection::from(engine::PerspectiveProjection{0.9f, 4.0f / 3.0f, 10.0f, 30000.0f}), engine::Msaa::Off, eye);
  for (int i = 0; i < 3; ++i) app.update();
  const engine::ImageData picture = render_test::capture_frame(app);
  ASSERT_EQ(picture.width, 320u);

  // Of the 320 x 240 = 76,800 pixels, 2000 lit ones are about 2.6 percent and 500 green ones about
  // 0.7 percent.
  int lit = 0, green = 0;
  for (std::uint32_t i = 0; i < picture.width * picture.height; ++i) {
    const std::uint8_t* px = &picture.pixels[i * 4];
    // Four bytes make a pixel. The sum must pass 30, so (10, 10, 10) still counts as black.
    if (px[0] + px[1] + px[2] > 30) ++lit;
    // Green must beat red by half again, in whole numbers: red 33 gives 99 / 2 = 49, so green 50
    // passes if blue is below 50.
    if (px[1] > 40 && px[1] > px[0] * 3 / 2 && px[1] > px[2]) ++green;
  }
  EXPECT_GT(lit, 2000) << "the curtains add light to the black sky";
  EXPECT_GT(green, 500) << "green at the fringe";
  // The colour counts above are expectations, not assertions, so a picture that fails them is
  // still written. The folder must exist already, since the stream does not create it.
  if (const char* keep = std::getenv("ORV_E2E_SHOTS")) {
    const auto png = engine::encode_png(picture);
    std::ofstream(std::filesystem::path(keep) / "aurora.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.bytes.data()), static_cast<std::streamsize>(png.bytes.size()));
  }
}

}  // namespace
