// The Xelvorn fight's own effects work in one frame with one effect tick due, no GPU:
//
//   BM_XelvornFightFrame  the boss (101 bones, seven meshes of 400 triangles) alive with his
//                  staff glow, wearing his magic shell (re-posed and inflated on the processor),
//                  his ghost (two meshes of 400 triangles, each posed twice) drawn dark, and his
//                  second attack under way: a dragon call with its 24 heads and water jets, kept
//                  going by calling again when the last one is gone. The figure is the boss system,
//                  the kind-85 steps (through the animator), the shell and the ghost, commands
//                  applied. Counters: "boss_ms", "kinds_ms", "shell_ms", "ghost_ms" (each part's
//                  mean), "effects" (kind-85 effects standing).
#include "actors/actor.hpp"
#include "assets/cache.hpp"
#include "assets/models/animated.hpp"
#include "assets/shading/materials.hpp"
#include "audio_core/sfx.hpp"
#include "effects/machinery/animator.hpp"
#include "effects/machinery/quake.hpp"
#include "effects/machinery/scene.hpp"
#include "effects/machinery/spawn.hpp"
#include "effects/monsters/monster_attack.hpp"
#include "effects/xelvorn/boss_system.hpp"
#include "effects/xelvorn/ghost_dark.hpp"
#include "effects/xelvorn/shield_shell.hpp"
#include "effects/xelvorn/xelvorn_effects.hpp"
#include "effects_core/clock.hpp"
#include "engine/asset/assets.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "net/events.hpp"
#include "orv/terrain/terrain.hpp"
#include "world/terrain/terrain_map.hpp"
#include "world/terrain/water_ripples.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

using namespace orv;
using Clock = std::chrono::steady_clock;

// Sets up a boss fight with generated models in a bare World and times its four effect systems
// separately. Fight owns the world and keeps the scene going by starting a new dragon call when
// none is left. Each frame first makes one tick due, moves the tick number on, renews the shield
// entry and makes sure the sprite list starts empty, and then runs boss, animator, shell and ghost
// in that order. The same sequence runs untimed at first, and the tick number continues from there
// into the timed loop.
bmd::BmdMesh grid_mesh(int triangles, std::uint16_t bones, float lift) {
  bmd::BmdMesh mesh;
  // Every corner has a vertex of its own, so 400 triangles give 1,200 vertices. Bones are dealt
  // out in turn: with 101 bones, vertex 101 is back on bone 0, and all bones take part in the
  // posing.
  for (int i = 0; i < triangles * 3; ++i) {
    const float a = static_cast<float>(i) * 0.37f;
    mesh.vertices.push_back({static_cast<std::uint16_t>(i % bones), {40.0f * std::cos(a), 40.0f * std::sin(a), lift + i % 50}});
  }
  mesh.normals = {{0, {0, 0, 1}}};
  mesh.uvs = {{0, 0}};
  // The vertex index is stored in 16 bits, which limits a mesh to 21,845 triangles. Normal and
  // texture coordinate are index 0 because the mesh has just one of each.
  for (int i = 0; i < triangles * 3; ++i) mesh.corners.push_back({static_cast<std::uint16_t>(i), 0, 0});
  mesh.texture_name = "missing.jpg";
  return mesh;
}

bmd::SharedBmd model_of(std::size_t bones, int meshes, int triangles, std::size_t actions) {
  auto model = std::make_shared<bmd::BmdModel>();
  for (std::size_t a = 0; a < actions; ++a) model->actions.push_back({20, false, 0});
  for (std::size_t b = 0; b < bones; ++b) {
    bmd::BmdBone bone;
    // All 20 keys of a bone are equal, so the pose stays the same from frame to frame while the
    // posing work is still done. Bone b is moved b units along z without turning.
    bone.keys.assign(20, {glm::vec3(0.0f, 0.0f, static_cast<float>(b)), glm::quat(1, 0, 0, 0)});
    model->bones.emplace_back(bone);
  }
  // Each mesh sits 10 units above the one before, so the boss's seven start at 0 to 60.
  for (int m = 0; m < meshes; ++m) model->meshes.push_back(grid_mesh(triangles, static_cast<std::uint16_t>(bones), 10.0f * m));
  return model;
}

assets::Animated animated_of(const bmd::SharedBmd& model) {
  assets::Animated a;
  a.model = model;
  assets::ModelPart part;
  part.model = model;
  // One empty handle for each mesh keeps the display list as long as the mesh list, though no mesh
  // asset has been made yet.
  part.display.assign(model->meshes.size(), assets::MeshHandle{});
  a.parts.push_back(part);
  return a;
}

// The entity handle belongs to the world stored beside it and means nothing in another Fight.
struct Fight {
  engine::World world;
  engine::Entity boss;

  Fight() {
    world.insert_resource(engine::Assets<engine::Mesh>{});
    world.insert_resource(engine::Assets<engine::StandardMaterial>{});
    world.insert_resource(engine::Assets<engine::Image>{});
    world.insert_resource(engine::Assets<assets::AlphaTestMaterial>{});
    world.insert_resource(assets::Cache{});
    world.insert_resource(engine::Time{});
    world.init_resource<effects::Scene>();
    world.init_resource<effects::Clock>();
    world.init_resource<effects::Quake>();
    world.init_resource<effects::BossShields>();
    world.init_resource<world::WaterRipples>();
    world.init_resource<actors::Actors>();
    // Both message types are registered before any system runs, so that one which reads or writes
    // them finds them there.
    world.add_message<audio::SfxAt>();
    world.add_message<net::NetEvent>();
    world::TerrainMap map;
    map.terrain.heights.assign(terrain::kCells, 0.0f);
    map.terrain.attributes.assign(terrain::kCells, 0);
    map.root = world.spawn(engine::Transform{});
    world.insert_resource(std::move(map));

    actors::Actor actor;
    actor.kind = actors::ActorKind::Monster;
    actor.class_number = effects::xelvorn::kXelvorn;
    actor.index = 300;
    boss = world.spawn(engine::Transform::from_translation({12800.0f, 12000.0f, 0.0f}),
                       animated_of(model_of(101, 7, 400, 8)), std::move(actor));
    // The key has to equal the actor's index above, so that a lookup by 300 and the Actor
    // component lead to the same entity.
    world.resource_mut<actors::Actors>().by_index[300] = boss;
    world.resource_mut<effects::BossShields>().list.push_back({boss, 1});
    world.spawn(engine::Transform::from_translation({12900.0f, 12000.0f, 0.0f}), animated_of(model_of(10, 2, 400, 1)),
                effects::xelvorn::Ghost{});
  }
  // Goes through all standing effects and counts those whose sub-kind byte is 5. call_again relies
  // on this being the byte of the DragonCall it queues; with another value it would start a new
  // call each frame and the effects would pile up.
  std::size_t calls() {
    std::size_t n = 0;
    for (auto [e, fx] : world.query<const effects::Fx>()) n += fx.part.u8(effects::xelvorn::kSub) == 5;
    return n;
  }
  void call_again() {
    // While a call is still standing nothing is queued, so calls follow one another and do not
    // overlap.
    if (calls() > 0) return;
    effects::FxContext ctx = effects::fx_context(world, nullptr);
    effects::queue_fx_spawn(ctx, effects::xelvorn::part_of(effects::xelvorn::Sub::DragonCall), 30,
                            {12800.0f, 12000.0f, 400.0f}, {0.0f, -1.0f, 0.0f}, std::nullopt, std::nullopt);
    // The spawn is only queued above; flushing makes the effect exist before the frame's systems
    // run and before calls() counts again.
    world.flush();
  }
  // Returns milliseconds. The flush lies inside the measured span, so a system that defers its
  // spawns and removals still pays for them, and the next system sees the result.
  double timed(void (*system)(engine::World&)) {
    const auto t0 = Clock::now();
    world.run_system(system);
    world.flush();
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};

void BM_XelvornFightFrame(benchmark::State& state) {
  Fight fight;
  double boss = 0, kinds = 0, shell = 0, ghost = 0;
  std::uint32_t tick = 0;
  // The times returned here are thrown away; only the state the 60 frames leave behind matters.
  for (int i = 0; i < 60; ++i) {  // into the fight's steady state
    fight.call_again();
    fight.world.resource_mut<effects::Clock>().ticks_due = 1;
    fight.world.resource_mut<effects::Scene>().current_tick = ++tick;
    fight.world.resource_mut<effects::BossShields>().list.push_back({fight.boss, 1});
    fight.timed(effects::xelvorn::xelvorn_boss_effects);
    fight.timed(effects::animate_effects);
    fight.timed(effects::xelvorn::xelvorn_shield_effects);
    fight.timed(effects::xelvorn::xelvorn_ghost_dark);
    fight.world.resource_mut<effects::Scene>().sprites.clear();
  }
  for (auto _ : state) {
    // Preparing the frame is kept out of the library's figure. The four sums are not touched by
    // the pause, as timed() reads its own clock.
    state.PauseTiming();
    fight.call_again();
    fight.world.resource_mut<effects::Clock>().ticks_due = 1;
    fight.world.resource_mut<effects::Scene>().current_tick = ++tick;
    fight.world.resource_mut<effects::BossShields>().list.push_back({fight.boss, 1});  // his shield kept up
    fight.world.resource_mut<effects::Scene>().sprites.clear();  // the sprite update's work, not ours
    state.ResumeTiming();
    // The order is that of the warm-up. Each part is flushed before the next starts, so effects
    // spawned by the boss system are already there for the animator in the same frame.
    boss += fight.timed(effects::xelvorn::xelvorn_boss_effects);
    kinds += fight.timed(effects::animate_effects);
    shell += fight.timed(effects::xelvorn::xelvorn_shield_effects);
    ghost += fight.timed(effects::xelvorn::xelvorn_ghost_dark);
  }
  const double n = static_cast<double>(state.iterations());
  // The sums cover only the timed loop, so dividing by the iterations gives each part's mean per
  // frame.
  state.counters["boss_ms"] = boss / n;
  state.counters["kinds_ms"] = kinds / n;
  state.counters["shell_ms"] = shell / n;
  state.counters["ghost_ms"] = ghost / n;
  state.counters["effects"] = static_cast<double>(fight.world.count<effects::Fx>());
}
BENCHMARK(BM_XelvornFightFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
