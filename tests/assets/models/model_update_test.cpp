// The per-frame model systems on a world without a GPU: animation, posing, vertex colours, look
// layers, texture coordinates and ground shadows (animate_models); hover-edge shells; bone lights.
#include "assets/items/item_looks.hpp"
#include "assets/models/bone_lights.hpp"
#include "assets/models/edge_shells.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/model_mesh.hpp"
#include "assets/models/model_update.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/model_lighting.hpp"
#include "assets/shading/shine_passes.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/uv_modes.hpp"

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "menu/menu_options.hpp"
#include "model_fixture.hpp"
#include "orv/models/shadow_vertex.hpp"
#include "orv/models/skinning.hpp"
#include "player_core/hero_control.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {

using namespace assets_test;
using namespace orv::assets;
using orv::ItemKind;
using orv::LookRecipe;
using orv::ShineLayer;
using orv::ShineStyle;
using orv::TextureScroll;
using orv::layer_pass;
using engine::Entity;

// The map the tests stand on: flat at `height`, lit by `light`.
struct TestGround {
  std::uint16_t map = 0;
  bool hidden = false;
  std::vector<float> heights = std::vector<float>(65536, 0.0f);
  glm::vec3 light{0.5f};
};

// Without a TestGround resource there is no ground to report, which is how a test stands for "no
// map loaded". The source calls this with the world, so a change made through ground() shows in
// the next step.
std::optional<ModelGround> read_test_ground(engine::World& w) {
  const TestGround* t = w.get_resource<TestGround>();
  if (!t) return std::nullopt;
  ModelGround g;
  g.map = t->map;
  g.ground_hidden = t->hidden;
  g.heights = t->heights;
  // The light is captured by value, so the function keeps its colour without reaching back into
  // the resource. It gives the same light at any position.
  g.light = [l = t->light](float, float) { return l; };
  return g;
}

void expect_near(glm::vec3 got, glm::vec3 want, const std::string& what, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}
// The same tolerance is passed on to the three-component overload, so w is held as tightly as x, y
// and z.
void expect_near(glm::vec4 got, glm::vec4 want, const std::string& what, float eps = 1e-4f) {
  expect_near(glm::vec3(got), glm::vec3(want), what, eps);
  EXPECT_NEAR(got.w, want.w, eps) << what;
}

class ModelUpdate : public ::testing::Test {
 protected:
  // animate_models finds its inputs as resources in the world: the two asset stores, the clock and
  // the ground source. Time starts from its defaults, so after the first step a test can work out
  // elapsed time from its own deltas.
  void SetUp() override {
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Assets<engine::StandardMaterial>{});
    w.insert_resource(engine::Time{});
    w.insert_resource(ModelGroundSource{read_test_ground});
    w.insert_resource(TestGround{});
  }
  engine::Assets<engine::Mesh>& meshes() { return w.resource_mut<engine::Assets<engine::Mesh>>(); }
  // The mesh as drawn: an indexed mesh's lists expanded to one entry per triangle corner.
  engine::Mesh mesh(const MeshHandle& h) { return drawn_corners(*w.resource<engine::Assets<engine::Mesh>>().get(h)); }
  // Posed with an empty bone list, so the mesh starts in its unposed shape and a moved corner
  // shows that the system rewrote it. A new mesh is added per call, so two parts made by shown()
  // over one model do not write into each other's vertices.
  MeshHandle new_mesh(const bmd::BmdMesh& m) { return meshes().add(write_mesh_vertices(bmd::pose_mesh_vertices(m, {}))); }
  // A part over `model` with every mesh shown.
  ModelPart shown(bmd::SharedBmd model) {
    ModelPart p;
    // Entries follow the model's mesh order, so display[i] belongs to meshes[i]; tests hide a mesh
    // by resetting its entry. The loop has to come before the model pointer is moved into the
    // part.
    for (const auto& m : model->meshes) p.display.push_back(new_mesh(m));
    p.model = std::move(model);
    return p;
  }
  Animated animated(bmd::SharedBmd skeleton, std::vector<ModelPart> parts) {
    Animated a;
    a.model = std::move(skeleton);
    a.parts = std::move(parts);
    // At speed 1 the walker's frame advances by one key per second, so a step of 0.25 lands on
    // frame 0.25 and its bone on x = 2.5.
    a.speed = 1.0f;
    return a;
  }
  // Sets both clocks before running the system once. Frames and fades follow the delta, while
  // moving texture coordinates follow the elapsed time in milliseconds, so setting just one of
  // them would leave half of the tests standing still.
  void step(float delta) {
    engine::Time& t = w.resource_mut<engine::Time>();
    t.delta_secs = delta;
    t.elapsed_secs += delta;
    w.run_system(animate_models);
  }
  TestGround& ground() { return w.resource_mut<TestGround>(); }
  engine::World w;
};

// One bone walking from (0, 0, 0) at key 0 to (10, 0, 0) at key 1 (action 0, two keys).
bmd::SharedBmd walker(std::vector<bmd::BmdMesh> meshes) {
  auto m = make_model({{-1, {}}}, std::move(meshes));
  // make_model hands out a model that is read-only through its pointer. The cast opens it for
  // setting the action and keys here, before anyone shares it; the return value is read-only
  // again.
  auto model = std::const_pointer_cast<bmd::BmdModel>(m);
  model->actions = {{2, false, 0}};
  // The position is blended linearly between the keys: frame 0.25 gives x = 2.5 and frame 0.5
  // gives x = 5, the numbers the tests below count on.
  model->bones[0]->keys = {key({0, 0, 0}), key({10, 0, 0})};
  return model;
}

TEST_F(ModelUpdate, NothingMovesWhileNoMapIsLoaded) {
  // With the resource gone, read_test_ground returns nothing. The same step on a loaded map would
  // bring both the frame and the fade to 0.5, so the zeros below show that the whole update was
  // skipped and not just the posing.
  w.remove_resource<TestGround>();
  const auto model = walker({square_mesh("a.jpg")});
  const Entity e = w.spawn(animated(model, {shown(model)}), engine::Transform{}, Fade{0.0f, 1.0f, 1.0f});
  const auto before = mesh(*w.get<Animated>(e)->parts[0].display[0]).positions;
  step(0.5f);
  EXPECT_EQ(w.get<Animated>(e)->frame, 0.0f);
  EXPECT_EQ(w.get<Fade>(e)->current, 0.0f);
  EXPECT_EQ(mesh(*w.get<Animated>(e)->parts[0].display[0]).positions, before);
}

TEST_F(ModelUpdate, MeshesArePosedAtTheCurrentFrameUnderTheRoot) {
  const auto model = walker({square_mesh("a.jpg")});
  Animated a = animated(model, {shown(model)});
  // The root is applied after the bone: the corner (-1, -1, 0) moves with the bone to (1.5, -1, 0)
  // and then up by the root to (1.5, -1, 100).
  a.root = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 100));
  const Entity e = w.spawn(std::move(a), engine::Transform{});
  step(0.25f);
  const Animated& now = *w.get<Animated>(e);
  EXPECT_FLOAT_EQ(now.frame, 0.25f);
  // mesh() returns by value and the const reference keeps that copy alive to the end of the test.
  // It is a snapshot, so a test that steps again must call mesh() again to see the new vertices.
  const engine::Mesh& m = mesh(*now.parts[0].display[0]);
  // A square is two triangles, and drawn_corners lists three corners for each, hence 6.
  ASSERT_EQ(m.positions.size(), 6u);
  expect_near(m.positions[0], {-1 + 2.5f, -1, 100}, "a quarter of the way, under the root");
  EXPECT_EQ(m.uv0[2], glm::vec2(1, 0)) << "plain coordinates stay";
  ASSERT_EQ(m.colors.size(), 6u);
}

TEST_F(ModelUpdate, FadesRunToTheirTargetAndAFadeInEndsItself) {
  Lines log;
  const auto model = walker({square_mesh("a.jpg")});
  // The fields are the current value, the target and the change per second: 0.25 s at a rate of 2
  // moves the fade by 0.5.
  const Entity in = w.spawn(animated(model, {shown(model)}), engine::Transform{}, Fade{0.0f, 1.0f, 2.0f});
  const Entity out = w.spawn(animated(model, {shown(model)}), engine::Transform{}, Fade{1.0f, 0.0f, 2.0f});
  step(0.25f);
  EXPECT_EQ(log.count(fmt::format("assets: fade of {} from 0.00 to 1", in)), 1u);
  EXPECT_EQ(log.count(fmt::format("assets: fade of {} from 1.00 to 0", out)), 1u);
  EXPECT_FLOAT_EQ(w.get<Fade>(in)->current, 0.5f);
  EXPECT_FLOAT_EQ(mesh(*w.get<Animated>(in)->parts[0].display[0]).colors[0].w, 0.5f) << "the fade is the alpha";
  step(0.25f);
  // The second step already brings both fades to their targets, 0.5 + 0.5 and 0.5 - 0.5. The third
  // runs past the end, to show that the values do not overshoot and that "reached" is not logged
  // again.
  step(0.25f);
  EXPECT_FALSE(w.has<Fade>(in)) << "a fade in is over once it reaches 1";
  // A finished fade out must keep its component: a model without a Fade is drawn with alpha 1, so
  // removing it would bring the faded model back at full strength.
  ASSERT_TRUE(w.has<Fade>(out));
  EXPECT_EQ(w.get<Fade>(out)->current, 0.0f);
  EXPECT_EQ(log.count(fmt::format("assets: fade of {} reached 1", in)), 1u);
  EXPECT_EQ(log.count(fmt::format("assets: fade of {} reached 0", out)), 1u);
  EXPECT_EQ(log.count("from"), 2u) << "the first line only once";
}

TEST_F(ModelUpdate, PlainMeshesAreShadedByTheModelLight) {
  const auto model = walker({square_mesh("a.jpg")});
  const Entity e = w.spawn(animated(model, {shown(model)}), engine::Transform{}, GroundLight{{0.2f, 0.2f, 0.2f}},
                           Tint{{2.0f, 1.0f, 1.0f}});
  // Current and target are both 0.4, so the step leaves the fade alone and the expected alpha does
  // not depend on the time that passed.
  const Entity bright = w.spawn(animated(model, {shown(model)}), engine::Transform{}, FullBright{},
                                Fade{0.4f, 0.4f, 1.0f});
  step(0.1f);
  // L = (0.4, 0.2, 0.2); a normal of +z gets l = 0.8 * 2 + 0.4 = 2.
  expect_near(mesh(*w.get<Animated>(e)->parts[0].display[0]).colors[3], {0.8f, 0.4f, 0.4f, 1.0f}, "shaded");
  expect_near(mesh(*w.get<Animated>(bright)->parts[0].display[0]).colors[3], {1, 1, 1, 0.4f}, "full bright");
}

TEST_F(ModelUpdate, LookLayersFollowTheirMeshInTheirStyle) {
  const auto model = walker({square_mesh("a.jpg"), square_mesh("hidden_H.jpg")});
  ModelPart part = shown(model);
  part.display[1].reset();  // a hidden mesh: its layer is still written
  Animated a = animated(model, {part});
  // Adds a layer for mesh `m` of part `p` and returns its handle for the checks. It writes into
  // `a` by reference, so the layers have to be added before `a` is moved into the world. The
  // vertices come from mesh 0 whatever `m` is; the squares share one shape, so the corner count
  // fits either way.
  auto layer = [&](ShineStyle style, float scale, std::size_t p, std::size_t m) {
    const MeshHandle h = new_mesh(model->meshes[0]);
    a.look_layers.push_back(LookLayer{h, layer_pass(ShineLayer{style, scale, std::nullopt, {1, 0.5f, 0.25f}, std::nullopt}), p, m, false});
    return h;
  };
  const MeshHandle chrome = layer(ShineStyle::Chrome, 0, 0, 0);
  const MeshHandle shell = layer(ShineStyle::Shell, 2.0f, 0, 0);
  const MeshHandle over_hidden = layer(ShineStyle::Chrome, 0, 0, 1);
  // Part 3 of a model with one part. Such a layer has no mesh to follow and must be passed over
  // with its vertices untouched, not looked up past the end of the parts.
  const MeshHandle stray = layer(ShineStyle::Chrome, 0, 3, 0);
  const auto stray_before = mesh(stray).positions;
  const Entity e = w.spawn(std::move(a), engine::Transform{}, GroundLight{{1, 1, 1}});
  step(0.5f);
  const engine::Mesh& base = mesh(*w.get<Animated>(e)->parts[0].display[0]);
  const engine::Mesh& c = mesh(chrome);
  // A chrome layer of scale 0 has exactly its base mesh's positions, with no offset between the
  // two.
  EXPECT_EQ(c.positions, base.positions);
  // The step of 0.5 s in milliseconds, the unit animated_uv takes.
  const float t = 500.0f;
  // The expected value comes from animated_uv itself, given the corner's normal, its own
  // coordinates and the time. The test thus checks that the system passes the right inputs, not
  // the chrome formula.
  const glm::vec2 want_uv = animated_uv(layer_pass(ShineLayer{ShineStyle::Chrome}), {0, 0, 1}, {0, 1}, t);
  EXPECT_NEAR(c.uv0[0].x, want_uv.x, 1e-5f);
  EXPECT_NEAR(c.uv0[0].y, want_uv.y, 1e-5f);
  expect_near(c.colors[0], {1, 0.5f, 0.25f, 1}, "the layer's colour");
  // Shell scale 2 about the bone's origin at (5, 0, 0): corner (-1, -1) goes to (-2, -2).
  expect_near(mesh(shell).positions[0], {5 - 2, -2, 0}, "shell");
  // The hidden mesh has no display entry to copy from, so its layer must be posed from the model's
  // own vertices: corner x = -1 plus the bone's 5 at frame 0.5.
  expect_near(mesh(over_hidden).positions[0], {5 - 1, -1, 0}, "a layer over a hidden mesh");
  EXPECT_EQ(mesh(stray).positions, stray_before) << "a layer of a part that does not exist";
}

TEST_F(ModelUpdate, ShinyScrollingAndGlowingMeshesMoveTheirCoordinates) {
  constexpr std::uint8_t kShiny[] = {0};
  static const LookRecipe recipe{.shiny_meshes = kShiny};
  const auto model = walker({square_mesh("a.jpg"), square_mesh("b.jpg"), square_mesh("c_R.jpg")});
  ModelPart part = shown(model);
  part.look.recipe = &recipe;
  part.look.scroll = TextureScroll{0, 0.001f, 0.0f};  // the shiny mapping wins on mesh 0
  part.look.glow_offset = 0.25f;
  // A second part over the same model with a look of its own: the scroll is set per part, so mesh
  // 1 moves here and stays still in the first part.
  ModelPart scrolled = shown(model);
  // Mesh index, then the change of u and v per millisecond. After 2000 ms u moves from 0 to -2
  // while v keeps its 1.
  scrolled.look.scroll = TextureScroll{1, 0.001f, 0.0f};
  const Entity e = w.spawn(animated(model, {part, scrolled}), engine::Transform{});
  step(2.0f);
  const Animated& a = *w.get<Animated>(e);
  const glm::vec2 shiny = mesh(*a.parts[0].display[0]).uv0[0];
  EXPECT_NEAR(shiny.x, 0.7f, 1e-6f) << "normal (0, 0, 1)";
  EXPECT_NEAR(shiny.y, 0.5f, 1e-6f);
  EXPECT_EQ(mesh(*a.parts[0].display[1]).uv0[0], glm::vec2(0, 1)) << "untouched";
  // The glow offset reaches the mesh whose texture name ends in _R and no other: u goes from 0 to
  // 0.25, while mesh 1 of the same part keeps its coordinates.
  EXPECT_EQ(mesh(*a.parts[0].display[2]).uv0[0], glm::vec2(0.25f, 1)) << "glow offset";
  EXPECT_EQ(mesh(*a.parts[1].display[1]).uv0[0], glm::vec2(-2, 1)) << "scrolled by -(2000 ms) x 0.001";
}

TEST_F(ModelUpdate, GoldLayersWaitForEnhancedLooksAndSayItOnce) {
  Lines log;
  const auto model = walker({square_mesh("a.jpg")});
  Animated a = animated(model, {shown(model)});
  std::vector<MeshHandle> gild;
  // Two gold layers on one model, so that a line logged per layer would be counted twice even
  // within a single frame.
  for (int i = 0; i < 2; ++i) {
    gild.push_back(new_mesh(model->meshes[0]));
    a.look_layers.push_back(LookLayer{gild.back(), layer_pass(ShineLayer{ShineStyle::Gild}), 0, 0, false});
  }
  w.spawn(std::move(a), engine::Transform{});
  step(0.1f);
  // While held back, the layer's corners are written black, not left with the colours they were
  // built with.
  expect_near(mesh(gild[0]).colors[0], {0, 0, 0, 1}, "held back");
  EXPECT_EQ(log.count("assets: enhanced gold over the Kelvaroth held back (vanilla)"), 1u);
  // Adding the options with their defaults is enough to turn the gold on; without the resource the
  // layers stay held back.
  w.insert_resource(orv::menu::MenuOptions{});
  step(0.1f);
  // A second frame in the new state must not repeat the "drawn" line: the message belongs to the
  // change, not to the frame.
  step(0.1f);
  EXPECT_GT(mesh(gild[1]).colors[0].x, 0.0f);
  EXPECT_EQ(log.count("assets: enhanced gold over the Kelvaroth drawn"), 1u);
}

TEST_F(ModelUpdate, TheHeroLogsItsLightWhenItStepsIntoAnotherTile) {
  Lines log;
  const auto model = walker({square_mesh("a.jpg")});
  const Entity hero = w.spawn(animated(model, {shown(model)}), engine::Transform::from_xyz(50, 50, 0),
                              orv::player::Player{});
  step(0.1f);
  EXPECT_EQ(log.count("hero light"), 0u) << "tile [0, 0] is where the memory starts";
  // Tiles are 100 units wide, so x = 150 is tile 1 and y = 50 is tile 0: the first move out of the
  // remembered tile.
  w.get_mut<engine::Transform>(hero)->translation = glm::vec3(150, 50, 0);
  step(0.1f);
  // Close to the far corner of the same tile: 199 / 100 gives 1 and 99 / 100 gives 0. The hero
  // moved, but its tile did not change, so no second line may appear.
  w.get_mut<engine::Transform>(hero)->translation = glm::vec3(199, 99, 0);
  step(0.1f);
  EXPECT_EQ(log.count("assets: hero light 1.00 1.00 1.00 at [1, 0], ground 0.50"), 1u);
  EXPECT_EQ(log.count("hero light"), 1u);
}

class ModelShadow : public ModelUpdate {
 protected:
  // A model whose meshes' shadows go to one shared mesh, with its root entity.
  Entity spawn(Animated a, engine::Transform place, Shadow shadow = {}) {
    // The shared mesh starts empty and the root starts hidden. Corners or a visible root found
    // after a step were therefore put there by animate_models.
    shadow.shared_mesh = meshes().add(engine::Mesh{});
    shadow.shadow_root = w.spawn(engine::Visibility::Hidden);
    return w.spawn(std::move(a), place, std::move(shadow));
  }
  const Shadow& shadow(Entity e) { return *w.get<Shadow>(e); }
  engine::Visibility visibility(Entity e) { return *w.get<engine::Visibility>(e); }
};

TEST_F(ModelShadow, TheShadowLiesOnTheGroundUnderTheModel) {
  const auto model = walker({square_mesh("a.jpg"), square_mesh("lamp_R.jpg")});
  Shadow settings;
  settings.darkness = 0.5f;
  settings.reach = 0.8f;
  const engine::Transform place = engine::Transform::from_xyz(1000, 2000, 0);
  const Entity e = spawn(animated(model, {shown(model)}), place, settings);
  // Ground and model are both raised to 30, so the model stands right on the ground and its shadow
  // has full strength. A shadow left in world space would show up as z = 35 instead of 5.
  ground().heights.assign(65536, 30.0f);
  w.get_mut<engine::Transform>(e)->translation.z = 30.0f;
  // A copy, because the entity's own transform is moved further down while the expected values
  // belong to this place.
  const engine::Transform placed = *w.get<engine::Transform>(e);
  step(0.5f);
  EXPECT_EQ(visibility(shadow(e).shadow_root), engine::Visibility::Inherited);
  const engine::Mesh& m = mesh(*shadow(e).shared_mesh);
  ASSERT_EQ(m.positions.size(), 6u) << "the glowing mesh casts nothing";
  // Shadow corners are projected in the world but stored in the model's space, so the expected
  // value needs the inverse of the model's matrix.
  const glm::mat4 inverse = glm::inverse(placed.matrix());
  // The projection starts from the posed corner, so the shadow follows the animation: at frame 0.5
  // the bone has already moved the square by 5 along x.
  const glm::vec3 corner = mesh(*w.get<Animated>(e)->parts[0].display[0]).positions[0];
  const glm::vec3 want = project_shadow_vertex(placed, 0.8f, std::nullopt, ground().heights, inverse, corner, {0, 0, 0});
  expect_near(m.positions[0], want, "projected", 1e-3f);
  EXPECT_NEAR(m.positions[0].z, 5.0f, 1e-3f) << "5 units over the ground, in the model's space";
  // Every corner alike but for its place: the rest are the mesh's constants.
  ASSERT_TRUE(m.constants);
  EXPECT_TRUE(m.normals.empty() && m.colors.empty() && m.uv0.empty());
  expect_near(m.constants->color, {1, 1, 1, 1.0f * 0.5f * 0.8f}, "strength x darkness x reach");
  EXPECT_EQ(m.constants->normal, glm::vec3(0, 0, 1));
  EXPECT_EQ(m.constants->uv0, glm::vec2(0));

  // Sunk 60 units below the ground: half the strength.
  w.get_mut<engine::Transform>(e)->translation.z = -30.0f;
  step(0.1f);
  // Ground at 30 and model at -30 make 60 units of depth, so the strength falls from 1 to 0.5 and
  // the alpha from 0.4 to 0.2.
  EXPECT_NEAR(mesh(*shadow(e).shared_mesh).constants->color.w, 0.5f * 0.5f * 0.8f, 1e-5f);
}

TEST_F(ModelShadow, TheShadowKeepsOneCornerPerShownCornerAndStaysFinite) {
  // The second square stands exactly 4000 units above the model's origin, the pole of the
  // projection.
  const auto model = make_model({{-1, {key({0, 0, 0})}}}, {square_mesh("a.jpg"), square_mesh("b.jpg", 0, {0, 0, 4000})});
  const Entity e = spawn(animated(model, {shown(model)}), engine::Transform::from_xyz(1000, 1000, 0));
  step(0.1f);
  const auto corners = [&] { return mesh(*shadow(e).shared_mesh).positions; };
  // The corners at the pole are kept, not dropped: 6 + 6. Dropping single corners would break up
  // the triangles they belong to.
  ASSERT_EQ(corners().size(), 12u);
  for (const glm::vec3& p : corners()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // A mesh that is no longer shown drops its corners from the next frame on.
  w.get_mut<Animated>(e)->parts[0].display[1].reset();
  // The shared mesh is rewritten by the system, so hiding a mesh has no effect on the shadow until
  // this run.
  step(0.1f);
  EXPECT_EQ(corners().size(), 6u);
}

TEST_F(ModelShadow, SomeMapsSomeItemsAndFadingModelsCastNoShadow) {
  const auto model = walker({square_mesh("a.jpg")});
  ModelPart small_item = shown(model);
  small_item.look.item = ItemKind{4, 10};
  Shadow fixed;
  // A fixed floor height takes the place of the map's ground, which is why this model still casts
  // on a map that switches shadows off.
  fixed.ground = 0.0f;
  Shadow fading;
  fading.min_alpha = 0.5f;
  const Entity plain = spawn(animated(model, {shown(model)}), {});
  const Entity on_floor = spawn(animated(model, {shown(model)}), {}, fixed);
  const Entity item = spawn(animated(model, {small_item}), {});
  const Entity faded = spawn(animated(model, {shown(model)}), {}, fading);
  // The fade runs before the shadow's alpha test matters here: 0.3 rises by 0.5 per second to 0.35
  // and 0.40 over the two short steps, both below 0.5. The later step of 0.25 s brings it to
  // 0.525, and the shadow appears.
  w.insert(faded, Fade{0.3f, 1.0f, 0.5f});
  // Map 10 is one of the maps for which shadows_on answers false, whatever the time.
  ground().map = 10;
  step(0.1f);
  EXPECT_EQ(visibility(shadow(plain).shadow_root), engine::Visibility::Hidden) << "map 10";
  EXPECT_EQ(visibility(shadow(on_floor).shadow_root), engine::Visibility::Inherited) << "a fixed floor casts anywhere";
  ground().map = 3;
  step(0.1f);
  EXPECT_EQ(visibility(shadow(plain).shadow_root), engine::Visibility::Inherited);
  // The map allows shadows again, but this item adds no corners, and a root with nothing to draw
  // stays hidden.
  EXPECT_EQ(visibility(shadow(item).shadow_root), engine::Visibility::Hidden) << "nothing gathered";
  EXPECT_EQ(visibility(shadow(faded).shadow_root), engine::Visibility::Hidden) << "below its min alpha";
  step(0.25f);
  EXPECT_EQ(visibility(shadow(faded).shadow_root), engine::Visibility::Inherited) << "faded in past 0.5";
  ground().hidden = true;
  step(0.1f);
  EXPECT_EQ(visibility(shadow(plain).shadow_root), engine::Visibility::Hidden) << "ground hidden";
}

TEST_F(ModelShadow, MeshesWithACutTextureGoToTheirPiece) {
  const auto model = walker({square_mesh("a.jpg"), square_mesh("b.jpg"), square_mesh("c.jpg")});
  Animated a = animated(model, {shown(model)});
  // A store local to the test is enough: the handles serve as keys that are compared with each
  // other.
  engine::Assets<engine::Image> images;
  const ImageHandle feathers = images.add(engine::Image{});
  const ImageHandle unused = images.add(engine::Image{});
  // One list per part with one entry per mesh. Meshes 0 and 2 are cut by the feathers and go to
  // that piece; mesh 1 has no key and goes to the shared mesh.
  a.texture_keys = {{feathers, std::nullopt, feathers}};
  Shadow s;
  const MeshHandle piece_mesh = meshes().add(engine::Mesh{});
  // The two entities start in the opposite state from the one expected, hidden for the piece in
  // use and visible for the idle one, so both checks fail if the system leaves the visibility
  // alone.
  const Entity piece = w.spawn(engine::Visibility::Hidden);
  const Entity idle = w.spawn(engine::Visibility::Inherited);
  s.pieces = {{piece, feathers, piece_mesh}, {idle, unused, meshes().add(engine::Mesh{})}};
  const Entity e = spawn(std::move(a), {}, s);
  step(0.1f);
  EXPECT_EQ(mesh(piece_mesh).positions.size(), 12u) << "two meshes cut by the feathers";
  // The shared mesh can hold one constant coordinate for its corners, but a piece needs the real
  // ones to place the cut-out texture.
  EXPECT_EQ(mesh(piece_mesh).uv0[2], glm::vec2(1, 0)) << "pieces keep the corners' coordinates";
  EXPECT_EQ(mesh(*shadow(e).shared_mesh).positions.size(), 6u);
  EXPECT_EQ(visibility(piece), engine::Visibility::Inherited);
  EXPECT_EQ(visibility(idle), engine::Visibility::Hidden) << "no corners this run";
}

// shadows_on takes the map, whether the ground is hidden, an optional switch-off time and the
// current time. With no switch-off time the clock has no influence, as the 100 in the first check
// shows.
TEST(ShadowSwitch, MapsFlagsAndTheTimeSwitch) {
  EXPECT_TRUE(shadows_on(0, false, std::nullopt, 100));
  for (std::uint16_t map : {10, 24, 27, 29, 36}) EXPECT_FALSE(shadows_on(map, false, std::nullopt, 0)) << map;
  // Neighbours of the maps above, to catch a list that was turned into a range.
  for (std::uint16_t map : {9, 23, 30, 35, 37}) EXPECT_TRUE(shadows_on(map, false, std::nullopt, 0)) << map;
  EXPECT_FALSE(shadows_on(0, true, std::nullopt, 0));
  EXPECT_TRUE(shadows_on(0, false, 5.0f, 4.9f));
  // The switch takes effect at its very moment: 4.9 is still on, 5.0 is already off.
  EXPECT_FALSE(shadows_on(0, false, 5.0f, 5.0f));
  EXPECT_EQ(parse_shadow_off_at("5"), 5.0f);
  EXPECT_EQ(parse_shadow_off_at("2.5"), 2.5f);
  // Read as the switches read a number: no blanks, no hexadecimal, not-a-number refused.
  for (const char* bad : {"", "soon", "5s", "nan", "NaN", " 5", "5 ", "\t5", "0x10"}) EXPECT_FALSE(parse_shadow_off_at(bad)) << bad;
  EXPECT_FALSE(parse_shadow_off_at(nullptr));
  // Ground height, model height, then the full strength. Standing above the ground costs nothing,
  // 60 below halves 0.8 to 0.4, and greater depth stops at 0 instead of turning negative.
  EXPECT_FLOAT_EQ(shadow_strength(0, 50, 0.8f), 0.8f);
  EXPECT_FLOAT_EQ(shadow_strength(0, -60, 0.8f), 0.4f);
  EXPECT_FLOAT_EQ(shadow_strength(0, -500, 1.0f), 0.0f);
}

// ---- hover-edge shells

class EdgeShells : public ModelWorld {
 protected:
  void SetUp() override {
    // The base fixture sets up first. The mesh store added next belongs to the world:
    // update_edge_shells works on that one, while build_edge_shells puts its shells into the
    // fixture's `meshes`. A test must add a mesh to the store its function uses.
    ModelWorld::SetUp();
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Time{});
  }
  ModelPart shown_part(bmd::SharedBmd model) {
    ModelPart p;
    // Empty meshes will do, since a display entry here just marks a mesh as shown; the shells get
    // their vertices from the model.
    for (std::size_t m = 0; m < model->meshes.size(); ++m) p.display.push_back(meshes.add(engine::Mesh{}));
    p.model = std::move(model);
    return p;
  }
};

TEST_F(EdgeShells, TwoShellsPerShownMeshSharingTheirTexturesMaterial) {
  const auto three = make_model({}, {square_mesh("a.jpg"), square_mesh("b.jpg"), square_mesh("c.jpg")});
  const auto four = make_model({}, {square_mesh("a.jpg"), square_mesh("b.jpg"), square_mesh("c.jpg"), square_mesh("d.jpg")});
  ModelPart with_gap = shown_part(three);
  with_gap.display.push_back(std::nullopt);  // beyond the model's meshes: ignored
  ModelPart partly = shown_part(four);
  partly.display[3].reset();
  // The list is now shorter than the model's four meshes. A mesh without an entry counts as not
  // shown and gets no shells.
  partly.display.pop_back();
  Animated a;
  a.parts = {with_gap, shown_part(four), partly};
  const Entity target = w.spawn(engine::Transform{});
  engine::Commands cmd = commands();
  const auto shells = build_edge_shells(ctx, cmd, target, a, 0, 0.1f);
  // The shell list is returned at once, but the entities come from deferred commands. Their
  // components can be read only after this.
  flush();
  EXPECT_EQ(shells.size(), 2u * (3 + 4 + 3));
  // The first shell of a pair is the wide one, 1 + 0.1 / scale, and the second the narrow one, 1 +
  // 0.04 / scale. Raising 0.1 to 0.3 gives about 1.33 and 1.13; unraised, the wide shell would be
  // twice the model's size.
  EXPECT_FLOAT_EQ(shells[0].scale, 1.0f + 0.1f / 0.3f) << "scale raised to 0.3";
  EXPECT_FLOAT_EQ(shells[1].scale, 1.0f + 0.04f / 0.3f);
  EXPECT_EQ(meshes.get(shells[1].mesh)->colors[0], glm::vec4(0.7f, 0.07f, 0.0f, 1.0f));
  EXPECT_EQ(w.get<engine::ChildOf>(shells[0].entity)->parent, target);
  const auto material_of = [&](const EdgeShell& s) {
    return w.get<engine::MeshMaterial3d<engine::StandardMaterial>>(s.entity)->material;
  };
  // The first part has three shown meshes with two shells each, so index 6 is the first shell of
  // the second part, again over a.jpg.
  EXPECT_EQ(material_of(shells[0]), material_of(shells[6])) << "a.jpg of two parts";
  EXPECT_EQ(material(material_of(shells[0])).alpha_mode, engine::AlphaMode::Add);
  EXPECT_EQ(cache.materials.count("edge:" + texture_path_for_model({}, "a.jpg").string()), 1u);

  const auto green = edge_shell_looks(1, 5.0f);
  // Large scales are limited too: 1.2 and 1.08 are 1 + 0.1 / 0.5 and 1 + 0.04 / 0.5, so a scale of
  // 5 counts as 0.5.
  EXPECT_EQ(green[0].scale, 1.2f);
  EXPECT_EQ(green[1].scale, 1.08f);
  EXPECT_EQ(edge_shell_looks(7, 1.0f)[1].colour, glm::vec3(0.7f, 0.58f, 0.12f));
}

TEST_F(EdgeShells, ShellsGrowAboutTheirBonesAndSitBehindTheModel) {
  // The camera looks straight down the world's -z: the offset is (0, 0, -45) in the world.
  const glm::mat4 camera = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 100));
  expect_near(edge_view_offset(camera, glm::mat4(1.0f)), {0, 0, -45}, "world");
  // A model turned 90 degrees about the camera's axis gets it unchanged; about x, turned.
  const glm::mat4 about_x = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
  expect_near(edge_view_offset(camera, about_x), {0, -45, 0}, "model turned about x");
  // The offset is given in the model's space, where the scale of 3 is applied to it again: -15
  // becomes -45 in the world.
  expect_near(edge_view_offset(camera, glm::scale(glm::mat4(1.0f), glm::vec3(3))), {0, 0, -15}, "scaled");

  w.spawn(engine::Camera{}, engine::Camera3d{}, engine::GlobalTransform{camera});
  // A bone at (5, 0, 0); a vertex 10 units from it along x.
  bmd::BmdMesh far = square_mesh("a.jpg", 0, {10, 0, 0}, 0.0f);
  const auto model = make_model({{-1, {key({5, 0, 0})}}}, {far});
  ModelPart part = shown_part(model);
  Animated a;
  a.model = model;
  a.parts = {part, part};
  const MeshHandle mesh = w.resource_mut<engine::Assets<engine::Mesh>>().add(
      write_mesh_vertices(bmd::pose_mesh_vertices(far, {})));
  // The second shell points at index 7, beyond both the parts and the meshes, and must be skipped.
  // It shares the mesh of the first one, so anything written for it would spoil the result checked
  // below.
  Edge edge{{{mesh, Entity::null(), 0, 0, 1.2f}, {mesh, Entity::null(), 7, 0, 1.2f}}};
  w.spawn(std::move(a), engine::GlobalTransform{}, std::move(edge));
  w.run_system(update_edge_shells);
  const engine::Mesh& shell = *w.resource<engine::Assets<engine::Mesh>>().get(mesh);
  // The bone's origin is the centre of growth: 10 x 1.2 = 12 from the bone at 5 gives 17. Growing
  // about the model's origin would give 15 x 1.2 = 18.
  expect_near(shell.positions[0], {5 + 12, 0, -45}, "12 units from the bone, pushed back");
  EXPECT_EQ(shell.colors[0], glm::vec4(1.0f)) << "colours stay as built";
}

TEST_F(EdgeShells, WithoutACameraShellsKeepTheirPose) {
  bmd::BmdMesh m = square_mesh("a.jpg");
  const auto model = make_model({{-1, {key({5, 0, 0})}}}, {m});
  Animated a;
  a.model = model;
  a.parts = {shown_part(model)};
  const MeshHandle mesh = w.resource_mut<engine::Assets<engine::Mesh>>().add(
      write_mesh_vertices(bmd::pose_mesh_vertices(m, {})));
  w.spawn(std::move(a), engine::GlobalTransform{}, Edge{{{mesh, Entity::null(), 0, 0, 2.0f}}});
  // A copy of the positions, so the comparison is not made against the very data the system may
  // write.
  const auto before = w.resource<engine::Assets<engine::Mesh>>().get(mesh)->positions;
  w.run_system(update_edge_shells);
  // With no camera there is no view offset, and the shell is not posed at all: even the bone's 5
  // units along x are missing, and so is the growth by 2.
  EXPECT_EQ(w.resource<engine::Assets<engine::Mesh>>().get(mesh)->positions, before);
}

// ---- bone lights

class BoneLights : public ::testing::Test {
 protected:
  void SetUp() override {
    w.insert_resource(engine::Assets<engine::StandardMaterial>{});
    w.insert_resource(engine::Time{});
    w.spawn(engine::Camera{}, engine::Camera3d{}, engine::GlobalTransform{});
    // One bone 10 units up in a model scaled by 2. The scale tells model space from world space: a
    // light's offset and size would come out the same in both at scale 1.
    model = w.spawn(Animated{.model = make_model({{-1, {key({0, 0, 10})}}}, {})}, engine::Transform::from_scale(glm::vec3(2)),
                    engine::GlobalTransform{});
  }
  Entity light(BoneLight l) {
    // `material` is replaced on each call, so colour() reports on the light created last.
    material = w.resource_mut<engine::Assets<engine::StandardMaterial>>().add({});
    return w.spawn(l, engine::ChildOf{model}, engine::Transform{}, engine::Visibility::Inherited,
                   engine::MeshMaterial3d<engine::StandardMaterial>{material});
  }
  engine::Color colour() { return w.resource<engine::Assets<engine::StandardMaterial>>().get(material)->base_color; }
  // Sets an absolute time instead of adding to it, so a test can go back to 0 ms, where the pulse
  // is zero and the colour is easy to predict.
  void at_ms(float ms) {
    w.resource_mut<engine::Time>().elapsed_secs = ms / 1000.0f;
    w.run_system(bone_light_flicker);
  }
  engine::World w;
  Entity model;
  orv::assets::StandardMaterialHandle material;
};

TEST_F(BoneLights, LightsFollowTheirBonePulseAndKeepTheirSize) {
  // The brightness is base + amplitude x sin(0.002 x ms), multiplied into the colour. At 0 ms it
  // is 1, at 785.398 ms it is 1 + 0.5 = 1.5, which turns green 0.5 into 0.75.
  const Entity l = light(BoneLight{.bone = 0, .amplitude = 0.5f, .base = 1.0f, .offset = {1, 0, 0},
                                   .colour = {1, 0.5f, 0.2f}, .size = {4, 6}});
  at_ms(0.0f);
  const engine::Transform& t = *w.get<engine::Transform>(l);
  expect_near(t.translation, {1, 0, 10}, "bone origin plus offset");
  // The light is a child of the model and inherits its scale, so 4 x 6 is divided by 2 to keep its
  // size in the world.
  expect_near(t.scale, {2, 3, 1}, "halved against a model scaled by 2");
  EXPECT_NEAR(colour().r, 1.0f, 1e-5f);
  at_ms(785.398f);  // pulse sin(pi / 2) = 1
  EXPECT_NEAR(colour().r, 1.5f, 1e-4f);
  EXPECT_NEAR(colour().g, 0.75f, 1e-4f);

  // Nothing here advances the fade, as bone_light_flicker just reads it from the parent model. At
  // 0.005 the light is hidden outright.
  w.insert(model, Fade{0.005f, 0.0f, 1.0f});
  at_ms(0.0f);
  EXPECT_EQ(*w.get<engine::Visibility>(l), engine::Visibility::Hidden);
  w.get_mut<Fade>(model)->current = 0.5f;
  at_ms(0.0f);
  EXPECT_EQ(*w.get<engine::Visibility>(l), engine::Visibility::Inherited);
  // Once visible again, the light is dimmed by the fade as well: brightness 1 at 0 ms times 0.5.
  EXPECT_NEAR(colour().r, 0.5f, 1e-5f);
}

TEST_F(BoneLights, ALightOnABoneTheModelLacksStays) {
  const Entity l = light(BoneLight{.bone = 40, .offset = {1, 2, 3}});
  // A mark that neither the bone's origin nor the offset could produce, so any write to the
  // translation would show.
  w.get_mut<engine::Transform>(l)->translation = glm::vec3(7, 7, 7);
  at_ms(100.0f);
  EXPECT_EQ(w.get<engine::Transform>(l)->translation, glm::vec3(7, 7, 7));
  // A model scale of 0 divides by 0.01.
  w.get_mut<engine::Transform>(model)->scale = glm::vec3(0);
  // Bone 0 exists, so this light is updated: its size 1 divided by the lower limit 0.01 gives 100,
  // a finite number where a scale of 0 would not.
  const Entity other = light(BoneLight{.bone = 0, .size = {1, 1}});
  at_ms(100.0f);
  EXPECT_NEAR(w.get<engine::Transform>(other)->scale.x, 100.0f, 1e-3f);
}

}  // namespace
