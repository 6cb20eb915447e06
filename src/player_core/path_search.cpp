#include "player_core/path_search.hpp"

#include "player_core/path_areas.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace orv::player {

namespace {

constexpr std::uint32_t kStraight = 100;
constexpr std::uint32_t kDiagonal = 141;
constexpr std::uint32_t kTurn = 30;
constexpr std::uint32_t kNoCost = std::numeric_limits<std::uint32_t>::max();
// Coordinates beyond this reach nothing on the grid; clamping keeps every cost inside 32 bits.
constexpr std::int64_t kFar = 1 << 16;

enum class Rules { Bare, Click, Command, ToTile };

std::int32_t clamp_coordinate(std::int32_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kFar, 255 + kFar));
}

bool on_grid(std::int32_t x, std::int32_t y) { return x >= 0 && x <= 255 && y >= 0 && y <= 255; }

// The attribute byte of an on-grid tile, or none past the grid's end.
std::optional<std::uint8_t> attribute(std::span<const std::uint8_t> grid, std::int32_t x, std::int32_t y) {
  const std::size_t at = static_cast<std::size_t>(y) * 256u + static_cast<std::size_t>(x);
  if (at >= grid.size()) return std::nullopt;
  return grid[at];
}

std::uint32_t estimate(std::int32_t x, std::int32_t y, std::int32_t gx, std::int32_t gy) {
  const auto a = static_cast<std::uint32_t>(std::abs(gx - x));
  const auto b = static_cast<std::uint32_t>(std::abs(gy - y));
  return 100 * std::max(a, b) + 41 * std::min(a, b);
}

struct Search {
  std::span<const std::uint8_t> grid;
  Rules rules = Rules::Bare;
  const PathHero* hero = nullptr;
  std::uint16_t map = 0;
  bool flies = true;
  bool avoid_safe = false;
  bool avoid_gates = false;
};

// Per-search state over the window clipped to the grid: the best cost of each (tile, arrival
// direction) and the direction the predecessor was entered in (its tile is one step back). The
// start is the only state with direction 8 and is kept apart, as it may lie off the grid.
struct States {
  std::int32_t x0 = 0, y0 = 0, width = 0;
  std::vector<std::uint32_t> best;
  std::vector<std::uint8_t> from;

  std::size_t slot(std::int32_t x, std::int32_t y, std::uint8_t dir) const {
    return (static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x - x0)) *
               8u +
           dir;
  }
};

bool enterable(const Search& s, Tile start, std::int32_t x, std::int32_t y) {
  if (!on_grid(x, y)) return false;
  const auto byte = attribute(s.grid, x, y);
  if (!byte || *byte >= 2) return false;
  if (s.rules == Rules::Bare) return true;
  if (s.hero->blocked_tiles != nullptr && !s.hero->blocked_tiles->empty() &&
      s.hero->blocked_tiles->contains(Tile{x, y})) {
    return false;
  }
  if (!s.flies && in_flight_only_area(s.map, x, y)) return false;
  if (s.avoid_safe && (*byte & 1) != 0) return false;
  if (s.avoid_gates && Tile{x, y} != start && gate_at(s.map, x, y)) return false;
  return true;
}

std::deque<Tile> search(const Search& s, std::int32_t start_x, std::int32_t start_y, std::int32_t goal_x,
                        std::int32_t goal_y, PathSearchStats* stats = nullptr) {
  const std::int32_t sx = clamp_coordinate(start_x), sy = clamp_coordinate(start_y);
  const std::int32_t gx = clamp_coordinate(goal_x), gy = clamp_coordinate(goal_y);
  const Tile start{sx, sy};

  const std::int64_t distance = std::max(std::abs(std::int64_t{gx} - sx), std::abs(std::int64_t{gy} - sy));
  const std::int64_t radius = std::max<std::int64_t>(distance + 16, 32);
  const std::uint64_t budget = std::max<std::uint64_t>(20000, 4 * static_cast<std::uint64_t>(radius * radius));

  States states;
  states.x0 = static_cast<std::int32_t>(std::max<std::int64_t>(0, sx - radius));
  states.y0 = static_cast<std::int32_t>(std::max<std::int64_t>(0, sy - radius));
  const auto x1 = static_cast<std::int32_t>(std::min<std::int64_t>(255, sx + radius));
  const auto y1 = static_cast<std::int32_t>(std::min<std::int64_t>(255, sy + radius));
  if (x1 >= states.x0 && y1 >= states.y0) {
    states.width = x1 - states.x0 + 1;
    const std::size_t count =
        static_cast<std::size_t>(states.width) * static_cast<std::size_t>(y1 - states.y0 + 1) * 8u;
    states.best.assign(count, kNoCost);
    states.from.assign(count, kNoDirection);
  }
  auto best_of = [&](const PathNode& n) -> std::uint32_t {
    if (n.dir == kNoDirection) return 0;
    return states.best[states.slot(n.x, n.y, n.dir)];
  };

  PathHeap open = path_heap_new(PathNode{estimate(sx, sy, gx, gy), 0, sx, sy, kNoDirection});
  PathNode closest = open.nodes.front();
  std::uint32_t closest_estimate = closest.f;
  std::uint64_t expanded = 0;

  while (auto popped = path_heap_pop(open)) {
    const PathNode node = *popped;
    const std::uint32_t best = best_of(node);
    // Every pushed state has a best cost; none means the search itself is broken.
    if (best == kNoCost) std::abort();
    if (node.g > best) continue;
    const std::uint32_t h = estimate(node.x, node.y, gx, gy);
    if (h < closest_estimate) {
      closest = node;
      closest_estimate = h;
    }
    if ((node.x == gx && node.y == gy) || expanded >= budget) break;
    ++expanded;

    for (std::uint8_t d = 0; d < 8; ++d) {
      const std::int32_t tx = node.x + step_directions[d].dx;
      const std::int32_t ty = node.y + step_directions[d].dy;
      if (std::max(std::abs(std::int64_t{tx} - sx), std::abs(std::int64_t{ty} - sy)) > radius) continue;
      if (!enterable(s, start, tx, ty)) continue;
      const bool diagonal = step_directions[d].dx != 0 && step_directions[d].dy != 0;
      const std::uint32_t cost = node.g + (diagonal ? kDiagonal : kStraight) +
                                 (node.dir != kNoDirection && node.dir != d ? kTurn : 0);
      const std::size_t at = states.slot(tx, ty, d);
      if (states.best[at] <= cost) continue;
      states.best[at] = cost;
      states.from[at] = node.dir;
      path_heap_push(open, PathNode{cost + estimate(tx, ty, gx, gy), cost, tx, ty, d});
    }
  }

  if (stats != nullptr) *stats = PathSearchStats{radius, budget, expanded};

  std::deque<Tile> path;
  std::int32_t x = closest.x, y = closest.y;
  std::uint8_t dir = closest.dir;
  while (dir != kNoDirection) {
    path.push_front(Tile{x, y});
    const std::uint8_t previous = states.from[states.slot(x, y, dir)];
    x -= step_directions[dir].dx;
    y -= step_directions[dir].dy;
    dir = previous;
  }
  // Only the start is entered with no direction, so the walk back ends on it.
  if (x != sx || y != sy) std::abort();
  return path;
}

std::deque<Tile> hero_search(Rules rules, const PathHero& hero, WalkGrid grid, std::int32_t goal_x,
                             std::int32_t goal_y) {
  Search s;
  s.grid = grid.attributes;
  s.rules = rules;
  s.hero = &hero;
  s.map = grid.map;
  s.flies = can_fly(hero);
  if (rules == Rules::ToTile && hero.keep_out) {
    const auto [hx, hy] = hero.tile;
    const auto byte = on_grid(hx, hy) ? attribute(grid.attributes, hx, hy) : std::nullopt;
    const bool starts_safe = byte && (*byte & 1) != 0;
    s.avoid_safe = !starts_safe;
    s.avoid_gates = true;
  }
  if (rules == Rules::Command) s.avoid_gates = true;
  return search(s, hero.tile.first, hero.tile.second, goal_x, goal_y);
}

}  // namespace

bool can_fly(const PathHero& hero) {
  const GearEntry& w = hero.wings;
  if (w.state != 2) {
    if (w.group == 13 && w.index == 30) return true;
    if (w.group == 12) {
      const std::uint16_t i = w.index;
      if (i <= 6 || (i >= 36 && i <= 43) || i == 49 || i == 50 || (i >= 130 && i <= 135)) return true;
    }
  }
  const GearEntry& p = hero.pet;
  return p.state != 2 && p.group == 13 && p.index == 3;
}

std::deque<Tile> find_path_for_click(const PathHero& hero, WalkGrid grid, std::int32_t goal_x, std::int32_t goal_y) {
  return hero_search(Rules::Click, hero, grid, goal_x, goal_y);
}

std::deque<Tile> find_path_for_command(const PathHero& hero, WalkGrid grid, std::int32_t goal_x,
                                       std::int32_t goal_y) {
  return hero_search(Rules::Command, hero, grid, goal_x, goal_y);
}

std::deque<Tile> find_path_to_tile(const PathHero& hero, WalkGrid grid, std::int32_t goal_x, std::int32_t goal_y) {
  return hero_search(Rules::ToTile, hero, grid, goal_x, goal_y);
}

std::deque<Tile> path_between_tiles(std::int32_t start_x, std::int32_t start_y, std::int32_t goal_x,
                                    std::int32_t goal_y, std::span<const std::uint8_t> grid,
                                    PathSearchStats* stats) {
  Search s;
  s.grid = grid;
  return search(s, start_x, start_y, goal_x, goal_y, stats);
}

bool path_node_before(const PathNode& a, const PathNode& b) {
  return std::tie(a.f, a.g, a.x, a.y, a.dir) < std::tie(b.f, b.g, b.x, b.y, b.dir);
}

PathHeap path_heap_new(const PathNode& first) {
  PathHeap heap;
  heap.nodes.reserve(256);
  heap.nodes.push_back(first);
  return heap;
}

// Both sifts move a hole instead of swapping, writing the moving node once at its place.
void path_heap_push(PathHeap& heap, const PathNode& node) {
  auto& n = heap.nodes;
  n.push_back(node);
  std::size_t i = n.size() - 1;
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (!path_node_before(node, n[parent])) break;
    n[i] = n[parent];
    i = parent;
  }
  n[i] = node;
}

std::optional<PathNode> path_heap_pop(PathHeap& heap) {
  auto& n = heap.nodes;
  if (n.empty()) return std::nullopt;
  const PathNode top = n.front();
  const PathNode last = n.back();
  n.pop_back();
  const std::size_t size = n.size();
  if (size == 0) return top;
  std::size_t i = 0;
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= size) break;
    if (child + 1 < size && path_node_before(n[child + 1], n[child])) ++child;
    if (!path_node_before(n[child], last)) break;
    n[i] = n[child];
    i = child;
  }
  n[i] = last;
  return top;
}

}  // namespace orv::player
