// The UI pass: each camera's UI list over its target, glyphs from the atlas pages, UI materials,
// and the scaled-3D path (a 3D camera into an image shown under the UI by a material node).
#include "render_test.hpp"

#include "engine/render/ui/ui_render_plugin.hpp"
#include "engine/ui/ui_plugin.hpp"

namespace {

using namespace render_test;

// Renders small UI scenes into a headless 64x64 window, then checks chosen pixels and the
// UiViewports resource. The fixture adds the UI plugins to the app built by its base; each test
// then spawns its cameras and nodes, runs a frame and reads the picture back. Colours are given as
// linear values while the window stores sRGB, so expected bytes for partial intensities go through
// srgb_byte. Where several cameras are used, their order values decide which result lies beneath
// which.
const std::uint32_t kGammaFrag[] = {
#include "shaders/gamma.frag.spv.inc"
};

struct Gamma {
  Handle<Image> image;
  static MaterialShaders shaders() { return {{}, ShaderRef::spirv(kGammaFrag)}; }
  static MaterialLayout layout() {
    MaterialLayout l;
    l.add(MaterialBinding::texture_view(0)).add(MaterialBinding::sampler(1));
    return l;
  }
  // The slots must match layout(): 0 is the texture view and 1 the sampler. Both are filled from
  // the same image, so the handle has to refer to an image in Assets<Image>.
  void prepare(MaterialOutput& out) const {
    out.texture(0, image.id());
    out.texture(1, image.id());
  }
};

class RenderUi : public RenderTest {
 protected:
  // The base SetUp creates the app, so it has to run before any plugin is added. load_fonts_ is
  // read here once; changing it later has no effect.
  void SetUp() override {
    RenderTest::SetUp();
    app().add_plugins(UiPlugin{.load_system_fonts = load_fonts_});
    app().add_plugins(UiRenderPlugin{});
    app().add_plugins(UiMaterialPlugin<Gamma>{});
  }
  bool load_fonts_ = false;
};

// Absolute placement lets boxes overlap instead of being laid out beside each other. Units match
// window pixels here: box(8, 8, 32, 32) covers 8 to 39 on both axes.
Node box(float left, float top, float w, float h) {
  Node n;
  n.position_type = PositionType::Absolute;
  n.left = Val::px(left);
  n.top = Val::px(top);
  n.width = Val::px(w);
  n.height = Val::px(h);
  return n;
}

TEST_F(RenderUi, NodesDrawOverTheirCameraInStackingOrder) {
  const Entity cam = camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  world().insert(cam, IsDefaultUiCamera{});
  world().spawn(box(8, 8, 32, 32), BackgroundColor{Color{1, 0, 0, 1}});
  world().spawn(box(24, 24, 32, 32), BackgroundColor{Color{0, 0, 1, 0.5f}}, ZIndex{1});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 12, 12), {255, 0, 0, 255}));
  // Pixel 30 lies in both boxes (8..39 and 24..55). Half blue over full red gives linear 0.5 of
  // each, stored as 188; with the stacking reversed, opaque red would hide the blue.
  EXPECT_TRUE(near(pixel(img, 30, 30), {srgb_byte(0.5f), 0, srgb_byte(0.5f), 255})) << "blue half over red";
  EXPECT_TRUE(near(pixel(img, 50, 50), {0, 0, srgb_byte(0.5f), 255}));
  EXPECT_TRUE(near(pixel(img, 60, 4), {0, 0, 0, 255}));
  EXPECT_TRUE(world().resource<PipelineStatus>().is_ready("ui_pipeline"));
  const UiViewports& viewports = world().resource<UiViewports>();
  EXPECT_TRUE(viewports.managed);
  EXPECT_EQ(viewports.default_camera, cam);
}

TEST_F(RenderUi, ScaledSceneUnderTheUiThroughAMaterialNode) {
  // The 3D scene at half size into an sRGB image; the UI camera draws the image through the
  // material (encoded once more) beneath a plain node.
  Handle<Image> scene = world().resource_mut<Assets<Image>>().add(render_target_image(32, 32, TextureFormat::rgba8_srgb));
  // Order 0 fills the image before the UI camera, order 1, samples it in the same frame.
  camera3d(Camera{.order = 0, .target = RenderTarget::to_image(scene, 0.5f),
                  .clear_color = ClearColorConfig::custom(Color{0.25f, 0.25f, 0.25f, 1})});
  const Entity ui_cam =
      world().spawn(Camera2d{}, Camera{.order = 1, .clear_color = ClearColorConfig::custom(colors::black)},
                    Msaa::Off, IsDefaultUiCamera{});
  Node full;
  full.position_type = PositionType::Absolute;
  full.width = Val::percent(100);
  full.height = Val::percent(100);
  Handle<Gamma> gamma = world().resource_mut<Assets<Gamma>>().add(Gamma{scene});
  // The lowest possible global index keeps this full-window node under the red box, which the
  // pixel at (4, 4) checks.
  world().spawn(full, MaterialNode<Gamma>{gamma}, GlobalZIndex{std::numeric_limits<std::int32_t>::min()},
                Pickable::ignore());
  world().spawn(box(0, 0, 16, 16), BackgroundColor{Color{1, 0, 0, 1}});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 4, 4), {255, 0, 0, 255})) << "the node above the scene";
  // Linear 0.25 is read back from the sRGB image as 0.25, the material encodes it to about 0.537,
  // and the window's own encoding stores that as 194. Without the material's step the byte would
  // be 137.
  const int encoded = srgb_byte(linear_to_srgb(0.25f));
  EXPECT_TRUE(near(pixel(img, 40, 40), {encoded, encoded, encoded, 255})) << "the scene, through the material";
  EXPECT_EQ(world().resource<UiViewports>().default_camera, ui_cam);
}

TEST_F(RenderUi, OfTwoMarkedUiCamerasTheLaterDrawsTheUi) {
  // An interface camera above a scaled scene's camera that is marked too: the nodes go to the
  // later one, so what draws between the two (orders 1..9) lies under the interface.
  const Entity early =
      world().spawn(Camera2d{}, Camera{.order = 1, .clear_color = ClearColorConfig::custom(colors::black)}, Msaa::Off,
                    IsDefaultUiCamera{});
  // With no clear, this camera keeps what the earlier one drew. The red pixel would therefore look
  // the same whichever camera drew the box, and only the default_camera checks tell them apart.
  const Entity late = world().spawn(Camera2d{}, Camera{.order = 10, .clear_color = ClearColorConfig::none()}, Msaa::Off,
                                    IsDefaultUiCamera{});
  world().spawn(box(0, 0, 16, 16), BackgroundColor{Color{1, 0, 0, 1}});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 4, 4), {255, 0, 0, 255}));
  EXPECT_EQ(world().resource<UiViewports>().default_camera, late);
  EXPECT_NE(world().resource<UiViewports>().default_camera, early);
}

// With no camera to carry a clear colour, the black background comes from the ClearColor resource.
// The box fills the left half, so x = 10 is green and x = 50 is background.
TEST_F(RenderUi, WithoutACameraTheUiStillReachesTheWindow) {
  world().insert_resource(ClearColor{colors::black});
  world().spawn(box(0, 0, 32, 64), BackgroundColor{Color{0, 1, 0, 1}});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 10, 40), {0, 255, 0, 255}));
  EXPECT_TRUE(near(pixel(img, 50, 40), {0, 0, 0, 255}));
  EXPECT_FALSE(world().resource<UiViewports>().managed) << "the UI's own window entry";
}

class RenderUiText : public RenderUi {
 protected:
  // The flag must be set before the base SetUp, which passes it to UiPlugin.
  void SetUp() override {
    load_fonts_ = true;
    RenderUi::SetUp();
  }
};

TEST_F(RenderUiText, GlyphsComeFromTheAtlasPages) {
  world().insert(camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)}), IsDefaultUiCamera{});
  world().spawn(box(4, 4, 56, 56), Text{"HH"}, TextFont{.font_size = 32.0f}, TextColor{colors::white});
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  // Counts bright pixels rather than comparing exact glyph shapes, which depend on the font. Over
  // 60 shows that text was drawn; under 2048 rules out a solid fill of the 56x56 box, which would
  // light 3136.
  int lit = 0;
  for (std::uint32_t y = 0; y < kSize; ++y) {
    for (std::uint32_t x = 0; x < kSize; ++x) lit += pixel(img, x, y).r > 200;
  }
  EXPECT_GT(lit, 60) << "the glyphs' stems are drawn";
  EXPECT_LT(lit, 64 * 64 / 2);
  EXPECT_TRUE(near(pixel(img, 62, 62), {0, 0, 0, 255}));
}

}  // namespace
