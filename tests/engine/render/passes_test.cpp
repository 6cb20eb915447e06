// The transparent pass as the ground shadow, the alpha-tested map objects and the sorting rely
// on it: framebuffer alpha kept through the pass, extensions editing blend, depth write and depth
// bias, and back-to-front order by view depth plus depth bias.
#include "render_test.hpp"

#include "engine/asset/shader_asset.hpp"

#include <iterator>

namespace {

using namespace render_test;

const std::uint32_t kOnceDark[] = {
#include "shaders/once_dark.frag.spv.inc"
};
const std::uint32_t kShadowApply[] = {
#include "shaders/shadow_apply.frag.spv.inc"
};
const std::uint32_t kAlphaTest[] = {
#include "shaders/alpha_test.frag.spv.inc"
};

// Darkness into alpha only, the darkest mark winning.
struct OnceDark {
  std::uint32_t value = 0;
  static ShaderRef fragment_shader() { return ShaderRef::spirv(kOnceDark); }
  static void specialize(gpu::PipelineDesc& desc, const MaterialKey&) {
    if (desc.depth) {
      desc.depth->write = false;
      desc.depth->bias_constant = 0.0f;
    }
    if (desc.fragment.handle && !desc.color_targets.empty()) {
      gpu::ColorTarget& t = desc.color_targets[0];
      t.blend = true;
      t.color = {gpu::BlendFactor::one, gpu::BlendFactor::one, gpu::BlendOp::min};
      t.alpha = {gpu::BlendFactor::one, gpu::BlendFactor::one, gpu::BlendOp::min};
      t.write_mask = gpu::color_mask::a;
    }
  }
};

// Colour times the stored alpha, once; alpha back to 1.
struct ApplyDark {
  std::uint32_t value = 0;
  static ShaderRef fragment_shader() { return ShaderRef::spirv(kShadowApply); }
  static void specialize(gpu::PipelineDesc& desc, const MaterialKey&) {
    if (desc.depth) {
      desc.depth->write = false;
      desc.depth->bias_constant = 0.0f;
    }
    if (desc.fragment.handle && !desc.color_targets.empty()) {
      gpu::ColorTarget& t = desc.color_targets[0];
      t.blend = true;
      t.color = {gpu::BlendFactor::zero, gpu::BlendFactor::dst_alpha, gpu::BlendOp::add};
      t.alpha = {gpu::BlendFactor::one, gpu::BlendFactor::zero, gpu::BlendOp::add};
      t.write_mask = gpu::color_mask::all;
    }
  }
};

// A hard cut at 0.25, blended, writing depth, no constant depth bias.
struct AlphaTest {
  std::uint32_t value = 0;
  static ShaderRef fragment_shader() { return ShaderRef::spirv(kAlphaTest); }
  static void specialize(gpu::PipelineDesc& desc, const MaterialKey&) {
    if (desc.depth) {
      desc.depth->write = true;
      desc.depth->bias_constant = 0.0f;
    }
  }
};

// The same cut, its program named by a Shader asset the program inserts at start-up.
constexpr AssetId kAlphaTestShader = AssetId::from_name("test/alpha_test");
struct AlphaTestByAsset {
  std::uint32_t value = 0;
  static ShaderRef fragment_shader() { return ShaderRef::from_asset(kAlphaTestShader); }
  static void specialize(gpu::PipelineDesc& desc, const MaterialKey& key) { AlphaTest::specialize(desc, key); }
};

using OnceDarkMaterial = ExtendedMaterial<StandardMaterial, OnceDark>;
using ApplyDarkMaterial = ExtendedMaterial<StandardMaterial, ApplyDark>;
using AlphaTestMaterial = ExtendedMaterial<StandardMaterial, AlphaTest>;
using AlphaTestByAssetMaterial = ExtendedMaterial<StandardMaterial, AlphaTestByAsset>;

StandardMaterial blended(Color c, float depth_bias = 0.0f) {
  return StandardMaterial{.base_color = c, .unlit = true, .double_sided = true, .cull_mode = std::nullopt,
                          .alpha_mode = AlphaMode::Blend, .depth_bias = depth_bias};
}

class RenderPasses : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    app().add_plugins(MaterialPlugin<OnceDarkMaterial>{});
    app().add_plugins(MaterialPlugin<ApplyDarkMaterial>{});
    app().add_plugins(MaterialPlugin<AlphaTestMaterial>{});
    app().add_plugins(MaterialPlugin<AlphaTestByAssetMaterial>{});
  }
  // An opaque unlit ground over the whole view at z = 0, colour G.
  void ground(Color c) {
    quad(0, 0, 0, 4, 4, material(StandardMaterial{.base_color = c, .unlit = true}));
  }
};

TEST_F(RenderPasses, TwoPassShadowDarkensEachPixelOnceByItsDarkestMark) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(Color{0, 0, 0, 0})});
  // Opaque ground with alpha 0.5 in its colour: the opaque pass must still leave alpha 1.
  ground(Color{0.8f, 0.6f, 0.4f, 0.5f});
  // Spawned first and farther than the marks: only its depth bias puts it after them.
  quad(-0.25f, 0, 0.3f, 1.5f, 4, material(ApplyDarkMaterial{blended(colors::white, -200000.0f), {}}));
  // Darkness 0.6 over x < 1/3, darkness 0.3 over x > -1/3.
  quad(-1.0f / 3, 0, 0.5f, 4.0f / 3, 4, material(OnceDarkMaterial{blended(Color{0, 0, 0, 0.6f}, -300000.0f), {}}));
  quad(1.0f / 3, 0, 0.5f, 4.0f / 3, 4, material(OnceDarkMaterial{blended(Color{0, 0, 0, 0.3f}, -300000.0f), {}}));
  // A mark whose darkness is under the threshold writes nothing.
  quad(0.75f, 0.75f, 0.55f, 0.5f, 0.5f, material(OnceDarkMaterial{blended(Color{0, 0, 0, 0.002f}, -300000.0f), {}}));

  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  auto shaded = [](float k) { return Rgba{srgb_byte(0.8f * k), srgb_byte(0.6f * k), srgb_byte(0.4f * k), 255}; };
  EXPECT_TRUE(near(pixel(img, 10, 40), shaded(0.4f))) << "one mark of 0.6";
  EXPECT_TRUE(near(pixel(img, 32, 40), shaded(0.4f))) << "overlap: 0.4 once, not 0.28 and not twice";
  EXPECT_TRUE(near(pixel(img, 44, 40), shaded(0.7f))) << "one mark of 0.3";
  EXPECT_TRUE(near(pixel(img, 58, 40), Rgba{srgb_byte(0.8f), srgb_byte(0.6f), srgb_byte(0.4f), 179}))
      << "marked but not applied: colour unchanged, alpha keeps the mark";
  EXPECT_TRUE(near(pixel(img, 56, 8), Rgba{srgb_byte(0.8f), srgb_byte(0.6f), srgb_byte(0.4f), 179}))
      << "a 0.002 mark adds nothing to the 0.3 one under it";
}

TEST_F(RenderPasses, AlphaTestCutsAtAQuarterBlendsTheRestAndWritesDepth) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  ground(Color{0, 0, 0, 1});
  // Columns: alpha 0.25 (cut), 0.2501 (kept, blended), 0.9 (kept); each at z = 0.2, in front of a
  // green blended strip at z = 0.1 drawn after them (the alpha-tested ones sort first). The last
  // column's base has a depth bias of -300000 that the extension's pipeline drops.
  const float alphas[] = {0.25f, 0.2501f, 0.9f};
  for (int i = 0; i < 3; ++i) {
    StandardMaterial base = blended(Color{1, 0, 0, alphas[i]}, i == 2 ? -300000.0f : -100000.0f);
    quad(-0.75f + 0.75f * i, 0.25f, 0.2f, 0.5f, 1.5f, material(AlphaTestMaterial{base, {}}));
  }
  quad(0, -0.25f, 0.1f, 4, 1.0f, material(blended(Color{0, 1, 0, 0.5f})));

  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  // Rows: y = 0.625 (alpha-tested only), y = 0 (alpha-tested in front of green).
  const int top = 12, mid = 31;
  EXPECT_TRUE(near(pixel(img, 8, top), {0, 0, 0, 255})) << "0.25 is discarded";
  EXPECT_TRUE(near(pixel(img, 32, top), {srgb_byte(0.2501f), 0, 0, 255})) << "0.2501 is kept and blended";
  EXPECT_TRUE(near(pixel(img, 56, top), {srgb_byte(0.9f), 0, 0, 255})) << "the base's depth bias is not applied";
  EXPECT_TRUE(near(pixel(img, 8, mid), {0, srgb_byte(0.5f), 0, 255})) << "a discarded fragment writes no depth";
  EXPECT_TRUE(near(pixel(img, 32, mid), {srgb_byte(0.2501f), 0, 0, 255})) << "a kept fragment writes depth";
  EXPECT_TRUE(near(pixel(img, 56, mid), {srgb_byte(0.9f), 0, 0, 255}));
}

TEST_F(RenderPasses, ExtensionWaitsForItsShaderAsset) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  quad(0, 0, 0, 4, 4, material(AlphaTestByAssetMaterial{blended(Color{1, 0, 0, 0.9f}), {}}));
  ImageData img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 32), {0, 0, 0, 255})) << "no program yet: not drawn";
  world().resource_mut<Assets<Shader>>().insert(
      kAlphaTestShader, Shader{"test/alpha_test", {}, std::vector<std::uint32_t>(std::begin(kAlphaTest), std::end(kAlphaTest))});
  img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 32), {srgb_byte(0.9f), 0, 0, 255}));
}

TEST_F(RenderPasses, TransparentPassDrawsBackToFrontByViewDepthPlusDepthBias) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  // Left pair: red behind blue, no bias: blue is drawn last. Right pair: the same, but the blue
  // one's bias sorts it first, so red is drawn over it.
  quad(-0.5f, 0, 0.2f, 0.8f, 1, material(blended(Color{1, 0, 0, 0.5f})));
  quad(-0.5f, 0, 0.4f, 0.8f, 1, material(blended(Color{0, 0, 1, 0.5f})));
  quad(0.5f, 0, 0.2f, 0.8f, 1, material(blended(Color{1, 0, 0, 0.5f})));
  quad(0.5f, 0, 0.4f, 0.8f, 1, material(blended(Color{0, 0, 1, 0.5f}, -1000.0f)));

  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 16, 32), {srgb_byte(0.25f), 0, srgb_byte(0.5f), 255})) << "blue over red";
  EXPECT_TRUE(near(pixel(img, 48, 32), {srgb_byte(0.5f), 0, srgb_byte(0.25f), 255})) << "red over biased blue";
}

}  // namespace
