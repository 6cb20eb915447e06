// The 3D scaling and the offscreen screen on the CPU side (a renderer without a device).
#include "quality/quality.hpp"

#include "dev_core/offscreen.hpp"
#include "menu/game_options.hpp"
#include "player_core/orbit_cam.hpp"
#include "screen/screen.hpp"

#include "engine/asset/assets.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/render_plugin.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "engine/window/window.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace engine;
using orv::screen::Screen;
using orv::quality::Gamma;

// Runs the real window, render, interface and quality plugins without a device, on a headless 1920
// x 1080 window at 50 %. The tests read targets, nodes and image sizes from the world instead of
// pixels.
struct Scale3d : ::testing::Test {
  App app;
  Entity camera;

  void SetUp() override {
    log::init({.filter = "error", .to_stderr = true});
    app.add_plugins(TransformPlugin{});
    WindowPlugin window;
    window.headless = true;
    window.primary_window.resolution.physical_width = 1920;
    window.primary_window.resolution.physical_height = 1080;
    app.add_plugins(std::move(window));
    app.add_plugins(RenderPlugin{.gpu = false});
    app.add_plugins(UiPlugin{.load_system_fonts = false});
    app.add_plugins(UiRenderPlugin{});
    orv::screen::init_screen_state(app);
    app.insert_resource(orv::menu::GameOptions{.scale_3d = 50});
    app.add_plugins(orv::quality::QualityPlugin{});
    // The one camera holds both the orbit camera and the mark of the interface's camera. Its order
    // of 3, not 0, lets a test see that the interface's own camera is placed above it.
    camera = app.world().spawn(Camera3d{}, Camera{.order = 3}, orv::player::OrbitCam{}, IsDefaultUiCamera{});
    app.update();
  }

  World& world() { return app.world(); }
  // The switch is only requested here; the update applies it, so a test sees the new screen's
  // cameras and nodes as soon as this returns.
  void go(Screen screen) {
    world().resource_mut<NextState<Screen>>().set(screen);
    app.update();
  }
  const Camera& cam() { return *world().get<Camera>(camera); }
  std::vector<Entity> gamma_nodes() {
    std::vector<Entity> out;
    for (auto [e, m] : world().query<const MaterialNode<Gamma>>()) out.push_back(e);
    return out;
  }
  std::vector<Entity> ui_cameras() {
    std::vector<Entity> out;
    for (auto [e, m] : world().query<const IsDefaultUiCamera>()) out.push_back(e);
    return out;
  }
  // Gives the live window's resolution, so a test resizes the window by writing to it. The change
  // shows in targets and images after the next update.
  WindowResolution& resolution() {
    return world().get_mut<Window>(*primary_window(world()))->resolution;
  }
};

TEST_F(Scale3d, OnlyInTheWorldScreen) {
  EXPECT_TRUE(cam().target.is_window());
  EXPECT_TRUE(gamma_nodes().empty());
  go(Screen::Select);
  EXPECT_TRUE(cam().target.is_window());
}

// Goes into the world and out again, since the scaling has to undo all it set up: the target, its
// scale factor, the Gamma node and the mark of the interface's camera.
TEST_F(Scale3d, HalfResolutionImageUnderTheInterfaceAndBack) {
  go(Screen::Playing);
  ASSERT_FALSE(cam().target.is_window());
  const Image* image = world().resource<Assets<Image>>().get(cam().target.image);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 960u);
  EXPECT_EQ(image->height(), 540u);
  EXPECT_EQ(image->format, TextureFormat::rgba8_srgb);
  // The factor shrinks with the image, so the logical size stays that of the window: 960 / 0.5 =
  // 1920.
  EXPECT_FLOAT_EQ(cam().target.scale_factor, 0.5f);

  const auto nodes = gamma_nodes();
  ASSERT_EQ(nodes.size(), 1u);
  // The lowest possible index keeps the full picture behind the other interface nodes, and
  // ignoring the pointer keeps it from taking clicks meant for the world.
  EXPECT_EQ(world().get<GlobalZIndex>(nodes[0])->value, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(*world().get<Pickable>(nodes[0]), Pickable::ignore());
  const Gamma* gamma = world().resource<Assets<Gamma>>().get(world().get<MaterialNode<Gamma>>(nodes[0])->material.id());
  ASSERT_TRUE(gamma);
  // The node must show the very image the camera draws into; another one of the same size would
  // show no scene.
  EXPECT_EQ(gamma->image.id(), cam().target.image.id());
  // The interface moves to a camera that draws on the window.
  const auto ui = ui_cameras();
  // Exactly one camera may hold the mark. If the scaled camera kept it, the interface would be
  // drawn at half resolution too.
  ASSERT_EQ(ui.size(), 1u);
  EXPECT_NE(ui[0], camera);
  EXPECT_TRUE(world().get<Camera>(ui[0])->target.is_window());
  EXPECT_GT(world().get<Camera>(ui[0])->order, 3);

  app.update();  // unchanged: nothing rebuilt
  // Comparing entities and not just their number shows that the same node was kept: a rebuild
  // would have spawned another.
  EXPECT_EQ(gamma_nodes(), nodes);

  go(Screen::Login);
  EXPECT_TRUE(cam().target.is_window());
  EXPECT_FLOAT_EQ(cam().target.scale_factor, 1.0f);
  EXPECT_TRUE(gamma_nodes().empty());
  EXPECT_EQ(ui_cameras(), std::vector<Entity>{camera});
}

TEST_F(Scale3d, FollowsTheWindowAndTheOption) {
  go(Screen::Playing);
  resolution().physical_width = 1000;
  resolution().physical_height = 500;
  app.update();
  EXPECT_EQ(world().resource<Assets<Image>>().get(cam().target.image)->width(), 500u);
  EXPECT_EQ(gamma_nodes().size(), 1u);

  // 0 % does not switch the scaling off: the size stops at one pixel a side, as scaled_size does.
  world().resource_mut<orv::menu::GameOptions>().scale_3d = 0;
  app.update();
  const Image* tiny = world().resource<Assets<Image>>().get(cam().target.image);
  EXPECT_EQ(tiny->width(), 1u);
  EXPECT_EQ(tiny->height(), 1u);

  // At 100 % there is nothing to scale, so the camera returns to the window without an image
  // between.
  world().resource_mut<orv::menu::GameOptions>().scale_3d = 100;
  app.update();
  EXPECT_TRUE(cam().target.is_window());

  // The scale goes back to 50 first, so that the zero width alone, and not the 100 % above, keeps
  // the camera on the window.
  world().resource_mut<orv::menu::GameOptions>().scale_3d = 50;
  resolution().physical_width = 0;  // minimised
  app.update();
  EXPECT_TRUE(cam().target.is_window());
}

// With two orbit cameras there is no single one to scale, so both the target and the interface are
// left as they were, even in the world.
TEST_F(Scale3d, NeedsExactlyOneWorldCamera) {
  world().spawn(Camera3d{}, Camera{}, orv::player::OrbitCam{});
  go(Screen::Playing);
  EXPECT_TRUE(cam().target.is_window());
  EXPECT_TRUE(gamma_nodes().empty());
}

// Here an image stands in for the window. It has to take the window's logical size, and the
// scaling has to treat it as the screen and give it back afterwards.
TEST_F(Scale3d, OffscreenImageFollowsTheWindowInLogicalUnits) {
  Handle<Image> screen =
      world().resource_mut<Assets<Image>>().add(render_target_image(100, 100, TextureFormat::bgra8_srgb));
  world().insert_resource(orv::dev::OffscreenImage{screen});
  world().get_mut<Camera>(camera)->target = RenderTarget::to_image(screen, 1.0f);
  Handle<Image> small = world().resource_mut<Assets<Image>>().add(render_target_image(480, 270, TextureFormat::rgba8_srgb));
  // A second camera with an image of its own shows that the factors are measured against the
  // offscreen screen: 480 / 960 gives 0.5, while the screen's own camera stays at 1.
  const Entity other = world().spawn(Camera3d{}, Camera{.target = RenderTarget::to_image(small, 1.0f)});
  // With two physical pixels to a unit, 1920 x 1080 becomes 960 x 540 units, and the image grows
  // from 100 x 100 to that.
  resolution().scale_factor = 2.0f;
  app.update();
  const Image* image = world().resource<Assets<Image>>().get(screen);
  EXPECT_EQ(image->width(), 960u);
  EXPECT_EQ(image->height(), 540u);
  EXPECT_FLOAT_EQ(cam().target.scale_factor, 1.0f);
  EXPECT_FLOAT_EQ(world().get<Camera>(other)->target.scale_factor, 0.5f);

  // In the world the 3D camera draws a 50 % image of the offscreen screen; the interface goes on
  // drawing into the offscreen screen.
  go(Screen::Playing);
  const Image* scene = world().resource<Assets<Image>>().get(cam().target.image);
  EXPECT_EQ(scene->width(), 480u);
  EXPECT_FLOAT_EQ(cam().target.scale_factor, 0.5f);
  const auto ui = ui_cameras();
  ASSERT_EQ(ui.size(), 1u);
  EXPECT_EQ(world().get<Camera>(ui[0])->target.image.id(), screen.id());
  go(Screen::Select);
  // Leaving the world restores the offscreen screen, not the window.
  EXPECT_EQ(cam().target.image.id(), screen.id());

  // Half units round to the nearest whole one.
  resolution().physical_width = 1025;
  resolution().physical_height = 769;
  app.update();
  // Looked up again through the handle, as the resize may have put another image behind it.
  image = world().resource<Assets<Image>>().get(screen);
  // 1025 / 2 = 512.5 and 769 / 2 = 384.5 are both ties; rounding ties to even would give 512 and
  // 384.
  EXPECT_EQ(image->width(), 513u);
  EXPECT_EQ(image->height(), 385u);
}

}  // namespace
