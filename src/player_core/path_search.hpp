#pragma once
// The walk-grid path search: A* over the 256 x 256 tile grid with eight neighbours, 100 for a
// straight and 141 for a diagonal step, 30 more for each change of direction, a window around the
// start and a budget of expanded nodes. It never fails: an unreachable goal gives the route to the
// reachable tile closest to it. Pure: the grid and the hero's state come in as plain views.
#include "player_core/hero_control.hpp"
#include "player_core/seat_intent.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace orv::player {

struct Step {
  std::int32_t dx, dy;
};
// Directions 0..7 (the step packet uses the same numbers); 8 means none.
inline constexpr std::array<Step, 8> step_directions{
    {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
inline constexpr std::uint8_t kNoDirection = 8;

// The current map's walk grid: attribute bytes indexed x + 256 * y (below 2 walkable, bit 0 the
// safe zone; an index past the end is not walkable) and the map number.
struct WalkGrid {
  std::span<const std::uint8_t> attributes;
  std::uint16_t map = 0;
};

// One gear entry of the hero's look as far as flying goes; state 2 is an empty slot.
struct GearEntry {
  std::uint16_t index = 0;
  std::uint8_t group = 0;
  std::uint8_t state = 2;
};

// What the search reads of the hero.
struct PathHero {
  Tile tile{0, 0};
  const std::set<Tile>* blocked_tiles = nullptr;  // tiles the server refused; null: none
  GearEntry wings;                                // gear slot 7
  GearEntry pet;                                  // gear slot 8
  bool keep_out = false;                          // the automatic helper's keep-out flag
};

bool can_fly(const PathHero& hero);

// The hero's own path set-up, for every walk it makes (the click, the walks into reach of a target,
// an NPC or a ground item, the walk to a seat): its tile, the tiles the server refused, its wings
// and its mount. The map's rules come with the grid.
PathHero path_hero(const Player& hero);

// The click-to-move and the walk to a seat: blocked tiles, and the flight-only ring unless the
// hero can fly.
std::deque<Tile> find_path_for_click(const PathHero& hero, WalkGrid grid, std::int32_t goal_x, std::int32_t goal_y);
// The command window's walk: the click's rules, and no gate area but the start's.
std::deque<Tile> find_path_for_command(const PathHero& hero, WalkGrid grid, std::int32_t goal_x,
                                       std::int32_t goal_y);
// Walks into reach (skills, combat, pick-ups, the helper): the click's rules, and with keep_out no
// safe tile unless the hero starts on one and no gate area but the start's.
std::deque<Tile> find_path_to_tile(const PathHero& hero, WalkGrid grid, std::int32_t goal_x, std::int32_t goal_y);
// What one search allowed itself and used: the window's half-width, the node budget and the
// nodes expanded.
struct PathSearchStats {
  std::int64_t radius = 0;
  std::uint64_t budget = 0;
  std::uint64_t expanded = 0;
};

// The bare search: only the window and the attribute byte.
std::deque<Tile> path_between_tiles(std::int32_t start_x, std::int32_t start_y, std::int32_t goal_x,
                                    std::int32_t goal_y, std::span<const std::uint8_t> grid,
                                    PathSearchStats* stats = nullptr);

// Resets the hero's walk and targets, plans the walk to the seat with the click's rules and keeps
// the seat as the walk's end (`operate`).
void walk_to_seat(Player& hero, WalkGrid grid, const OperateSpot& seat);

// The open list. Nodes order by f, g, x, y, dir ascending; no two entries compare equal, so the
// pop order is fixed whatever the heap's storage.
struct PathNode {
  std::uint32_t f = 0;  // cost so far plus estimate
  std::uint32_t g = 0;  // cost so far
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t dir = kNoDirection;  // the direction the tile was entered in
};
bool path_node_before(const PathNode& a, const PathNode& b);

struct PathHeap {
  std::vector<PathNode> nodes;
};
PathHeap path_heap_new(const PathNode& first);
void path_heap_push(PathHeap& heap, const PathNode& node);
std::optional<PathNode> path_heap_pop(PathHeap& heap);

}  // namespace orv::player
