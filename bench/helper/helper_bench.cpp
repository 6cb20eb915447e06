// The helper's decision frame: one working tick of helper_tick with 100 monsters and 50 drops in
// view on a flat map, the helper running and hunting around the hero (target choice with its
// reach tests and paths, the drop notes and the pick-up choice, the attack step).
//
//   BM_HelperTick/<monsters>/<drops>/<gather>   one working tick; with gather 1 the wave runs
//   first over the circle (an area skill as the basic skill)
#include "actors/actor.hpp"
#include "canvas/canvas.hpp"
#include "drops/drops.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"
#include "helper/tick.hpp"
#include "helper_core/helper.hpp"
#include "inventory/inventory.hpp"
#include "player_core/hero_control.hpp"
#include "skills_core/skills.hpp"
#include "world/terrain/terrain_map.hpp"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_HelperTick(benchmark::State& state) {
  engine::log::init({.filter = "warn"});
  engine::World w;
  orv::helper::Setup setup;
  if (state.range(2) != 0) {
    setup.gather = true;
    setup.skills[0] = 8;
  }
  w.insert_resource(setup);
  w.init_resource<orv::helper::RavenHold>();
  w.init_resource<orv::skills::Skills>();
  w.init_resource<orv::inventory::Inventory>();
  orv::canvas::Stats stats;
  stats.level = 100;
  stats.life = stats.max_life = 500;
  w.insert_resource(stats);
  orv::world::TerrainMap map;
  map.terrain.attributes.assign(256 * 256, 0);
  w.insert_resource(std::move(map));
  orv::player::Player hero;
  hero.tile = {128, 128};
  w.spawn(std::move(hero));
  orv::helper::Helper h;
  h.on = true;
  h.home = {128, 128};
  h.last_tile = {128, 128};
  w.insert_resource(h);
  // Monsters on a spiral round the hero, 3 to 14 tiles out; drops between them.
  const auto monsters = static_cast<std::uint16_t>(state.range(0));
  for (std::uint16_t i = 0; i < monsters; ++i) {
    orv::actors::Actor a;
    a.index = static_cast<std::uint16_t>(257 + i);
    a.kind = orv::actors::ActorKind::Monster;
    a.plain_monster = true;
    a.class_number = 2;
    a.name = "Beetle";
    const float r = 3.0f + 11.0f * static_cast<float>(i) / monsters, angle = 2.4f * static_cast<float>(i);
    a.tile = {128 + static_cast<std::int32_t>(r * std::cos(angle)), 128 + static_cast<std::int32_t>(r * std::sin(angle))};
    w.spawn(std::move(a));
  }
  const auto drops = static_cast<std::uint16_t>(state.range(1));
  for (std::uint16_t i = 0; i < drops; ++i) {
    orv::drops::Drop d;
    d.index = i;
    const float r = 4.0f + 8.0f * static_cast<float>(i) / drops, angle = 1.7f * static_cast<float>(i);
    d.tile_x = static_cast<std::uint32_t>(128 + static_cast<std::int32_t>(r * std::cos(angle)));
    d.tile_y = static_cast<std::uint32_t>(128 + static_cast<std::int32_t>(r * std::sin(angle)));
    orv::items::Item item;
    item.group = static_cast<std::uint8_t>(i % 2 == 0 ? 0 : 7);  // a sword or a helm nobody wants
    item.index = 1;
    d.item = item;
    w.spawn(std::move(d));
  }
  engine::Time time;
  time.delta_secs = 0.2f;
  float now = 10.0f;
  std::int64_t chosen = 0;
  for (auto _ : state) {
    now += 0.2f;
    time.elapsed_secs = now;
    w.insert_resource(time);
    // The same decision each frame: no target kept, nothing walked.
    auto& held = w.resource_mut<orv::helper::Helper>();
    held.own_target.reset();
    held.tick_acc = 0.0f;
    for (auto [e, p] : w.query<orv::player::Player>()) {
      p.attack_target.reset();
      p.path.clear();
      p.pick.reset();
    }
    orv::helper::helper_tick(w);
    chosen += w.resource<orv::helper::Helper>().own_target.has_value();
  }
  // The share of ticks that chose a target: 1 when each tick did the whole decision.
  state.counters["chose"] = benchmark::Counter(static_cast<double>(chosen), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HelperTick)->Args({100, 50, 0})->Args({100, 50, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
