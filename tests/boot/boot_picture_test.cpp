// The boot picture drawn by the renderer into the headless window, while start-up is held back.
#include "boot/boot.hpp"

#include "engine/render/render_test.hpp"
#include "shell/test_env.hpp"

#include "engine/image/codec.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"

namespace {

using namespace render_test;

class BootPicture : public RenderTest {
 protected:
  orv::test::ScopedEnv env_;
  orv::test::TempDir home_;

  void SetUp() override {
    env_.unset("ORV_OFFSCREEN").unset("ORV_BOOT").unset("ORV_USER").unset("ORV_BUNDLE_DATA");
    env_.set("XDG_DATA_HOME", home_.path().string());
    // A red lettering picture twice as wide as high.
    ImageData letters{40, 20, ImageFormat::rgba8, {}};
    for (int i = 0; i < 40 * 20; ++i) letters.pixels.insert(letters.pixels.end(), {255, 0, 0, 255});
    const auto png = encode_png(letters);
    home_.write("orv-client/hd/Logo/tarn-letters.png", std::string(png.bytes.begin(), png.bytes.end()));
    RenderTest::SetUp();
    app().add_plugins(UiPlugin{.load_system_fonts = false});
    app().add_plugins(UiRenderPlugin{});
    app().insert_resource(TimeUpdateStrategy{0.05});
    app().add_plugins(orv::boot::BootPlugin{});
  }
};

TEST_F(BootPicture, DrawsWhileStartUpIsHeld) {
  app().update();
  app().update();
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(world().has_resource<orv::boot::Held>()) << "still holding";
  EXPECT_TRUE(world().resource<orv::boot::Ready>().drawn);
  EXPECT_TRUE(near(pixel(img, 2, 30), {11, 12, 14, 255})) << "the backdrop";
  EXPECT_TRUE(near(pixel(img, 32, 8), {255, 0, 0, 255})) << "the lettering, centred below the top";
  EXPECT_TRUE(near(pixel(img, 2, 2), {11, 12, 14, 255})) << "nothing beside the lettering";
  // The bar's frame sits at 90 % of the height: its gold border, faint over the backdrop.
  const Rgba border = pixel(img, 32, 58);
  EXPECT_GT(border.r, 60) << border.r;
}

TEST_F(BootPicture, ReleasedOnceTheInterfacePipelineIsReady) {
  for (int i = 0; i < 5; ++i) app().update();
  EXPECT_FALSE(world().has_resource<orv::boot::Held>());
}

}  // namespace
