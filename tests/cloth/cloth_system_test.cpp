/*
 * Runs cloth_system on a bare world and checks the Cloth component, its child entities and its
 * meshes after each frame. A test spawns a character, changes the map, gear or fade, and calls
 * frame(), which advances the clock and runs the system once; changes made in between show only
 * after that call. The map number travels from the TestMap resource through the ModelGroundSource
 * hook to the system. Pieces are recognised by their cloth keys, and entity lists taken before a
 * change tell whether pieces were kept or rebuilt.
 */
#include "actors/actor.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/models/model_inputs.hpp"
#include "assets/models/shadow.hpp"
#include "assets/shading/texture_names.hpp"
#include "cloth_fixture.hpp"
#include "engine/asset/assets.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/image/image.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "engine/render/scene/visibility.hpp"
#include "paths/folders.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cstdlib>
#include <filesystem>

namespace cloth_test {
namespace {

using engine::Entity;
namespace assets = orv::assets;
namespace actors = orv::actors;

// The map number a test chooses, read afresh whenever the ground source is asked.
struct TestMap {
  std::uint16_t map = 0;
};

// Fills in the map alone. With no terrain given, shadows fall back to the height of the model
// itself.
std::optional<assets::ModelGround> read_test_map(engine::World& world) {
  return assets::ModelGround{.map = world.resource<TestMap>().map};
}

class ClothSystem : public ::testing::Test {
 protected:
  // Puts in place the asset stores and resources the system works with; this has to happen before
  // the first frame().
  void SetUp() override {
    // No game data: every cloth texture is missing and drawn without one.
    setenv("ORV_DATA", (std::filesystem::path(::testing::TempDir()) / "orv_cloth_no_data").c_str(), 1);
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Assets<engine::StandardMaterial>{});
    w.insert_resource(engine::Assets<engine::Image>{});
    w.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    w.insert_resource(assets::Cache{});
    w.insert_resource(TestMap{});
    w.insert_resource(assets::ModelGroundSource{read_test_map});
    engine::Time time;
    // 25 x 0.04 = 1, so each frame is one full cloth step. frame() moves the elapsed time by the
    // same amount and leaves this delta as it is.
    time.delta_secs = 0.04f;
    w.insert_resource(time);
  }

  // The environment belongs to the whole process, so the setting would otherwise reach tests that
  // run later.
  void TearDown() override { unsetenv("ORV_DATA"); }

  // A class-5 character in armour standing at (1000, 2000, 30).
  Entity character() {
    actors::Actor record;
    record.kind = actors::ActorKind::Player;
    // The body value is what the system takes as the class here; a later test sets it to 1 and
    // loses the cloth.
    record.body = 5;
    record.look[3].state = 0;  // armour worn
    assets::Animated model{.model = skeleton(30)};
    // A model with an empty part list gets no cloth, so one part is added even though it displays
    // nothing.
    model.parts.push_back(assets::ModelPart{.model = model.model});
    return w.spawn(std::move(record), std::move(model), engine::Transform::from_xyz(1000, 2000, 30),
                   engine::GlobalTransform{});
  }

  // Sums the time in double precision and derives the float from it, so that rounding does not
  // pile up over frames.
  void frame() {
    engine::Time& time = w.resource_mut<engine::Time>();
    time.elapsed_secs_f64 += 0.04;
    time.elapsed_secs = static_cast<float>(time.elapsed_secs_f64);
    w.run_system(cloth_system);
  }

  // The keys in the order of the pieces, or an empty list when the entity has no Cloth, so check
  // the component itself where its removal matters.
  std::vector<std::uint64_t> keys(Entity e) {
    std::vector<std::uint64_t> out;
    if (const Cloth* cloth = w.get<Cloth>(e)) {
      for (const ClothPiece& piece : cloth->pieces) out.push_back(cloth_key(piece.spec));
    }
    return out;
  }

  // Two entities for each piece, the mesh first and its shadow second.
  std::vector<Entity> piece_entities(Entity e) {
    std::vector<Entity> out;
    if (const Cloth* cloth = w.get<Cloth>(e)) {
      for (const ClothPiece& piece : cloth->pieces) out.insert(out.end(), {piece.mesh_entity, piece.shadow_entity});
    }
    return out;
  }

  // The entity must have a Visibility; the pointer is not checked.
  engine::Visibility shown(Entity e) { return *w.get<engine::Visibility>(e); }

  engine::World w;
};

// Follows one character through changes of map and gear. While the set of keys stays the same the
// entities are kept, and a change of the set replaces them.
TEST_F(ClothSystem, PiecesFollowTheMapAndTheGear) {
  const Entity hero_like = character();
  frame();
  EXPECT_EQ(keys(hero_like), (std::vector<std::uint64_t>{20065, 20055}));
  const std::vector<Entity> first = piece_entities(hero_like);
  // Two capes, each with a mesh and a shadow entity.
  ASSERT_EQ(first.size(), 4u);
  for (const Entity e : first) EXPECT_EQ(w.get<engine::ChildOf>(e)->parent, hero_like);
  frame();
  EXPECT_EQ(piece_entities(hero_like), first);  // same keys: kept

  w.resource_mut<TestMap>().map = 21;  // the castle
  frame();
  // On the castle map the whole component goes, and its child entities are despawned with it.
  EXPECT_FALSE(w.has<Cloth>(hero_like));
  for (const Entity e : first) EXPECT_FALSE(w.alive(e));
  w.resource_mut<TestMap>().map = 3;
  frame();
  EXPECT_EQ(keys(hero_like), (std::vector<std::uint64_t>{20065, 20055}));

  // Armour off: the short cape joins; the old pieces go.
  const std::vector<Entity> before = piece_entities(hero_like);
  w.get_mut<actors::Actor>(hero_like)->look[3].state = 2;
  frame();
  EXPECT_EQ(keys(hero_like), (std::vector<std::uint64_t>{20065, 20055, 18055}));
  // Keys 20065 and 20055 are in both sets, yet their entities are new too: a changed set is
  // rebuilt as a whole.
  for (const Entity e : before) EXPECT_FALSE(w.alive(e));

  // The robe on, then off again.
  w.get_mut<assets::Animated>(hero_like)->parts.front().look.item = orv::ItemKind{13, 30};
  frame();
  // The robe's piece takes its place before 18055 although it came later, since the order is the
  // table's.
  EXPECT_EQ(keys(hero_like), (std::vector<std::uint64_t>{20065, 20055, 19110, 18055}));
  w.get_mut<assets::Animated>(hero_like)->parts.front().look.item.reset();
  // The armour is still off, so the class change is what takes away the last pieces.
  w.get_mut<actors::Actor>(hero_like)->body = 1;
  frame();
  EXPECT_FALSE(w.has<Cloth>(hero_like));
}

// The log line is written when a piece is built, so counting it tells how often the texture was
// looked at.
TEST_F(ClothSystem, ACutTextureCastsItsShadowThroughTheCutAtEveryBuild) {
  // The capes' texture held by the cache as one with its own alpha.
  const std::filesystem::path path = assets::texture_path_for_model(orv::paths::data_dir() / "Monster", "iui06.jpg");
  const engine::Handle<engine::Image> image = w.resource_mut<engine::Assets<engine::Image>>().add(
      engine::image_from(engine::make_image(1, 1, engine::ImageFormat::rgba8)));
  // The entry is found only if path and flag match what the system asks for, which is why the path
  // comes from texture_path_for_model. No file is read for it.
  w.resource_mut<assets::Cache>().textures[assets::TextureKey{path.string(), true}] =
      assets::LoadedTexture{image, 1, 1, true};
  orv::test::LogCapture log;
  const Entity hero_like = character();
  frame();
  EXPECT_EQ(log.count("casts its shadow through its texture's cut"), 2) << "both capes are built";
  w.resource_mut<TestMap>().map = 21;  // the castle takes them off
  frame();
  w.resource_mut<TestMap>().map = 3;
  frame();
  // The capture runs on from the start, so the second build adds 2 to the earlier 2.
  EXPECT_EQ(log.count("casts its shadow through its texture's cut"), 4) << "and again when they are built anew";
  EXPECT_EQ(keys(hero_like), (std::vector<std::uint64_t>{20065, 20055}));
}

// Checks the shown state of mesh and shadow in turn with a shadow, on a map without shadows, and
// with the model faded almost out.
TEST_F(ClothSystem, FadeAndShadowDecideWhatShows) {
  const Entity e = character();
  w.insert(e, assets::Shadow{});
  frame();
  ASSERT_EQ(piece_entities(e).size(), 4u);
  const Cloth& cloth = *w.get<Cloth>(e);
  EXPECT_EQ(shown(cloth.pieces[0].mesh_entity), engine::Visibility::Inherited);
  EXPECT_EQ(shown(cloth.pieces[0].shadow_entity), engine::Visibility::Inherited);
  // Row 1 has 6 x 5 = 30 points, and the second cape adds none.
  EXPECT_EQ(cloth.glows.size(), 30u);  // the glowing row only

  // The shadow lies on the ground (the model's height without terrain) in local coordinates.
  const engine::Mesh* shadow = w.resource<engine::Assets<engine::Mesh>>().get(cloth.pieces[0].shadow_mesh);
  ASSERT_NE(shadow, nullptr);
  for (const glm::vec3& p : shadow->positions) EXPECT_NEAR(p.z, 5.0f, 1e-3f);
  // The cloth mesh holds the simulated points in local coordinates.
  const engine::Mesh* mesh = w.resource<engine::Assets<engine::Mesh>>().get(cloth.pieces[1].mesh);
  ASSERT_NE(mesh, nullptr);
  for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
    // The character is only moved, not turned or scaled, so adding its position gives the world
    // point.
    EXPECT_LT(glm::length(mesh->positions[i] + glm::vec3(1000, 2000, 30) - cloth.pieces[1].positions[i]), 1e-3f);
  }
  EXPECT_GT(mesh->positions[0].z, 100.0f);  // hung at the neck, not at the origin

  w.resource_mut<TestMap>().map = 10;  // no shadows on this map
  frame();
  EXPECT_EQ(shown(cloth.pieces[0].mesh_entity), engine::Visibility::Inherited);
  // The map switches off the shadow alone; the cloth itself stays visible.
  EXPECT_EQ(shown(cloth.pieces[0].shadow_entity), engine::Visibility::Hidden);

  w.resource_mut<TestMap>().map = 0;
  w.insert(e, assets::Fade{0.005f, 0.0f, 1.0f});
  frame();
  // Fetched again after the insert, instead of relying on the reference taken before the entity
  // gained a component.
  const Cloth& faded = *w.get<Cloth>(e);
  for (const ClothPiece& piece : faded.pieces) {
    EXPECT_EQ(shown(piece.mesh_entity), engine::Visibility::Hidden);
    EXPECT_EQ(shown(piece.shadow_entity), engine::Visibility::Hidden);
  }
  // The 30 points of the first frame must not linger once the cloth is hidden.
  EXPECT_TRUE(faded.glows.empty());
}

// The robe's own cape model would overlap the simulated cloth, so the system hides it; the second
// half covers a monster on a castle map.
TEST_F(ClothSystem, TheRobeHidesTheCapeModelAndMonster77WearsItsStreamer) {
  const Entity e = character();
  const engine::Handle<engine::Mesh> cape_mesh = w.resource_mut<engine::Assets<engine::Mesh>>().add(engine::Mesh{});
  const engine::Handle<engine::Mesh> body_mesh = w.resource_mut<engine::Assets<engine::Mesh>>().add(engine::Mesh{});
  assets::ModelPart robe{.model = w.get<assets::Animated>(e)->model};
  robe.look.item = orv::ItemKind{13, 30};
  // The child to hide is found through this list: cape carries the listed mesh, while body carries
  // another one and stays visible.
  robe.display = {cape_mesh};
  w.get_mut<assets::Animated>(e)->parts.push_back(robe);
  const Entity cape = w.spawn(engine::Mesh3d{cape_mesh}, engine::ChildOf{e});
  const Entity body = w.spawn(engine::Mesh3d{body_mesh}, engine::ChildOf{e});
  frame();
  EXPECT_EQ(shown(cape), engine::Visibility::Hidden);
  EXPECT_EQ(shown(body), engine::Visibility::Inherited);
  EXPECT_EQ(keys(e), (std::vector<std::uint64_t>{20065, 20055, 19110}));

  actors::Actor monster;
  monster.kind = actors::ActorKind::Monster;
  monster.class_number = 77;
  monster.look[0].state = actors::kNoLook;
  assets::Animated model{.model = skeleton(30)};
  model.parts.push_back(assets::ModelPart{.model = model.model});
  const Entity streamer = w.spawn(std::move(monster), std::move(model), engine::Transform{}, engine::GlobalTransform{});
  // Map 53 counts as a castle map, so the class 5 character loses its pieces in the same frame in
  // which the monster gets its own.
  w.resource_mut<TestMap>().map = 53;
  frame();
  EXPECT_EQ(keys(streamer), (std::vector<std::uint64_t>{10062}));
  EXPECT_FALSE(w.has<Cloth>(e));
}

}  // namespace
}  // namespace cloth_test
