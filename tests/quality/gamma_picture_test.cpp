// The world camera at half resolution, shown through Gamma under the interface, on lavapipe.
#include "quality/quality.hpp"

#include "engine/render/render_test.hpp"
#include "menu/game_options.hpp"
#include "player_core/orbit_cam.hpp"
#include "screen/screen.hpp"

#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"

namespace {

using namespace render_test;
using orv::screen::Screen;

// Sets up the quality plugin with the interface plugins on a real renderer. The 50 % scale sends
// the scene through an image, and the cap of 0 leaves the frame rate unlimited, so no frame
// sleeps.
class GammaPicture : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    app().add_plugins(UiPlugin{.load_system_fonts = false});
    app().add_plugins(UiRenderPlugin{});
    orv::screen::init_screen_state(app());
    app().insert_resource(orv::menu::GameOptions{.fps_cap = 0, .scale_3d = 50});
    app().add_plugins(orv::quality::QualityPlugin{});
  }
};

TEST_F(GammaPicture, ScaledSceneDrawsBeneathTheInterface) {
  const Entity cam = camera3d(Camera{.clear_color = ClearColorConfig::custom(Color{0.25f, 0.25f, 0.25f, 1})});
  world().insert(cam, orv::player::OrbitCam{}, IsDefaultUiCamera{});
  Node corner;
  corner.position_type = PositionType::Absolute;
  corner.width = Val::px(16);
  corner.height = Val::px(16);
  world().spawn(corner, BackgroundColor{Color{1, 0, 0, 1}});
  // The first update still runs in the start screen; the second one applies the switch to Playing,
  // and with it the scaling.
  app().update();
  world().resource_mut<NextState<Screen>>().set(Screen::Playing);
  app().update();
  // The picture is meant to look the same with and without the detour, so without this check the
  // pixels below would also pass when the camera draws straight to the window.
  ASSERT_FALSE(world().get<Camera>(cam)->target.is_window());
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 4, 4), {255, 0, 0, 255})) << "the interface, on the window";
  // The scene looks as it does drawn straight to the window: its linear colour encoded once.
  const int encoded = srgb_byte(0.25f);
  // Linear 0.25 encodes to about 137. A missing encoding would leave 64 and a doubled one would
  // give about 194, so this pixel tells all three apart. It lies outside the red 16 px corner.
  EXPECT_TRUE(near(pixel(img, 40, 40), {encoded, encoded, encoded, 255})) << "the scene through Gamma";
}

}  // namespace
