#include "player_core/path_search.hpp"

#include "player_core/path_areas.hpp"
#include "player_core/path_open_list.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace orv::player {

namespace {

constexpr std::uint32_t kStraight = 100;
constexpr std::uint32_t kDiagonal = 141;
constexpr std::uint32_t kTurn = 30;
constexpr std::uint32_t kNoCost = std::numeric_limits<std::uint32_t>::max();
// Coordinates beyond this reach nothing on the grid; clamping keeps every cost inside 32 bits.
constexpr std::int64_t kFar = 1 << 16;

enum class Rules { Click, Command, ToTile };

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

// Which tiles one search may enter beyond the window, resolved per tile the first time the search
// reaches it. The area tables come as masks of the current map; null means the rule is off.
struct EntryRules {
  std::span<const std::uint8_t> grid;
  const std::set<Tile>* blocked = nullptr;  // null when there is none
  const TileMask* flight_only = nullptr;    // set only when the hero cannot fly
  bool avoid_safe = false;
  const TileMask* gates = nullptr;  // set only when the walk stays out of gates
  Tile start{0, 0};                 // the one gate tile a walk may leave
};

// `x`, `y` are on the grid: the window is clipped to it.
template <bool Bare>
bool enterable(const EntryRules& r, std::int32_t x, std::int32_t y) {
  const std::size_t at = static_cast<std::size_t>(y) * 256u + static_cast<std::size_t>(x);
  if (at >= r.grid.size()) return false;
  const std::uint8_t byte = r.grid[at];
  if (byte >= 2) return false;
  if (Bare) return true;
  if (r.blocked != nullptr && r.blocked->contains(Tile{x, y})) return false;
  if (r.flight_only != nullptr && r.flight_only->test(at)) return false;
  if (r.avoid_safe && (byte & 1) != 0) return false;
  if (r.gates != nullptr && r.gates->test(at) && Tile{x, y} != r.start) return false;
  return true;
}

// One tile of the window in one search: the best cost of each arrival direction (0 in every
// direction for a tile no walk may enter, so no cost beats it), the direction its predecessor was
// entered in (that tile is one step back), its estimate and its coordinates. Valid only while
// `stamp` is the search's own number, so nothing is cleared between searches; `from` is read only
// where `best` was written.
struct alignas(64) WindowTile {
  std::array<std::uint32_t, 8> best;
  std::array<std::uint8_t, 8> from;
  std::uint32_t stamp;
  std::uint32_t estimate;
  std::uint32_t first_expanded;  // g of the tile's first expanded state; kNoCost before
  std::int16_t x, y;
};

// Step and turn cost by the direction a tile was entered in (8: the start) and the next step's.
constexpr std::array<std::array<std::uint32_t, 8>, 9> kStepTurnCost = [] {
  std::array<std::array<std::uint32_t, 8>, 9> table{};
  for (std::uint32_t from = 0; from < 9; ++from)
    for (std::uint32_t d = 0; d < 8; ++d)
      table[from][d] = (d % 2 == 0 ? kDiagonal : kStraight) + (from != kNoDirection && from != d ? kTurn : 0);
  return table;
}();

// The cost of the cheapest route from the start to the goal that only ever steps toward the goal
// (along the longer axis, or diagonally), turns included, over tiles `open_at` allows; kNoCost
// when every such route is blocked. No walk costs less to reach the goal, so it bounds the f of
// every entry the search will take. `open_at` must refuse tiles outside the window.
template <typename OpenAt>
std::uint32_t forward_route_cost(std::int32_t sx, std::int32_t sy, std::int32_t gx, std::int32_t gy, OpenAt open_at) {
  const std::int32_t step_x = gx > sx ? 1 : -1, step_y = gy > sy ? 1 : -1;
  const std::int32_t ax = std::abs(gx - sx), ay = std::abs(gy - sy);
  const bool along_x = ax >= ay;
  const std::int32_t major = std::max(ax, ay), minor = std::min(ax, ay);
  if (major == 0) return 0;
  // Per column i of the longer axis and offset j on the shorter one: the cheapest cost arriving
  // by a straight step and by a diagonal one.
  thread_local std::vector<std::uint32_t> straight_cost, diagonal_cost;
  straight_cost.assign(static_cast<std::size_t>(minor) + 1, kNoCost);
  diagonal_cost.assign(static_cast<std::size_t>(minor) + 1, kNoCost);
  auto turned = [](std::uint32_t cost) { return cost == kNoCost ? kNoCost : cost + kTurn; };
  for (std::int32_t i = 1; i <= major; ++i) {
    // Offsets j from which the goal is still reachable, going down so column i - 1 is still
    // in place when read.
    const std::int32_t low = std::max(0, minor - (major - i)), high = std::min(i, minor);
    bool any = false;
    for (std::int32_t j = high; j >= low; --j) {
      const std::int32_t x = sx + step_x * (along_x ? i : j), y = sy + step_y * (along_x ? j : i);
      std::uint32_t by_straight = kNoCost, by_diagonal = kNoCost;
      if (open_at(x, y)) {
        // From (i - 1, j) straight and from (i - 1, j - 1) diagonally; the start has no turn.
        if (j <= i - 1) {
          const std::uint32_t before = i == 1 ? 0 : std::min(straight_cost[j], turned(diagonal_cost[j]));
          if (before != kNoCost) by_straight = before + kStraight;
        }
        if (j >= 1) {
          const std::uint32_t before = i == 1 ? 0 : std::min(diagonal_cost[j - 1], turned(straight_cost[j - 1]));
          if (before != kNoCost) by_diagonal = before + kDiagonal;
        }
      }
      straight_cost[j] = by_straight;
      diagonal_cost[j] = by_diagonal;
      any = any || by_straight != kNoCost || by_diagonal != kNoCost;
    }
    if (!any) return kNoCost;
  }
  return std::min(straight_cost[minor], diagonal_cost[minor]);
}

// What a thread's searches reuse: the window's tiles and the open list keep their storage, and
// a search only bumps the stamp.
struct SearchScratch {
  std::vector<WindowTile> tiles;
  PathOpenList open;
  std::uint32_t stamp = 0;
};

// On the heap, so the search reaches it through a plain pointer.
SearchScratch& search_scratch() {
  thread_local std::unique_ptr<SearchScratch> scratch;
  if (!scratch) scratch = std::make_unique<SearchScratch>();
  return *scratch;
}

// Bare: only the window and the attribute byte, so a tile's first visit needs no rule look-ups.
template <bool Bare>
std::deque<Tile> search(const EntryRules& rules, std::int32_t start_x, std::int32_t start_y, std::int32_t goal_x,
                        std::int32_t goal_y, PathSearchStats* stats = nullptr) {
  const std::int32_t sx = clamp_coordinate(start_x), sy = clamp_coordinate(start_y);
  const std::int32_t gx = clamp_coordinate(goal_x), gy = clamp_coordinate(goal_y);

  const std::int64_t distance = std::max(std::abs(std::int64_t{gx} - sx), std::abs(std::int64_t{gy} - sy));
  const std::int64_t radius = std::max<std::int64_t>(distance + 16, 32);
  const std::uint64_t budget = std::max<std::uint64_t>(20000, 4 * static_cast<std::uint64_t>(radius * radius));

  // The window around the start clipped to the grid: a tile is inside it exactly when it is on
  // the grid and within the radius of the start. Its tiles are stored column by column with a
  // border one tile wide that no walk enters, so a step from any window tile lands on a stored
  // tile, and the order of the tiles' numbers is the order of x, then y.
  const auto x0 = static_cast<std::int32_t>(std::max<std::int64_t>(0, sx - radius));
  const auto y0 = static_cast<std::int32_t>(std::max<std::int64_t>(0, sy - radius));
  const auto x1 = static_cast<std::int32_t>(std::min<std::int64_t>(255, sx + radius));
  const auto y1 = static_cast<std::int32_t>(std::min<std::int64_t>(255, sy + radius));
  const bool has_window = x1 >= x0 && y1 >= y0;
  const std::int32_t columns = has_window ? x1 - x0 + 3 : 0;
  const std::int32_t stride = has_window ? y1 - y0 + 3 : 0;
  auto inside = [&](std::int32_t x, std::int32_t y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  auto index_of = [&](std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>((x - x0 + 1) * stride + (y - y0 + 1));
  };
  std::array<std::uint32_t, 8> step_offset{};
  for (std::uint8_t d = 0; d < 8; ++d) {
    step_offset[d] = static_cast<std::uint32_t>(step_directions[d].dx * stride + step_directions[d].dy);
  }
  // The goal's number when the search can reach it, else one no tile has.
  const std::uint32_t goal_index = inside(gx, gy) ? index_of(gx, gy) : std::numeric_limits<std::uint32_t>::max();

  SearchScratch& scratch = search_scratch();
  if (++scratch.stamp == 0) {
    for (WindowTile& t : scratch.tiles) t.stamp = 0;
    scratch.stamp = 1;
  }
  const std::uint32_t stamp = scratch.stamp;
  const auto tile_count = static_cast<std::size_t>(columns) * static_cast<std::size_t>(stride);
  if (scratch.tiles.size() < tile_count) scratch.tiles.resize(tile_count);
  WindowTile* const tiles = scratch.tiles.data();
  PathOpenList& open = scratch.open;
  open_list_reset(open, estimate(sx, sy, gx, gy));

  auto first_visit = [&](WindowTile& tile, std::int32_t x, std::int32_t y) __attribute__((noinline)) {
    tile.stamp = stamp;
    tile.best.fill(inside(x, y) && enterable<Bare>(rules, x, y) ? kNoCost : 0);
    tile.estimate = estimate(x, y, gx, gy);
    tile.first_expanded = kNoCost;
    tile.x = static_cast<std::int16_t>(x);
    tile.y = static_cast<std::int16_t>(y);
  };
  // The hero's rules are decided in the tiles' first visits, which the search then reuses.
  auto open_at = [&](std::int32_t x, std::int32_t y) {
    if (!inside(x, y)) return false;
    if (Bare) return enterable<true>(rules, x, y);
    WindowTile& tile = tiles[index_of(x, y)];
    if (tile.stamp != stamp) first_visit(tile, x, y);
    return tile.best[0] != 0;
  };
  const std::uint32_t bound = goal_index == std::numeric_limits<std::uint32_t>::max()
                                  ? kNoCost
                                  : forward_route_cost(sx, sy, gx, gy, open_at);
  // An entry whose f exceeds the cost of a known route to the goal would never be taken: the goal
  // leaves the list first. Dropping it, and not recording its cost, changes nothing.
  // An open-list entry past its f: g, then the tile's number (x, then y) and dir, which is the
  // node order.
  auto offer = [&](std::uint32_t index, std::uint8_t d, std::uint32_t cost, std::uint8_t dir) {
    WindowTile& tile = tiles[index];
    if (cost >= tile.best[d] || cost + tile.estimate > bound) return;
    tile.best[d] = cost;
    tile.from[d] = dir;
    open_list_push(open, cost + tile.estimate, std::uint64_t{cost} << 32 | index << 3 | d);
  };

  // The start is the smallest entry and the only one with no direction: it leaves the list first.
  // It may lie off the grid, so its steps are checked against the window.
  std::uint32_t closest_index = 0;
  std::uint8_t closest_dir = kNoDirection;
  std::uint32_t closest_estimate = estimate(sx, sy, gx, gy);
  std::uint64_t expanded = 0;
  if (sx != gx || sy != gy) {
    ++expanded;
    if (inside(sx, sy)) {
      WindowTile& start = tiles[index_of(sx, sy)];
      if (start.stamp != stamp) first_visit(start, sx, sy);
      start.first_expanded = 0;
    }
    for (std::uint8_t d = 0; d < 8; ++d) {
      const std::int32_t tx = sx + step_directions[d].dx, ty = sy + step_directions[d].dy;
      if (!inside(tx, ty)) continue;
      const std::uint32_t index = index_of(tx, ty);
      if (tiles[index].stamp != stamp) first_visit(tiles[index], tx, ty);
      offer(index, d, kStepTurnCost[kNoDirection][d], kNoDirection);
    }
  }
  std::uint32_t f = 0;
  std::uint64_t entry = 0;
  while (open_list_pop(open, f, entry)) {
    const auto g = static_cast<std::uint32_t>(entry >> 32);
    const auto index = static_cast<std::uint32_t>(entry & 0xffffffffu) >> 3;
    const auto dir = static_cast<std::uint8_t>(entry & 7);
    WindowTile& tile = tiles[index];
    // Every pushed state has a best cost; none means the search itself is broken.
    if (tile.stamp != stamp) std::abort();
    if (g > tile.best[dir]) continue;
    const std::uint32_t h = f - g;
    if (h < closest_estimate) {
      closest_index = index;
      closest_dir = dir;
      closest_estimate = h;
    }
    if (index == goal_index || expanded >= budget) break;
    ++expanded;
    // A later state of an expanded tile, entered in d at cost g, can only improve on what the
    // tile's first state (g0 <= g, another direction) offered by going straight on, and only
    // while g < g0 + 30: any other step costs it the turn the first state may have paid. Skipping
    // the offers that lose changes nothing.
    if (tile.first_expanded != kNoCost) {
      if (g - tile.first_expanded < kTurn) {
        offer(index + step_offset[dir], dir, g + (dir % 2 == 0 ? kDiagonal : kStraight), dir);
      }
      continue;
    }
    tile.first_expanded = g;
    const std::array<std::uint32_t, 8>& step_cost = kStepTurnCost[dir];
#pragma GCC unroll 8
    for (std::uint8_t d = 0; d < 8; ++d) {
      const std::uint32_t next =
          index + static_cast<std::uint32_t>(step_directions[d].dx * stride + step_directions[d].dy);
      if (tiles[next].stamp != stamp) {
        first_visit(tiles[next], tile.x + step_directions[d].dx, tile.y + step_directions[d].dy);
      }
      offer(next, d, g + step_cost[d], dir);
    }
  }

  if (stats != nullptr) *stats = PathSearchStats{radius, budget, expanded};
  // Room for a million entries (8 MB) covers every search with a near goal many times over.
  open_list_trim(open, std::size_t{1} << 20);

  std::deque<Tile> path;
  std::int32_t x = sx, y = sy;
  std::uint8_t dir = closest_dir;
  if (dir != kNoDirection) {
    x = tiles[closest_index].x;
    y = tiles[closest_index].y;
  }
  while (dir != kNoDirection) {
    path.push_front(Tile{x, y});
    const std::uint8_t previous = tiles[index_of(x, y)].from[dir];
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
  EntryRules r;
  r.grid = grid.attributes;
  if (hero.blocked_tiles != nullptr && !hero.blocked_tiles->empty()) r.blocked = hero.blocked_tiles;
  if (!can_fly(hero)) r.flight_only = flight_only_mask(grid.map);
  bool avoid_gates = rules == Rules::Command;
  if (rules == Rules::ToTile && hero.keep_out) {
    const auto [hx, hy] = hero.tile;
    const auto byte = on_grid(hx, hy) ? attribute(grid.attributes, hx, hy) : std::nullopt;
    const bool starts_safe = byte && (*byte & 1) != 0;
    r.avoid_safe = !starts_safe;
    avoid_gates = true;
  }
  if (avoid_gates) r.gates = gate_mask(grid.map);
  // The gate rule exempts the start as the search sees it: clamped like every coordinate.
  r.start = Tile{clamp_coordinate(hero.tile.first), clamp_coordinate(hero.tile.second)};
  return search<false>(r, hero.tile.first, hero.tile.second, goal_x, goal_y);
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
  EntryRules r;
  r.grid = grid;
  return search<true>(r, start_x, start_y, goal_x, goal_y, stats);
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
