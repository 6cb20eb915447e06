// The hero's frame with 300 actors in view: the player plugin's systems (click handling with the
// button held, so the cursor's ground ray is marched and the walk re-planned every frame the tile
// changes; walking with step packets and echoes; the orbit camera; the hero's server messages)
// and the combat plugin's (the hovered actor's ray and box tests against every actor, its
// outline, the cursor choice, attacks, arrows, combat messages) on a flat map, the cursor
// sweeping across the ground.
//
//   BM_HeroFrame/<actors>   one app update
#include "actors/actor.hpp"
#include "combat/combat_plugin.hpp"
#include "engine/core/app.hpp"
#include "engine/core/state.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/scene/camera.hpp"
#include "engine/window/window.hpp"
#include "net/events.hpp"
#include "orv/terrain/terrain.hpp"
#include "player/player_plugin.hpp"
#include "player_core/hero_control.hpp"
#include "screen/screen.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/world_state.hpp"

#include <benchmark/benchmark.h>

namespace {

void BM_HeroFrame(benchmark::State& state) {
  engine::log::init({.filter = "warn"});
  engine::App app;
  engine::World& w = app.world();
  w.insert_resource(engine::TimeUpdateStrategy{0.016});
  orv::world::TerrainMap map;
  map.terrain.heights.assign(orv::terrain::kCells, 0.0f);
  map.terrain.attributes.assign(orv::terrain::kCells, 0);
  w.insert_resource(std::move(map));
  app.add_plugins(engine::InputPlugin{});
  app.add_message<orv::net::NetEvent>();
  app.add_message<orv::world::MapSwitched>();
  orv::screen::init_screen_state(app);
  app.add_plugins(orv::player::PlayerPlugin{});
  app.add_plugins(orv::combat::CombatPlugin{});
  engine::Window window;
  window.resolution.physical_width = 1280;
  window.resolution.physical_height = 720;
  window.cursor_position = glm::vec2(640.0f, 200.0f);
  const engine::Entity win = w.spawn(std::move(window), engine::PrimaryWindow{});
  orv::player::Player hero;
  hero.tile = {128, 128};
  w.spawn(std::move(hero), engine::Transform::from_xyz(12850.0f, 12850.0f, 0.0f));
  engine::PerspectiveProjection p;
  p.aspect_ratio = 1280.0f / 720.0f;
  engine::ComputedCamera computed;
  computed.valid = true;
  computed.target_size = {1280, 720};
  computed.viewport_size = {1280, 720};
  computed.clip_from_view = engine::projection_matrix(engine::Projection::from(p));
  const engine::Transform eye =
      engine::Transform::from_xyz(13800.0f, 1200.0f, -12000.0f).looking_at({12850.0f, 0.0f, -12850.0f}, {0, 1, 0});
  w.spawn(engine::Camera3d{}, engine::Camera{}, engine::Projection::from(p), computed,
          engine::GlobalTransform{eye.matrix()});
  orv::actors::Actors registry;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    orv::actors::Actor a;
    a.index = static_cast<std::uint16_t>(1000 + i);
    a.tile = {static_cast<std::int32_t>(110 + i % 36), static_cast<std::int32_t>(110 + i / 36)};
    registry.by_index[a.index] =
        w.spawn(std::move(a), engine::Transform::from_xyz(11000.0f + 100.0f * (i % 36), 11000.0f + 100.0f * (i / 36), 0));
  }
  w.insert_resource(std::move(registry));
  w.resource_mut<engine::NextState<orv::screen::Screen>>().set(orv::screen::Screen::World);
  app.update();
  w.write(engine::MouseButtonInput{engine::MouseButton::Left, engine::ButtonState::Pressed, win});
  std::uint32_t n = 0;
  for (auto _ : state) {
    // The held button steers: the cursor sweeps, the ground tile changes every few frames.
    const float x = 400.0f + static_cast<float>((n * 7) % 480);
    w.get_mut<engine::Window>(win)->cursor_position = glm::vec2(x, 200.0f + static_cast<float>((n * 3) % 300));
    if (n % 2 == 0) w.write(orv::net::NetEvent{orv::net::Raw{{0xC1, 0x09, 0xD4, 0x02, 0x00, 0, 0, 0, 0}}});
    app.update();
    ++n;
  }
}
BENCHMARK(BM_HeroFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
