// The sparkles' material on lavapipe: the tinted texture is added to what lies below.
#include "engine/render/render_test.hpp"
#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"
#include "zaldrin/sparkles.hpp"

namespace additive_render_tests {

using namespace render_test;

// Adds the UI, its renderer and the material's plugin to the headless render app, so that a UI
// node can be drawn with the additive material.
class AdditivePicture : public RenderTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the lines below use its app and world.
    RenderTest::SetUp();
    app().add_plugins(UiPlugin{.load_system_fonts = false});
    app().add_plugins(UiRenderPlugin{});
    app().add_plugins(UiMaterialPlugin<orv::zaldrin::Additive>{});
    orv::zaldrin::add_additive_shader(world());
  }
};

TEST_F(AdditivePicture, TheSpriteAddsItsTintedTextureToTheBackground) {
  const Entity cam = camera3d(Camera{.clear_color = ClearColorConfig::custom(Color{0.2f, 0.2f, 0.2f, 1})});
  world().insert(cam, IsDefaultUiCamera{});
  // A texture of mid grey (linear 0.5) tinted (0.6, 0.4, 0.2): 0.3, 0.2, 0.1 of light.
  ImageData grey;
  grey.width = grey.height = 2;
  // Two by two pixels of four bytes make 16.
  grey.pixels.assign(16, 0);
  // 188 is the sRGB byte for about 0.503 in linear light, which is why the expected values below
  // convert it rather than use 0.5. Alpha is full.
  for (std::size_t i = 0; i < 16; i += 4) grey.pixels[i] = grey.pixels[i + 1] = grey.pixels[i + 2] = 188, grey.pixels[i + 3] = 255;
  Handle<Image> image = world().resource_mut<Assets<Image>>().add(image_from(std::move(grey), TextureFormat::rgba8_srgb));
  Handle<orv::zaldrin::Additive> m =
      world().resource_mut<Assets<orv::zaldrin::Additive>>().add({orv::zaldrin::sparkle_tint(0), image});
  Node n;
  n.position_type = PositionType::Absolute;
  n.left = Val::px(16);
  n.top = Val::px(16);
  n.width = Val::px(32);
  n.height = Val::px(32);
  world().spawn(n, MaterialNode<orv::zaldrin::Additive>{m}, Pickable::ignore());
  frame();
  // The second frame is the one judged.
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  const float g = srgb_to_linear(188.0f / 255.0f);
  // The node covers 16 to 48 on both axes, so (32, 32) is its centre. Red there is 0.2 + 0.6 *
  // 0.503, about 0.50 linear; green is about 0.40 and blue about 0.30.
  EXPECT_TRUE(near(pixel(img, 32, 32), {srgb_byte(0.2f + 0.6f * g), srgb_byte(0.2f + 0.4f * g), srgb_byte(0.2f + 0.2f * g), 255}, 3))
      << "light added, the background kept";
  // This pixel lies outside the node and must keep the clear colour.
  EXPECT_TRUE(near(pixel(img, 4, 4), {srgb_byte(0.2f), srgb_byte(0.2f), srgb_byte(0.2f), 255}));
}

}  // namespace
