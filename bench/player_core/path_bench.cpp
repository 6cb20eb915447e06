// Long walk-grid searches: across a generated maze (long winding routes, many dead ends), across
// open ground, and toward a sealed goal that floods the window until the node budget stops it.
#include "player_core/path_search.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using orv::player::path_between_tiles;

// A perfect maze: cells on odd coordinates, walls between them knocked out by a depth-first walk,
// then a few extra openings so there are loops (several equal routes).
std::vector<std::uint8_t> maze_grid() {
  std::vector<std::uint8_t> grid(65536, 2);
  auto at = [&](int x, int y) -> std::uint8_t& { return grid[static_cast<std::size_t>(y) * 256 + x]; };
  std::mt19937 rng(2024);
  std::vector<std::pair<int, int>> stack{{1, 1}};
  at(1, 1) = 0;
  const int dirs[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    std::vector<int> open;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + dirs[d][0], ny = y + dirs[d][1];
      if (nx > 0 && nx < 255 && ny > 0 && ny < 255 && at(nx, ny) == 2) open.push_back(d);
    }
    if (open.empty()) {
      stack.pop_back();
      continue;
    }
    const int d = open[rng() % open.size()];
    const int nx = x + dirs[d][0], ny = y + dirs[d][1];
    at(x + dirs[d][0] / 2, y + dirs[d][1] / 2) = 0;
    at(nx, ny) = 0;
    stack.push_back({nx, ny});
  }
  for (int i = 0; i < 1500; ++i) {
    const int x = 1 + static_cast<int>(rng() % 253), y = 1 + static_cast<int>(rng() % 253);
    if ((x + y) % 2 == 1) at(x, y) = 0;
  }
  return grid;
}

const std::vector<std::uint8_t>& maze() {
  static const std::vector<std::uint8_t> grid = maze_grid();
  return grid;
}

void BM_PathMazeAcross(benchmark::State& state) {
  const auto& grid = maze();
  std::size_t length = 0;
  orv::player::PathSearchStats stats;
  for (auto _ : state) {
    auto path = path_between_tiles(1, 1, 253, 253, grid, &stats);
    length = path.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["tiles"] = static_cast<double>(length);
  state.counters["expanded"] = static_cast<double>(stats.expanded);
}
BENCHMARK(BM_PathMazeAcross)->Unit(benchmark::kMillisecond);

void BM_PathMaze60(benchmark::State& state) {
  const auto& grid = maze();
  orv::player::PathSearchStats stats;
  for (auto _ : state) {
    auto path = path_between_tiles(101, 101, 161, 141, grid, &stats);
    benchmark::DoNotOptimize(path);
  }
  state.counters["expanded"] = static_cast<double>(stats.expanded);
}
BENCHMARK(BM_PathMaze60)->Unit(benchmark::kMicrosecond);

void BM_PathOpenStraight(benchmark::State& state) {
  const std::vector<std::uint8_t> grid(65536, 0);
  orv::player::PathSearchStats stats;
  for (auto _ : state) {
    auto path = path_between_tiles(20, 30, 230, 200, grid, &stats);
    benchmark::DoNotOptimize(path);
  }
  state.counters["expanded"] = static_cast<double>(stats.expanded);
}
BENCHMARK(BM_PathOpenStraight)->Unit(benchmark::kMicrosecond);

// A typical walk: 60 tiles across open ground strewn with single blocked tiles (rocks, trees),
// about one tile in thirty.
void BM_PathTypical60(benchmark::State& state) {
  std::vector<std::uint8_t> grid(65536, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if ((x * 7 + y * 13) % 29 == 0) grid[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] = 4;
  orv::player::PathSearchStats stats;
  std::size_t tiles = 0;
  for (auto _ : state) {
    auto path = path_between_tiles(100, 100, 160, 120, grid, &stats);
    tiles = path.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["expanded"] = static_cast<double>(stats.expanded);
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_PathTypical60)->Unit(benchmark::kMicrosecond);

// The same walk as the hero's walk into reach on foot with the helper's keep-out flag, on the map
// with the flight-only ring: every rule of the walk is looked up once per tile.
void BM_PathTypical60HeroRules(benchmark::State& state) {
  std::vector<std::uint8_t> grid(65536, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      if ((x * 7 + y * 13) % 29 == 0) grid[static_cast<std::size_t>(y) * 256 + static_cast<std::size_t>(x)] = 4;
  orv::player::PathHero hero;
  hero.tile = {160, 160};
  hero.keep_out = true;
  const std::set<orv::player::Tile> refused{{190, 170}};
  hero.blocked_tiles = &refused;
  std::size_t tiles = 0;
  for (auto _ : state) {
    auto path = orv::player::find_path_to_tile(hero, {grid, 82}, 220, 180);
    tiles = path.size();
    benchmark::DoNotOptimize(path);
  }
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_PathTypical60HeroRules)->Unit(benchmark::kMicrosecond);

void BM_PathSealedGoalBudget(benchmark::State& state) {
  std::vector<std::uint8_t> grid(65536, 0);
  for (int x = 127; x <= 129; ++x)
    for (int y = 59; y <= 61; ++y)
      if (x != 128 || y != 60) grid[static_cast<std::size_t>(y) * 256 + x] = 2;
  orv::player::PathSearchStats stats;
  for (auto _ : state) {
    auto path = path_between_tiles(128, 128, 128, 60, grid, &stats);
    benchmark::DoNotOptimize(path);
  }
  state.counters["expanded"] = static_cast<double>(stats.expanded);
}
BENCHMARK(BM_PathSealedGoalBudget)->Unit(benchmark::kMillisecond);

}  // namespace
