// Building models of parts: posing on the skeleton and on linked bones, hidden meshes, the
// materials each mesh and pass gets, the +15 blades, monster recipes and static models.
#include "assets/models/model_builder.hpp"
#include "assets/shading/materials.hpp"
#include "assets/shading/shine_passes.hpp"
#include "assets/shading/texture_names.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/scene/material.hpp"
#include "fixtures/bmd_writer.hpp"
#include "items/item_models.hpp"
#include "model_fixture.hpp"
#include "monsters/monster_gear.hpp"
#include "monsters/monster_info.hpp"
#include "monsters/monster_look.hpp"
#include "orv/models/bmd_files.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <numeric>

namespace {

using namespace assets_test;
using namespace orv::assets;
using orv::ItemKind;
using orv::LookRecipe;
using orv::LookRule;
using orv::MeshAlpha;
using orv::MeshLight;
using orv::ShineLayer;
using orv::ShineStyle;
using orv::UvKind;
using orv::kEveryMesh;
using engine::Entity;
using OwnMaterial = engine::MeshMaterial3d<engine::StandardMaterial>;

// Compares each component within 1e-4 instead of exactly, since the expected points are worked out
// by hand while the real ones pass through rotation matrices whose cosine of 90 degrees is not
// exactly zero. A mismatch is reported under `what` and the test goes on.
void expect_near(glm::vec3 got, glm::vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Each test goes through the same steps: write the files it needs, build parts under a fresh
// parent, flush, then follow the handles and entities in the result back to the meshes, materials
// and components they stand for.
class ModelBuilder : public ModelWorld {
 protected:
  Animated build(const bmd::SharedBmd& skeleton, std::vector<ModelPart> parts) {
    // Every call replaces the parent and leaves the earlier models in the world, so a test that
    // builds in a loop must look at the returned entities and not at everything the world holds.
    parent = w.spawn(engine::Transform{});
    engine::Commands cmd = commands();
    Animated out = build_item_model(ctx, cmd, parent, skeleton, std::move(parts));
    // The builder records its spawns in the command buffer. Without this flush the entities in
    // `out` could not yet be asked for their components.
    flush();
    return out;
  }
  // An empty or unknown handle fails the test but still yields a valid reference, to a static mesh
  // without vertices. Check its size before indexing where the handle itself may be in doubt.
  const engine::Mesh& mesh(const std::optional<MeshHandle>& h) {
    static const engine::Mesh none;
    EXPECT_TRUE(h);
    const engine::Mesh* m = h ? meshes.get(*h) : nullptr;
    EXPECT_NE(m, nullptr);
    return m ? *m : none;
  }
  StandardMaterialHandle material_of(Entity e) {
    const OwnMaterial* m = w.get<OwnMaterial>(e);
    EXPECT_NE(m, nullptr);
    return m ? m->material : StandardMaterialHandle{};
  }
  // The entity drawing a mesh handle.
  Entity drawing(const MeshHandle& h) {
    // A linear search that returns the first entity drawing the handle. It is needed for shine
    // layers, whose records name a mesh handle and not an entity. Null means that nothing draws
    // it.
    for (auto [e, m] : w.query<const engine::Mesh3d>())
      if (m.mesh == h) return e;
    return Entity::null();
  }
  // Paths are relative to the data folder, as in the monster and item tables. The model cache
  // remembers a file it did not find, so write the file before the first lookup or clear
  // `cache.models.models` afterwards.
  void write_bmd(const std::string& relative, const orv::fixtures::FxModel& model) {
    write_file(data() / relative, orv::fixtures::bmd_file_plain(model));
  }
  Entity parent;
};

// With the defaults the part is skinned on the bearer's skeleton. The folder and look stay at
// their defaults, so tests about textures or shine set them on the result.
ModelPart part_of(bmd::SharedBmd model, std::optional<PartLink> link = std::nullopt, bool own = false) {
  ModelPart p;
  p.model = std::move(model);
  p.link = link;
  p.own_skeleton = own;
  return p;
}

TEST_F(ModelBuilder, PartsArePosedOnTheSkeletonOnLinkedBonesAndOnTheirOwnBones) {
  // Bone 0 at (10, 0, 0); bone 1 under it at (0, 5, 0), turned 90 degrees about z.
  const auto skeleton = make_model({{-1, {key({10, 0, 0})}}, {0, {key({0, 5, 0}, turn_z(90))}}}, {});
  // Each part model has one bone at `at` and one square of side 2 on it.
  auto single = [](glm::vec3 at, std::uint16_t bone) {
    // The square is skinned on the part's own bone, which stands at `at`. A linked part therefore
    // goes through three steps: its own bone, then the link offset, then the skeleton bone it
    // hangs from.
    return make_model({{-1, {key(at)}}}, {square_mesh("a.jpg", bone)});
  };
  const glm::mat4 up3 = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 3));
  const glm::mat4 up7 = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 7));
  // One part for each way of choosing bones. The expected points differ from part to part, so
  // taking the wrong chain of matrices shows up as a wrong corner.
  std::vector<ModelPart> parts = {
      part_of(make_model({}, {square_mesh("a.jpg", 1, {1, 0, 0})})),  // skinned on bone 1
      part_of(single({2, 0, 0}, 0), PartLink{1, up3}),                  // in the hand of bone 1
      part_of(single({2, 0, 0}, 0), PartLink{99, up7}),                 // a bone the skeleton lacks
      part_of(single({0, 0, 4}, 0), std::nullopt, true),                // its own bones
      part_of(single({0, 0, 0}, 0), PartLink{1, up3}, true),            // a link wins over own bones
  };
  const Animated a = build(skeleton, parts);

  EXPECT_EQ(a.model, skeleton);
  EXPECT_EQ(a.action, 0u);
  EXPECT_EQ(a.frame, 0.0f);
  // Built models start at this speed, on frame 0 of action 0 and looping. A caller that wants a
  // still pose has to set the speed to zero itself.
  EXPECT_EQ(a.speed, 7.0f);
  EXPECT_TRUE(a.looping);
  ASSERT_EQ(a.parts.size(), 5u);
  // A turn of 90 degrees about z takes (x, y) to (-y, x). Bone 1 ends up at (10, 0, 0) + (0, 5, 0)
  // = (10, 5, 0), which is the amount added after each turn below.
  ASSERT_EQ(a.entities.size(), 5u);
  // Corner 0 is the square's (-1, -1) corner, by hand through each chain of matrices.
  const glm::vec3 want[] = {
      {10 + 1, 5 + 0, 0},  // (0,-1,0) turned: (1,0,0), plus (10,5,0)
      {11, 6, 3},          // (1,-1,0) + (0,0,3) = (1,-1,3), turned: (1,1,3), plus (10,5,0)
      {1, -1, 7},          // the offset alone: (1,-1,0) + (0,0,7)
      {-1, -1, 4},         // (-1,-1,0) + (0,0,4)
      {10 + 1, 5 - 1, 3},  // (-1,-1,3) turned: (1,-1,3), plus (10,5,0)
  };
  for (std::size_t p = 0; p < 5; ++p) {
    ASSERT_EQ(a.parts[p].display.size(), 1u);
    const engine::Mesh& m = mesh(a.parts[p].display[0]);
    // Two triangles of three corners each. Corners shared by both triangles are repeated, which is
    // why the index list below is empty.
    ASSERT_EQ(m.positions.size(), 6u) << "one vertex per corner";
    expect_near(m.positions[0], want[p], "corner 0");
    EXPECT_EQ(m.normals.size(), 6u);
    EXPECT_EQ(m.uv0[2], glm::vec2(1, 0));
    EXPECT_EQ(m.colors, std::vector<glm::vec4>(6, glm::vec4(1.0f)));
    EXPECT_TRUE(m.indices.empty());
    const Entity e = a.entities[p];
    EXPECT_EQ(w.get<engine::ChildOf>(e)->parent, parent);
    // The pose is already in the vertices. Any offset in the entity's own transform would move the
    // part a second time.
    EXPECT_EQ(*w.get<engine::Transform>(e), engine::Transform{});
    EXPECT_EQ(w.get<engine::Mesh3d>(e)->mesh, *a.parts[p].display[0]);
  }
  expect_near(mesh(a.parts[0].display[0]).normals[0], {0, 0, 1}, "normal turned about z stays +z");
}

TEST_F(ModelBuilder, AnEmptyPartListBuildsNothing) {
  const Animated a = build(make_model({{-1, {key({0, 0, 0})}}}, {}), {});
  EXPECT_TRUE(a.parts.empty());
  EXPECT_TRUE(a.look_layers.empty());
  EXPECT_TRUE(a.entities.empty());
  // The one entity is the parent spawned by `build`; an empty list adds no child of its own.
  EXPECT_EQ(w.entity_count(), 1u);
}

// A borrowed list is built as a copy: the caller's parts keep what they held, the model is the
// one its own list would give, and the options go through.
TEST_F(ModelBuilder, ABorrowedPartListIsCopiedAndBuiltAsItsOwnWouldBe) {
  // One bone 10 along x. The second part's square has its corner 0 at (-1, -1, 0), so hanging it
  // from this bone with an identity offset puts that corner at (9, -1, 0).
  const auto skeleton = make_model({{-1, {key({10, 0, 0})}}}, {});
  const std::vector<ModelPart> given = {
      part_of(make_model({}, {square_mesh("a.jpg"), square_mesh("hidden.jpg")})),
      part_of(make_model({}, {square_mesh("b.jpg")}), PartLink{0, glm::mat4(1.0f)}),
  };
  parent = w.spawn(engine::Transform{});
  engine::Commands cmd = commands();
  const PartSettings settings{.flag = true, .flag_value = 0.5f, .factors = std::array<float, 2>{2.0f, 3.0f}};
  const Animated a = build_item_model_set(ctx, cmd, parent, skeleton, given, settings);
  flush();

  // Building fills `display` on the parts it is working on, so an empty list here shows that the
  // filling happened on the copy.
  for (const ModelPart& p : given) EXPECT_TRUE(p.display.empty()) << "the caller's list is left as it was";
  ASSERT_EQ(a.parts.size(), 2u);
  // Shared pointers compare by address: copying a part shares its model and does not duplicate the
  // mesh data.
  EXPECT_EQ(a.parts[0].model, given[0].model);
  EXPECT_EQ(a.parts[1].link->bone, 0u);
  // `display` keeps one entry per mesh, hidden or not, so its index is always the mesh index of
  // the part's model.
  ASSERT_EQ(a.parts[0].display.size(), 2u);
  EXPECT_TRUE(a.parts[0].display[0]);
  EXPECT_FALSE(a.parts[0].display[1]) << "its hidden mesh is not drawn";
  // Three meshes in two parts, one of them hidden, leave two entities. The entity list has no gaps
  // and so cannot be indexed by mesh.
  ASSERT_EQ(a.entities.size(), 2u);
  for (Entity e : a.entities) EXPECT_EQ(w.get<engine::ChildOf>(e)->parent, parent);
  expect_near(mesh(a.parts[1].display[0]).positions[0], {9, -1, 0}, "posed on the skeleton's bone");
  EXPECT_EQ(a.speed, kBuiltModelSpeed);
  EXPECT_TRUE(a.part_settings.flag);
  EXPECT_EQ(a.part_settings.flag_value, 0.5f);
  EXPECT_EQ(a.part_settings.factors, (std::array<float, 2>{2.0f, 3.0f}));
}

TEST_F(ModelBuilder, HiddenMeshesLeaveAnEmptyEntryButTheirPassesAreDrawn) {
  // The empty last field puts the layer on every mesh; a number there would limit it to that one
  // mesh.
  constexpr ShineLayer kChrome[] = {{ShineStyle::Chrome, 0.0f, std::nullopt, {1, 1, 1}, std::nullopt}};
  // Two of the names hide their mesh, one by starting with "hid" and one by ending in "_H". Only
  // robe.jpg is drawn as itself.
  ModelPart p = part_of(make_model({}, {square_mesh("hidrobe.jpg"), square_mesh("robe_H.jpg"), square_mesh("robe.jpg")}));
  p.look.layers = kChrome;
  const Animated a = build(make_model({}, {}), {p});
  const auto& display = a.parts[0].display;
  ASSERT_EQ(display.size(), 3u);
  EXPECT_FALSE(display[0]);
  EXPECT_FALSE(display[1]);
  EXPECT_TRUE(display[2]);
  ASSERT_EQ(a.look_layers.size(), 3u) << "the chrome covers hidden meshes too";
  for (std::size_t m = 0; m < 3; ++m) {
    EXPECT_EQ(a.look_layers[m].mesh_index, m);
    EXPECT_EQ(a.look_layers[m].part, 0u);
    EXPECT_TRUE(drawing(a.look_layers[m].mesh) != Entity::null());
  }
  // One visible mesh plus three chrome passes. The passes are entities of their own and are
  // counted along with the meshes.
  EXPECT_EQ(a.entities.size(), 4u);
}

TEST_F(ModelBuilder, AHiddenMeshIsDrawnWhenItHasItsOwnLight) {
  constexpr MeshLight kOwn[] = {{1, {1, 0, 0}}};
  for (bool own_light : {false, true}) {
    ModelPart p = part_of(make_model({}, {square_mesh("a.jpg"), square_mesh("b.jpg")}));
    // The filter names the mesh to hide, not the one to keep: with 1, mesh 0 is still drawn and
    // mesh 1 is not.
    p.look.mesh_filter = 1;
    // The entry is for mesh 1, the very mesh the filter hides, and having its own light brings it
    // back. The run without the entry shows that the filter does hide it.
    if (own_light) p.look.mesh_entries = kOwn;
    const Animated a = build(make_model({}, {}), {p});
    EXPECT_TRUE(a.parts[0].display[0]);
    EXPECT_EQ(a.parts[0].display[1].has_value(), own_light);
  }
}

TEST_F(ModelBuilder, EachMeshGetsTheMaterialOfItsTextureAndRule) {
  write_file(data() / "Monster/cut.OZT", ozt_file(solid(2, 2, 255, 255, 255, 128), 2, 2));
  write_file(data() / "Monster/plain.OZJ", ozj_file(solid(2, 2, 10, 20, 30), 2, 2));
  write_file(data() / "Monster/lamp_R.OZJ", ozj_file(solid(2, 2, 200, 200, 0), 2, 2));
  write_file(data() / "Effect/Shiny01.OZJ", ozj_file(solid(2, 2, 90, 90, 90), 2, 2));
  // Index 3 is the last mesh. Its texture, cut.tga, has alpha and would give a coverage material,
  // so the result shows that the recipe is asked before the texture.
  constexpr std::uint8_t kShiny[] = {3};
  // The look holds only a pointer to the recipe, so the recipe has to outlive the build.
  static const LookRecipe recipe{.shiny_meshes = kShiny};
  ModelPart p = part_of(make_model(
      {}, {square_mesh("dir\\cut.tga"), square_mesh("plain.JPG"), square_mesh("lamp_R.jpg"), square_mesh("cut.tga")}));
  // Texture names are looked up by file name in this folder: "dir\cut.tga" loses its directory and
  // is read from Monster/cut.OZT, and a .jpg name in either case is read from an .OZJ file.
  p.folder = data() / "Monster";
  p.look.recipe = &recipe;
  const Animated a = build(make_model({}, {}), {p});
  ASSERT_EQ(a.entities.size(), 4u);

  const auto& cut = material(material_of(a.entities[0]));
  EXPECT_EQ(cut.alpha_mode, kCoverageMode) << "an OZT with alpha: coverage";
  ASSERT_TRUE(cut.base_color_texture);
  // The keys are indexed by part, then by mesh. Only a mesh cut out by its texture's alpha has
  // one; the opaque mesh and the shiny mesh leave theirs empty.
  ASSERT_EQ(a.texture_keys.size(), 1u);
  ASSERT_EQ(a.texture_keys[0].size(), 4u);
  EXPECT_EQ(a.texture_keys[0][0], cut.base_color_texture) << "the cut texture keys the shadow piece";
  const auto& plain = material(material_of(a.entities[1]));
  EXPECT_EQ(plain.alpha_mode, engine::AlphaMode::Opaque);
  EXPECT_EQ(px(*plain.base_color_texture), (std::vector<int>{10, 20, 30, 255})) << ".JPG reads the OZJ";
  EXPECT_FALSE(a.texture_keys[0][1]);
  EXPECT_EQ(material(material_of(a.entities[2])).alpha_mode, engine::AlphaMode::Add) << "an _R texture glows";
  EXPECT_EQ(material_of(a.entities[3]), cache.materials.at("opaque:" + (data() / "Effect/Shiny01.OZJ").string()))
      << "the recipe's shiny mesh draws Shiny01 whatever its texture";
  EXPECT_FALSE(a.texture_keys[0][3]);
}

TEST_F(ModelBuilder, ARecipeAlphaBelowOneTakesTheCoverageCopy) {
  write_file(data() / "Monster/plain.OZJ", ozj_file(solid(2, 2, 10, 20, 30), 2, 2));
  for (float alpha : {0.5f, 1.0f}) {
    // The entry covers every mesh of the part. The array and the recipe live in the loop body,
    // which is long enough because each build ends inside it.
    const MeshAlpha entries[] = {{kEveryMesh, alpha}};
    const LookRecipe recipe{.mesh_alpha = entries};
    ModelPart p = part_of(make_model({}, {square_mesh("plain.jpg")}));
    p.folder = data() / "Monster";
    p.look.recipe = &recipe;
    const Animated a = build(make_model({}, {}), {p});
    // The material cached under the texture's path is shared by whatever draws that texture. An
    // alpha below one must not change it, so a separate copy is kept under the shared material's
    // id; the second round, at 1.0, gets the shared one again.
    const auto own = cache.materials.at((data() / "Monster/plain.OZJ").string());
    if (alpha < 1.0f) {
      EXPECT_EQ(material_of(a.entities[0]), cache.coverage_copies.at(own.id()));
      EXPECT_EQ(material(material_of(a.entities[0])).alpha_mode, kCoverageMode);
    } else {
      EXPECT_EQ(material_of(a.entities[0]), own);
    }
  }
}

TEST_F(ModelBuilder, SmallMeshesWithAlphaTakeLevelPassesThroughTheirMask) {
  write_file(data() / "Item/m.OZT", ozt_file(solid(2, 2, 255, 255, 255, 128), 2, 2));
  write_file(data() / "Effect/Chrome01.OZJ", ozj_file(solid(2, 2, 90, 90, 90), 2, 2));
  // The two sides of the limit of 153 corners: 50 triangles have 150 corners and count as small,
  // 51 have exactly 153 and do not.
  for (std::size_t triangles : {50u, 51u}) {
    ModelPart p = part_of(make_model({}, {strip_mesh("m.tga", triangles)}));
    p.folder = data() / "Item";
    p.look.rule = LookRule{};
    p.look.glow_level = 7;  // one Plus7 pass
    const Animated a = build(make_model({}, {}), {p});
    ASSERT_EQ(a.look_layers.size(), 1u);
    const LookLayer& layer = a.look_layers[0];
    EXPECT_EQ(layer.mode.kind, UvKind::Plus7);
    const auto overlay = material_of(drawing(layer.mesh));
    // A small mesh is drawn again with its own texture as a mask, which only fits if its own
    // texture coordinates are kept. A larger one takes the Chrome01 glow with coordinates made for
    // the pass.
    if (triangles * 3 < 153) {
      EXPECT_TRUE(layer.keep_own_coordinates);
      EXPECT_EQ(overlay, cache.materials.at("mask:" + (data() / "Item/m.OZT").string()));
    } else {
      EXPECT_FALSE(layer.keep_own_coordinates);
      EXPECT_EQ(overlay, cache.materials.at("glow:LinearRepeat:" + (data() / "Effect/Chrome01.OZJ").string()));
    }
  }
}

// The smallest model that serves for any file in these tests: one bone at the origin, one action
// with one key, and two meshes of one triangle each. Two meshes are needed because a +15 blade
// hides mesh 0 and draws mesh 1.
orv::fixtures::FxModel blade_file() {
  orv::fixtures::FxModel m;
  orv::fixtures::FxBone bone;
  bone.keys = {{{glm::vec3(0), glm::vec3(0)}}};
  m.bones = {bone};
  m.actions = {{1, false, {}}};
  for (const char* texture : {"blade.jpg", "edge.jpg"}) {
    orv::fixtures::FxMesh mesh;
    mesh.vertices = {{0, {0, 0, 0}}, {0, {1, 0, 0}}, {0, {0, 1, 0}}};
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
    orv::fixtures::FxTriangle t;
    t.vertex = {0, 1, 2, 0};
    mesh.triangles = {t};
    mesh.texture = texture;
    m.meshes.push_back(mesh);
  }
  return m;
}

TEST_F(ModelBuilder, LevelFifteenArmourCarriesItsBladesOnFixedBones) {
  write_bmd("Item/class15_bodyleft.bmd", blade_file());  // bodyright is missing
  // Collects log lines from here on, so it has to exist before the build whose messages are
  // counted.
  Lines log;
  ModelPart armour = part_of(make_model({}, {square_mesh("armor.jpg")}));
  armour.look.item = ItemKind{8, 3};
  armour.look.glow_level = 15;
  const Animated a = build(make_model({}, {}), {armour});
  // The blade is added to the caller's single part and comes after it, so the armour keeps index
  // 0. The absent right blade is left out without a part or a log line.
  ASSERT_EQ(a.parts.size(), 2u);
  const ModelPart& blade = a.parts[1];
  ASSERT_TRUE(blade.link);
  EXPECT_EQ(blade.link->bone, 35u);
  EXPECT_EQ(blade.folder, data() / "Item");
  // Offset: translation (5, -20, 0) after a turn of -90 degrees about y.
  const glm::vec3 x_axis = glm::vec3(blade.link->offset * glm::vec4(1, 0, 0, 0));
  expect_near(x_axis, {0, 0, 1}, "x turned about y by -90");
  expect_near(glm::vec3(blade.link->offset[3]), {5, -20, 0}, "offset");
  EXPECT_EQ(log.count("assets: +15 blade bodyleft on bone 35"), 1u);
  EXPECT_EQ(log.count("blade bodyright"), 0u);
  ASSERT_EQ(blade.display.size(), 2u);
  EXPECT_FALSE(blade.display[0]) << "the blade's mesh 0 is seen through its overlays only";
  EXPECT_TRUE(blade.display[1]);
  // All three overlays lie on mesh 0 of the blade, the mesh that is not drawn itself. Without them
  // that mesh would not be seen at all.
  ASSERT_EQ(a.look_layers.size(), 3u);
  for (const LookLayer& l : a.look_layers) {
    EXPECT_EQ(l.part, 1u);
    EXPECT_EQ(l.mesh_index, 0u);
  }
  EXPECT_EQ(a.look_layers[1].mode.layer.texture, std::optional<std::string_view>("Item/rgb_mix.OZJ"));
  EXPECT_EQ(a.look_layers[2].mode.layer.style, ShineStyle::Chrome4);
}

TEST_F(ModelBuilder, OnlyGlowLevelFifteenArmourWornOnTheBodyGetsBlades) {
  // The blade files are put in place so that a part count of one comes from the rule and not from
  // a file that could not be found.
  write_bmd("Item/class15_head.bmd", blade_file());
  write_bmd("Item/class15_bodyleft.bmd", blade_file());
  struct Case {
    // Each case breaks one condition: a level of 14, an item group that gets no blades, no item at
    // all, and a helm that hangs from a bone.
    std::optional<ItemKind> item;
    std::uint8_t level;
    bool linked;
  } cases[] = {{ItemKind{7, 1}, 14, false}, {ItemKind{0, 1}, 15, false}, {std::nullopt, 15, false},
               {ItemKind{7, 1}, 15, true}};
  for (const Case& c : cases) {
    ModelPart p = part_of(make_model({}, {square_mesh("helm.jpg")}));
    p.look.item = c.item;
    p.look.glow_level = c.level;
    // Having a link at all is what counts; the default bone and offset are enough to rule out
    // blades.
    if (c.linked) p.link = PartLink{};
    EXPECT_EQ(build(make_model({}, {}), {p}).parts.size(), 1u);
  }
}

// Gives 0 for a part posed on the body and 1 for one hanging from a bone, in part order, so a test
// can compare the whole layout at once.
std::vector<int> bodies_of(const std::vector<ModelPart>& parts) {
  std::vector<int> out;
  for (const ModelPart& p : parts) out.push_back(p.link ? 1 : 0);
  return out;
}

TEST_F(ModelBuilder, AMonsterIsItsPartFilesOrElseItsModelFile) {
  // A class with part files gets one part per file and none for its model file.
  std::optional<std::uint16_t> with_parts, without_parts;
  for (std::uint16_t c : orv::monsters::monster_classes()) {
    const auto info = orv::monsters::monster_info(c);
    const auto held = orv::monsters::monster_held_items(c);
    // Held items and the rider of class 77 add parts beyond the class's own files and would upset
    // the counts below.
    if (c == 77 || held.first || held.second) continue;
    // At least two files are asked for, so that one part per file cannot be mistaken for the
    // single part of a model file.
    if (!info->parts.empty() && info->parts.size() >= 2 && !with_parts) with_parts = c;
    if (info->parts.empty() && !info->model.empty() && !without_parts) without_parts = c;
  }
  ASSERT_TRUE(with_parts && without_parts);
  const auto parts_info = *orv::monsters::monster_info(*with_parts);
  for (std::string_view f : parts_info.parts) write_bmd(std::string(f), blade_file());
  // The model file is written as well, so its absence from the recipe shows that the part files
  // take its place.
  write_bmd(std::string(parts_info.model), blade_file());
  const auto recipe = monster_recipe(ctx, *with_parts);
  ASSERT_EQ(recipe.size(), parts_info.parts.size());
  for (std::size_t i = 0; i < recipe.size(); ++i) {
    EXPECT_FALSE(recipe[i].link);
    EXPECT_EQ(recipe[i].folder, model_folder_of(parts_info.parts[i]));
  }

  const auto single_info = *orv::monsters::monster_info(*without_parts);
  EXPECT_TRUE(monster_recipe(ctx, *without_parts).empty()) << "its model file is missing";
  write_bmd(std::string(single_info.model), blade_file());
  cache.models.models.clear();  // the missing file was remembered
  EXPECT_EQ(monster_recipe(ctx, *without_parts).size(), 1u);

  // Created only now, so that messages from the recipes above are not counted.
  Lines log;
  EXPECT_TRUE(monster_recipe(ctx, 9999).empty());
  EXPECT_EQ(log.lines.size(), 0u) << "an unknown class logs nothing";
}

TEST_F(ModelBuilder, ClassSeventySevenCarriesItsRiderOnItsOwnBones) {
  const auto info = *orv::monsters::monster_info(77);
  write_bmd(std::string(info.model), blade_file());
  Lines log;
  // The rider's file is not there yet, and the recipe falls back to the monster alone without a
  // word about a rider.
  EXPECT_EQ(monster_recipe(ctx, 77).size(), 1u);
  EXPECT_EQ(log.count("rider"), 0u);
  write_bmd("Monster/Monster57.bmd", blade_file());
  cache.models.models.clear();
  const auto recipe = monster_recipe(ctx, 77);
  ASSERT_EQ(recipe.size(), 2u);
  // The rider is posed by the bones of its own model, not hung from a bone of the monster, hence
  // no link.
  EXPECT_TRUE(recipe[1].own_skeleton);
  EXPECT_FALSE(recipe[1].link);
  ASSERT_NE(recipe[1].look.recipe, nullptr);
  ASSERT_EQ(recipe[1].look.recipe->passes.size(), 1u);
  EXPECT_TRUE(recipe[1].look.recipe->passes[0].depth_biased);
  EXPECT_EQ(log.count("assets: monster 77 rider recipe 1 steps"), 1u);
  // The passes line is logged by each of the two `monster_recipe` calls above, the rider line only
  // by the one that found the rider's file. That is why the counts are 2 and 1.
  EXPECT_EQ(log.count("assets: monster 77 passes Pulse over Effect/Chrome01.OZJ, Shell(1.2) over its own texture, "
                      "Shell(1.4) over its own texture"),
            2u);
}

TEST_F(ModelBuilder, HeldItemsHangFromTheHandBones) {
  // The first class holding an item whose model file the item table knows.
  for (std::uint16_t c : orv::monsters::monster_classes()) {
    const auto held = orv::monsters::monster_held_items(c);
    const auto info = orv::monsters::monster_info(c);
    // Only classes made of a single model file are taken, so the body is part 0 and the item in
    // the first hand must be part 1. Class 77 is left out because its rider would be there
    // instead.
    if (!held.first || !info->parts.empty() || c == 77) continue;
    const auto row = orv::items::item_model_file(held.first->group, held.first->index);
    if (!row) continue;
    write_bmd(std::string(info->model), blade_file());
    const auto without = monster_recipe(ctx, c);
    // An item whose model file cannot be read is dropped and the body is still returned.
    EXPECT_EQ(bodies_of(without), std::vector<int>{0}) << "no held item model yet";
    write_bmd(std::string(row->path), blade_file());
    cache.models.models.clear();
    const auto recipe = monster_recipe(ctx, c);
    // More than two parts are allowed, since the class may hold a second item too.
    ASSERT_GE(recipe.size(), 2u);
    ASSERT_TRUE(recipe[1].link);
    EXPECT_EQ(recipe[1].link->bone, orv::monsters::monster_hand_bones(info->model).first);
    EXPECT_EQ(recipe[1].look.item, (ItemKind{held.first->group, held.first->index}));
    // One class is enough. The skip below is reached only if no class in the tables qualifies.
    return;
  }
  GTEST_SKIP() << "no class holds an item with a model file";
}

TEST_F(ModelBuilder, ARecipeLogsWhatIsUnusualAboutTheClassLook) {
  // The glowing mesh's word goes by rising, then flickering, then a scroll on that mesh; a hidden
  // mesh in its own light has its line. The lines come whether or not the model files exist.
  struct Case {
    std::uint16_t class_number;
    const char* line;  // nullptr: no blend-mesh and no own-light line
  } cases[] = {
      {49, "assets: monster 49 blend mesh 5 added, rising while it attacks"},
      {251, "assets: monster 251 blend mesh 4 added, flickering"},
      {40, "assets: monster 40 blend mesh 3 added, sliding"},
      {75, "assets: monster 75 mesh 1 drawn in its own light though hidden"},
      {18, nullptr},  // a glowing mesh without rising, flickering or scroll
      {0, nullptr},   // a hidden mesh without its own light
  };
  for (const Case& c : cases) {
    // A new collector for each case, so one class's lines cannot count towards the next.
    Lines log;
    monster_recipe(ctx, c.class_number);
    // Counts both kinds of unusual line together. A total of 1 along with the exact match means
    // that one word was chosen and nothing else was logged: a class that rises is not also
    // reported as sliding.
    const int unusual = static_cast<int>(log.count("blend mesh") + log.count("own light"));
    if (c.line) {
      EXPECT_EQ(log.count(c.line), 1u) << c.class_number;
      EXPECT_EQ(unusual, 1) << c.class_number;
    } else {
      EXPECT_EQ(unusual, 0) << c.class_number;
    }
  }
}

TEST_F(ModelBuilder, ASecondItemAloneHangsFromTheSecondHandBone) {
  // Class 54 holds nothing first and (4, 14) second; its model's bones are (20, 33).
  const auto info = *orv::monsters::monster_info(54);
  const auto held = orv::monsters::monster_held_items(54);
  ASSERT_FALSE(held.first);
  ASSERT_TRUE(held.second);
  const auto row = orv::items::item_model_file(held.second->group, held.second->index);
  ASSERT_TRUE(row);
  write_bmd(std::string(info.model), blade_file());
  write_bmd(std::string(row->path), blade_file());
  const auto recipe = monster_recipe(ctx, 54);
  // With the first hand empty the second item moves up to index 1, so the place in the list does
  // not tell which hand a part is in; its bone does.
  ASSERT_EQ(bodies_of(recipe), (std::vector<int>{0, 1}));
  // The number and the table lookup are both checked. An item hung from the first hand bone by
  // mistake would give 20.
  EXPECT_EQ(recipe[1].link->bone, 33u);
  EXPECT_EQ(recipe[1].link->bone, orv::monsters::monster_hand_bones(info.model).second);
  EXPECT_EQ(recipe[1].look.item, (ItemKind{4, 14}));
}

TEST_F(ModelBuilder, AMonsterModelIsBuiltOnItsOwnModelFile) {
  const auto info = *orv::monsters::monster_info(77);
  write_bmd(std::string(info.model), blade_file());
  parent = w.spawn(engine::Transform{});
  engine::Commands cmd = commands();
  const auto built = build_monster_model(ctx, cmd, parent, 77);
  flush();
  ASSERT_TRUE(built);
  // The cache hands back the same shared model, so this compares addresses: the skeleton is the
  // very model that was read for the body and not a second copy.
  EXPECT_EQ(built->model, orv::bmd::read_bmd(cache.models, info.model));
  EXPECT_EQ(built->parts.size(), 1u);
  // An unknown class gives an empty result, so a caller must test it before use.
  EXPECT_FALSE(build_monster_model(ctx, cmd, parent, 9999));
}

TEST_F(ModelBuilder, AStaticModelIsPosedOnceWithPlainMaterials) {
  // The bone stands 5 up and the square is centred on it, so corner 0 is (-1, -1, 0) + (0, 0, 5) =
  // (-1, -1, 5).
  const auto model = make_model({{-1, {key({0, 0, 5})}}}, {square_mesh("a.jpg"), square_mesh("hidden_H.jpg"), square_mesh("b.jpg")});
  parent = w.spawn(engine::Transform{});
  engine::Commands cmd = commands();
  const StaticModel built = build_static_model(ctx, cmd, parent, *model, data() / "Object1",
                                               StaticModelOptions{.layers = engine::RenderLayers::layer(3)});
  flush();
  // `meshes` keeps an empty entry for the hidden mesh while `entities` does not, so entity 1 here
  // draws mesh 2.
  ASSERT_EQ(built.meshes.size(), 3u);
  EXPECT_FALSE(built.meshes[1]);
  ASSERT_EQ(built.entities.size(), 2u);
  expect_near(mesh(built.meshes[0]).positions[0], {-1, -1, 5}, "posed by bone 0");
  for (Entity e : built.entities) {
    // The render layers from the options have to be on every entity, as each one is drawn by
    // itself.
    EXPECT_EQ(*w.get<engine::RenderLayers>(e), engine::RenderLayers::layer(3));
    EXPECT_EQ(w.get<engine::ChildOf>(e)->parent, parent);
  }
  // The material is cached under the path the name resolves to, so a.jpg is found as a.OZJ in the
  // folder that was passed in.
  EXPECT_EQ(material_of(built.entities[0]), cache.materials.at((data() / "Object1/a.OZJ").string()));
}

}  // namespace
