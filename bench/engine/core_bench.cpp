// ECS costs the rest of the engine builds on: query iteration, spawn/despawn, messages.
#include "engine/core/world.hpp"

#include <benchmark/benchmark.h>

namespace {

// Times three ECS workloads: a query that moves a million entities, 100,000 spawns followed by
// their despawns, and a million messages written and read back. Each benchmark builds its own
// world before its timed loop, so nothing carries over between them. Item counts turn loop time
// into a per-item rate.
struct Position {
  float x, y, z;
};
struct Velocity {
  float x, y, z;
};
struct Health {
  int hp;
};

// Goal: under 2 ns per entity.
void BM_QueryTwoComponents(benchmark::State& state) {
  engine::World world;
  const int n = 1'000'000;
  for (int i = 0; i < n; ++i) world.spawn(Position{float(i), 0, 0}, Velocity{1, 2, 3});
  world.run_system(+[](engine::World&) {});  // enter a system context once, like the frame loop
  for (auto _ : state) {
    for (auto [e, p, v] : world.query<Position, const Velocity>()) {
      p.x += v.x;
      p.y += v.y;
      p.z += v.z;
    }
    // Forces the position writes to count as visible, so the compiler can't drop the loop.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QueryTwoComponents)->Unit(benchmark::kMillisecond);

void BM_SpawnDespawn100k(benchmark::State& state) {
  engine::World world;
  std::vector<engine::Entity> ids(100'000);
  for (auto _ : state) {
    // Handles are kept so that all 100,000 entities are alive together before the first despawn.
    for (auto& id : ids) id = world.spawn(Position{}, Velocity{}, Health{100});
    for (auto id : ids) world.despawn(id);
    world.update_messages();
    world.update_messages();
  }
  state.SetItemsProcessed(state.iterations() * ids.size());
}
BENCHMARK(BM_SpawnDespawn100k)->Unit(benchmark::kMillisecond);

struct Hit {
  std::uint32_t target;
  int amount;
};

void BM_MessagesWriteRead1M(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) {
    for (int i = 0; i < 1'000'000; ++i) world.write(Hit{std::uint32_t(i), i});
    long sum = 0;
    for (const Hit& h : world.read<Hit>()) sum += h.amount;
    benchmark::DoNotOptimize(sum);
    world.update_messages();
    world.update_messages();
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_MessagesWriteRead1M)->Unit(benchmark::kMillisecond);

}  // namespace
