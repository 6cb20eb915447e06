/*
 * Lets a test run single fire systems against real files on disk without starting an app. The
 * constructor writes the textures, points the environment at them and fills the world with the
 * resources the systems use. A test then places spots under the map root, steps chosen systems
 * with a frame length of its own, and collects the resulting particles by component type. The
 * environment variables belong to the whole process, so two rigs must not live at once.
 */
#pragma once
// A small world for the fire systems: a game-data folder with small effect textures, the asset
// stores, a map root, one 3D camera, the hero and frames of a chosen length.
#include "assets/cache.hpp"
#include "assets/shading/materials.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "fire/fire_parts.hpp"
#include "fixtures/ozj_writer.hpp"
#include "player_core/hero_control.hpp"
#include "world/terrain/terrain_map.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orv::fire::test {

namespace fs = std::filesystem;

struct FireRig {
  engine::World world;
  engine::Entity root;
  engine::Entity hero;
  fs::path dir;

  FireRig() {
    // The test's name and the process id keep parallel runs out of each other's folders. There is
    // no current test outside a running one, so the rig can't be built as a global.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(::testing::TempDir()) / ("orv_fire_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir);
    setenv("ORV_DATA", (dir / "Data").c_str(), 1);
    setenv("ORV_OVERLAY", (dir / "Overlay").c_str(), 1);
    // A value inherited from the shell could otherwise bring in data from outside this folder.
    unsetenv("ORV_BUNDLE_DATA");
    for (const char* t : {"Effect/Fire01.OZJ", "Effect/firehik01.OZJ", "Effect/firehik02.OZJ", "Effect/firehik03.OZJ",
                          "Effect/flare01.OZJ", "Effect/fantaF.OZJ", "Effect/smoke01.OZJ", "Object8/drop01.OZJ"}) {
      // The width of 8 is part of the tests' arithmetic: particle scales are checked as 8 times
      // the size.
      texture(t, 8, 4);
    }
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    world.insert_resource(engine::Time{});
    world.init_resource<Look>();
    world.init_resource<Pyres>();
    world.init_resource<Sparks>();
    world.init_resource<Bubbles>();
    root = world.spawn(engine::Transform{}, engine::GlobalTransform{});
    world::TerrainMap map;
    map.root = root;
    world.insert_resource(std::move(map));
    world.spawn(engine::Camera3d{}, engine::GlobalTransform{});
    hero = world.spawn(engine::Transform{}, player::Player{});
  }
  ~FireRig() {
    unsetenv("ORV_DATA");
    unsetenv("ORV_OVERLAY");
    fs::remove_all(dir);
  }
  // Writes an opaque white picture. The stream is a temporary, so the file is flushed and closed
  // when the statement ends and can be read at once.
  void texture(const std::string& relative, std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
    const auto bytes = fixtures::ozj_file(rgba, w, h, false);
    const fs::path path = dir / "Data" / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  template <class Spot>
  engine::Entity spot(Spot component, glm::vec3 at) {
    return world.spawn(engine::Transform::from_translation(at), engine::GlobalTransform{}, std::move(component),
                       engine::ChildOf{root});
  }
  // One frame of `seconds` through the given systems, in order, each one's commands applied.
  void frame(float seconds, std::initializer_list<void (*)(engine::World&)> systems) {
    auto& time = world.resource_mut<engine::Time>();
    // The clock moves before the systems run, so the first frame already sees `seconds` elapsed,
    // not zero.
    time.delta_secs = seconds;
    time.elapsed_secs += seconds;
    time.elapsed_secs_f64 += seconds;
    for (auto* s : systems) {
      world.run_system(s);
      // Applies the queued spawns and despawns, so the next system in the list and the test itself
      // see them.
      world.flush();
    }
  }
  template <class P>
  std::vector<engine::Entity> all() {
    // Returning a copy of the ids lets callers despawn entities while they loop over the result.
    std::vector<engine::Entity> out;
    for (auto [e, p] : world.query<const P>()) out.push_back(e);
    return out;
  }
  // The entity must carry a material whose handle is still in the store, as neither pointer is
  // checked. The reference points into that store.
  const engine::StandardMaterial& material_of(engine::Entity e) {
    const auto* m = world.get<engine::MeshMaterial3d<engine::StandardMaterial>>(e);
    return *world.resource<engine::Assets<engine::StandardMaterial>>().get(m->material);
  }
};

}  // namespace orv::fire::test
