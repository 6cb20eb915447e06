/*
 * Keeps models, map and network traffic in memory for tests of the hero's code. HeroWorld's SetUp
 * sets ORV_DATA before it puts its models, because put makes the cache key from paths::data_dir()
 * at the moment of the call. The first put also brings the cache into the world, through cache().
 * TestSession and flat_map depend on none of this and work without the fixture.
 */
#pragma once
// A world for the hero's systems: a flat map, asset stores with small models, a session whose
// sent packets the test reads, and the hero spawned as at start-up.
#include "assets/asset_context.hpp"
#include "assets/shading/material_extensions.hpp"
#include "engine/core/world.hpp"
#include "engine/os/channel.hpp"
#include "engine/render/scene/mesh.hpp"
#include "net/server.hpp"
#include "orv/models/bmd_files.hpp"
#include "orv/models/bmd_model.hpp"
#include "orv/terrain/terrain.hpp"
#include "paths/folders.hpp"
#include "world/terrain/terrain_map.hpp"
#include "support/recording_session.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orv::player::test {

// `bones` bones at the origin, one key per action, and one triangle on bone 0 reaching `height`.
inline bmd::SharedBmd triangle_model(std::size_t bones, std::uint32_t actions = 1, float height = 0.0f) {
  auto m = std::make_shared<bmd::BmdModel>();
  // With two actions the last values are 0 and 1, one for each key a bone gets below.
  for (std::uint32_t a = 0; a < actions; ++a) m->actions.push_back({1, false, a});
  for (std::size_t b = 0; b < bones; ++b) {
    bmd::BmdBone bone;
    bone.parent = -1;
    bone.keys.assign(actions, bmd::BoneKey{});
    m->bones.emplace_back(std::move(bone));
  }
  bmd::BmdMesh mesh;
  mesh.vertices = {{0, {0, 0, 0}}, {0, {1, 0, 0}}, {0, {0, 1, height}}};
  mesh.normals = {{0, {0, 0, 1}}};
  mesh.uvs = {{0, 0}, {1, 0}, {0, 1}};
  mesh.corners = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}};
  // The highest vertex, normal and uv index used in the corners; it has to follow when a corner is
  // added.
  mesh.corner_max = {2, 0, 2};
  mesh.texture_name = "skin.jpg";
  m->meshes.push_back(std::move(mesh));
  return m;
}

inline world::TerrainMap flat_map(std::uint16_t map_number, engine::Entity root) {
  world::TerrainMap map;
  map.record.map = map_number;
  map.terrain.heights.assign(terrain::kCells, 0.0f);
  // Tile (x, y) is cell x + 256 * y, so a test marks tile (132, 120) at cell 30852.
  map.terrain.attributes.assign(terrain::kCells, 0);
  map.root = root;
  return map;
}

// A session that is online and keeps what is sent.
struct TestSession {
  engine::Receiver<net::Packet> out;
  std::shared_ptr<net::SessionShared> shared;
  net::Server server;
  // Members are built in declaration order, so out and shared must stay above server, whose
  // initializer uses them.
  TestSession() : server(test_support::recording_server(out, shared)) {}
  std::vector<net::Packet> sent() { return test_support::drain(out); }
};

class HeroWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ORV_DATA", (std::string(::testing::TempDir()) + "/orv_player_no_data").c_str(), 1);
    put("Player/player.bmd", triangle_model(48, 2));
    for (const char* part : {"Helm", "Armor", "Pant", "Glove", "Boot"})
      put(std::string("Player/") + part + "Class01.bmd", triangle_model(1));
  }
  void TearDown() override { unsetenv("ORV_DATA"); }

  // A second put on the same path replaces the model.
  bmd::SharedBmd put(const std::string& path, bmd::SharedBmd model) {
    cache().models.models[(paths::data_dir() / path).string()] = model;
    return model;
  }
  assets::Cache& cache() {
    // The Cache stands for the four stores too: if a test inserts its own Cache first, none of
    // them is added here.
    if (!w.has_resource<assets::Cache>()) {
      w.init_resource<engine::Assets<engine::Mesh>>();
      w.init_resource<engine::Assets<engine::StandardMaterial>>();
      w.init_resource<engine::Assets<engine::Image>>();
      w.init_resource<engine::Assets<assets::AlphaTestMaterial>>();
      w.init_resource<assets::Cache>();
    }
    return w.resource_mut<assets::Cache>();
  }

  engine::World w;
};

}  // namespace orv::player::test
