// The materials drawn on lavapipe: the two-pass ground shadow with the real mark and apply
// materials (plain and cut by a texture), the map objects' alpha test, the coverage copies' cut
// edge under multisampling, fading models blended while writing depth, and the aurora curtains.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/aurora.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/textures.hpp"

#include <algorithm>
#include <vector>

namespace {

using namespace render_test;
using orv::assets::Animated;
using orv::assets::AssetsPlugin;
using orv::assets::AuroraMat;
using orv::assets::Fade;
using orv::assets::Shadow;
using orv::assets::asset_context;
using orv::assets::coverage_material;
using orv::assets::game_sampler;
using orv::assets::kCoverageMode;
using orv::assets::material_variant;
using orv::assets::texture_image;
using orv::assets::unlit_material;
using orv::assets::add_aurora_shader;
using OwnMaterial = MeshMaterial3d<StandardMaterial>;

// A non-indexed rectangle at depth z, its corners' alpha given, u running 0..1 along x.
Mesh flat_quad(float x0, float y0, float x1, float y1, float z, float alpha) {
  Mesh m;
  const glm::vec3 a{x0, y0, z}, b{x1, y0, z}, c{x1, y1, z}, d{x0, y1, z};
  m.positions = {a, b, c, a, c, d};
  m.normals.assign(6, glm::vec3(0, 0, 1));
  m.colors.assign(6, glm::vec4(1, 1, 1, alpha));
  m.uv0 = {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}};
  return m;
}

class AssetsRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    app().add_plugins(AssetsPlugin{});
  }
  void ground(Color c) { quad(0, 0, 0, 4, 4, material(StandardMaterial{.base_color = c, .unlit = true})); }
  void write_mesh(const Handle<Mesh>& h, Mesh m) { *world().resource_mut<Assets<Mesh>>().get_mut(h) = std::move(m); }
  void show(Entity mark) { world().insert(mark, Visibility::Inherited); }
  Rgba grey(float k) { return {srgb_byte(k), srgb_byte(k), srgb_byte(k), 255}; }
};

TEST_F(AssetsRender, OverlappingShadowsDarkenEachPixelOnceByTheDarkestMark) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  ground(Color{1, 1, 1, 1});
  const Entity a = world().spawn(Transform{}, Shadow{});
  const Entity b = world().spawn(Transform{}, Shadow{});
  frame();  // start-up, then the shadows get their shared meshes
  const Shadow sa = *world().get<Shadow>(a);
  const Shadow sb = *world().get<Shadow>(b);
  ASSERT_TRUE(sa.shared_mesh && sb.shared_mesh);
  // Darkness 0.6 over x < 1/3, darkness 0.3 over x > -1/3.
  write_mesh(*sa.shared_mesh, flat_quad(-1, -1, 1.0f / 3, 1, 0.5f, 0.6f));
  write_mesh(*sb.shared_mesh, flat_quad(-1.0f / 3, -1, 1, 1, 0.6f, 0.3f));
  show(sa.shadow_root);
  show(sb.shadow_root);

  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 5, 32), grey(0.4f))) << "one mark of 0.6";
  EXPECT_TRUE(near(pixel(img, 32, 32), grey(0.4f))) << "overlap: 0.4 once, not 0.28";
  EXPECT_TRUE(near(pixel(img, 58, 32), grey(0.7f))) << "one mark of 0.3";

  // A hidden shadow marks nothing.
  world().insert(sa.shadow_root, Visibility::Hidden);
  const ImageData after = frame();
  EXPECT_TRUE(near(pixel(after, 5, 32), grey(1.0f)));
  EXPECT_TRUE(near(pixel(after, 32, 32), grey(0.7f)));
}

TEST_F(AssetsRender, ACutTextureCutsAndFeathersItsShadowPiece) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  ground(Color{1, 1, 1, 1});
  // Texel alphas 89 (0.349: cut), 128 (0.502: about half the darkness), 166 (0.651: all of it), 255.
  engine::ImageData texels{4, 1, ImageFormat::rgba8, {255, 255, 255, 89, 255, 255, 255, 128, 255, 255, 255, 166, 255, 255, 255, 255}};
  engine::ImageSampler sampler = game_sampler(true);
  sampler.mag_filter = ImageFilter::nearest;
  const Handle<Image> cut = world().resource_mut<Assets<Image>>().add(texture_image(std::move(texels), sampler));
  Animated animated;
  animated.texture_keys = {{cut}};
  const Entity model = world().spawn(Transform{}, std::move(animated), Shadow{});
  frame();
  const Shadow s = *world().get<Shadow>(model);
  ASSERT_EQ(s.pieces.size(), 1u);
  write_mesh(s.pieces[0].mesh, flat_quad(-1, -0.5f, 1, 0.5f, 0.5f, 0.8f));
  show(s.pieces[0].entity);

  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  const float half = 0.8f * ((128.0f / 255.0f) - 0.35f) / 0.3f;
  EXPECT_TRUE(near(pixel(img, 8, 32), grey(1.0f))) << "cut where the texture is cut";
  EXPECT_TRUE(near(pixel(img, 24, 32), grey(1.0f - half), 3)) << "a growing share of the darkness";
  EXPECT_TRUE(near(pixel(img, 40, 32), grey(0.2f))) << "all of it from 0.65 up";
  EXPECT_TRUE(near(pixel(img, 56, 32), grey(0.2f))) << "an opaque texel: as untextured";
  EXPECT_TRUE(near(pixel(img, 40, 4), grey(1.0f))) << "outside the piece";
}

TEST_F(AssetsRender, MapObjectsCutAtAQuarterAndBlendTheRest) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  ground(Color{0, 0, 0, 1});
  frame();
  auto ctx = asset_context(world(), "test");
  ASSERT_TRUE(ctx);
  const float alphas[] = {0.25f, 0.6f};
  for (int i = 0; i < 2; ++i) {
    StandardMaterial coverage = unlit_material(std::nullopt, kCoverageMode);
    coverage.base_color = Color{1, 0, 0, alphas[i]};
    auto variant = material_variant(*ctx, ctx->materials.add(coverage), true, false);
    ASSERT_EQ(variant.index(), 1u);
    quad(-0.5f + i, 0, 0.3f, 0.9f, 1.5f, std::get<1>(variant));
  }
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 16, 32), {0, 0, 0, 255})) << "0.25 is cut";
  EXPECT_TRUE(near(pixel(img, 48, 32), {srgb_byte(0.6f), 0, 0, 255})) << "0.6 is blended";
}

// Cut-out leaves and fences: the coverage copy of an opaque textured material cuts at alpha 0.5;
// under the world camera's 4x multisampling the pixels its cut crosses take part of their samples
// (a smooth edge), and without multisampling the cut is hard.
TEST_F(AssetsRender, CoverageCopiesSmoothTheirCutUnderMultisampling) {
  const Entity camera = camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  ground(Color{0, 0, 1, 1});
  frame();
  auto ctx = asset_context(world(), "test");
  ASSERT_TRUE(ctx);
  // Two texels, opaque then clear: drawn wide, the alpha falls from 1 to 0 across the quad's
  // middle and crosses 0.5 at pixel column 35.2, between two pixel centres.
  engine::ImageData texels{2, 1, ImageFormat::rgba8, {255, 255, 255, 255, 255, 255, 255, 0}};
  engine::ImageSampler sampler = game_sampler(false);
  sampler.address_u = sampler.address_v = ImageAddressMode::clamp_to_edge;
  StandardMaterial leaf = unlit_material(ctx->images.add(texture_image(std::move(texels), sampler)), engine::AlphaMode::Opaque);
  leaf.base_color = Color{1, 0, 0, 1};
  const Handle<StandardMaterial> covered = coverage_material(*ctx, ctx->materials.add(leaf));
  quad(0.1f, 0, 1, 1.3f, 1.0f, covered);

  const auto row = [&](Msaa msaa) {
    world().insert(camera, msaa);
    frame();
    const ImageData img = frame();
    std::vector<Rgba> out;
    for (std::uint32_t x = 0; x < kSize; ++x) out.push_back(pixel(img, x, 32));
    return out;
  };
  const auto part_covered = [](const Rgba& p) { return p.r > 20 && p.r < 235 && p.b > 20 && p.b < 235; };
  const std::vector<Rgba> hard = row(Msaa::Off);
  ASSERT_EQ(hard.size(), kSize);
  EXPECT_TRUE(near(hard[20], {255, 0, 0, 255})) << "the opaque side";
  EXPECT_TRUE(near(hard[50], {0, 0, 255, 255})) << "the clear side";
  EXPECT_TRUE(std::none_of(hard.begin(), hard.end(), part_covered)) << "one sample: a hard cut";
  EXPECT_TRUE(near(hard[34], {255, 0, 0, 255}));
  EXPECT_TRUE(near(hard[36], {0, 0, 255, 255}));

  const std::vector<Rgba> smooth = row(Msaa::Sample4);
  EXPECT_TRUE(near(smooth[20], {255, 0, 0, 255}));
  EXPECT_TRUE(near(smooth[50], {0, 0, 255, 255}));
  const auto edge = std::count_if(smooth.begin() + 30, smooth.begin() + 40, part_covered);
  EXPECT_GE(edge, 1) << "the pixels the cut crosses are part red, part blue";
  // (The quad's own left side, at column 14.4, is smoothed as any geometry is.)
  EXPECT_EQ(std::count_if(smooth.begin() + 16, smooth.begin() + 30, part_covered) +
                std::count_if(smooth.begin() + 40, smooth.end(), part_covered),
            0) << "away from the cut the copy is opaque or clear";
}

TEST_F(AssetsRender, AFadingModelIsBlendedButStillWritesDepth) {
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  ground(Color{0, 1, 0, 1});
  // In front, sorted first by its bias: red over the left two thirds. Behind: blue over the
  // right two thirds. Both at alpha 0.5 while the model fades.
  StandardMaterial red{.base_color = Color{1, 0, 0, 1}, .unlit = true, .depth_bias = -1000.0f};
  StandardMaterial blue{.base_color = Color{0, 0, 1, 1}, .unlit = true};
  auto spawn_mesh = [&](Mesh m, StandardMaterial mat) {
    return world().spawn(Mesh3d{world().resource_mut<Assets<Mesh>>().add(std::move(m))}, OwnMaterial{material(mat)},
                         Transform{});
  };
  Animated animated;
  animated.entities = {spawn_mesh(flat_quad(-1, -1, 1.0f / 3, 1, 0.4f, 0.5f), red),
                       spawn_mesh(flat_quad(-1.0f / 3, -1, 1, 1, 0.2f, 0.5f), blue)};
  const Entity model = world().spawn(std::move(animated), Fade{0.5f, 1.0f, 1.0f});

  ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  EXPECT_TRUE(near(pixel(img, 5, 32), {srgb_byte(0.5f), srgb_byte(0.5f), 0, 255})) << "red blended over the ground";
  EXPECT_TRUE(near(pixel(img, 32, 32), {srgb_byte(0.5f), srgb_byte(0.5f), 0, 255}))
      << "the nearer mesh wrote depth: the farther one drawn after it stays hidden";
  EXPECT_TRUE(near(pixel(img, 58, 32), {0, srgb_byte(0.5f), srgb_byte(0.5f), 255}));

  world().remove<Fade>(model);
  img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 32), {255, 0, 0, 255})) << "back to its own opaque material";
  EXPECT_TRUE(near(pixel(img, 58, 32), {0, 0, 255, 255}));
}

// A curtain standing in the view: its height (local z) up the screen, its across direction
// (local y) toward the camera. 2000 x 2000 units shown on the -1..1 square.
Mesh curtain() {
  const glm::vec2 across{0, 1};
  Mesh m;
  const float xs[] = {-1000, 1000}, zs[] = {-1000, 1000};
  for (float z : zs) {
    for (float x : xs) {
      m.positions.emplace_back(x, 0, z);
      m.normals.emplace_back(across.x, across.y, 0);
      m.uv0.emplace_back(x + 1000, z + 1000);
      m.uv1.emplace_back((x + 1000) / 2000, (z + 1000) / 2000);
    }
  }
  m.indices = {0, 1, 3, 0, 3, 2};
  return m;
}

TEST_F(AssetsRender, AuroraGlowsInItsMiddleAndFadesAtEndsTopAndNearTheCamera) {
  app().add_plugins(MaterialPlugin<AuroraMat>{});
  app().add_systems(Startup, add_aurora_shader);
  camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  const Transform place{glm::vec3(0), glm::angleAxis(-1.5707963f, glm::vec3(1, 0, 0)), glm::vec3(0.001f)};
  const Handle<AuroraMat> bright = material(AuroraMat{.p = {0, 1, 0.2f, 1}, .q = {1, 0, 0, 0}});
  world().spawn(Mesh3d{world().resource_mut<Assets<Mesh>>().add(curtain())},
                                 MeshMaterial3d<AuroraMat>{bright}, place);
  frame();
  ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  // Low in the middle (height 300, 0.15 of the way up): lit. The ends and the top: dark.
  const Rgba middle = pixel(img, 32, 59);
  EXPECT_GT(middle.r + middle.g + middle.b, 60) << "lit";
  EXPECT_TRUE(near(pixel(img, 0, 59), {0, 0, 0, 255}, 12)) << "an end";
  EXPECT_TRUE(near(pixel(img, 63, 59), {0, 0, 0, 255}, 12)) << "the other end";
  EXPECT_TRUE(near(pixel(img, 32, 0), {0, 0, 0, 255}, 3)) << "the top";

  // Brightness 0: black.
  world().resource_mut<Assets<AuroraMat>>().get_mut(bright)->p.w = 0;
  img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 59), {0, 0, 0, 255}, 0));

  // Nearer to the camera than 0.55 of the hero's distance: not drawn (here 10 of 100 units).
  world().resource_mut<Assets<AuroraMat>>().get_mut(bright)->p.w = 1;
  world().resource_mut<Assets<AuroraMat>>().get_mut(bright)->q.x = 100;
  img = frame();
  EXPECT_TRUE(near(pixel(img, 32, 59), {0, 0, 0, 255}, 0));
}

}  // namespace
