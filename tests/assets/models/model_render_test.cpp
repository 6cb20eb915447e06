// Built and animated models drawn on lavapipe: shine layers add their colour over their mesh, the
// ground shadow of a model follows its pose, and a hovered model is outlined by its two additive
// shells.
#include "engine/render/render_test.hpp"

#include "assets/assets_plugin.hpp"
#include "assets/models/edge_shells.hpp"
#include "assets/models/model_builder.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/model_lighting.hpp"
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
    Animated a = build_item_model(*ctx, cmd, e, skeleton, std::move(parts));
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

namespace {

// A 3 x 3 grid of vertices (eight triangles sharing them), each vertex with its own slanted
// normal and coordinates: lit, it shades across the mesh.
orv::bmd::BmdMesh tent_mesh(std::string texture, glm::vec3 centre, float side) {
  orv::bmd::BmdMesh m;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      const glm::vec3 p = centre + glm::vec3((x - 1) * side / 2, (y - 1) * side / 2, x == 1 && y == 1 ? side / 4 : 0.0f);
      m.vertices.push_back({0, p});
      m.normals.push_back({0, glm::normalize(glm::vec3(0.6f * (x - 1), 0.5f * (y - 1), 1.0f))});
      m.uvs.emplace_back(x / 2.0f, y / 2.0f);
    }
  }
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      const auto a = static_cast<std::uint16_t>(y * 3 + x), b = static_cast<std::uint16_t>(a + 1),
                 c = static_cast<std::uint16_t>(a + 4), d = static_cast<std::uint16_t>(a + 3);
      for (std::uint16_t v : {a, b, c, a, c, d}) m.corners.push_back({v, v, v});
    }
  }
  m.corner_max = {8, 8, 8};
  m.texture_name = std::move(texture);
  return m;
}

TEST_F(ModelRender, PosedMeshesAndShadowsDrawAsTheirCornerListsDo) {
  // The posing writes indexed meshes (each shared corner once); the same triangles as plain
  // corner lists must give the very same picture: shaded body, shine layer and shadow.
  quad(0, 0, -0.5f, 2, 2, material(StandardMaterial{.base_color = Color{1, 1, 1, 1}, .unlit = true}));
  auto skeleton = std::const_pointer_cast<orv::bmd::BmdModel>(make_model({{-1, {}}}, {}));
  skeleton->actions = {{2, false, 0}};
  skeleton->bones[0]->keys = {key({0, -300, 0}), key({0, 300, 0}, assets_test::turn_z(30))};
  ModelPart part;
  part.model = make_model({}, {tent_mesh("body.jpg", {0, 0, 1000}, 500)});
  static constexpr ShineLayer kLayer[] = {{ShineStyle::Chrome, 0.0f, std::nullopt, {0.25f, 0.125f, 0.0f}, 0}};
  part.look.layers = kLayer;
  const float units = 2000;
  const Entity e = model(skeleton, {part}, units);
  Shadow shadow;
  shadow.darkness = 0.5f;
  world().insert(e, std::move(shadow), GroundLight{{0.5f, 0.375f, 0.25f}});
  world().get_mut<Animated>(e)->frame = 0.4f;

  frame();
  const ImageData posed = frame();
  ASSERT_EQ(posed.width, kSize);
  const Animated& a = *world().get<Animated>(e);
  std::vector<MeshHandle> written{*a.parts[0].display[0], *world().get<Shadow>(e)->shared_mesh};
  for (const LookLayer& layer : a.look_layers) written.push_back(layer.mesh);
  ASSERT_EQ(written.size(), 3u);
  for (const MeshHandle& h : written) {
    ASSERT_TRUE(world().resource<Assets<Mesh>>().get(h)->is_indexed()) << "the posing draws indexed";
  }

  // The model stops moving; its meshes become their corner lists.
  world().remove<Animated>(e);
  for (const MeshHandle& h : written) {
    Mesh* m = world().resource_mut<Assets<Mesh>>().get_mut(h);
    *m = assets_test::drawn_corners(*m);
  }
  const ImageData listed = frame();
  ASSERT_EQ(listed.width, kSize);
  int differing = 0, shaded = 0;
  for (std::uint32_t y = 0; y < kSize; ++y) {
    for (std::uint32_t x = 0; x < kSize; ++x) {
      differing += !near(pixel(posed, x, y), pixel(listed, x, y), 0);
      const Rgba p = pixel(posed, x, y);
      shaded += p.r != p.g;  // the lit body and its layer, not the white ground or the grey shadow
    }
  }
  EXPECT_GT(shaded, 50) << "the body is in view";
  EXPECT_EQ(differing, 0);
  // And the shadow is there: a grey pixel under the model, toward -x.
  int shadowed = 0;
  for (std::uint32_t x = 0; x < kSize; ++x) {
    const Rgba p = pixel(posed, x, kSize / 2);
    shadowed += p.r == p.g && p.g == p.b && p.r < 200 && p.r > 60;
  }
  EXPECT_GT(shadowed, 3) << "the shadow is in the picture";
}

}  // namespace
