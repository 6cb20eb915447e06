// Built and animated models drawn on lavapipe: shine layers add their colour over their mesh, the
// ground shadow of a model follows its pose, and a hovered model is outlined by its two additive
// shells.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "assets/edge_shells.hpp"
#include "assets/model_builder.hpp"
#include "assets/model_inputs.hpp"
#include "assets/model_lighting.hpp"
#include "assets/shadow.hpp"
#include "menu/menu_options.hpp"
#include "model_fixture.hpp"

namespace {

using namespace render_test;
using assets_test::key;
using assets_test::make_model;
using assets_test::square_mesh;
using namespace orv::assets;
using orv::ShineLayer;
using orv::ShineStyle;
using Rgba = render_test::Rgba;

// Flat ground at height 0 everywhere, white light.
std::optional<ModelGround> flat_ground(engine::World&) {
  static const std::vector<float> heights(65536, 0.0f);
  ModelGround g;
  g.heights = heights;
  return g;
}

class ModelRender : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    app().add_plugins(AssetsPlugin{});
    world().insert_resource(ModelGroundSource{flat_ground});
    camera3d(Camera{.clear_color = ClearColorConfig::custom(colors::black)});
  }
  // A model under a root that shows `units` model units across the camera's square.
  Entity model(const orv::bmd::SharedBmd& skeleton, std::vector<ModelPart> parts, float units) {
    const Entity root = world().spawn(Transform::from_scale(glm::vec3(2.0f / units)));
    const Entity e = world().spawn(Transform{}, ChildOf{root});
    auto ctx = asset_context(world(), "test");
    EXPECT_TRUE(ctx);
    Commands cmd = world().commands();
    Animated a = build_item_model(*ctx, cmd, e, skeleton, parts);
    a.speed = 0.0f;
    world().flush();
    world().insert(e, std::move(a));
    return e;
  }
  Rgba grey(float k) { return {srgb_byte(k), srgb_byte(k), srgb_byte(k), 255}; }
  // Pixel column or row of a model-space coordinate when `units` span the square.
  static int px(float model_units, float units) {
    return static_cast<int>((model_units / units * 2.0f + 1.0f) / 2.0f * kSize);
  }
};

TEST_F(ModelRender, ShineLayersAddTheirColourOverTheirMeshOnly) {
  // Two squares lit a dark grey; a chrome layer on the right one adds its colour on top. A gold
  // layer is black (adds nothing) until enhanced looks are on.
  const float units = 2000;
  ModelPart part;
  part.model = make_model({}, {square_mesh("left.jpg", 0, {-500, 0, 0}, 600), square_mesh("right.jpg", 0, {500, 0, 0}, 600)});
  static constexpr ShineLayer kLayers[] = {{ShineStyle::Chrome, 0.0f, std::nullopt, {0.5f, 0.25f, 0.0f}, 1},
                                           {ShineStyle::Gild, 0.0f, std::nullopt, {0.0f, 0.0f, 0.5f}, 0}};
  part.look.layers = kLayers;
  const Entity e = model(make_model({{-1, {key({0, 0, 0})}}}, {}), {part}, units);
  world().insert(e, GroundLight{{0.125f, 0.125f, 0.125f}});  // twice that facing the model light
  ASSERT_EQ(world().get<Animated>(e)->look_layers.size(), 2u);

  frame();
  ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  const int row = kSize / 2, left = px(-500, units), right = px(500, units);
  EXPECT_TRUE(near(pixel(img, left, row), grey(0.25f), 3)) << "no shine over the left square";
  EXPECT_TRUE(near(pixel(img, right, row), {srgb_byte(0.75f), srgb_byte(0.5f), srgb_byte(0.25f), 255}, 3))
      << "grey plus the chrome layer's colour";
  EXPECT_TRUE(near(pixel(img, px(0, units), row), {0, 0, 0, 255})) << "nothing between them";

  orv::menu::MenuOptions options;
  options.enhanced_looks = true;
  world().insert_resource(options);
  frame();
  img = frame();
  EXPECT_TRUE(near(pixel(img, left, row), {srgb_byte(0.25f), srgb_byte(0.25f), srgb_byte(0.75f), 255}, 3))
      << "the gold layer shows with enhanced looks";
}

TEST_F(ModelRender, AnAnimatedModelsShadowFollowsItsPose) {
  quad(0, 0, -0.5f, 2, 2, material(StandardMaterial{.base_color = Color{1, 1, 1, 1}, .unlit = true}));
  // One bone walking along y from -500 to +500; a square of side 400 held 1000 units up, so its
  // shadow falls about 650 units toward -x, clear of the square itself.
  auto skeleton = std::const_pointer_cast<orv::bmd::BmdModel>(make_model({{-1, {}}}, {}));
  skeleton->actions = {{2, false, 0}};
  skeleton->bones[0]->keys = {key({0, -500, 0}), key({0, 500, 0})};
  ModelPart part;
  part.model = make_model({}, {square_mesh("body.jpg", 0, {0, 0, 1000}, 400)});
  const float units = 2000;
  const Entity e = model(skeleton, {part}, units);
  Shadow shadow;
  shadow.darkness = 0.5f;
  world().insert(e, std::move(shadow), GroundLight{{1, 0, 0}});

  frame();
  ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  const int shadow_x = px(-660, units), body_x = px(0, units);
  const int low = px(-500, units), high = px(500, units);
  EXPECT_TRUE(near(pixel(img, shadow_x, kSize - 1 - low), grey(0.5f), 3)) << "the shadow under the lowered bone";
  EXPECT_TRUE(near(pixel(img, shadow_x, kSize - 1 - high), grey(1.0f))) << "nothing where the bone is not";
  EXPECT_TRUE(near(pixel(img, body_x, kSize - 1 - low), {255, 0, 0, 255})) << "the body, lit red, over its own place";
  EXPECT_TRUE(near(pixel(img, body_x, kSize - 1 - high), grey(1.0f)));

  world().get_mut<Animated>(e)->frame = 1.0f;
  frame();
  img = frame();
  EXPECT_TRUE(near(pixel(img, shadow_x, kSize - 1 - high), grey(0.5f), 3)) << "the shadow went with the bone";
  EXPECT_TRUE(near(pixel(img, shadow_x, kSize - 1 - low), grey(1.0f)));
  EXPECT_TRUE(near(pixel(img, body_x, kSize - 1 - high), {255, 0, 0, 255}));

  // Shadows go off on a shadowless map: the ground is white again.
  world().insert_resource(ModelGroundSource{[](engine::World& w) {
    auto g = flat_ground(w);
    g->map = 10;
    return g;
  }});
  frame();
  img = frame();
  EXPECT_TRUE(near(pixel(img, shadow_x, kSize - 1 - high), grey(1.0f)));
}

TEST_F(ModelRender, AHoveredModelIsOutlinedByItsTwoShells) {
  // A white square of side 600 on a bone at the origin: the red hover shells of a model of scale
  // 0.3 grow it by 1 + 0.04 / 0.3 (inner) and 1 + 0.1 / 0.3 (outer), and sit 45 units behind it.
  const auto skeleton = make_model({{-1, {key({0, 0, 0})}}}, {});
  ModelPart part;
  part.model = make_model({}, {square_mesh("body.jpg", 0, {0, 0, 0}, 600)});
  const float units = 1500;
  const Entity e = model(skeleton, {part}, units);
  world().insert(e, FullBright{});
  auto ctx = asset_context(world(), "test");
  ASSERT_TRUE(ctx);
  Commands cmd = world().commands();
  auto shells = build_edge_shells(*ctx, cmd, e, *world().get<Animated>(e), 0, 0.3f);
  world().flush();
  ASSERT_EQ(shells.size(), 2u);
  world().insert(e, Edge{std::move(shells)});

  frame();
  const ImageData img = frame();
  ASSERT_EQ(img.width, kSize);
  const int row = kSize / 2;
  const Rgba inner{srgb_byte(0.1f + 0.7f), srgb_byte(0.01f + 0.07f), 0, 255};
  EXPECT_TRUE(near(pixel(img, px(0, units), row), {255, 255, 255, 255})) << "the model in front of its shells";
  EXPECT_TRUE(near(pixel(img, px(320, units), row), inner, 3)) << "both shells";
  EXPECT_TRUE(near(pixel(img, px(380, units), row), {srgb_byte(0.1f), srgb_byte(0.01f), 0, 255}, 3)) << "outer only";
  EXPECT_TRUE(near(pixel(img, px(440, units), row), {0, 0, 0, 255})) << "outside";
}

}  // namespace
