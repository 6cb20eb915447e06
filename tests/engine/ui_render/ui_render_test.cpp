// What the UI pass puts on screen: an image node's source rectangle with its flips, nearest
// sampled so every texel is an exact block, and text beside it.
#include "render_test.hpp"

#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"

namespace {

using namespace render_test;

class UiRendered : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    app().add_plugins(UiPlugin{});
    app().add_plugins(UiRenderPlugin{});
    world().insert_resource(ClearColor{colors::black});
  }
};

// 4 x 2 texels: red, green, blue, white over yellow, cyan, magenta, grey.
Handle<Image> palette(World& world) {
  ImageData pixels = make_image(4, 2, ImageFormat::rgba8);
  const std::uint8_t texels[8][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 255},
                                     {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {128, 128, 128}};
  for (int i = 0; i < 8; ++i) {
    for (int c = 0; c < 3; ++c) pixels.pixels[std::size_t(i) * 4 + std::size_t(c)] = texels[i][c];
    pixels.pixels[std::size_t(i) * 4 + 3] = 255;
  }
  ImageSampler nearest;
  nearest.mag_filter = nearest.min_filter = ImageFilter::nearest;
  return world.resource_mut<Assets<Image>>().add(image_from(std::move(pixels), TextureFormat::rgba8_unorm, nearest));
}

Node box(float left, float top, float w, float h) {
  Node n;
  n.position_type = PositionType::Absolute;
  n.left = Val::px(left);
  n.top = Val::px(top);
  n.width = Val::px(w);
  n.height = Val::px(h);
  return n;
}

TEST_F(UiRendered, ImageNodeSourceRectangleAndFlipsAndText) {
  const Handle<Image> image = palette(world());
  // The middle two columns (green, blue / cyan, magenta), mirrored left to right: 16 px a texel.
  world().spawn(box(0, 0, 32, 32), ImageNode{.image = image, .rect = ImageRect{{1, 0}, {3, 2}}, .flip_x = true});
  // The same part upside down.
  world().spawn(box(32, 0, 32, 32), ImageNode{.image = image, .rect = ImageRect{{1, 0}, {3, 2}}, .flip_y = true});
  // White text in the lower half.
  const Entity text = world().spawn(box(2, 36, 60, 26), Text{"HH"}, TextFont{.font_size = 22.0f});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);

  EXPECT_TRUE(near(pixel(img, 8, 8), {0, 0, 255, 255})) << "blue moved left";
  EXPECT_TRUE(near(pixel(img, 24, 8), {0, 255, 0, 255})) << "green moved right";
  EXPECT_TRUE(near(pixel(img, 8, 24), {255, 0, 255, 255}));
  EXPECT_TRUE(near(pixel(img, 24, 24), {0, 255, 255, 255}));
  EXPECT_TRUE(near(pixel(img, 40, 8), {0, 255, 255, 255})) << "cyan moved up";
  EXPECT_TRUE(near(pixel(img, 56, 8), {255, 0, 255, 255}));
  EXPECT_TRUE(near(pixel(img, 40, 24), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(img, 56, 24), {0, 0, 255, 255}));

  // The glyphs: lit pixels only inside the text's box, and enough of them for two H's.
  const ComputedNode& tc = *world().get<ComputedNode>(text);
  int inside = 0, outside = 0;
  for (std::uint32_t y = 33; y < kSize; ++y) {
    for (std::uint32_t x = 0; x < kSize; ++x) {
      if (pixel(img, x, y).r < 128) continue;
      const bool in = x >= tc.position.x && x < tc.position.x + tc.size.x && y >= tc.position.y &&
                      y < tc.position.y + tc.size.y;
      (in ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(near(pixel(img, 62, 62), {0, 0, 0, 255}));
}

TEST_F(UiRendered, RoundedBorderAndGradientFollowTheReference) {
  Node n = box(8, 8, 48, 48);
  n.border = UiRect::all(Val::px(4));
  const Color top = Color::linear_rgb(1, 0, 0), bottom = Color::linear_rgb(0, 0, 1);
  world().spawn(n, BorderColor::all(colors::white), BorderRadius::all(Val::px(12)),
                BackgroundGradient{{LinearGradient{.color_space = InterpolationColorSpace::LinearRgba,
                                                   .angle = LinearGradient::to_bottom,
                                                   .stops = {{top, Val::percent(0)}, {bottom, Val::percent(100)}}}}});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 9, 9), {0, 0, 0, 255})) << "the corner is rounded off";
  EXPECT_TRUE(near(pixel(img, 32, 9), {255, 255, 255, 255})) << "the top border";
  EXPECT_TRUE(near(pixel(img, 9, 32), {255, 255, 255, 255})) << "the left border";
  // Inside, the gradient: row y has t = (y + 0.5 - 8) / 48 of the way from red to blue.
  for (std::uint32_t y : {16u, 32u, 47u}) {
    const float t = (float(y) + 0.5f - 8.0f) / 48.0f;
    EXPECT_TRUE(near(pixel(img, 32, y), {srgb_byte(1 - t), 0, srgb_byte(t), 255}, 3)) << "row " << y;
  }
}

}  // namespace
