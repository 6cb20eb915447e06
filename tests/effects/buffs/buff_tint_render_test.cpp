// A buffed character on lavapipe: the model under effect 55 shows in the buff's green, its
// untouched neighbour in the plain light, and the green goes once the buff ends.
#include "engine/render/render_test.hpp"

#include "actors/actor.hpp"
#include "assets/assets_plugin.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/models/model_fixture.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/shading/model_lighting.hpp"
#include "effects/buffs/buff_systems.hpp"
#include "effects_core/buffs.hpp"

namespace {

using namespace render_test;
using assets_test::key;
using assets_test::make_model;
using assets_test::square_mesh;
using namespace orv::assets;

// The heights are static, so they outlive the call even if the ground it returns only refers to
// them.
std::optional<ModelGround> buff_flat_ground(engine::World&) {
  static const std::vector<float> heights(65536, 0.0f);
  ModelGround g;
  g.heights = heights;
  return g;
}

class BuffTintRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // set-up would go on without a working renderer.
    if (HasFatalFailure()) return;
    app().add_plugins(AssetsPlugin{});
    app().add_systems(Update, orv::effects::tint_buffed_characters);
    world().insert_resource(ModelGroundSource{buff_flat_ground});
    world().init_resource<orv::effects::Buffs>();
    world().init_resource<orv::actors::Actors>();
    camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  }
  // A white square of 800 units at x, its model light a mid grey, listed as actor `number`.
  Entity character(std::uint16_t number, float x) {
    // 2000 model units shrink to 2 in the scene (scale 0.001), so the squares at x = -500 and 500
    // land at -0.5 and 0.5, one on each side of the middle.
    const float units = 2000;
    const Entity root = world().spawn(Transform::from_scale(glm::vec3(2.0f / units)));
    const Entity e = world().spawn(Transform{}, ChildOf{root});
    auto ctx = asset_context(world(), "test");
    EXPECT_TRUE(ctx);
    ModelPart part;
    part.model = make_model({}, {square_mesh("body.jpg", 0, {x, 0, 0}, 800)});
    const std::vector<ModelPart> parts{part};
    Commands cmd = world().commands();
    Animated a = build_item_model(*ctx, cmd, e, make_model({{-1, {key({0, 0, 0})}}}, {}), parts);
    a.speed = 0.0f;
    // What the model builder queued is applied first, then the entity gets its animation and light
    // directly.
    world().flush();
    world().insert(e, std::move(a), GroundLight{{0.25f, 0.25f, 0.25f}});  // drawn at twice that
    // The tint system looks characters up by this number, the same one the buff lists use.
    world().resource_mut<orv::actors::Actors>().by_index[number] = e;
    return e;
  }
};

TEST_F(BuffTintRender, ABuffedModelTakesTheBuffsColourAndLosesItAfter) {
  character(7, -500);
  character(8, 500);
  world().resource_mut<orv::effects::Buffs>().by_index[7] = {55};
  const int row = kSize / 2, left = kSize / 4, right = 3 * kSize / 4;
  // The ground light 0.25 drawn at twice its value gives 0.5, which is then encoded as sRGB like
  // the picture's bytes.
  const Rgba grey{srgb_byte(0.5f), srgb_byte(0.5f), srgb_byte(0.5f), 255};

  frame();
  ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  // The tint multiplies the linear light before the sRGB encoding: 0.5 x 0.3 = 0.15 for red, 0.5 x
  // 1 = 0.5 for green, 0.5 x 0.5 = 0.25 for blue, each compared with a tolerance of 3.
  EXPECT_TRUE(near(pixel(img, left, row), {srgb_byte(0.15f), srgb_byte(0.5f), srgb_byte(0.25f), 255}, 3))
      << "the light times the green tint (0.3, 1, 0.5)";
  EXPECT_TRUE(near(pixel(img, right, row), grey, 3)) << "the other model keeps its plain light";

  // The entry stays and its list is empty, which has to count as no buff.
  world().resource_mut<orv::effects::Buffs>().by_index[7] = {};
  frame();
  img = frame();
  EXPECT_TRUE(near(pixel(img, left, row), grey, 3)) << "the tint goes with the buff";
}

}  // namespace
