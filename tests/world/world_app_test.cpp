// The world plugin on a generated map without a GPU: the map switch, the ground and objects the
// builder makes, the ground light passes, fog, the sea grid, doors and the loading screen's lift.
#include "world_fixture.hpp"

#include "assets/cache.hpp"
#include "audio_core/sfx.hpp"
#include "assets/shading/material_extensions.hpp"
#include "assets/models/model_inputs.hpp"
#include "canvas/on_top.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keys.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/light.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "fixtures/bmd_writer.hpp"
#include "fixtures/data_file.hpp"
#include "fixtures/ozj_writer.hpp"
#include "fixtures/ozt_writer.hpp"
#include "menu/menu_options.hpp"
#include "net/events.hpp"
#include "screen/screen.hpp"
#include "world/components.hpp"
#include "world/objects/doors.hpp"
#include "world/terrain/fog.hpp"
#include "player_core/hero_control.hpp"
#include "world/objects/clouds.hpp"
#include "world/objects/fire_markers.hpp"
#include "world/terrain/grass.hpp"
#include "world/maps/loading_screen.hpp"
#include "world/objects/object_entities.hpp"
#include "world/objects/object_tables.hpp"
#include "world/terrain/relight.hpp"
#include "world/systems.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/terrain/water.hpp"
#include "world/world_plugin.hpp"
#include "world/world_state.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

using namespace orv::world;
using namespace world_test;
using engine::Entity;

class WorldMap : public ::testing::Test {
 protected:
  DataFolder data{"map"};
  WorldLines log;
  void SetUp() override {
    data.write_map({.folder = 1, .objects = 30});                                  // map 0
    data.write_map({.folder = 2, .objects = 4, .model_file = "", .pictures = false});  // map 1, no models
  }
};

TEST_F(WorldMap, BootBuildsTheHomeMapUnderTheTurnedRoot) {
  WorldApp w;
  w.app.update();
  ASSERT_TRUE(w.world().has_resource<TerrainMap>());
  const TerrainMap& map = w.map();
  EXPECT_EQ(map.record.map, 0);
  EXPECT_EQ(map.light_stem, "TerrainLight");
  const auto* root = w.world().get<engine::Transform>(map.root);
  ASSERT_NE(root, nullptr);
  EXPECT_NEAR(root->rotation.x, -0.70710677f, 1e-6);
  EXPECT_NEAR(root->rotation.w, 0.70710677f, 1e-6);
  EXPECT_EQ(root->translation, glm::vec3(0.0f));

  // Ground: grass 1 and 2 on the base layer, ground 1 blended over the right half.
  std::size_t opaque = 0, blended = 0;
  for (Entity e : w.with<Ground>()) {
    EXPECT_TRUE(w.world().has<MapPart>(e));
    EXPECT_EQ(w.world().get<engine::ChildOf>(e)->parent, map.root);
    const engine::StandardMaterial* m = w.material_of(e);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->base_color_texture.has_value()) << "tile texture";
    EXPECT_TRUE(m->unlit);
    opaque += m->alpha_mode == engine::AlphaMode::Opaque ? 1 : 0;
    blended += m->alpha_mode == engine::AlphaMode::Blend ? 1 : 0;
  }
  EXPECT_EQ(opaque, 2u);
  EXPECT_EQ(blended, 1u);
  EXPECT_EQ(log.count("merged"), 0u);
  // The 30 stones of the objects file animate (their model's first action has two frames), in
  // sets of equal turn and scale.
  EXPECT_EQ(log.count("30 objects (30 animated, 0 relit), 1 distinct models, 0 textures"), 1u);
  EXPECT_EQ(log.count("world: 0 moving looks (blend lights, texture slides), kinds {}"), 1u);
  EXPECT_EQ(w.world().resource<engine::AmbientLight>().brightness, 0.0f);

  // The model systems see the loaded map: its number, heights, root and ground light.
  auto ground = orv::assets::read_model_ground(w.world());
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->map, 0);
  EXPECT_EQ(ground->heights.size(), map.terrain.heights.size());
  EXPECT_EQ(ground->root, map.root);
  ASSERT_TRUE(ground->light);
  EXPECT_EQ(ground->light(1000.0f, 1000.0f), terrain_light_at(map, 1000.0f, 1000.0f));
}

TEST_F(WorldMap, AnimatedObjectsShareSetsAndSwapMeshesNearTheHero) {
  WorldApp w;
  w.app.update();
  const auto sets = w.with<SharedAnim>();
  ASSERT_FALSE(sets.empty());
  std::size_t members = 0;
  for (Entity s : sets) {
    EXPECT_TRUE(w.world().has<MapPart>(s));
    members += w.world().get<SharedAnim>(s)->positions.size();
  }
  EXPECT_EQ(members, 30u);
  const auto wakes = w.with<Wake>();
  ASSERT_EQ(wakes.size(), 30u);  // one lit mesh per object
  for (Entity e : wakes) {
    const Wake* wake = w.world().get<Wake>(e);
    EXPECT_EQ(w.world().get<engine::Mesh3d>(e)->mesh, wake->far) << "no hero yet: the still mesh";
    EXPECT_FALSE(w.world().has<MapPart>(e)) << "goes with its holder";
  }
  EXPECT_TRUE(w.world().has_resource<RelitObjects>());
  EXPECT_TRUE(w.world().has_resource<MovingLooks>());
  ASSERT_TRUE(w.world().has_resource<SheenMaterials>());
  EXPECT_TRUE(w.world().resource<SheenMaterials>().chrome.empty());

  // The hero next to the first stone: its mesh turns to the posed one, the far stones keep theirs.
  w.hero({1000.0f, 1000.0f, 200.0f});
  std::vector<float> frames;
  for (Entity s : sets) frames.push_back(w.world().get<SharedAnim>(s)->frame);
  w.app.update();
  w.app.update();
  std::size_t near = 0;
  for (Entity e : wakes) {
    const Wake* wake = w.world().get<Wake>(e);
    const bool is_near = w.world().get<engine::Mesh3d>(e)->mesh == wake->near;
    EXPECT_EQ(is_near, glm::distance(wake->position, glm::vec2(1000.0f)) < 2400.0f);
    near += is_near ? 1 : 0;
  }
  EXPECT_GT(near, 0u);
  EXPECT_LT(near, 30u);
  std::size_t moved = 0;
  for (std::size_t i = 0; i < sets.size(); ++i) moved += w.world().get<SharedAnim>(sets[i])->frame != frames[i] ? 1 : 0;
  EXPECT_EQ(moved, sets.size()) << "every set steps at 25 Hz, near or far";
}

// Still objects whose model has a mesh without triangles: that mesh's texture still makes its
// batch, an entity with an empty mesh, and counts among the textures.
TEST_F(WorldMap, AMeshWithoutTrianglesStillMakesItsBatch) {
  data.write_map({.folder = 1, .objects = 3, .model_keys = 1});  // map 0: three still stones
  orv::fixtures::FxModel model;
  model.actions.push_back({1, false, {}});
  orv::fixtures::FxBone bone;
  bone.keys.push_back({orv::fixtures::FxKey{}});
  model.bones.push_back(bone);
  orv::fixtures::FxMesh stone;
  stone.texture = "stone.jpg";
  for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(40, 0, 0), glm::vec3(0, 40, 0)}) {
    stone.vertices.push_back({0, p});
    stone.normals.push_back({0, glm::vec3(0, 0, 1)});
    stone.uvs.emplace_back(p.x / 40.0f, p.y / 40.0f);
  }
  orv::fixtures::FxTriangle t;
  t.vertex = t.normal = t.uv = {0, 1, 2, 0};
  stone.triangles.push_back(t);
  orv::fixtures::FxMesh bare;
  bare.texture = "bare.jpg";
  model.meshes = {stone, bare};
  std::vector<std::string> written;
  orv::fixtures::put_data_file(data.data(), "Object1/Stone01.bmd",
                               orv::fixtures::bmd_file_scrambled(model, orv::terrain::terrain_keys_from_settings()->cipher),
                               written);
  WorldApp w;
  w.app.update();
  EXPECT_EQ(log.count("3 objects (0 animated, 0 relit), 1 distinct models, 2 textures"), 1u);
  std::size_t empty = 0;
  for (auto [e, mesh] : w.world().query<const engine::Mesh3d>(engine::Without<Ground>{}, engine::Without<LitPass>{})) {
    const engine::Mesh* m = w.world().resource<engine::Assets<engine::Mesh>>().get(mesh.mesh);
    if (m != nullptr && m->positions.empty() && w.world().has<MapPart>(e)) empty += 1;
  }
  EXPECT_EQ(empty, 1u) << "the bare mesh's batch";
}

TEST_F(WorldMap, GrassGrowsInBlocksAndSwaysNearTheHero) {
  // Layer 1's blades fade at their edges (alpha 63 and 64): the grass image is the file as read.
  std::vector<std::uint8_t> faint(4 * 4 * 4, 120);
  for (std::size_t i = 0; i < 16; ++i) faint[i * 4 + 3] = i % 2 == 0 ? 63 : 64;
  const auto faint_file = orv::fixtures::ozt_file(faint, 4, 4);
  std::ofstream(data.data() / "World1" / "TileGrass01.OZT", std::ios::binary)
      .write(reinterpret_cast<const char*>(faint_file.data()), static_cast<std::streamsize>(faint_file.size()));
  WorldApp w;
  w.app.update();
  // Grass layers 1 and 2 have textures; the blend layer covers the right half of the map.
  EXPECT_EQ(log.count("grass blades in"), 2u);
  const auto blocks = w.with<Sway>();
  ASSERT_FALSE(blocks.empty());
  std::set<std::uint8_t> faint_alphas;
  for (Entity e : blocks) {
    const engine::StandardMaterial* m = w.material_of(e);
    ASSERT_TRUE(m && m->base_color_texture);
    const engine::Image* image = w.world().resource<engine::Assets<engine::Image>>().get(*m->base_color_texture);
    ASSERT_NE(image, nullptr);
    if (image->data.width != 4) continue;  // layer 2's own texture
    for (std::size_t i = 3; i < image->data.pixels.size(); i += 4) faint_alphas.insert(image->data.pixels[i]);
  }
  EXPECT_EQ(faint_alphas, (std::set<std::uint8_t>{63, 64}));
  w.hero({800.0f, 800.0f, 200.0f});
  w.app.update();
  w.app.update();
  std::size_t swayed = 0;
  const auto& meshes = w.world().resource<engine::Assets<engine::Mesh>>();
  for (Entity e : blocks) {
    const Sway* sway = w.world().get<Sway>(e);
    EXPECT_LT(sway->centre.x, 12800.0f) << "no blades under the blend layer";
    const engine::Mesh* m = meshes.get(w.world().get<engine::Mesh3d>(e)->mesh);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->positions.size(), sway->rest.size());
    bool moved = false;
    for (std::size_t v = 0; v < m->positions.size(); ++v) {
      if (sway->top[v] == 0) EXPECT_EQ(m->positions[v], sway->rest[v]);
      moved = moved || m->positions[v] != sway->rest[v];
    }
    swayed += moved ? 1 : 0;
    if (glm::distance(sway->centre, glm::vec2(800.0f)) > kGrassSwayReach) EXPECT_FALSE(moved);
  }
  EXPECT_GT(swayed, 0u);
}

TEST_F(WorldMap, CloudSpritesAndGlowSpritesOnTheirMaps) {
  // Map 10 (folder 11) floats among clouds: 20 sprites per emitter of type 0.
  data.write_map({.folder = 11, .objects = 2, .object_type = 0, .model_file = "", .pictures = false});
  // Map 4 (folder 5): two bone-less glow rows per type-40 object, 260 units above it.
  data.write_map({.folder = 5, .objects = 3, .object_type = 40, .model_file = "", .pictures = false});
  WorldApp w;
  w.app.update();
  EXPECT_TRUE(w.with<Cloud>().empty());
  w.world().write(ShowMap{10});
  w.app.update();
  w.app.update();
  const auto clouds = w.with<Cloud>();
  EXPECT_EQ(clouds.size(), 40u);
  ASSERT_TRUE(w.world().has_resource<CloudMaterials>());
  ASSERT_EQ(w.world().resource<CloudMaterials>().rows.size(), 1u);
  EXPECT_EQ(w.world().resource<CloudMaterials>().rows[0].size(), 11u);
  EXPECT_EQ(log.count("world: 40 cloud sprites from the map's emitters (folder 11)"), 1u);
  for (Entity e : clouds) {
    EXPECT_TRUE(w.world().has<MapPart>(e));
    EXPECT_EQ(*w.world().get<engine::Visibility>(e), engine::Visibility::Hidden) << "never seen: not faded in";
  }

  w.world().write(ShowMap{4});
  w.app.update();
  EXPECT_TRUE(w.with<Cloud>().empty()) << "gone with the map";
  const auto glints = w.with<orv::fire::Glint>();
  ASSERT_EQ(glints.size(), 6u);
  for (Entity e : glints) {
    const auto* g = w.world().get<orv::fire::Glint>(e);
    EXPECT_FLOAT_EQ(g->size, 64.0f) << "no Effect textures: the default size";
    EXPECT_FLOAT_EQ(w.world().get<engine::Transform>(e)->translation.z, 200.0f + 260.0f);
  }
  EXPECT_EQ(log.count("world: 6 glow sprites on the map's objects"), 1u);
}

TEST_F(WorldMap, RoofsFadeWhileTheHeroStandsUnderThem) {
  // Map 2 (folder 3): type 81 is a roof, drawn from its own batch on a copied material.
  data.write_map({.folder = 3, .objects = 9, .object_type = 81, .model_file = "Object3/Object82.bmd", .pictures = false});
  WorldApp w;
  w.app.update();
  w.world().write(ShowMap{2});
  w.app.update();
  const auto roofs = w.with<Roof>();
  ASSERT_EQ(roofs.size(), 1u) << "one batch for the one texture";
  EXPECT_EQ(log.count("(0 animated, 0 relit)"), 1u) << "roof objects are never shared or relit";
  const Entity roof = roofs.front();
  EXPECT_TRUE(w.world().has<MapPart>(roof));
  ASSERT_NE(w.material_of(roof), nullptr);
  const engine::AlphaMode own = w.material_of(roof)->alpha_mode;

  // Layer 1 holds 3 under the hero on folder 3: the roof fades out and stops being drawn.
  w.hero({5050.0f, 5050.0f, 200.0f});
  w.world().resource_mut<TerrainMap>().terrain.layer1[50 * 256 + 50] = 3;
  for (int i = 0; i < 20; ++i) w.app.update();
  EXPECT_FLOAT_EQ(w.world().get<Roof>(roof)->opacity, 0.0f);
  EXPECT_EQ(*w.world().get<engine::Visibility>(roof), engine::Visibility::Hidden);
  EXPECT_EQ(w.material_of(roof)->alpha_mode, engine::AlphaMode::Blend);
  // Back in the open: full opacity 0.8 s later, in the material's own alpha mode.
  w.world().resource_mut<TerrainMap>().terrain.layer1[50 * 256 + 50] = 0;
  for (int i = 0; i < 17; ++i) w.app.update();
  EXPECT_FLOAT_EQ(w.world().get<Roof>(roof)->opacity, 1.0f);
  EXPECT_EQ(*w.world().get<engine::Visibility>(roof), engine::Visibility::Inherited);
  EXPECT_EQ(w.material_of(roof)->alpha_mode, own);
  // A hero past the grid's last column stands in the open, whatever the edge tile holds.
  w.world().resource_mut<TerrainMap>().terrain.layer1[50 * 256 + 255] = 3;
  for (auto [e, tf] : w.world().query<engine::Transform>(engine::With<orv::player::Player>{})) tf.translation.x = 25650.0f;
  for (int i = 0; i < 5; ++i) w.app.update();
  EXPECT_FLOAT_EQ(w.world().get<Roof>(roof)->opacity, 1.0f);
}

TEST_F(WorldMap, SlidingLooksMoveTheirOwnMaterials) {
  // Map 8 (folder 9): type 2 slides its flat meshes' texture along u.
  data.write_map({.folder = 9, .objects = 4, .object_type = 2, .model_file = "Object9/Object03.bmd", .pictures = false});
  WorldApp w;
  w.app.update();
  w.world().write(ShowMap{8});
  w.app.update();
  EXPECT_EQ(log.count("world: 4 moving looks (blend lights, texture slides), kinds {2}"), 1u);
  const auto& looks = w.world().resource<MovingLooks>().entries;
  ASSERT_EQ(looks.size(), 4u);
  for (Entity e : w.with<Wake>()) {
    EXPECT_TRUE(w.world().has<engine::MeshMaterial3d<engine::StandardMaterial>>(e)) << "a looked material stays standard";
  }
  w.app.update();
  w.app.update();
  const auto* m = w.world().resource<engine::Assets<engine::StandardMaterial>>().get(looks.front().material);
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->uv_transform.translation.x, 0.0f);
  EXPECT_LT(std::abs(m->uv_transform.translation.x), 1.0f);
  EXPECT_EQ(m->uv_transform.translation.y, 0.0f);
}

TEST_F(WorldMap, DisplayItemsOfTheMarketTakeTheirItemLook) {
  // Map 2 (folder 3): type 24009 stands for an item on display, drawn with the item's look under
  // a holder instead of joining a set or a batch.
  data.write_map({.folder = 3, .objects = 4, .object_type = 24009, .model_file = "Item/Jewel02.bmd", .pictures = false});
  WorldApp w;
  w.app.update();
  w.world().write(ShowMap{2});
  w.app.update();
  EXPECT_EQ(log.count("(0 animated, 0 relit), 1 distinct models, 0 textures"), 1u);
  std::size_t item_meshes = 0;
  for (auto [e, mesh, parent] : w.world().query<const engine::Mesh3d, const engine::ChildOf>()) {
    const auto* holder = w.world().get<engine::ChildOf>(parent.parent);
    if (holder != nullptr && holder->parent == w.map().root && !w.world().has<MapObject>(parent.parent)) item_meshes += 1;
  }
  EXPECT_GE(item_meshes, 4u);
}

TEST_F(WorldMap, TheWorldFollowsThePlayersHero) {
  WorldApp w;
  w.app.update();
  EXPECT_FALSE(hero_translation(w.world()));
  w.hero({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(hero_translation(w.world()), glm::vec3(1.0f, 2.0f, 3.0f));
  // Only an entity of the player module is the hero, and only while it is the one.
  w.world().spawn(engine::Transform::from_xyz(7.0f, 8.0f, 9.0f));
  EXPECT_EQ(hero_translation(w.world()), glm::vec3(1.0f, 2.0f, 3.0f));
  w.hero({7.0f, 8.0f, 9.0f});
  EXPECT_FALSE(hero_translation(w.world())) << "two heroes: none";
}

TEST_F(WorldMap, ShowMapSwitchesBehindTheLoadingScreen) {
  WorldApp w;
  w.app.update();
  const std::vector<Entity> old_ground = w.with<Ground>();
  ASSERT_FALSE(old_ground.empty());
  const Entity root = w.map().root;

  // Two requests in one frame: the last counts; an unknown one is only announced.
  w.world().write(ShowMap{77});
  w.world().write(ShowMap{1});
  w.app.update();
  EXPECT_EQ(w.map().record.map, 1);
  EXPECT_EQ(w.map().root, root) << "the root is kept";
  for (Entity e : old_ground) EXPECT_FALSE(w.world().alive(e));
  EXPECT_FALSE(w.with<Ground>().empty());
  // The switch is covered by one bare full-window node, just under the raised loading screen; the
  // lift makes it black. It holds no picture.
  ASSERT_EQ(w.with<Loading>().size(), 1u);
  const Entity cover = w.with<Loading>().front();
  EXPECT_EQ(w.world().get<engine::GlobalZIndex>(cover)->value, kMapSwitchLoadingZ);
  EXPECT_TRUE(w.world().has<orv::canvas::OnTop>(cover));
  EXPECT_TRUE(w.world().get<engine::BackgroundColor>(cover)->color == engine::colors::black);
  EXPECT_EQ(w.world().get<engine::Children>(cover), nullptr);
  EXPECT_EQ(log.count("loading Map 1"), 1u);
  EXPECT_EQ(log.count("4 objects (0 animated, 0 relit), 0 distinct models, 0 textures"), 1u);
  EXPECT_EQ(log.count("world: 0 shared animated sets, 0 posed meshes, shaded in 0 turns and scales"), 1u);

  // A map without client data: a warning each time, the notice once, the map stays.
  (void)w.world().read<ArrivalNotice>();
  std::size_t notices = 0;
  for (int i = 0; i < 2; ++i) {
    w.world().write(ShowMap{77});
    w.app.update();
    for (const ArrivalNotice& n : w.world().read<ArrivalNotice>()) notices += n.text.empty() ? 0 : 1;
  }
  EXPECT_EQ(notices, 1u);
  EXPECT_EQ(log.count("no client data for map 77"), 2u);
  EXPECT_EQ(w.world().resource<Undrawn>().flag, 1);
  EXPECT_EQ(w.world().resource<Undrawn>().map, 77);
  EXPECT_EQ(w.map().record.map, 1);
  // Asking for the loaded map rebuilds nothing and clears the flag.
  const std::vector<Entity> ground = w.with<Ground>();
  w.world().write(ShowMap{1});
  w.app.update();
  EXPECT_EQ(w.with<Ground>(), ground);
  EXPECT_EQ(w.world().resource<Undrawn>().flag, 0);
}

TEST_F(WorldMap, AMapFolderWithoutItsTerrainEndsTheClientAsAtStartUp) {
  WorldApp w;
  w.app.update();
  ASSERT_FALSE(w.app.take_exit());
  // Map 2's folder is there, its terrain files are not.
  std::filesystem::create_directories(data.data() / "World3");
  std::ofstream(data.data() / "World3" / "readme.txt") << "no terrain here\n";
  w.world().write(ShowMap{2});
  w.app.update();
  EXPECT_EQ(w.app.take_exit(), 1);
  EXPECT_EQ(log.count("no terrain files in"), 1u);
  EXPECT_EQ(w.map().record.map, 0) << "nothing of map 2 was built";
}

TEST_F(WorldMap, WarLightRebuildsInPlaceWithTheSameHeights) {
  WorldApp w;
  w.app.update();
  w.world().write(ShowMap{1});
  w.app.update();
  const float height = w.map().terrain.heights[1234];
  const std::vector<Entity> ground = w.with<Ground>();
  // Map 1 has one light map whatever the war lights say: nothing is rebuilt.
  w.world().resource_mut<WarLight>().siege = true;
  w.app.update();
  EXPECT_EQ(w.with<Ground>(), ground);
  EXPECT_EQ(w.map().terrain.heights[1234], height);
  EXPECT_EQ(light_stem_for(30, WarLight{true, 0}), "TerrainLight2");
}

// Both war states follow their packets here (C1 B2 17 the castle siege, C1 BD 00 the
// occupation), each change logged once.
TEST_F(WorldMap, WarLightFollowsTheSiegeAndOccupationPacketsAndIgnoresShortOnes) {
  WorldApp w;
  struct Step {
    std::vector<std::uint8_t> packet;
    bool siege;
    std::uint8_t occupation;
    std::size_t lines;  // state lines logged so far
  };
  const Step steps[] = {
      {{0xC1, 0x05, 0xB2, 0x17, 0x01}, true, 0, 1},   // the battle begins
      {{0xC1, 0x05, 0xB2, 0x17, 0x01}, true, 0, 1},   // the same again: nothing new
      {{0xC1, 0x04, 0xBD, 0x00}, true, 0, 1},         // too short to carry a state
      {{0xC3, 0x05, 0xBD, 0x00, 0x02}, true, 0, 1},   // another head
      {{0xC1, 0x05, 0xB2, 0x16, 0x00}, true, 0, 1},   // another sub code
      {{0xC1, 0x05, 0xBD, 0x00, 0x02}, true, 2, 2},
      {{0xC1, 0x05, 0xB2, 0x17, 0x00}, false, 2, 3},  // the battle is over
  };
  for (const Step& s : steps) {
    w.world().write(orv::net::NetEvent{orv::net::Raw{s.packet}});
    w.app.update();
    const WarLight war = w.world().resource<WarLight>();
    EXPECT_EQ(war.siege, s.siege);
    EXPECT_EQ(war.occupation, s.occupation);
    EXPECT_EQ(log.count("world: Brennisk occupation"), s.lines);
  }
  EXPECT_EQ(log.count("world: Brennisk occupation 0, castle siege on"), 1u);
  EXPECT_EQ(log.count("world: Brennisk occupation 2, castle siege on"), 1u);
  EXPECT_EQ(log.count("world: Brennisk occupation 2, castle siege off"), 1u);
}

TEST_F(WorldMap, RelitMeshesNearTheHeroShareDerivedMaterials) {
  WorldApp w;
  w.app.update();
  w.hero({5000, 5000, 0});
  auto& materials = w.world().resource_mut<engine::Assets<engine::StandardMaterial>>();
  const MaterialHandle source = materials.add(engine::StandardMaterial{});
  const Relit relit{source, glm::vec2(5000, 5000), glm::vec3(1.0f), 0.0f};
  const auto spawn = [&](glm::vec2 at) {
    Relit r = relit;
    r.position = at;
    return w.world().spawn(engine::Mesh3d{}, engine::MeshMaterial3d<engine::StandardMaterial>{source}, r);
  };
  const Entity a = spawn({5000, 5000});
  const Entity b = spawn({5040, 5000});
  const Entity far = spawn({5000 + 2401, 5000});
  w.app.update();
  const glm::vec3 light = terrain_light_at(w.map(), 5000, 5000);
  const glm::u8vec3 want = relit_levels(light, 0.0f, glm::vec3(1.0f));
  ASSERT_NE(want, glm::u8vec3(16)) << "the fixture's light is below full";
  EXPECT_EQ(w.world().get<Relit>(a)->levels, want);
  const auto material = [&](Entity e) { return w.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(e)->material; };
  EXPECT_NE(material(a), source);
  ASSERT_EQ(w.world().get<Relit>(b)->levels, want) << "40 units on: the same light";
  EXPECT_EQ(material(a), material(b)) << "same source and levels: one derived material";
  const engine::StandardMaterial* derived = w.material_of(a);
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->base_color, engine::Color::linear_rgba(want.r / 16.0f, want.g / 16.0f, want.b / 16.0f, 1.0f));
  EXPECT_EQ(material(far), source) << "2401 units away: left as it was";
  EXPECT_EQ(w.world().get<Relit>(far)->levels, glm::u8vec3(16));
}

TEST_F(WorldMap, SheenMaterialsMoveOnTheMapsThatHaveThem) {
  // The fire map (folder 5), a chrome map (folder 9 with its type-81 objects) and the shore of
  // folder 25, whose still objects take the glaze.
  data.write_map({.folder = 5, .objects = 4, .model_file = *object_model_path(5, 30)});
  data.write_map({.folder = 9, .objects = 4, .object_type = 81, .model_file = *object_model_path(9, 81)});
  data.write_map({.folder = 25, .objects = 4, .object_type = 5, .model_file = *object_model_path(25, 5), .model_keys = 1});
  WorldApp w;
  w.app.update();
  const auto store = [&]() -> const engine::Assets<engine::StandardMaterial>& {
    return w.world().resource<engine::Assets<engine::StandardMaterial>>();
  };
  const auto drawn = [&](const MaterialHandle& m) {
    for (auto [e, mm] : w.world().query<const engine::MeshMaterial3d<engine::StandardMaterial>>()) {
      if (mm.material == m) return true;
    }
    return false;
  };
  const auto now = [&] { return w.world().resource<engine::Time>().elapsed_secs_f64; };

  w.world().write(ShowMap{4});
  w.app.update();
  ASSERT_EQ(w.map().record.folder, 5u);
  ASSERT_TRUE(w.world().resource<SheenMaterials>().fire);
  const MaterialHandle fire = *w.world().resource<SheenMaterials>().fire;
  const float fire_at = store().get(fire)->uv_transform.translation.x;
  w.app.update();
  EXPECT_NEAR(store().get(fire)->uv_transform.translation.x, -std::fmod(now(), 1.0), 1e-5) << "one width a second";
  EXPECT_NE(store().get(fire)->uv_transform.translation.x, fire_at);

  w.world().write(ShowMap{8});
  w.app.update();
  ASSERT_EQ(w.map().record.folder, 9u);
  const std::vector<MaterialHandle> chrome = w.world().resource<SheenMaterials>().chrome;
  ASSERT_FALSE(chrome.empty());
  EXPECT_TRUE(std::any_of(chrome.begin(), chrome.end(), drawn)) << "the chrome is on the objects";
  w.app.update();
  const float drift = static_cast<float>(std::fmod(now(), 10.0) / 10.0);
  for (const MaterialHandle& m : chrome) {
    EXPECT_NEAR(store().get(m)->uv_transform.translation.x, drift, 1e-5f);
    EXPECT_NEAR(store().get(m)->uv_transform.translation.y, 2.0f * drift, 1e-5f);
  }
  EXPECT_FALSE(w.world().resource<SheenMaterials>().fire) << "the fire layer went with its map";

  w.world().write(ShowMap{24});
  w.app.update();
  ASSERT_EQ(w.map().record.folder, 25u);
  ASSERT_TRUE(w.world().resource<SheenMaterials>().glaze);
  const MaterialHandle glaze = *w.world().resource<SheenMaterials>().glaze;
  EXPECT_TRUE(drawn(glaze));
  for (int i = 0; i < 2; ++i) {
    w.app.update();
    const engine::Color c = store().get(glaze)->base_color;
    EXPECT_NEAR(c.r, 0.3 + 0.1 * std::sin(2.0 * now()), 1e-5);
    EXPECT_EQ(c.a, 0.3f);
  }
}

TEST_F(WorldMap, MapSevensCausticsStepInTheVanillaLookAndCrossfadeInTheEnhancedOne) {
  data.write_map({.folder = 8, .objects = 0, .water = true});
  std::vector<std::string> written;
  std::vector<std::uint8_t> pixels(16 * 16 * 4, 200);
  for (int n = 0; n < 4; ++n) {
    orv::fixtures::put_data_file(data.data(), "Object8/wt0" + std::to_string(n) + ".OZJ",
                                 orv::fixtures::ozj_file(pixels, 16, 16, false), written);
  }
  WorldApp w(0.03);
  w.world().insert_resource(orv::menu::MenuOptions{.enhanced_looks = false});
  w.app.update();
  w.world().write(ShowMap{7});
  w.app.update();
  const Caustics caustics = w.world().resource<Caustics>();
  ASSERT_TRUE(caustics.base && caustics.twin);
  ASSERT_EQ(caustics.frames.size(), 4u);
  std::size_t twin_drawn = 0;
  for (Entity e : w.with<Ground>()) {
    twin_drawn += w.world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(e)->material == *caustics.twin;
  }
  EXPECT_EQ(twin_drawn, 1u) << "the twin overlay is on the ground";
  EXPECT_EQ(log.count("world: caustics crossfade on a twin overlay (enhanced; vanilla steps 25 frames a second)"), 1u);
  EXPECT_EQ(log.count("caustic frames"), 0u) << "the twin's line is the build's only caustics line";
  const auto& store = w.world().resource<engine::Assets<engine::StandardMaterial>>();
  const auto look = [&](const MaterialHandle& m) { return std::pair{store.get(m)->base_color_texture, store.get(m)->base_color.r}; };
  const auto at = [&] { return w.world().resource<engine::Time>().elapsed_secs_f64 * 25.0; };

  // Vanilla: the base shows frame floor(25 t) at full strength, the twin adds nothing.
  std::set<std::size_t> shown;
  for (int i = 0; i < 8; ++i) {
    w.app.update();
    const auto k = static_cast<std::size_t>(std::floor(at())) % 4;
    shown.insert(k);
    EXPECT_EQ(look(*caustics.base), std::pair(std::optional(caustics.frames[k]), 1.0f));
    EXPECT_EQ(look(*caustics.twin).second, 0.0f);
  }
  EXPECT_GT(shown.size(), 2u) << "stepping through the frames";

  // Enhanced: the twin with the next frame fades in as the base fades out.
  w.world().resource_mut<orv::menu::MenuOptions>().enhanced_looks = true;
  std::size_t between = 0;
  for (int i = 0; i < 8; ++i) {
    w.app.update();
    const double t = at();
    const auto k = static_cast<std::size_t>(std::floor(t)) % 4;
    const auto fade = static_cast<float>(t - std::floor(t));
    between += fade > 0.05f && fade < 0.95f ? 1 : 0;
    EXPECT_EQ(look(*caustics.base).first, caustics.frames[k]);
    EXPECT_NEAR(look(*caustics.base).second, 1.0f - fade, 1e-4f);
    EXPECT_EQ(look(*caustics.twin).first, caustics.frames[(k + 1) % 4]);
    EXPECT_NEAR(look(*caustics.twin).second, fade, 1e-4f);
  }
  EXPECT_GT(between, 3u) << "frames between two caustic steps";
}

// The ground's tile quads: texture coordinates of grid x, y times 64 / the texture's width on
// every ground mesh, and in the light passes each corner's added light shared by the two layers
// as 1 - alpha / 255 (layer 0) and alpha / 255 (layer 1).
TEST_F(WorldMap, TileQuadsScaleByTheirTextureAndShareTheLightByLayer) {
  // TileGrass02 (tile 1) four times as wide: one texture repeat spans four tiles.
  std::vector<std::uint8_t> wide(256 * 256 * 4, 200);
  const auto file = orv::fixtures::ozj_file(wide, 256, 256, false);
  std::ofstream(data.data() / "World1" / "TileGrass02.OZJ", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  WorldApp w;
  w.app.update();
  const auto& meshes = w.world().resource<engine::Assets<engine::Mesh>>();
  const auto& images = w.world().resource<engine::Assets<engine::Image>>();
  std::set<std::uint32_t> widths;
  for (Entity e : w.with<Ground>()) {
    const engine::StandardMaterial* m = w.material_of(e);
    ASSERT_TRUE(m && m->base_color_texture);
    const engine::Image* image = images.get(*m->base_color_texture);
    ASSERT_NE(image, nullptr);
    const std::uint32_t width = image->data.width;
    widths.insert(width);
    const float s = 64.0f / static_cast<float>(width);
    const engine::Mesh* mesh = meshes.get(w.world().get<engine::Mesh3d>(e)->mesh);
    ASSERT_TRUE(mesh && mesh->uv0.size() == mesh->positions.size());
    for (std::size_t v = 0; v < mesh->positions.size(); ++v) {
      const glm::vec3 at = mesh->positions[v];
      if (at.z < -100000.0f) continue;  // the far triangle that keeps a layer's bounds
      ASSERT_NEAR(mesh->uv0[v].x, at.x / 100.0f * s, 1e-4f) << width;
      ASSERT_NEAR(mesh->uv0[v].y, at.y / 100.0f * s, 1e-4f) << width;
    }
  }
  EXPECT_EQ(widths, (std::set<std::uint32_t>{64, 256}));

  // A light over the alpha ramp (columns 128 to 191): both layers of each lit tile are passed.
  const glm::vec3 hero{13500.0f, 5000.0f, 0.0f};
  w.hero(hero);
  w.world().resource_mut<TerrainLights>().lights = {FrameLight{hero.x, hero.y, glm::vec3(0.5f, 0.25f, 0.0f), 4.0f}};
  w.app.update();
  const LightPasses& passes = w.world().resource<LightPasses>();
  const auto pass_mesh = [&](std::uint8_t texture) -> const engine::Mesh* {
    const auto it = passes.brightening.find(texture);
    return it == passes.brightening.end() ? nullptr : meshes.get(it->second.mesh);
  };
  const engine::Mesh* upper = pass_mesh(2);  // TileGround01, the alpha layer
  ASSERT_NE(upper, nullptr);
  std::size_t shared = 0;
  for (std::size_t v = 0; v < upper->positions.size(); ++v) {
    const glm::vec2 at = glm::vec2(upper->positions[v]) + glm::vec2(hero);
    if (upper->positions[v].z < -100000.0f) continue;
    const auto cx = static_cast<std::size_t>(std::lround(at.x / 100.0f));
    const auto cy = static_cast<std::size_t>(std::lround(at.y / 100.0f));
    const float a = static_cast<float>(w.map().terrain.alpha[cx + 256 * cy]) / 255.0f;
    for (std::uint8_t base : {std::uint8_t{0}, std::uint8_t{1}}) {
      const engine::Mesh* lower = pass_mesh(base);
      if (!lower) continue;
      for (std::size_t u = 0; u < lower->positions.size(); ++u) {
        if (lower->positions[u].z < -100000.0f || glm::vec2(lower->positions[u]) != glm::vec2(upper->positions[v])) continue;
        const glm::vec4 top = upper->colors[v], bottom = lower->colors[u];
        const glm::vec3 sum = glm::vec3(top) + glm::vec3(bottom);
        EXPECT_NEAR(top.r, sum.r * a, 1e-5f);
        EXPECT_NEAR(bottom.r, sum.r * (1.0f - a), 1e-5f);
        EXPECT_EQ(top.a, 1.0f);
        shared += sum.r > 0.0f ? 1 : 0;
      }
    }
  }
  EXPECT_GT(shared, 20u) << "corners lit on both layers";
}

TEST_F(WorldMap, FrameLightsLightTheGroundOnceUntilTheyChange) {
  WorldApp w;
  w.app.update();
  w.hero({5000, 5000, 0});
  // No lights yet: the list equals the new map's last one (none), so nothing is built or said.
  for (int i = 0; i < 2; ++i) w.app.update();
  EXPECT_TRUE(w.with<LitPass>().empty());
  EXPECT_EQ(log.count("world: frame lights light models at their full sum"), 0u);
  const FrameLight light{5000.0f, 5000.0f, glm::vec3(1.0f, 0.5f, 0.0f), 3.0f};
  w.world().resource_mut<TerrainLights>().lights = {light};
  w.app.update();
  const std::vector<Entity> passes = w.with<LitPass>();
  ASSERT_FALSE(passes.empty());
  EXPECT_FALSE(dynamic_light_empty(w.map().dynamic));
  const glm::vec3 lit = terrain_light_at(w.map(), 5000.0f, 5000.0f);
  bool additive = false, multiply = false;
  for (Entity e : passes) {
    const auto* m = w.material_of(e);
    additive = additive || m->alpha_mode == engine::AlphaMode::Add;
    multiply = multiply || m->alpha_mode == engine::AlphaMode::Multiply;
    EXPECT_TRUE(w.world().has<engine::NoFrustumCulling>(e));
  }
  EXPECT_TRUE(additive);
  EXPECT_TRUE(multiply);
  EXPECT_EQ(log.count("world: frame lights light models at their full sum"), 1u);

  // The same list again: the passes' meshes are left alone.
  const auto* mesh = w.world().get<engine::Mesh3d>(passes.front());
  const std::size_t vertices = w.world().resource<engine::Assets<engine::Mesh>>().get(mesh->mesh)->vertex_count();
  w.world().resource_mut<TerrainLights>().lights = {light};
  w.app.update();
  EXPECT_EQ(w.with<LitPass>(), passes);
  EXPECT_EQ(w.world().resource<engine::Assets<engine::Mesh>>().get(mesh->mesh)->vertex_count(), vertices);
  // No lights: the table empties and the light falls back.
  w.app.update();
  EXPECT_TRUE(dynamic_light_empty(w.map().dynamic));
  EXPECT_LT(terrain_light_at(w.map(), 5000.0f, 5000.0f).r, lit.r);
}

TEST_F(WorldMap, FogFollowsTheBandFromTheHero) {
  const MapRecord sea = *map_record(24);
  FogInputs in{true, &sea, glm::vec3(0.0f), 800.0f, false};
  auto fog = wanted_fog(in);
  ASSERT_TRUE(fog);
  EXPECT_EQ(fog->falloff.start, 950.0f);
  EXPECT_EQ(fog->falloff.end, 1950.0f);
  EXPECT_EQ(fog->color, engine::Color::linear_rgba(30 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f));
  in.nofog = true;
  EXPECT_FALSE(wanted_fog(in));
  const MapRecord castle_map = *map_record(30);
  in.record = &castle_map;
  in.hero = glm::vec3(16100.0f, 18900.0f, 0.0f);
  ASSERT_TRUE(wanted_fog(in)) << "the castle fog holds even with ORV_NOFOG";
  EXPECT_EQ(wanted_fog(in)->falloff.end, 2700.0f);
  in.hero = glm::vec3(16099.9f, 18900.0f, 0.0f);
  EXPECT_FALSE(wanted_fog(in));
  in.in_world = false;
  in.hero = glm::vec3(17000.0f, 19000.0f, 0.0f);
  EXPECT_FALSE(wanted_fog(in));

  // On the camera: on once, kept while nothing changes, off when the map has no band.
  WorldApp w;
  w.app.update();
  const Entity cam = w.world().spawn(engine::Camera3d{}, engine::Transform::from_xyz(0, 0, 500));
  w.hero({0, 0, 0});
  TerrainMap banded = w.map();
  banded.record = sea;
  w.world().insert_resource(std::move(banded));
  w.app.update();
  w.app.update();
  ASSERT_TRUE(w.world().has<engine::DistanceFog>(cam));
  EXPECT_EQ(log.count("world: fog on (650 to 1650 off the eye)"), 1u);
  w.world().resource_mut<TerrainMap>().record = *map_record(0);
  w.app.update();
  EXPECT_FALSE(w.world().has<engine::DistanceFog>(cam));
  EXPECT_EQ(log.count("world: fog off"), 1u);
}

TEST_F(WorldMap, SeaGridFollowsTheHero) {
  WorldApp w;
  w.app.update();
  w.world().resource_mut<TerrainMap>().record = *map_record(24);
  auto& meshes = w.world().resource_mut<engine::Assets<engine::Mesh>>();
  const auto coloured = meshes.add(engine::Mesh{});
  const auto plain = meshes.add(engine::Mesh{});
  w.world().spawn(engine::Mesh3d{coloured}, Sea{1});
  w.world().spawn(engine::Mesh3d{plain}, Sea{0});
  w.hero({12800, 5000, 0});
  w.app.update();
  const auto* c = w.world().resource<engine::Assets<engine::Mesh>>().get(coloured);
  const auto* p = w.world().resource<engine::Assets<engine::Mesh>>().get(plain);
  ASSERT_EQ(c->vertex_count(), kSeaVertices + 1);
  EXPECT_EQ(c->indices.size(), kSeaIndices);
  EXPECT_EQ(c->positions.back(), glm::vec3(12800, 5000, 1100000));
  EXPECT_EQ(p->positions.back().z, 1000000.0f);
  // Columns 227..276 around tile 128: the first vertex's x is 227 x 50, its border fade 0.
  EXPECT_EQ(c->positions.front().x, 227 * 50.0f);
  EXPECT_EQ(c->colors.front().a, 0.0f);
  EXPECT_EQ(p->colors[10 * 50 + 10], glm::vec4(1, 1, 1, 1));
}

TEST_F(WorldMap, DoorsOfFolderThreeSwingOpenAndBack) {
  WorldApp w;  // 0.05 s frames: 1.25 ticks each
  w.app.update();
  w.world().resource_mut<TerrainMap>().record = *map_record(2);
  const MapObject door{glm::quat(1, 0, 0, 0), glm::vec3(1000, 1000, 0), glm::vec3(1.0f), glm::vec3(0.0f), 20, false};
  const Entity e = w.world().spawn(engine::Transform::from_translation(door.translation), door);
  const Entity hero = w.hero({1199, 1000, 0});
  w.app.update();
  const auto yaw = [&] {
    const float a = std::fmod(door_yaw(w.world().get<engine::Transform>(e)->rotation, glm::vec3(0.0f)) + 360.0f, 360.0f);
    return a > 180.0f ? a - 360.0f : a;
  };
  EXPECT_NEAR(yaw(), -60.5f, 1e-3) << "yaw 299.5: 60.5 degrees open";
  std::size_t sounds = 0;
  for (const orv::audio::SfxAt& s : w.world().read<orv::audio::SfxAt>()) sounds += s.path == "Sound/aDoor.wav" ? 1 : 0;
  EXPECT_EQ(sounds, 1u);
  w.world().get_mut<engine::Transform>(hero)->translation = glm::vec3(5000, 5000, 0);
  for (int i = 0; i < 20; ++i) w.app.update();
  EXPECT_NEAR(yaw(), 0.0f, 1e-3) << "turned back, 10 degrees a tick";
}

// Entering the world onto the map loaded at start-up builds nothing, yet the loading screen must
// cover the selection and hold the keys and buttons until the world shows.
TEST_F(WorldMap, EnteringOntoTheLoadedMapRaisesTheLoadingScreenAndHoldsInput) {
  WorldApp w;
  w.world().insert_resource(engine::State<orv::screen::Screen>{orv::screen::Screen::Select});
  w.world().insert_resource(engine::ButtonInput<engine::KeyCode>{});
  w.world().insert_resource(engine::ButtonInput<engine::MouseButton>{});
  w.app.update();
  ASSERT_EQ(w.map().record.map, 0);
  ASSERT_TRUE(w.with<Loading>().empty());
  auto hold_keys = [&] {
    w.world().resource_mut<engine::ButtonInput<engine::KeyCode>>().press(engine::KeyCode::Enter);
    w.world().resource_mut<engine::ButtonInput<engine::MouseButton>>().press(engine::MouseButton::Left);
    w.app.update();
    return w.world().resource<engine::ButtonInput<engine::KeyCode>>().pressed(engine::KeyCode::Enter) ||
           w.world().resource<engine::ButtonInput<engine::MouseButton>>().pressed(engine::MouseButton::Left);
  };
  EXPECT_TRUE(hold_keys()) << "nothing covers the selection yet";

  for (int enter = 0; enter < 2; ++enter) {  // the first entry, then entering again
    w.world().write(orv::screen::RaiseLoading{});
    w.app.update();
    ASSERT_EQ(w.with<Loading>().size(), 1u) << enter;
    const Entity root = w.with<Loading>().front();
    EXPECT_TRUE(w.world().get<engine::BackgroundColor>(root)->color == engine::colors::black);
    EXPECT_EQ(w.world().get<engine::GlobalZIndex>(root)->value, kLoadingZ);
    EXPECT_EQ(*w.world().get<engine::FocusPolicy>(root), engine::FocusPolicy::Block);
    EXPECT_FALSE(hold_keys()) << "held back under the loading screen";
    // Asked again while it stands (the entering flag set again): one more screen each time.
    w.world().write(orv::screen::RaiseLoading{});
    w.app.update();
    EXPECT_EQ(w.with<Loading>().size(), 2u) << enter;

    // The server places the hero on the loaded map: no rebuild and no cover of the switch; the
    // screens lift once the world shows, and the input comes back.
    const std::vector<Entity> ground = w.with<Ground>();
    orv::net::EnteredWorld entered;
    entered.map = 0;
    w.world().write(orv::net::NetEvent{entered});
    w.world().insert_resource(engine::State<orv::screen::Screen>{orv::screen::Screen::Playing});
    w.app.update();
    EXPECT_EQ(w.with<Loading>().size(), 2u);
    EXPECT_EQ(w.with<Ground>(), ground);
    EXPECT_FALSE(hold_keys());
    for (int i = 0; i < 20 && !w.with<Loading>().empty(); ++i) w.app.update();
    EXPECT_FALSE(w.world().alive(root));
    EXPECT_TRUE(w.with<Loading>().empty());
    EXPECT_TRUE(hold_keys());
    w.world().resource_mut<engine::ButtonInput<engine::KeyCode>>().release_all();
    w.world().resource_mut<engine::ButtonInput<engine::MouseButton>>().release_all();
    w.world().insert_resource(engine::State<orv::screen::Screen>{orv::screen::Screen::Select});
  }
}

TEST_F(WorldMap, LoadingScreenFadesOnceTheWorldShowsAndLifts) {
  WorldApp w;
  w.app.update();
  w.world().write(ShowMap{1});
  w.app.update();
  ASSERT_EQ(w.with<Loading>().size(), 1u);
  const Entity root = w.with<Loading>().front();
  // Fetching holds the screen at full black, under a download bar that is full and names the map
  // from its first frame; a map whose data folder is not here is "The map".
  const auto bar_text = [&] {
    std::vector<std::string> texts;
    for (auto [e, text] : w.world().query<const engine::Text>(engine::With<PictureLine>{}, engine::With<FetchBar>{})) {
      texts.push_back(text.text);
    }
    return texts;
  };
  w.world().resource_mut<Fetching>() = Fetching{true, 1};
  w.app.update();
  ASSERT_EQ(w.with<FetchFill>().size(), 1u);
  EXPECT_EQ(w.world().get<engine::Node>(w.with<FetchFill>().front())->width, engine::Val::percent(100));
  EXPECT_EQ(bar_text(), std::vector<std::string>{"Downloading " + std::string(map_record(1)->display_name)});
  ASSERT_EQ(map_record(2)->folder, 3u) << "no World3 in the fixture";
  w.world().resource_mut<Fetching>() = Fetching{true, 2};
  w.app.update();
  EXPECT_EQ(bar_text(), std::vector<std::string>{"Downloading The map"});
  for (int i = 0; i < 30; ++i) w.app.update();
  ASSERT_TRUE(w.world().alive(root));
  EXPECT_EQ(w.world().get<Loading>(root)->fade, 0.0f);
  w.world().resource_mut<Fetching>() = Fetching{};
  w.app.update();
  EXPECT_TRUE(w.with<FetchBar>().empty()) << "the bar goes with the download";
  int frames = 1;
  while (w.world().alive(root) && frames < 40) {
    const auto* bg = w.world().get<engine::BackgroundColor>(root);
    if (frames <= 6) {
      EXPECT_EQ(bg->color.a, 1.0f) << "opaque for 0.3 s";
    }
    w.app.update();
    frames += 1;
  }
  EXPECT_FALSE(w.world().alive(root));
  EXPECT_EQ(frames, 15) << "0.75 s of 0.05 s frames";
  // The download raised a screen of its own, lifted by its own timers in the same frame.
  EXPECT_EQ(log.count("world: loading screen lifted after 0.75s"), 2u);
  const std::vector<float> loads = take_map_load_seconds();
  ASSERT_FALSE(loads.empty());
  EXPECT_NEAR(loads.back(), 0.75f, 1e-3f);
  EXPECT_TRUE(take_map_load_seconds().empty()) << "taking empties the list";
  EXPECT_EQ(loading_alpha(0.3f), 1.0f);
  EXPECT_NEAR(loading_alpha(0.525f), 0.5f, 1e-6);
  const auto box = fit_box(1600, 900, true);
  EXPECT_EQ(box[2], 1600.0f);
  EXPECT_EQ(box[3], 1200.0f);
  EXPECT_EQ(fit_box(1600, 900, false)[2], 1200.0f);
}

}  // namespace
