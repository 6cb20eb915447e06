#pragma once
// A headless world in the world screen with AmbiencePlugin, a flat 256 x 256 map under a root, the
// hero, the hero camera, the asset stores and a game-data folder of small generated files; the
// messages the ambience writes are kept for the test to read.
#include "ambience/ambience.hpp"
#include "ambience/leaves.hpp"
#include "ambience/raven_fx.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/aurora.hpp"
#include "audio_core/sfx.hpp"
#include "effects/model_files.hpp"
#include "effects_core/event_messages.hpp"
#include "engine/core/time.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/render/scene/material.hpp"
#include "fixtures/ozt_writer.hpp"
#include "menu/menu_options.hpp"
#include "player_core/hero_control.hpp"
#include "player_core/orbit_cam.hpp"
#include "ui/toolkit_fixture.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ambience_test {

using namespace orv::ambience;

// What the ambience wrote, gathered after every frame.
struct Seen {
  std::vector<RavenFx> ravens;
  std::vector<orv::audio::SfxAt> sounds;
  std::vector<orv::effects::Mist> mist;
};

inline void gather(engine::World& world) {
  auto& seen = world.init_resource<Seen>();
  for (const RavenFx& m : world.read<RavenFx>()) seen.ravens.push_back(m);
  for (const orv::audio::SfxAt& m : world.read<orv::audio::SfxAt>()) seen.sounds.push_back(m);
  for (const orv::effects::Mist& m : world.read<orv::effects::Mist>()) seen.mist.push_back(m);
}

struct Rig : toolkit_test::Toolkit {
  effects_test::DataFolder data;
  engine::Entity root;
  engine::Entity hero;
  engine::Entity camera;

  explicit Rig(bool enhanced = true) : Toolkit(false) {
    world().init_resource<engine::Assets<engine::Mesh>>();
    world().init_resource<engine::Assets<engine::StandardMaterial>>();
    world().init_resource<engine::Assets<engine::Image>>();
    world().init_resource<engine::Assets<orv::assets::AlphaTestMaterial>>();
    world().init_resource<orv::assets::Cache>();
    orv::menu::MenuOptions options;
    options.enhanced_looks = enhanced;
    world().insert_resource(options);
    app.add_message<orv::world::MapSwitched>();
    app.add_message<orv::audio::SfxAt>();
    app.add_message<orv::effects::Mist>();
    app.add_plugins(AmbiencePlugin{});
    app.add_systems(engine::PostUpdate, gather);
    world().insert_resource(engine::TimeUpdateStrategy{0.04});
    root = world().spawn(engine::Transform{}, engine::Visibility::Inherited);
    hero = world().spawn(orv::player::Player{}, engine::Transform::from_translation({12800, 12800, 0}),
                         engine::Visibility::Inherited, orv::assets::Animated{});
    engine::Transform eye = engine::Transform::from_translation({12800, 13800, 1000});
    camera = world().spawn(orv::player::OrbitCam{}, eye, engine::GlobalTransform{eye.matrix()},
                           engine::Projection::from(engine::PerspectiveProjection{0.6f, 4.0f / 3.0f, 10.0f, 10000.0f}));
    orv::world::TerrainMap map;
    map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
    map.terrain.attributes.assign(orv::terrain::kCells, 0);
    map.root = root;
    world().insert_resource(std::move(map));
  }

  // Enters a map: its number and world folder, then one frame.
  void enter(std::uint16_t number, std::uint32_t folder) {
    auto& map = world().resource_mut<orv::world::TerrainMap>();
    map.record.map = number;
    map.record.folder = folder;
    world().write(orv::world::MapSwitched{});
    go(orv::screen::Screen::Playing);
    frame();
  }
  orv::world::TerrainMap& map() { return world().resource_mut<orv::world::TerrainMap>(); }
  Seen& seen() { return world().init_resource<Seen>(); }
  glm::vec3 hero_at() { return world().get<engine::Transform>(hero)->translation; }
  void move_hero(glm::vec3 to) { world().get_mut<engine::Transform>(hero)->translation = to; }
  template <class C>
  std::size_t count() {
    return with<C>().size();
  }
  template <class C>
  std::vector<std::pair<engine::Entity, C>> all() {
    std::vector<std::pair<engine::Entity, C>> out;
    for (auto [e, c] : world().query<const C>()) out.emplace_back(e, c);
    return out;
  }
  // A 4 x 4 texture at a game path (OZT or OZJ by its extension).
  void texture(const std::string& path, std::uint32_t side = 4) {
    if (path.ends_with(".OZT"))
      data.write(path, orv::fixtures::ozt_file(effects_test::solid_rgba(side, side, 200, 200, 255), side, side));
    else
      data.white_texture(path, side);
  }
  // A one-bone model with one small square.
  void model(const std::string& path) {
    data.model(path, effects_test::model_of({effects_test::square("m.jpg", {0, 0, 0}, 10)}));
  }
};

}  // namespace ambience_test
