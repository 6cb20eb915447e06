/*
 * Runs an A* search over states made of a tile and the direction it was entered by, so that turns
 * can be charged. Both wrappers at the end fill a RefSearch and hand it to ref_search, which asks
 * ref_enterable about neighbours and keeps costs and back-links in RefStates. The walk ends at the
 * goal, or at the reached tile with the lowest estimate when the goal is not reached.
 */
#pragma once
// The walk-grid search as it was before it was tuned for speed: per-search arrays over the window,
// cleared each time, and the rules checked on every neighbour. Kept only as the yardstick the fast
// search must match path for path and count for count.
#include "player_core/path_areas.hpp"
#include "player_core/path_search.hpp"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace orv::player::path_reference {

// Bare checks the grid alone. The others also apply refused tiles and the flight-only area;
// Command adds gates, and ToTile adds gates and safe tiles when the hero has keep_out set.
enum class Rules { Bare, Click, Command, ToTile };

inline constexpr std::uint32_t kRefNoCost = std::numeric_limits<std::uint32_t>::max();
inline constexpr std::int64_t kRefFar = 1 << 16;

// Bounds coordinates to -65536..65791, so differences and the estimates built on them fit in 32
// bits.
inline std::int32_t ref_clamp(std::int32_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kRefFar, 255 + kRefFar));
}

inline bool ref_on_grid(std::int32_t x, std::int32_t y) { return x >= 0 && x <= 255 && y >= 0 && y <= 255; }

// Call it only for coordinates on the grid: a negative one would wrap in the cast. A short grid
// gives nullopt past its last byte, which blocks the tile.
inline std::optional<std::uint8_t> ref_attribute(std::span<const std::uint8_t> grid, std::int32_t x, std::int32_t y) {
  const std::size_t at = static_cast<std::size_t>(y) * 256u + static_cast<std::size_t>(x);
  if (at >= grid.size()) return std::nullopt;
  return grid[at];
}

// Cost of the walk on open ground without turns, so it never exceeds the real cost. For offsets 4
// and 2: 400 + 82 = 482, the same as two diagonals and two straights (2 * 141 + 200).
inline std::uint32_t ref_estimate(std::int32_t x, std::int32_t y, std::int32_t gx, std::int32_t gy) {
  const auto a = static_cast<std::uint32_t>(std::abs(gx - x));
  const auto b = static_cast<std::uint32_t>(std::abs(gy - y));
  return 100 * std::max(a, b) + 41 * std::min(a, b);
}

// hero may stay null only under Rules::Bare; the other rules dereference it.
struct RefSearch {
  std::span<const std::uint8_t> grid;
  Rules rules = Rules::Bare;
  const PathHero* hero = nullptr;
  std::uint16_t map = 0;
  bool flies = true;
  bool avoid_safe = false;
  bool avoid_gates = false;
};

struct RefStates {
  std::int32_t x0 = 0, y0 = 0, width = 0;
  std::vector<std::uint32_t> best;
  std::vector<std::uint8_t> from;

  // dir must be 0 to 7. kNoDirection has no slot of its own, which is why the start state is
  // handled apart.
  std::size_t slot(std::int32_t x, std::int32_t y, std::uint8_t dir) const {
    return (static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x - x0)) *
               8u +
           dir;
  }
};

inline bool ref_enterable(const RefSearch& s, Tile start, std::int32_t x, std::int32_t y) {
  if (!ref_on_grid(x, y)) return false;
  const auto byte = ref_attribute(s.grid, x, y);
  if (!byte || *byte >= 2) return false;
  if (s.rules == Rules::Bare) return true;
  if (s.hero->blocked_tiles != nullptr && !s.hero->blocked_tiles->empty() &&
      s.hero->blocked_tiles->contains(Tile{x, y})) {
    return false;
  }
  if (!s.flies && in_flight_only_area(s.map, x, y)) return false;
  if (s.avoid_safe && (*byte & 1) != 0) return false;
  // The start tile is exempt, so a route may cross it again even inside a gate.
  if (s.avoid_gates && Tile{x, y} != start && gate_at(s.map, x, y)) return false;
  return true;
}

inline std::deque<Tile> ref_search(const RefSearch& s, std::int32_t start_x, std::int32_t start_y,
                                   std::int32_t goal_x, std::int32_t goal_y, PathSearchStats* stats = nullptr) {
  const std::int32_t sx = ref_clamp(start_x), sy = ref_clamp(start_y);
  const std::int32_t gx = ref_clamp(goal_x), gy = ref_clamp(goal_y);
  const Tile start{sx, sy};

  const std::int64_t distance = std::max(std::abs(std::int64_t{gx} - sx), std::abs(std::int64_t{gy} - sy));
  // At distance 60 the radius is 76 and the budget 4 * 76 * 76 = 23104; at distance 10 the
  // minimums 32 and 20000 apply.
  const std::int64_t radius = std::max<std::int64_t>(distance + 16, 32);
  const std::uint64_t budget = std::max<std::uint64_t>(20000, 4 * static_cast<std::uint64_t>(radius * radius));

  RefStates states;
  states.x0 = static_cast<std::int32_t>(std::max<std::int64_t>(0, sx - radius));
  states.y0 = static_cast<std::int32_t>(std::max<std::int64_t>(0, sy - radius));
  const auto x1 = static_cast<std::int32_t>(std::min<std::int64_t>(255, sx + radius));
  const auto y1 = static_cast<std::int32_t>(std::min<std::int64_t>(255, sy + radius));
  // A start far off the map can leave no window. The arrays then stay empty, and no neighbour
  // passes both the radius and grid checks to index them.
  if (x1 >= states.x0 && y1 >= states.y0) {
    states.width = x1 - states.x0 + 1;
    const std::size_t count =
        static_cast<std::size_t>(states.width) * static_cast<std::size_t>(y1 - states.y0 + 1) * 8u;
    states.best.assign(count, kRefNoCost);
    states.from.assign(count, kNoDirection);
  }
  auto best_of = [&](const PathNode& n) -> std::uint32_t {
    if (n.dir == kNoDirection) return 0;
    return states.best[states.slot(n.x, n.y, n.dir)];
  };

  PathHeap open = path_heap_new(PathNode{ref_estimate(sx, sy, gx, gy), 0, sx, sy, kNoDirection});
  PathNode closest = open.nodes.front();
  std::uint32_t closest_estimate = closest.f;
  std::uint64_t expanded = 0;

  while (auto popped = path_heap_pop(open)) {
    const PathNode node = *popped;
    const std::uint32_t best = best_of(node);
    if (best == kRefNoCost) std::abort();
    // A cheaper route pushes a second entry and leaves the old one in the heap; the outdated one
    // is dropped here.
    if (node.g > best) continue;
    const std::uint32_t h = ref_estimate(node.x, node.y, gx, gy);
    // Strictly less, so among equal estimates the state popped first stays the closest.
    if (h < closest_estimate) {
      closest = node;
      closest_estimate = h;
    }
    // Tested after the closest update, so a goal just popped is already recorded as the end of the
    // path.
    if ((node.x == gx && node.y == gy) || expanded >= budget) break;
    ++expanded;

    for (std::uint8_t d = 0; d < 8; ++d) {
      const std::int32_t tx = node.x + step_directions[d].dx;
      const std::int32_t ty = node.y + step_directions[d].dy;
      // Must come before slot(), since the arrays cover only the window.
      if (std::max(std::abs(std::int64_t{tx} - sx), std::abs(std::int64_t{ty} - sy)) > radius) continue;
      if (!ref_enterable(s, start, tx, ty)) continue;
      const bool diagonal = step_directions[d].dx != 0 && step_directions[d].dy != 0;
      // The first step pays no turn: one diagonal then one straight costs 141 + 100 + 30 = 271.
      const std::uint32_t cost =
          node.g + (diagonal ? 141u : 100u) + (node.dir != kNoDirection && node.dir != d ? 30u : 0u);
      const std::size_t at = states.slot(tx, ty, d);
      // On equal cost the earlier parent stays, so push order cannot replace a route already
      // found.
      if (states.best[at] <= cost) continue;
      states.best[at] = cost;
      states.from[at] = node.dir;
      path_heap_push(open, PathNode{cost + ref_estimate(tx, ty, gx, gy), cost, tx, ty, d});
    }
  }

  if (stats != nullptr) *stats = PathSearchStats{radius, budget, expanded};

  std::deque<Tile> path;
  std::int32_t x = closest.x, y = closest.y;
  std::uint8_t dir = closest.dir;
  // Each slot holds the direction its parent was entered by; read it before stepping back, as the
  // slot depends on the current tile. The start's kNoDirection ends the loop.
  while (dir != kNoDirection) {
    path.push_front(Tile{x, y});
    const std::uint8_t previous = states.from[states.slot(x, y, dir)];
    x -= step_directions[dir].dx;
    y -= step_directions[dir].dy;
    dir = previous;
  }
  if (x != sx || y != sy) std::abort();
  return path;
}

// The four entry points of the old search.
inline std::deque<Tile> ref_hero_search(Rules rules, const PathHero& hero, WalkGrid grid, std::int32_t goal_x,
                                        std::int32_t goal_y) {
  RefSearch s;
  s.grid = grid.attributes;
  s.rules = rules;
  s.hero = &hero;
  s.map = grid.map;
  s.flies = can_fly(hero);
  if (rules == Rules::ToTile && hero.keep_out) {
    const auto [hx, hy] = hero.tile;
    const auto byte = ref_on_grid(hx, hy) ? ref_attribute(grid.attributes, hx, hy) : std::nullopt;
    // A hero already standing on a safe tile may cross safe tiles; a start off the grid or past
    // its bytes counts as not safe. Gates stay closed either way.
    s.avoid_safe = !(byte && (*byte & 1) != 0);
    s.avoid_gates = true;
  }
  if (rules == Rules::Command) s.avoid_gates = true;
  return ref_search(s, hero.tile.first, hero.tile.second, goal_x, goal_y);
}

inline std::deque<Tile> ref_path_between_tiles(std::int32_t sx, std::int32_t sy, std::int32_t gx, std::int32_t gy,
                                               std::span<const std::uint8_t> grid, PathSearchStats* stats) {
  RefSearch s;
  s.grid = grid;
  return ref_search(s, sx, sy, gx, gy, stats);
}

}  // namespace orv::player::path_reference
