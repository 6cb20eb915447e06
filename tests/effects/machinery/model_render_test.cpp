// An effect model drawn on lavapipe: its plain part shows its texture in the model's light where
// the model stands, and its bright part adds its light over what lies behind.
#include "engine/render/render_test.hpp"

#include "assets/asset_context.hpp"
#include "assets/assets_plugin.hpp"
#include "effects/machinery/models.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/model_files.hpp"

namespace {

using namespace render_test;
using effects_test::model_of;
using effects_test::square;

class EffectModelRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    app().add_plugins(orv::assets::AssetsPlugin{});
    world().insert_resource(orv::effects::Scene{});
    camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  }
  effects_test::DataFolder files;
};

TEST_F(EffectModelRender, PlainPartsShowWhereTheModelStandsAndBrightPartsAddLight) {
  // Mesh 0: a red square on the left; mesh 1: a blue square on the right whose texture name marks
  // it bright. Model units: squares of side 40 at x = -40 and +40; the root scales them by 1/100.
  files.model("Skill/Pair.bmd", model_of({square("red.jpg", {-40, 0, 0}, 40), square("blue_R.jpg", {40, 0, 0}, 40)}));
  files.texture("Skill/red.OZJ", 255, 0, 0);
  files.texture("Skill/blue_R.OZJ", 0, 0, 255);
  // A dark grey wall behind the models.
  quad(0, 0, -0.5f, 2, 2, material(StandardMaterial{.base_color = Color{0.25f, 0.25f, 0.25f, 1}, .unlit = true}));

  auto assets = orv::assets::asset_context(world(), "test");
  ASSERT_TRUE(assets);
  orv::effects::FxContext ctx = orv::effects::fx_context(world(), &*assets);
  orv::effects::ModelLook full;
  full.light = orv::effects::LightOption::fixed({1.0f, 1.0f, 1.0f});
  orv::effects::ModelLook half;
  half.light = orv::effects::LightOption::fixed({0.5f, 0.5f, 0.5f});
  Transform upper = Transform::from_xyz(0.0f, 0.5f, 0.0f);
  upper.scale = glm::vec3(0.01f);
  Transform lower = Transform::from_xyz(0.0f, -0.5f, 0.0f);
  lower.scale = glm::vec3(0.01f);
  ASSERT_TRUE(orv::effects::spawn_effect_model(ctx, "Skill/Pair.bmd", upper, full));
  ASSERT_TRUE(orv::effects::spawn_effect_model(ctx, "Skill/Pair.bmd", lower, half));
  world().flush();

  frame();
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  // x = -0.4 and +0.4 are columns 19 and 44; y = +0.5 and -0.5 are rows 16 and 48.
  const int left = 19, right = 44, top = 16, bottom = 48;
  const int wall = srgb_byte(0.25f);
  EXPECT_TRUE(near(pixel(img, left, top), {255, 0, 0, 255}, 3)) << "the plain part in full light";
  EXPECT_TRUE(near(pixel(img, left, bottom), {srgb_byte(0.5f), 0, 0, 255}, 3)) << "the plain part in half light";
  EXPECT_TRUE(near(pixel(img, right, top), {wall, wall, 255, 255}, 3)) << "the bright part adds to the wall";
  EXPECT_TRUE(near(pixel(img, right, bottom), {wall, wall, srgb_byte(0.25f + 0.5f), 255}, 3))
      << "the bright part adds its light times the model's light";
  EXPECT_TRUE(near(pixel(img, kSize / 2, kSize / 2), {wall, wall, wall, 255}, 2)) << "nothing between the models";
  EXPECT_TRUE(near(pixel(img, left, kSize / 2), {wall, wall, wall, 255}, 2));
}

}  // namespace
