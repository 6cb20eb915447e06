// The batch draw on lavapipe through the real renderer: a burst of sprites in each blend, a
// ribbon and a ground mark show where they stand, seen from above through a map root turned like
// the game's.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "effects/draw/draw_batches.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"
#include "effects/render_scene.hpp"
#include "effects/ribbons/ribbon_update.hpp"
#include "effects_core/clock.hpp"

#include <optional>

namespace orv::effects {
namespace {

using namespace render_test;

// 64 pixels cover 800 game units; game +x is right, game +y is up on the picture.
constexpr float kUnitsPerPixel = 800.0f / 64.0f;

render_test::Rgba at_game(const ImageData& image, float x, float y) {
  const auto px = static_cast<std::uint32_t>((x + 400.0f) / kUnitsPerPixel);
  const auto py = static_cast<std::uint32_t>((400.0f - y) / kUnitsPerPixel);
  return pixel(image, px, py);
}

class DrawRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    files.emplace();
    files->white_texture("Effect/white.OZJ", 8);

    app().add_plugins(assets::AssetsPlugin{});
    app().add_systems(Update, draw_effect_batches);
    world().insert_resource(Clock{.carry = 0.0f, .ticks_due = 0, .tick_count = 9});
    world().insert_resource(Scene{});
    effects_test::spawn_flat_map(world());
    effects_test::spawn_ortho_camera(world(), Transform::from_xyz(0, 1000, 0).looking_at({0, 0, 0}, {0, 0, -1}), 0.25f);
  }
  void TearDown() override {
    RenderTest::TearDown();
    files.reset();
  }

  Scene& scene() { return world().resource_mut<Scene>(); }
  ImageData settle() {
    ImageData image;
    for (int i = 0; i < 3; ++i) image = frame();
    return image;
  }

  std::optional<effects_test::DataFolder> files;
};

// Five sprites of 120 units around a point.
void burst(Scene& scene, glm::vec2 centre, std::uint8_t blend, glm::vec3 colour) {
  for (glm::vec2 d : {glm::vec2(0, 0), glm::vec2(40, 0), glm::vec2(-40, 0), glm::vec2(0, 40), glm::vec2(0, -40)}) {
    Sprite s;
    s.texture = "Effect/white.OZJ";
    s.life = 10;
    s.size = 15.0f;
    s.blend = blend;
    s.colour = colour;
    s.pos = glm::vec3(centre + d, 0.0f);
    scene.sprites.push_back(s);
  }
}

TEST_F(DrawRender, SpriteBurstsShowWhereTheyStandInTheirBlend) {
  burst(scene(), {-200, 200}, 0, {1, 0, 0});      // added to the grey
  burst(scene(), {200, 200}, 4, {0, 1, 0});       // over it
  burst(scene(), {-200, -200}, 1, {0.5f, 0.5f, 0.5f});  // the inverted white (black) at half strength
  burst(scene(), {200, -200}, 2, {0, 0, 1});      // cut out, opaque
  const ImageData image = settle();
  ASSERT_EQ(image.width, kSize);
  const int grey = srgb_byte(0.25f);
  EXPECT_TRUE(near(at_game(image, -200, 200), {255, grey, grey, 255}, 4));
  EXPECT_TRUE(near(at_game(image, -150, 250), {255, grey, grey, 255}, 4));  // the burst's spread
  EXPECT_TRUE(near(at_game(image, 200, 200), {0, 255, 0, 255}, 4));
  // All five overlap the centre, each halving what lies below.
  const int darkened = srgb_byte(0.25f / 32.0f);
  EXPECT_TRUE(near(at_game(image, -200, -200), {darkened, darkened, darkened, 255}, 4));
  EXPECT_TRUE(near(at_game(image, 200, -200), {0, 0, 255, 255}, 4));
  // Between the bursts the ground stays as cleared.
  EXPECT_TRUE(near(at_game(image, 0, 0), {grey, grey, grey, 255}, 4));
  EXPECT_TRUE(near(at_game(image, -200, 330), {grey, grey, grey, 255}, 4));
}

TEST_F(DrawRender, RibbonAndGroundMarkShowWhereTheyLie) {
  Joint j;
  j.texture = "Effect/white.OZJ";
  j.colour = {1, 1, 0};
  j.flat = 1;
  j.max_points = 7;
  for (int i = 0; i < 7; ++i) {
    j.tail.push_back(TailPoint{{-300.0f + 100.0f * static_cast<float>(i), 150.0f, 10.0f}, {0, 40, 0}, {0, 0, 40}});
  }
  scene().joints.push_back(j);
  scene().rings.push_back(GroundRing{"Effect/white.OZJ", 9, {0, -200, 0}, 200.0f, {0, 1, 1}, 30.0f});
  scene().rings.push_back(GroundRing{"Effect/white.OZJ", 8, {-250, -200, 0}, 200.0f, {1, 0, 1}, 0.0f});  // another tick
  const ImageData image = settle();
  const int grey = srgb_byte(0.25f);
  for (float x : {-250.0f, 0.0f, 250.0f}) EXPECT_TRUE(near(at_game(image, x, 150), {255, 255, grey, 255}, 4)) << x;
  EXPECT_TRUE(near(at_game(image, 0, 220), {grey, grey, grey, 255}, 4));   // past the ribbon's width
  EXPECT_TRUE(near(at_game(image, 0, -200), {grey, 255, 255, 255}, 4));
  EXPECT_TRUE(near(at_game(image, 80, -120), {grey, 255, 255, 255}, 4));
  EXPECT_TRUE(near(at_game(image, -250, -200), {grey, grey, grey, 255}, 4));
  EXPECT_TRUE(near(at_game(image, 0, -340), {grey, grey, grey, 255}, 4));
}

TEST_F(DrawRender, LightningBoltShowsAlongItsPathToItsTarget) {
  // A bolt laid by the ribbon update from the left toward a target on the right, straight (no
  // jitter), seen from above: its crossed strips show as a band 40 units wide.
  Joint bolt;
  bolt.kind = JointKind::Bolt;
  bolt.params = {300.0f, -100.0f, 10.0f, 0.0f, 90.0f, 0.0f};
  bolt.texture = "Effect/white.OZJ";
  bolt.max_points = 20;
  bolt.width = 40.0f;
  bolt.colour = {0.2f, 0.4f, 1.0f};
  bolt.life = 10;
  bolt.head = {-300.0f, -100.0f, 10.0f};
  bolt.direction = {0, 0, 1};
  bolt.speed = 50.0f;
  bolt.scroll = 1;
  push_joint(scene(), bolt);
  step_ribbons(scene(), 9, {});
  ASSERT_EQ(scene().joints[0].tail.size(), 12u);
  const ImageData image = settle();
  const int grey = srgb_byte(0.25f);
  const render_test::Rgba lit{srgb_byte(0.45f), srgb_byte(0.65f), 255, 255};  // added to the grey
  for (float x : {-250.0f, -100.0f, 50.0f, 200.0f}) EXPECT_TRUE(near(at_game(image, x, -100), lit, 6)) << x;
  EXPECT_TRUE(near(at_game(image, 0, -40), {grey, grey, grey, 255}, 4));   // beside it
  EXPECT_TRUE(near(at_game(image, 0, -160), {grey, grey, grey, 255}, 4));
  EXPECT_TRUE(near(at_game(image, -360, -100), {grey, grey, grey, 255}, 4));  // behind its start
  EXPECT_TRUE(near(at_game(image, 340, -100), {grey, grey, grey, 255}, 4));   // past its target
}

}  // namespace
}  // namespace orv::effects
