/*
 * Gives a world test its surroundings in three objects that undo what they did when they go out of
 * scope. The folder object must come first, since it sets process-wide environment variables and
 * writes the map below them; the log object is made before the steps whose messages are to be
 * counted. The app object then fills the stores and adds the plugins, after which the test spawns
 * a hero and steps the app itself.
 */
#pragma once
// A generated game-data folder for the world's ECS tests: ORV_DATA points at it for the test's
// life, the map files are written with the configured keys, and log lines of the world are kept;
// the world plugin in a headless app (no GPU) with the stores it needs.
#include "assets/cache.hpp"
#include "assets/shading/material_extensions.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/defaults/default_plugins.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"
#include "fixtures/test_map.hpp"
#include "orv/terrain/terrain_files.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "world/components.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_plugin.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace world_test {

namespace fs = std::filesystem;

// The environment belongs to the whole process, so an instance changes it for other code running
// at the same time too.
struct DataFolder {
  fs::path dir;
  std::string old_data, old_user;
  bool had_old = false, had_user = false;
  explicit DataFolder(const std::string& name) {
    // The process id keeps test processes running side by side apart. Within one process the name
    // alone tells folders apart, so two live instances need different names.
    dir = fs::temp_directory_path() / ("orv-world-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Data");
    // The value is copied before setenv runs, because setenv may invalidate the pointer from
    // getenv. The flag tells a variable set to an empty text from one that was not set.
    if (const char* v = std::getenv("ORV_DATA")) {
      old_data = v;
      had_old = true;
    }
    if (const char* v = std::getenv("XDG_DATA_HOME")) {
      old_user = v;
      had_user = true;
    }
    ::setenv("ORV_DATA", (dir / "Data").c_str(), 1);
    ::setenv("ORV_OVERLAY", (dir / "Overlay").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "user").c_str(), 1);  // the per-user folder, with its walk maps
  }
  ~DataFolder() {
    if (had_old) ::setenv("ORV_DATA", old_data.c_str(), 1);
    else ::unsetenv("ORV_DATA");
    if (had_user) ::setenv("XDG_DATA_HOME", old_user.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("ORV_OVERLAY");
    fs::remove_all(dir);
  }
  fs::path data() const { return dir / "Data"; }
  // The client's walk-map folder while no install folder is given.
  fs::path maps() const { return dir / "user" / "orv-client" / "maps"; }
  // The settings must hold the terrain keys, since the result is dereferenced as it comes.
  void write_map(const orv::fixtures::TestMapSpec& spec) {
    orv::fixtures::write_test_map(data(), spec, *orv::terrain::terrain_keys_from_settings());
  }
};

// The log layer captures this object's address, so the object must stay where it was built until
// its destructor removes the layer.
struct WorldLines {
  std::mutex mutex;
  std::vector<std::string> lines;
  int id = 0;
  WorldLines() {
    engine::log::init({.filter = "info"});
    id = engine::log::add_layer([this](const engine::log::Record& r) {
      if (r.target != "orv_client::world") return;
      std::lock_guard lock(mutex);
      lines.emplace_back(r.message);
    });
  }
  ~WorldLines() { engine::log::remove_layer(id); }
  // Counts lines, not occurrences: a line holding the part twice adds 1, and an empty part matches
  // each line kept.
  std::size_t count(std::string_view part) {
    std::lock_guard lock(mutex);
    std::size_t n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
};

using engine::Entity;

struct WorldApp {
  engine::App app;
  // The stores go in before the plugins, so they exist for whatever a plugin does while it is
  // added. The screen state starts at Playing directly.
  explicit WorldApp(double step = 0.05) {
    engine::World& w = app.world();
    w.insert_resource(engine::Assets<engine::Mesh>{});
    w.insert_resource(engine::Assets<engine::StandardMaterial>{});
    w.insert_resource(engine::Assets<engine::Image>{});
    w.insert_resource(engine::Assets<orv::assets::AlphaTestMaterial>{});
    w.insert_resource(orv::assets::Cache{});
    w.insert_resource(engine::TimeUpdateStrategy{step});
    w.insert_resource(engine::State<orv::screen::Screen>{orv::screen::Screen::Playing});
    app.add_plugins(engine::TransformPlugin{});
    app.add_plugins(orv::world::WorldPlugin{});
  }
  engine::World& world() { return app.world(); }
  const orv::world::TerrainMap& map() { return world().resource<orv::world::TerrainMap>(); }
  template <class C>
  std::vector<Entity> with() {
    // The entities are copied out first, so the caller may spawn or despawn while walking the
    // list.
    std::vector<Entity> out;
    for (auto [e] : world().query<>(engine::With<C>{})) out.push_back(e);
    return out;
  }
  // Null for an entity without a StandardMaterial component.
  const engine::StandardMaterial* material_of(Entity e) {
    const auto* m = world().get<engine::MeshMaterial3d<engine::StandardMaterial>>(e);
    return m ? world().resource<engine::Assets<engine::StandardMaterial>>().get(m->material) : nullptr;
  }
  Entity hero(glm::vec3 at) { return world().spawn(engine::Transform::from_translation(at), orv::player::Player{}); }
};

}  // namespace world_test
