// Worn wing glows on lavapipe through the real renderer, seen from above: as the game draws them
// (the per-tick wing sprites through the effects' batch draw), one set of glows on the wing's
// bones that does not pile up from frame to frame; and as still-wing meshes (the mesh path the
// wing benchmarks run), the glows and the ribbons strung between the bones.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "effects/draw_batches.hpp"
#include "effects/scene.hpp"
#include "effects/sprite_update.hpp"
#include "effects/wing_effects.hpp"
#include "effects/wing_sprites.hpp"
#include "effects_core/clock.hpp"
#include "model_files.hpp"
#include "render_scene.hpp"
#include "wing_rig.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace orv::effects {
namespace {

using namespace render_test;

// 64 pixels cover 800 units of the wearer's space; +x is right, +y is up on the picture.
constexpr float kWingUnitsPerPixel = 800.0f / 64.0f;

render_test::Rgba wing_pixel(const ImageData& image, float x, float y) {
  const auto px = static_cast<std::uint32_t>((x + 400.0f) / kWingUnitsPerPixel);
  const auto py = static_cast<std::uint32_t>((400.0f - y) / kWingUnitsPerPixel);
  return pixel(image, px, py);
}

class WingRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    files.emplace();
    for (const char* name : {"flare01.OZJ", "flareBlue.OZJ", "JointThunder01.OZJ", "JointSpirit01.OZJ"}) {
      files->white_texture(std::string("Effect/") + name, 64);
    }

    app().add_plugins(assets::AssetsPlugin{});
    app().add_systems(Update, show_worn_wing_glows);
    world().insert_resource(Clock{.carry = 0.0f, .ticks_due = 0, .tick_count = 0});
    effects_test::spawn_ortho_camera(world(), Transform::from_xyz(0, 1000, 0).looking_at({0, 0, 0}, {0, 0, -1}), 0.25f);
  }
  void TearDown() override {
    RenderTest::TearDown();
    files.reset();
  }
  // A wearer whose own +x is right and +y up on the picture (turned like the game's map).
  void wear(assets::Animated body) {
    world().spawn(Transform::from_rotation(glm::angleAxis(-std::numbers::pi_v<float> / 2, glm::vec3(1, 0, 0))),
                  std::move(body));
  }
  ImageData settle() {
    ImageData image;
    for (int i = 0; i < 3; ++i) image = frame();
    return image;
  }

  std::optional<effects_test::DataFolder> files;
};

// Where shade's bone b stands: pair p (its from and to bones) at x = -268.75 + 62.5 p, the from
// bone at y = -293.75, the to bone 150 units above it; pixel centres all.
glm::vec3 shade_bone(std::size_t b) {
  for (int p = 0; p < 10; ++p) {
    const std::size_t from = p < 5 ? 30 - p : 11 + (p - 5);
    const std::size_t to = p < 5 ? 22 - p : 7 - (p - 5);
    const float x = -268.75f + 62.5f * static_cast<float>(p);
    if (b == from) return {x, -293.75f, 0.0f};
    if (b == to) return {x, -143.75f, 0.0f};
  }
  return {5000.0f, 0.0f, 0.0f};
}

TEST_F(WingRender, AWornWingShowsItsGlowsAndRibbons) {
  // Decay's six glows on bones 6, 15, 24, 56, 47 and 38; only the first two in sight.
  wear(wing_test::winged_body("wingOfDecay", 57, [](std::size_t b) {
    if (b == 6) return glm::vec3(-250, 250, 0);
    if (b == 15) return glm::vec3(250, 250, 0);
    return glm::vec3(5000, 0, 0);
  }));
  wear(wing_test::winged_body("wingsOfShade", 31, shade_bone));
  const ImageData image = settle();
  ASSERT_EQ(image.width, kSize);
  const int grey = srgb_byte(0.25f);
  // Added to the grey: (0.7, 0.5, 0.8) at t = 0.
  const render_test::Rgba glow{srgb_byte(0.95f), srgb_byte(0.75f), 255, 255};
  EXPECT_TRUE(near(wing_pixel(image, -250, 250), glow, 4));
  EXPECT_TRUE(near(wing_pixel(image, 250, 250), glow, 4));
  EXPECT_TRUE(near(wing_pixel(image, 280, 220), glow, 4));  // within the glow's 96 units
  EXPECT_TRUE(near(wing_pixel(image, 0, 250), {grey, grey, grey, 255}, 4));
  EXPECT_TRUE(near(wing_pixel(image, 250, 340), {grey, grey, grey, 255}, 4));

  // Shade: along each pair the thunder and the spirit ribbon add up; beside a to bone its glow.
  const render_test::Rgba ribbons{srgb_byte(0.85f), srgb_byte(0.85f), 255, 255};
  const render_test::Rgba shade_glow{srgb_byte(0.85f), srgb_byte(0.55f), 255,
                        255};
  for (int p : {0, 4, 5, 9}) {
    const float x = -268.75f + 62.5f * static_cast<float>(p);
    EXPECT_TRUE(near(wing_pixel(image, x, -218.75f), ribbons, 4)) << p;
    EXPECT_TRUE(near(wing_pixel(image, x + 25.0f, -143.75f), shade_glow, 4)) << p;
    EXPECT_TRUE(near(wing_pixel(image, x + 25.0f, -218.75f), {grey, grey, grey, 255}, 4)) << p;  // beside the ribbons
  }
}

// The game's path: the wearer stands in the map root (game frame, z up) beside the hero.
class WingSpriteRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    files.emplace();
    files->white_texture("Effect/flare01.OZJ", 64);

    app().add_plugins(assets::AssetsPlugin{});
    app().add_systems(Update, update_sprites);
    app().add_systems(Update, glow_worn_wing_sprites).after(update_sprites);
    app().add_systems(Update, draw_effect_batches).after(glow_worn_wing_sprites);
    // One tick due every frame, always tick 1 (t = 40 ms).
    world().insert_resource(Clock{.carry = 0.0f, .ticks_due = 1, .tick_count = 1});
    world().insert_resource(Scene{});
    root = effects_test::spawn_flat_map(world());
    effects_test::spawn_ortho_camera(world(), Transform::from_xyz(0, 1000, 0).looking_at({0, 0, 0}, {0, 0, -1}), 0.25f);
  }
  void TearDown() override {
    RenderTest::TearDown();
    files.reset();
  }

  std::optional<effects_test::DataFolder> files;
  Entity root{};
};

TEST_F(WingSpriteRender, AWornWingShowsOneSetOfGlowsOnItsBones) {
  // Decay's six glows on bones 6, 15, 24, 56, 47 and 38; only the first two in sight.
  world().spawn(Transform::from_xyz(0, 0, 0), ChildOf{root}, wing_test::winged_body("wingOfDecay", 57, [](std::size_t b) {
                  if (b == 6) return glm::vec3(-250, 250, 0);
                  if (b == 15) return glm::vec3(250, 250, 0);
                  return glm::vec3(5000, 0, 0);
                }));
  ImageData image;
  for (int i = 0; i < 5; ++i) image = frame();
  ASSERT_EQ(image.width, kSize);
  const int grey = srgb_byte(0.25f);
  // Added to the grey once: (0.7, 0.5, 0.8) + 0.3 |sin(0.12)|, about 97 units across.
  const float x = std::fabs(std::sin(0.12f));
  const render_test::Rgba glow{srgb_byte(0.95f + 0.3f * x), srgb_byte(0.75f + 0.3f * x), 255, 255};
  EXPECT_TRUE(near(wing_pixel(image, -250, 250), glow, 4));
  EXPECT_TRUE(near(wing_pixel(image, 250, 250), glow, 4));
  EXPECT_TRUE(near(wing_pixel(image, 275, 225), glow, 4));  // within the glow
  EXPECT_TRUE(near(wing_pixel(image, 0, 250), {grey, grey, grey, 255}, 4));
  EXPECT_TRUE(near(wing_pixel(image, 250, 340), {grey, grey, grey, 255}, 4));
}

}  // namespace
}  // namespace orv::effects
