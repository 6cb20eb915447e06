// Posed models from generated BMD files: one child per mesh baked in the rest pose, coloured by
// the fixed light, with the Logo folder's own materials and the scrolling special mesh; the create
// window's class face.
#include "select_fixture.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "login/front/front_state.hpp"
#include "login/parts.hpp"
#include "login/select/posed_model.hpp"
#include "login/select/select_stage.hpp"
#include "login/select/select_slots.hpp"
#include "login/scene/ship_scene.hpp"
#include "assets/models/animated.hpp"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace {

using namespace select_test;
using namespace orv::login;
using orv::fixtures::FxModel;
using Material = engine::MeshMaterial3d<engine::StandardMaterial>;

// Two quads on one bone, the second 10 units up; normals up (+z) and down (-z).
FxModel two_quads() {
  FxModel m;
  m.actions.push_back({1, false, {}});
  orv::fixtures::FxBone bone;
  // One action with one key, no shift and no turn: the rest pose leaves the vertices where they
  // are, so the tests can compare baked positions with the numbers below.
  bone.keys = {{{glm::vec3(0), glm::vec3(0)}}};
  m.bones.push_back(bone);
  for (int q = 0; q < 2; ++q) {
    orv::fixtures::FxMesh mesh;
    const float z = 10.0f * static_cast<float>(q);
    // Three corners and one triangle per mesh, which is why a baked mesh has 3 positions.
    mesh.vertices = {{0, {0, 0, z}}, {0, {1, 0, z}}, {0, {1, 1, z}}};
    // The opposite normals give the two meshes the two ends of the fixed light: full for the
    // first, weakest for the second.
    mesh.normals = {{0, {0, 0, q == 0 ? 1.0f : -1.0f}}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}};
    orv::fixtures::FxTriangle t;
    t.vertex = {0, 1, 2, 0};
    t.normal = {0, 0, 0, 0};
    t.uv = {0, 1, 2, 0};
    mesh.triangles = {t};
    mesh.texture = q == 0 ? "plank.jpg" : "sail.tga";
    m.meshes.push_back(mesh);
  }
  return m;
}

class PosedModels : public SceneWorld {
 protected:
  // Builds the model under a fresh parent and returns its root, or nothing when the model can't be
  // built. A second call replaces `parent`, so compare against it before spawning again.
  std::optional<engine::Entity> spawn(const PosedModelSpec& spec) {
    auto ctx = orv::assets::asset_context(w, "test");
    EXPECT_TRUE(ctx);
    parent = w.spawn(engine::Transform{});
    engine::Commands cmd = w.commands();
    auto root = spawn_posed_model(cmd, *ctx, parent, spec);
    // The root and its children are only queued until this flush; meshes_of would find nothing
    // without it.
    w.flush();
    return root;
  }
  // Collects direct children only, in query order. The tests take index 0 for the first mesh of
  // the file and index 1 for the second.
  std::vector<engine::Entity> meshes_of(engine::Entity root) {
    std::vector<engine::Entity> out;
    for (auto [e, link, m] : w.query<const engine::ChildOf, const engine::Mesh3d>())
      if (link.parent == root) out.push_back(e);
    return out;
  }
  engine::Entity parent;
};

// With the light on, the colour is base times t: 0.5 * 0.2 = 0.1 for a normal pointing down and
// 0.5 * 2.0 = 1 for one pointing up. With it off, the base comes through whatever the normal is.
TEST(PosedColour, FixedLight) {
  const glm::quat none(1, 0, 0, 0);
  const glm::vec3 base(0.5f);
  EXPECT_EQ(posed_vertex_colour({0, 0, -1}, none, base, true), glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));  // t = 0.2
  EXPECT_EQ(posed_vertex_colour({0, 0, 1}, none, base, true), glm::vec4(1, 1, 1, 1));               // t = 2.0
  EXPECT_EQ(posed_vertex_colour({0, 0, -1}, none, glm::vec3(0.3f, 0.6f, 0.9f), false), glm::vec4(0.3f, 0.6f, 0.9f, 1));
  // The normal is turned with the model: a half turn about x sends "down" up.
  const glm::quat flip = glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0));
  EXPECT_EQ(posed_vertex_colour({0, 0, -1}, flip, base, true), glm::vec4(1, 1, 1, 1));
}

TEST_F(PosedModels, OneChildPerMeshBakedAndShaded) {
  write("Object1/Boat.bmd", orv::fixtures::bmd_file_plain(two_quads()));
  // The shift and the scale of 2 belong to the root's transform alone. The baked vertices stay in
  // the model's own units, so the last corner below is still (1, 1, 10) and not doubled.
  const engine::Transform placed{{5, 6, 7}, glm::quat(1, 0, 0, 0), glm::vec3(2)};
  auto root = spawn({"Object1/Boat.bmd", placed, glm::vec3(0.5f), true});
  ASSERT_TRUE(root);
  EXPECT_EQ(*w.get<engine::Transform>(*root), placed);
  EXPECT_EQ(w.get<engine::ChildOf>(*root)->parent, parent);
  const auto children = meshes_of(*root);
  ASSERT_EQ(children.size(), 2u);
  const engine::Mesh& up = mesh(w.get<engine::Mesh3d>(children[0])->mesh);
  const engine::Mesh& down = mesh(w.get<engine::Mesh3d>(children[1])->mesh);
  ASSERT_EQ(up.positions.size(), 3u);
  EXPECT_EQ(down.positions[2], glm::vec3(1, 1, 10));
  for (const glm::vec4& c : up.colors) EXPECT_EQ(c, glm::vec4(1, 1, 1, 1));
  for (const glm::vec4& c : down.colors) EXPECT_EQ(c, glm::vec4(0.1f, 0.1f, 0.1f, 1));
  // Outside the Logo folder each mesh gets its texture's ordinary material; no scrolling.
  for (engine::Entity e : children) EXPECT_FALSE(w.has<Scroll>(e));
}

TEST_F(PosedModels, LogoModelsUseTheirOwnMaterialsAndTheSpecialMeshScrolls) {
  write("Logo/logo01.bmd", orv::fixtures::bmd_file_plain(two_quads()));
  write_texture("Logo/plank.OZJ");
  write_ozt("Logo/sail.OZT");
  // The 1 picks the second mesh, the sail, as the special one; the later call leaves it out and
  // gets no special mesh.
  auto root = spawn({"Logo/logo01.bmd", engine::Transform{}, glm::vec3(1.0f), false, 1, true});
  ASSERT_TRUE(root);
  const auto children = meshes_of(*root);
  ASSERT_EQ(children.size(), 2u);
  const engine::StandardMaterial& plank = material(w.get<Material>(children[0])->material);
  EXPECT_TRUE(plank.base_color_texture.has_value());
  EXPECT_EQ(plank.alpha_mode, engine::AlphaMode::Opaque);
  EXPECT_TRUE(plank.unlit);
  EXPECT_TRUE(plank.fog_enabled);
  EXPECT_FALSE(w.has<Scroll>(children[0]));
  // The special mesh: the additive texture material, marked to scroll.
  EXPECT_EQ(material(w.get<Material>(children[1])->material).alpha_mode, engine::AlphaMode::Add);
  EXPECT_TRUE(w.has<Scroll>(children[1]));

  // Without the special mesh every Logo mesh has the logo material; the sail cuts at 0.25.
  auto plain = spawn({"Logo/logo01.bmd", engine::Transform{}, glm::vec3(1.0f), false});
  // The first model is still in the world; meshes_of goes by parent, so only the second model's
  // sail is looked at.
  const engine::StandardMaterial& sail = material(w.get<Material>(meshes_of(*plain)[1])->material);
  EXPECT_EQ(sail.alpha_mode, engine::AlphaMode::Mask);
  EXPECT_FLOAT_EQ(sail.alpha_cutoff, 0.25f);
}

TEST_F(PosedModels, MissingOrFolderlessModelsGiveNothing) {
  // This file does exist, so the first spawn fails for want of a folder in the path, the second
  // for want of the file.
  write("Boat.bmd", orv::fixtures::bmd_file_plain(two_quads()));
  EXPECT_FALSE(spawn({"Boat.bmd", engine::Transform{}}));
  EXPECT_FALSE(spawn({"Object1/None.bmd", engine::Transform{}}));
  // Returning nothing is not enough: no mesh may be left behind by a build that was given up.
  std::size_t drawn = 0;
  for ([[maybe_unused]] auto [e, m] : w.query<const engine::Mesh3d>()) ++drawn;
  EXPECT_EQ(drawn, 0u);
}

TEST_F(PosedModels, ShipSceneIsBuiltOnceWithWhatIsThere) {
  write("Object1/Ship01.bmd", orv::fixtures::bmd_file_plain(two_quads()));
  run(build_ship_scene);
  // The second run must find the scene standing and add nothing, or the counts below would be 2
  // roots and 12 meshes.
  run(build_ship_scene);
  std::vector<engine::Entity> roots;
  for (auto [e, s] : w.query<const ShipScene>()) roots.push_back(e);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(w.get<engine::Transform>(roots[0])->translation, glm::vec3(0, 0, -80000));
  // Three ships of two meshes each; every other piece is missing and left out.
  std::size_t drawn = 0;
  for ([[maybe_unused]] auto [e, m] : w.query<const engine::Mesh3d>()) ++drawn;
  EXPECT_EQ(drawn, 6u);
  run(clear_ship_scene);
  for ([[maybe_unused]] auto [e, s] : w.query<const ShipScene>()) ADD_FAILURE() << "the ship scene is left";
  // After a clear the scene can be built again, so the guard against a second build depends on the
  // scene being there and not on an earlier run.
  run(build_ship_scene);
  roots.clear();
  for (auto [e, s] : w.query<const ShipScene>()) roots.push_back(e);
  EXPECT_EQ(roots.size(), 1u);
}

// The builder is a free function without state of its own, so the classes it is asked for are
// noted in a global that the test empties first.
std::vector<std::uint32_t> g_deck_classes;
// Spawns nothing and attaches nothing: the Animated it returns is found by the test's query only
// because build_ship_scene puts it on an entity.
std::optional<orv::assets::Animated> deck_builder(orv::assets::AssetContext&, engine::Commands&, engine::Entity,
                                                  const orv::net::CharacterEntry& c) {
  g_deck_classes.push_back(c.class_code);
  orv::assets::Animated a;
  a.action = 1;
  return a;
}

TEST_F(PosedModels, TwoCharactersStandOnTheDeckWhenTheBuilderIsThere) {
  g_deck_classes.clear();
  w.insert_resource(CharacterModels{deck_builder});
  run(build_ship_scene);
  std::vector<glm::vec3> at;
  for (auto [e, model, tf] : w.query<const orv::assets::Animated, const engine::Transform>()) {
    at.push_back(tf.translation);
    EXPECT_FLOAT_EQ(tf.scale.x, 0.9f);
    // The turned x axis gives the heading as an angle in the ground plane; 170 degrees lies inside
    // atan2's range of -180 to 180, so it compares directly.
    const glm::vec3 facing = tf.rotation * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::atan2(facing.y, facing.x)), 170.0f, 1e-3f);
  }
  ASSERT_EQ(at.size(), 2u);
  // Query order is no promise, so the places are sorted by x. The classes noted by the builder
  // stay unsorted and check the order of building.
  std::sort(at.begin(), at.end(), [](glm::vec3 a, glm::vec3 b) { return a.x < b.x; });
  EXPECT_EQ(at[0], glm::vec3(-126, -420, 260));
  EXPECT_EQ(at[1], glm::vec3(-62, -415, 260));
  EXPECT_EQ(g_deck_classes, (std::vector<std::uint32_t>{1, 2}));
}

// The offset runs from -150 to 150 as the progress goes from 0 to 1. The class bytes used in these
// tests fit byte / 4 + 1 for the file's number: 0 gives 01, 4 gives 02 and 16 gives 05.
TEST(ClassFace, SlidesInFromTheLeftAndNamesItsModel) {
  EXPECT_FLOAT_EQ(face_offset(0.0f), -150.0f);
  EXPECT_FLOAT_EQ(face_offset(1.0f), 150.0f);
  EXPECT_EQ(face_model_path(0), "Logo/NewFace01.bmd");
  EXPECT_EQ(face_model_path(16), "Logo/NewFace05.bmd");
}

// The create window's class face: its model built as the face's one part, shown on the face
// camera's layer, and gone with the window.
TEST_F(PosedModels, TheCreateWindowShowsItsClassFaceToTheFaceCamera) {
  write("Logo/NewFace02.bmd", orv::fixtures::bmd_file_plain(two_quads()));
  run(spawn_face_camera);
  FrontState state;
  state.create_window = true;
  state.new_class = 4;
  // A finished slide, so the face is expected at face_offset(1) = 150 below.
  state.plate_time = 1.0f;
  w.insert_resource(std::move(state));
  run(show_class_face);

  std::vector<engine::Entity> faces;
  for (auto [e, face, model] : w.query<const Face, const orv::assets::Animated>()) {
    faces.push_back(e);
    EXPECT_EQ(face.class_byte, 4);
    ASSERT_EQ(model.parts.size(), 1u);
    ASSERT_EQ(model.parts[0].display.size(), 2u) << "both meshes of the face model";
    EXPECT_TRUE(model.parts[0].display[0] && model.parts[0].display[1]);
    ASSERT_EQ(model.entities.size(), 2u);
    for (engine::Entity m : model.entities) {
      EXPECT_EQ(w.get<engine::ChildOf>(m)->parent, e);
      // Each mesh entity has to carry the layer itself; having it on the face alone would not
      // satisfy this.
      EXPECT_EQ(*w.get<engine::RenderLayers>(m), engine::RenderLayers::layer(kFaceLayer));
    }
  }
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_FLOAT_EQ(w.get<engine::Transform>(faces[0])->translation.x, 150.0f);
  // Without a face camera this is false too, so the true result while the window is open also
  // shows that the camera exists.
  const auto camera_active = [&] {
    for (auto [e, camera] : w.query<const engine::Camera>(engine::With<FaceCam>{})) return camera.is_active;
    return false;
  };
  EXPECT_TRUE(camera_active());

  w.resource_mut<FrontState>().create_window = false;
  // The same system that builds the face takes it down and switches its camera off once the window
  // is closed.
  run(show_class_face);
  EXPECT_FALSE(w.alive(faces[0]));
  EXPECT_FALSE(camera_active());
}

}  // namespace
