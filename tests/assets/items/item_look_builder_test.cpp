// Single items drawn on their own: which meshes and passes become children, their materials,
// what each child carries for the shine system, and the preview's render layers.
#include "assets/items/item_look_builder.hpp"
#include "assets/items/item_looks.hpp"
#include "assets/shading/materials.hpp"

#include "assets/models/model_fixture.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/scene/material.hpp"

namespace {

using namespace assets_test;
using namespace orv::assets;
using orv::ItemKind;
using orv::LookRecipe;
using orv::LookRule;
using orv::LookSpec;
using orv::MeshAlpha;
using orv::Rgb;
using orv::ShineLayer;
using orv::ShineStyle;
using orv::TextureOverride;
using orv::TextureRule;
using orv::kEveryMesh;
using engine::Entity;
using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;

// Runs the item builders in a ModelWorld and reads back the components of the children they
// return. Children come mesh by mesh, the plain mesh first and its passes after it, and the tests
// index into that order.
class ItemLookBuilder : public ModelWorld {
 protected:
  // Spawns a fresh parent on each call, so one test can build several looks side by side. The
  // colour (0.5, 0.6, 0.7) and the turn of 1 radian about z are arbitrary but fixed, and come back
  // in own_look.
  std::vector<Entity> ground(const bmd::BmdModel& model, const LookSpec& spec) {
    const Entity parent = w.spawn(engine::Transform{});
    engine::Commands cmd = commands();
    auto out = build_item_look(ctx, cmd, parent, model, data() / "Item", {}, spec, {0.5f, 0.6f, 0.7f},
                               glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
    // The builder only queues its work in cmd; the flush has to come before the components of the
    // children are read.
    flush();
    for (Entity e : out) EXPECT_EQ(w.get<engine::ChildOf>(e)->parent, parent);
    return out;
  }
  // A missing StillShine fails the test but still returns an empty one, so callers may use the
  // result without a check.
  const StillShine& shine(Entity e) {
    const StillShine* s = w.get<StillShine>(e);
    EXPECT_NE(s, nullptr);
    static const StillShine none;
    return s ? *s : none;
  }
  // Requires a child that carries OwnMaterial, since the component is dereferenced unchecked.
  StandardMaterialHandle material_of(Entity e) { return w.get<OwnMaterial>(e)->material; }
};

TEST_F(ItemLookBuilder, AHiddenMeshIsNotDrawnButItsPassesAre) {
  constexpr std::uint8_t kHidden[] = {1};
  static const LookRecipe recipe{.hidden_meshes = kHidden};
  const auto model = make_model({}, {square_mesh("a.jpg"), square_mesh("b.jpg"), square_mesh("c.jpg")});
  LookSpec spec;
  spec.rule = LookRule{};
  spec.glow_level = 9;  // Plus7 and Plus9 over every mesh
  spec.recipe = &recipe;
  const auto children = ground(*model, spec);
  std::vector<int> kinds;
  // -1 stands for a child without a pass, that is a plain mesh; other numbers are the pass kind.
  // Three meshes with one plain child and two passes would make nine, less the plain child of
  // hidden mesh 1.
  for (Entity e : children) kinds.push_back(shine(e).pass ? static_cast<int>(shine(e).pass->kind) : -1);
  EXPECT_EQ(kinds, (std::vector<int>{-1, 6, 7, 6, 7, -1, 6, 7})) << "plain 0, passes 0, passes 1, plain 2, passes 2";
  const StillShine& plain = shine(children[0]);
  ASSERT_TRUE(plain.own_look);
  EXPECT_EQ(plain.own_look->colour, (Rgb{0.5f, 0.6f, 0.7f}));
  EXPECT_EQ(plain.own_look->rotation, glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
  EXPECT_EQ(plain.normals.size(), 6u);
  EXPECT_EQ(plain.uvs[2], glm::vec2(1, 0));
  EXPECT_EQ(plain.alpha, 1.0f);
  EXPECT_EQ(plain.look.recipe, &recipe);
  EXPECT_EQ(plain.rule, TextureRule::Plain);
  // Children 0 to 2 belong to mesh 0, so child 3 is the first pass over mesh 1.
  EXPECT_EQ(shine(children[3]).rule, TextureRule::Hidden) << "a pass over the hidden mesh knows its rule";
}

TEST_F(ItemLookBuilder, SkinHairAndLevelMeshesBelongToTheWearerNotTheItem) {
  // The names mix upper and lower case on purpose: the skin, hair and level prefixes must match in
  // any case.
  const auto model = make_model({}, {square_mesh("skin01.jpg"), square_mesh("Hair_02.jpg"), square_mesh("LEVEL3.jpg"),
                                     square_mesh("armor.jpg")});
  constexpr ShineLayer kChrome[] = {{ShineStyle::Chrome, 0.0f, std::nullopt, {1, 1, 1}, std::nullopt}};
  LookSpec spec;
  spec.layers = kChrome;
  auto children = ground(*model, spec);
  EXPECT_EQ(children.size(), 2u) << "armor and its chrome only";

  // A texture override for every mesh draws them all.
  constexpr TextureOverride kAll[] = {{kEveryMesh, "Item/over.OZJ"}};
  spec.texture_overrides = kAll;
  children = ground(*model, spec);
  // Four meshes, each with its plain child and its chrome pass.
  EXPECT_EQ(children.size(), 8u);
  // at() throws on an absent key, so this also shows that the override's material is cached under
  // its full path below data().
  EXPECT_EQ(material_of(children[0]), cache.materials.at((data() / "Item/over.OZJ").string()));
}

TEST_F(ItemLookBuilder, ItemNineEighteenNeverShowsItsMeshTwo) {
  const auto model = make_model({}, {square_mesh("a.jpg"), square_mesh("b.jpg"), square_mesh("c.jpg")});
  // No glow level, layers or recipe, so there is one child per drawn mesh and the count is the
  // number of meshes shown.
  LookSpec spec;
  spec.item = ItemKind{9, 18};
  EXPECT_EQ(ground(*model, spec).size(), 2u);
  spec.item = ItemKind{9, 17};
  EXPECT_EQ(ground(*model, spec).size(), 3u);
}

TEST_F(ItemLookBuilder, AMeshBelowAlphaOneIsBlendedOnTheGroundAndCoveredInAPreview) {
  write_file(data() / "Item/a.OZJ", ozj_file(solid(2, 2, 10, 20, 30), 2, 2));
  constexpr MeshAlpha kHalf[] = {{kEveryMesh, 0.5f}};
  static const LookRecipe recipe{.mesh_alpha = kHalf};
  const auto model = make_model({}, {square_mesh("a.jpg")});
  LookSpec spec;
  spec.recipe = &recipe;
  const auto on_ground = ground(*model, spec);
  ASSERT_EQ(on_ground.size(), 1u);
  EXPECT_EQ(material(material_of(on_ground[0])).alpha_mode, engine::AlphaMode::Blend);
  EXPECT_EQ(shine(on_ground[0]).alpha, 0.5f);

  // The second build uses the same ctx and cache as the first, so the blended material made for
  // the ground must not be handed to the preview.
  const Entity parent = w.spawn(engine::Transform{});
  engine::Commands cmd = commands();
  const auto preview = build_item_look_preview(ctx, cmd, parent, *model, data() / "Item", {}, spec,
                                               engine::RenderLayers::layer(5));
  flush();
  ASSERT_EQ(preview.size(), 1u);
  EXPECT_EQ(material(material_of(preview[0])).alpha_mode, kCoverageMode);
  // The ground builder is given a colour and rotation to store here; the preview builder takes
  // neither.
  EXPECT_FALSE(shine(preview[0]).own_look);
  EXPECT_EQ(*w.get<engine::RenderLayers>(preview[0]), engine::RenderLayers::layer(5));
  EXPECT_FALSE(w.has<engine::RenderLayers>(on_ground[0])) << "ground items draw on the default layer";
}

TEST_F(ItemLookBuilder, PreviewChildrenAllCarryTheRenderLayers) {
  // Alpha 128 makes the texture see-through. The model names it m.tga, which is looked up as
  // m.OZT.
  write_file(data() / "Item/m.OZT", ozt_file(solid(2, 2, 255, 255, 255, 128), 2, 2));
  const auto model = make_model({}, {strip_mesh("m.tga", 10), square_mesh("n.jpg")});
  LookSpec spec;
  spec.rule = LookRule{};
  spec.item = ItemKind{0, 1};
  spec.glow_level = 11;  // Plus11, Plus9, Plus7
  // Has to exist before the build, as it collects only lines logged during its lifetime.
  Lines log;
  const Entity parent = w.spawn(engine::Transform{});
  engine::Commands cmd = commands();
  // Two layers at once, so a builder that kept just one of them would fail the comparison.
  const engine::RenderLayers layers = engine::RenderLayers::from_layers({2, 7});
  const auto children = build_item_look_preview(ctx, cmd, parent, *model, data() / "Item", {}, spec, layers);
  flush();
  // Two meshes, each with a plain child and three passes: 0 to 3 belong to m.tga, 4 to 7 to n.jpg.
  // Children 1 and 5 below are therefore the first pass over each.
  ASSERT_EQ(children.size(), 8u);
  for (Entity e : children) EXPECT_EQ(*w.get<engine::RenderLayers>(e), layers);
  // The glow line is logged once per item, the mask line once per pass over the masked mesh.
  EXPECT_EQ(log.count("assets: item 0,1 glows as +11 (3 passes)"), 1u);
  // The small mesh with an alpha texture: its passes go through its mask and keep its coordinates.
  EXPECT_EQ(log.count("assets: Some((0, 1)) pass over m.tga masked by its alpha"), 3u);
  EXPECT_TRUE(shine(children[1]).keep_coordinates);
  EXPECT_FALSE(shine(children[5]).keep_coordinates);
}

TEST_F(ItemLookBuilder, GroundItemsLogTheirRecipeAndDrawnMeshes) {
  // Mesh 2 is hidden by the recipe and also absent from the look's drawn list {0, 1}. The log
  // still counts it as hidden, since that number is the length of the recipe's list.
  constexpr std::uint8_t kHidden[] = {0, 2};
  static const LookRecipe recipe{.hidden_meshes = kHidden};
  const auto model = make_model({}, {square_mesh("a.jpg"), square_mesh("b.jpg"), square_mesh("c.jpg")});
  LookSpec spec;
  // The id alone brings in the drawn mesh list; the recipe is set by hand below instead of being
  // looked up by the id.
  spec.rule = LookRule{.look_id = "zephyrRay"};
  spec.recipe = &recipe;
  spec.item = ItemKind{5, 7};
  Lines log;
  const auto children = ground(*model, spec);
  EXPECT_EQ(log.count("assets: zephyrRay recipe on the ground (0 steps, 2 meshes hidden)"), 1u);
  EXPECT_EQ(log.count("assets: item 5,7 drawn as an item: meshes Some([0, 1]), inventory textures None"), 1u);
  EXPECT_EQ(children.size(), 1u) << "meshes 0 and 1 drawn loose, 0 hidden by the recipe";
}

}  // namespace
