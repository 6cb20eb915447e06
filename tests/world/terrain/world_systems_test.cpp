// The small per-frame world systems on the running plugin: object relighting and its records,
// bobbing objects, the ground rebuild, near and far meshes, curtains, sliding tiles, the
// ground-hiding log, the blended materials kept out of the fog, and a ground light pass rewritten
// in place.
#include "../world_fixture.hpp"

#include "assets/asset_context.hpp"
#include "engine/asset/asset_plugin.hpp"
#include "engine/render/scene/visibility.hpp"
#include "engine/ui/node.hpp"
#include "menu/menu_options.hpp"
#include "world/components.hpp"
#include "world/maps/loading_screen.hpp"
#include "world/objects/object_entities.hpp"
#include "world/objects/object_looks.hpp"
#include "world/objects/object_tables.hpp"
#include "world/terrain/frame_lights.hpp"
#include "world/terrain/ground.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using namespace orv::world;
using namespace world_test;

class WorldSystems : public ::testing::Test {
 protected:
  DataFolder data{"systems"};
  WorldLines log;
  void SetUp() override {
    data.write_map({.folder = 1, .objects = 0, .water = true});                       // map 0
    data.write_map({.folder = 2, .objects = 0, .model_file = "", .pictures = false});  // map 1
  }
};

std::vector<glm::vec4> overlay_colours(WorldApp& w, const Overlay& overlay) {
  const engine::Mesh* m = w.world().resource<engine::Assets<engine::Mesh>>().get(overlay.mesh);
  return m ? m->colors : std::vector<glm::vec4>{};
}

// Object relighting: the objects on lit tiles and on the hovered object's tile are the candidates,
// a seat glows 0.2 above its ground light (1.5 while the pointer is on it), one additive overlay
// per texture carries them, and the strongest burst is reported once the lights are gone.
TEST_F(WorldSystems, RelightObjectsOverlaysTheLitObjectsAndTheHoveredSeat) {
  WorldApp w;
  w.app.update();
  w.hero({3000.0f, 3000.0f, 0.0f});
  const glm::vec3 seat_at{3050.0f, 3050.0f, 0.0f};  // tile (30, 30), far from the light
  const glm::vec3 lit_at{1050.0f, 1050.0f, 0.0f};   // tile (10, 10), under the light
  const glm::vec3 dark_at{6050.0f, 6050.0f, 0.0f};  // tile (60, 60)
  const glm::vec3 ground = terrain_light_at(w.map(), seat_at.x, seat_at.y);
  ASSERT_LE(std::max({ground.r, ground.g, ground.b}), 1.0f);
  RelitObjects relit;
  // A flat-lying triangle (normals of no length: shade 0.4) for every type.
  const RelitMesh tri{{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)},
                      {{0, 0}, {1, 0}, {0, 1}}, "Object1/stone.jpg"};
  const std::uint16_t seat = 6, stone = 30;  // folder 1's type 6 is a seat
  relit.meshes[seat] = {tri};
  relit.meshes[stone] = {tri};
  relit.objects = {{{}, {0}, seat_at, 1.0f, ground, 0.0f, seat},
                   {{}, {0}, lit_at, 1.0f, glm::vec3(0.0f), 0.0f, stone},
                   {{}, {0}, dark_at, 1.0f, glm::vec3(0.0f), 0.0f, stone}};
  relit.by_tile = {{{30, 30}, {0}}, {{10, 10}, {1}}, {{60, 60}, {2}}};
  w.world().insert_resource(std::move(relit));
  w.world().resource_mut<TerrainLights>().lights = {{1050.0f, 1050.0f, glm::vec3(1.0f), 2.0f}};
  w.world().insert_resource(HoveredOperate{seat_at});
  w.app.update();

  const RelitObjects& now = w.world().resource<RelitObjects>();
  ASSERT_EQ(now.overlays.size(), 1u);
  const Overlay overlay = now.overlays.at("Object1/stone.jpg");
  EXPECT_TRUE(w.world().has<MapPart>(overlay.entity));
  EXPECT_TRUE(w.world().has<engine::NoFrustumCulling>(overlay.entity));
  EXPECT_EQ(w.world().get<engine::ChildOf>(overlay.entity)->parent, w.map().root);
  const engine::StandardMaterial* material = w.material_of(overlay.entity);
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->alpha_mode, engine::AlphaMode::Add);
  EXPECT_EQ(material->depth_bias, 3.0f);
  std::vector<glm::vec4> colours = overlay_colours(w, overlay);
  // The seat and the lit stone (the dark stone is no candidate), then the batch mesh's far triangle.
  ASSERT_EQ(colours.size(), 6u + 3u);
  for (int v = 0; v < 3; ++v) EXPECT_NEAR(colours[static_cast<std::size_t>(v)].r, 1.5f * 0.4f, 1e-4f) << "the hovered seat";
  EXPECT_GT(colours[3].r, 0.0f) << "the stone under the light";

  // The pointer moves off the seat (onto the same tile) while the light stays: the seat keeps
  // its small glow.
  w.world().resource_mut<TerrainLights>().lights = {{1050.0f, 1050.0f, glm::vec3(1.0f), 2.0f}};
  w.world().insert_resource(HoveredOperate{seat_at + glm::vec3(1.0f, 0.0f, 0.0f)});
  w.app.update();
  colours = overlay_colours(w, overlay);
  ASSERT_EQ(colours.size(), 6u + 3u);
  EXPECT_NEAR(colours[0].r, 0.2f * 0.4f, 1e-4f);
  EXPECT_EQ(w.world().resource<RelitObjects>().overlays.size(), 1u) << "the overlay's mesh is replaced in place";
  EXPECT_EQ(log.count("world: dynamic light on up to"), 0u);

  // Lights and pointer gone: the burst is reported once, with its largest count and addition.
  w.world().insert_resource(HoveredOperate{});
  w.app.update();
  w.app.update();
  EXPECT_EQ(log.count("world: dynamic light on up to 2 objects, up to +1.50"), 1u);
  EXPECT_EQ(log.count("world: dynamic light on up to"), 1u);
  EXPECT_TRUE(w.world().alive(overlay.entity)) << "kept with an empty mesh until the map changes";
}

// The object pass records every still per-instance object it can relight, in object order, and
// indexes it by the tile under it.
TEST_F(WorldSystems, TheObjectPassRecordsTheRelitObjectsByTile) {
  data.write_map({.folder = 1, .objects = 6, .model_keys = 1});  // map 0 again: still stones
  WorldApp w;
  w.app.update();
  const RelitObjects& relit = w.world().resource<RelitObjects>();
  ASSERT_EQ(relit.objects.size(), 6u);
  ASSERT_TRUE(relit.meshes.contains(30));
  EXPECT_FALSE(relit.meshes.at(30).empty());
  std::set<std::uint32_t> indexed;
  for (std::uint32_t i = 0; i < relit.objects.size(); ++i) {
    const RelitObject& o = relit.objects[i];
    EXPECT_EQ(o.type, 30);
    EXPECT_FALSE(o.meshes.empty());
    const auto tile = relit.by_tile.find({static_cast<std::int32_t>(o.position.x / 100.0f),
                                          static_cast<std::int32_t>(o.position.y / 100.0f)});
    ASSERT_NE(tile, relit.by_tile.end()) << "object " << i;
    EXPECT_NE(std::find(tile->second.begin(), tile->second.end(), i), tile->second.end());
    indexed.insert(tile->second.begin(), tile->second.end());
  }
  EXPECT_EQ(indexed.size(), 6u);
  EXPECT_TRUE(relit.overlays.empty());
  EXPECT_EQ(relit.burst_count, 0u);
  EXPECT_EQ(log.count("6 objects (0 animated, 0 relit)"), 1u) << "no flicker light reaches them: no relit meshes";
}

// A light pass is rewritten in place while its mesh stands; a pass whose mesh is gone is a broken
// world, which ends the client.
TEST_F(WorldSystems, ALightPassIsRewrittenInPlaceAndEndsTheClientWithoutItsMesh) {
  WorldApp w;
  w.app.update();
  auto ctx = orv::assets::asset_context(w.world(), "test");
  ASSERT_TRUE(ctx);
  auto cmd = w.world().commands();
  TileBatch batch;
  batch.positions.assign(3, glm::vec3(1.0f));
  batch.uvs.assign(3, glm::vec2(0.0f));
  batch.colours.assign(3, glm::vec4(1.0f));
  const PassEntity made = build_batch_mesh(cmd, *ctx, batch, std::nullopt, glm::vec3(0.0f), tile_material_plain, w.map().root);
  const PassEntity again = build_batch_mesh(cmd, *ctx, TileBatch{}, made, glm::vec3(5.0f), tile_material_plain, w.map().root);
  EXPECT_EQ(again.mesh, made.mesh);
  EXPECT_EQ(ctx->meshes.get(made.mesh)->positions, std::vector<glm::vec3>(3, glm::vec3(0.0f))) << "the empty batch's mesh";
  ctx->meshes.remove(made.mesh);
  EXPECT_DEATH(build_batch_mesh(cmd, *ctx, batch, made, glm::vec3(0.0f), tile_material_plain, w.map().root), "");
}

// On folder 32 the type-27 objects bob about their rest height; objects 10 / 0.031 units apart
// along y share the phase; other types and other folders stay still.
TEST_F(WorldSystems, FloatingObjectsOfFolderThirtyTwoBob) {
  WorldApp w;
  w.app.update();
  const auto object = [&](glm::vec3 at, std::uint16_t type) {
    MapObject mo;
    mo.translation = at;
    mo.type = type;
    return w.world().spawn(mo, engine::Transform::from_translation(at));
  };
  const Entity a = object({1000, 2000, 300}, 27);
  const Entity b = object({1000, 2000 + 10.0f / 0.031f, 300}, 27);
  const Entity other = object({1000, 2000, 300}, 26);
  const auto z = [&](Entity e) { return w.world().get<engine::Transform>(e)->translation.z; };
  w.app.update();
  EXPECT_EQ(z(a), 300.0f) << "folder 1: nothing floats";
  w.world().resource_mut<TerrainMap>().record.folder = 32;
  for (int i = 0; i < 5; ++i) w.app.update();
  const float t = w.world().resource<engine::Time>().elapsed_secs;
  const float p = std::fmod(0.013f * 1000 + 0.031f * 2000, 10.0f);
  const float d = t * 1000.0f * 0.0024f;
  EXPECT_NEAR(z(a), 300.0f + 3.125f * (std::cos(p) - std::cos(p + d)), 1e-3f);
  EXPECT_NE(z(a), 300.0f);
  EXPECT_NEAR(z(b), z(a), 2e-3f);
  EXPECT_EQ(z(other), 300.0f);
}

// The near or far mesh is chosen again only once the hero has walked 100 units from the point of
// the last choice; at 2,400 units or more the far mesh is taken.
TEST_F(WorldSystems, WakeMeshesAreChosenAgainAfterAHundredUnitsOfWalk) {
  WorldApp w;
  w.app.update();
  auto& meshes = w.world().resource_mut<engine::Assets<engine::Mesh>>();
  const MeshHandle near = meshes.add(engine::Mesh{});
  const MeshHandle far = meshes.add(engine::Mesh{});
  const Entity hero = w.hero({2350.0f, 0.0f, 0.0f});
  const Entity object = w.world().spawn(engine::Mesh3d{far}, Wake{near, far, glm::vec2(0.0f)});
  const auto walk_to = [&](float x) {
    w.world().get_mut<engine::Transform>(hero)->translation.x = x;
    w.app.update();
    return w.world().get<engine::Mesh3d>(object)->mesh;
  };
  EXPECT_EQ(walk_to(2350.0f), near);
  EXPECT_EQ(walk_to(2449.0f), near) << "99 units from the last choice: no new one";
  EXPECT_EQ(walk_to(2450.0f), far) << "100 units: chosen again";
  EXPECT_EQ(walk_to(2400.0f), far) << "50 units back: no new choice";
  EXPECT_EQ(walk_to(2300.0f), near);
  EXPECT_EQ(walk_to(2400.0f), far) << "exactly 2,400 units: the far mesh";
}

// A curtain stretches while the enhanced looks are on; switched off, one line says so and the
// curtain is held still at its level colour with the identity texture transform.
TEST_F(WorldSystems, CurtainsStretchWithTheEnhancedLooksAndHoldStillWithout) {
  WorldApp w;
  w.world().insert_resource(orv::menu::MenuOptions{.enhanced_looks = true});
  w.app.update();
  const MaterialHandle material =
      w.world().resource_mut<engine::Assets<engine::StandardMaterial>>().add(engine::StandardMaterial{});
  MovingLook curtain;
  curtain.material = material;
  curtain.base = {0.5f, 0.25f, 1.0f};
  curtain.phase_degrees = 22.5f;
  curtain.curtain = true;
  w.world().insert_resource(MovingLooks{{curtain}});
  const auto look = [&] { return *w.world().resource<engine::Assets<engine::StandardMaterial>>().get(material); };
  w.app.update();
  w.app.update();
  EXPECT_EQ(log.count("world: enhanced looks move (enhanced)"), 1u);
  const float z = curtain_stretch(22.5f, w.world().resource<engine::Time>().elapsed_secs * 1000.0f);
  EXPECT_NEAR(look().uv_transform.matrix[1][1], z, 1e-5f);
  EXPECT_NEAR(look().uv_transform.translation.y, 1.0f - z, 1e-5f);
  EXPECT_EQ(look().uv_transform.matrix[0][0], 1.0f);

  w.world().resource_mut<orv::menu::MenuOptions>().enhanced_looks = false;
  w.app.update();
  w.app.update();
  EXPECT_EQ(log.count("world: enhanced looks held still (vanilla)"), 1u);
  EXPECT_EQ(look().uv_transform, engine::UvTransform{});
  EXPECT_EQ(look().base_color, engine::Color::linear_rgba(0.5f, 0.25f, 1.0f, 1.0f));
}

// The tile editing's rebuild flag: the ground is built anew once and the flag is cleared.
TEST_F(WorldSystems, TheGroundIsRebuiltOnceWhenItsTilesChange) {
  WorldApp w;
  w.app.update();
  const std::vector<Entity> before = w.with<Ground>();
  ASSERT_FALSE(before.empty());
  w.world().resource_mut<TerrainMap>().terrain.changed = true;
  w.app.update();
  EXPECT_FALSE(w.map().terrain.changed);
  for (Entity e : before) EXPECT_FALSE(w.world().alive(e));
  const std::vector<Entity> after = w.with<Ground>();
  EXPECT_EQ(after.size(), before.size());
  for (Entity e : after) EXPECT_EQ(w.world().get<engine::ChildOf>(e)->parent, w.map().root);
  w.app.update();
  EXPECT_EQ(w.with<Ground>(), after) << "built once";
}

// The water batch keeps its texture coordinates as built and a phase of x / 100 per vertex; the
// ripple moves each v by sin(5 w + phase) x 0.02 with phase = 2 t mod 2 pi, and writes the clock
// line only while ORV_WATER_AT is set, whatever it holds.
TEST_F(WorldSystems, WaterRipplesFromTheBuiltCoordinatesAndTheClockLineFollowsTheSwitch) {
  ::unsetenv("ORV_WATER_AT");
  WorldApp w;
  w.app.update();
  std::vector<Entity> water;
  for (auto [e, ripple] : w.world().query<const Ripple>()) water.push_back(e);
  ASSERT_EQ(water.size(), 1u) << "the map's one water batch";
  EXPECT_EQ(log.count("world: water ripples over "), 1u);
  const Ripple ripple = *w.world().get<Ripple>(water.front());
  const auto mesh = [&] {
    return w.world().resource<engine::Assets<engine::Mesh>>().get(w.world().get<engine::Mesh3d>(water.front())->mesh);
  };
  ASSERT_EQ(ripple.phases.size(), mesh()->positions.size());
  ASSERT_EQ(ripple.base_uvs.size(), ripple.phases.size());
  for (std::size_t i = 0; i < ripple.phases.size(); ++i) EXPECT_EQ(ripple.phases[i], mesh()->positions[i].x / 100.0f);

  for (int i = 0; i < 3; ++i) w.app.update();  // frames of 0.05 s: a ripple on each
  const double t = w.world().resource<engine::Time>().elapsed_secs_f64;
  const float phase = static_cast<float>(std::fmod(2.0 * t, 2.0 * 3.14159265358979));
  for (std::size_t i = 0; i < ripple.phases.size(); i += 97) {
    EXPECT_EQ(mesh()->uv0[i].x, ripple.base_uvs[i].x);
    EXPECT_NEAR(mesh()->uv0[i].y, ripple.base_uvs[i].y + std::sin(5.0f * ripple.phases[i] + phase) * 0.02f, 1e-4f) << i;
  }
  EXPECT_EQ(log.count("world: water clock"), 0u);
  ::setenv("ORV_WATER_AT", "soon", 1);  // no number: the clock keeps its time, the lines come
  for (int i = 0; i < 12; ++i) w.app.update();
  ::unsetenv("ORV_WATER_AT");
  EXPECT_EQ(log.count("world: water clock"), 2u) << "one line every 0.5 s of clock";
  for (int i = 0; i < 12; ++i) w.app.update();
  EXPECT_EQ(log.count("world: water clock"), 2u);
}

// The water tiles slide one texture per period: 20 s on most maps, the other way on map 30.
TEST_F(WorldSystems, WaterTilesSlideAlongUByThePeriodOfTheMap) {
  WorldApp w(0.5);
  w.app.update();
  ASSERT_TRUE(w.world().has_resource<SlidingTileMaterials>());
  const std::vector<MaterialHandle> sliding = w.world().resource<SlidingTileMaterials>().materials;
  ASSERT_FALSE(sliding.empty());
  const auto offset = [&] {
    return w.world().resource<engine::Assets<engine::StandardMaterial>>().get(sliding.front())->uv_transform.translation;
  };
  const auto now = [&] { return w.world().resource<engine::Time>().elapsed_secs_f64; };
  while (now() < 10.0) w.app.update();
  ASSERT_NEAR(now(), 10.0, 1e-9);
  EXPECT_NEAR(offset().x, 0.5f, 1e-6f) << "at 10 s of 20";
  EXPECT_EQ(offset().y, 0.0f);
  w.world().resource_mut<TerrainMap>().record.map = 30;
  w.app.update();
  EXPECT_NEAR(offset().x, -(10.5 / 20.0), 1e-6f);
}

// The ground-hiding log: a line when the switch changes, and again when new ground is hidden
// after a map switch; none while nothing changes.
TEST_F(WorldSystems, HidingTheGroundLogsEachChangeAndTheNextMapsGround) {
  WorldApp w;
  w.app.update();
  const std::size_t meshes = w.with<Ground>().size();
  ASSERT_GT(meshes, 0u);
  w.world().resource_mut<GroundHidden>().hidden = true;
  w.app.update();
  w.app.update();
  EXPECT_EQ(log.count(fmt::format("world: ground hidden ({} meshes)", meshes)), 1u);
  for (Entity e : w.with<Ground>()) EXPECT_EQ(*w.world().get<engine::Visibility>(e), engine::Visibility::Hidden);
  w.world().write(ShowMap{1});
  w.app.update();
  w.app.update();
  const std::size_t next = w.with<Ground>().size();
  EXPECT_EQ(log.count("world: ground hidden"), 2u);
  EXPECT_EQ(log.count(fmt::format("world: ground hidden ({} meshes)", next)), meshes == next ? 2u : 1u);
  w.world().resource_mut<GroundHidden>().hidden = false;
  w.app.update();
  w.app.update();
  EXPECT_EQ(log.count(fmt::format("world: ground drawn ({} meshes)", next)), 1u);
  EXPECT_EQ(log.count("world: ground"), 3u);
}

// On a map with a fog band the additive, multiplying and premultiplied materials lose their fog
// as they are added; blended ones keep it, and so does everything on a map without a band.
TEST_F(WorldSystems, BlendedMaterialsTakeNoFogOnAFoggedMap) {
  WorldApp w;
  engine::init_asset<engine::StandardMaterial>(w.app);  // the store's change messages
  w.app.update();
  w.world().resource_mut<TerrainMap>().record.fog_band = FogBand{500.0f, 1500.0f, {10, 20, 30}};
  auto& store = w.world().resource_mut<engine::Assets<engine::StandardMaterial>>();
  const auto with_mode = [&](engine::AlphaMode mode) {
    engine::StandardMaterial m;
    m.alpha_mode = mode;
    return store.add(m);
  };
  const MaterialHandle add = with_mode(engine::AlphaMode::Add);
  const MaterialHandle mul = with_mode(engine::AlphaMode::Multiply);
  const MaterialHandle pre = with_mode(engine::AlphaMode::Premultiplied);
  const MaterialHandle blend = with_mode(engine::AlphaMode::Blend);
  w.app.update();
  w.app.update();
  const auto fogged = [&](const MaterialHandle& h) {
    return w.world().resource<engine::Assets<engine::StandardMaterial>>().get(h)->fog_enabled;
  };
  EXPECT_FALSE(fogged(add));
  EXPECT_FALSE(fogged(mul));
  EXPECT_FALSE(fogged(pre));
  EXPECT_TRUE(fogged(blend));

  w.world().resource_mut<TerrainMap>().record.fog_band.reset();
  const MaterialHandle later = w.world().resource_mut<engine::Assets<engine::StandardMaterial>>().add(
      engine::StandardMaterial{.alpha_mode = engine::AlphaMode::Add});
  w.app.update();
  w.app.update();
  EXPECT_TRUE(fogged(later)) << "no band: the material keeps its fog";
}

}  // namespace
