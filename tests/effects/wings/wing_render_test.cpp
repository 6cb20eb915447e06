// Worn wing glows on lavapipe through the real renderer, seen from above: the per-tick wing
// sprites through the effects' batch draw show one set of glows on the wing's bones that does not
// pile up from frame to frame.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/sprite_update.hpp"
#include "effects/model_files.hpp"
#include "effects/render_scene.hpp"
#include "effects/wing_rig.hpp"
#include "effects/wings/wing_sprites.hpp"
#include "effects_core/clock.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <optional>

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
