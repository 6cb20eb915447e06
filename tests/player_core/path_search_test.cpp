#include "player_core/path_areas.hpp"
#include "player_core/path_search.hpp"
#include "support/log_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace orv::player {
namespace {

struct Grid {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(65536, 0);
  void set(std::int32_t x, std::int32_t y, std::uint8_t v) { bytes[static_cast<std::size_t>(y) * 256 + x] = v; }
  std::uint8_t at(std::int32_t x, std::int32_t y) const { return bytes[static_cast<std::size_t>(y) * 256 + x]; }
  void wall_x(std::int32_t x, std::int32_t y0, std::int32_t y1, std::uint8_t v = 2) {
    for (std::int32_t y = y0; y <= y1; ++y) set(x, y, v);
  }
  void wall_y(std::int32_t y, std::int32_t x0, std::int32_t x1, std::uint8_t v = 2) {
    for (std::int32_t x = x0; x <= x1; ++x) set(x, y, v);
  }
};

int direction_of(Tile from, Tile to) {
  for (int d = 0; d < 8; ++d) {
    if (step_directions[d].dx == to.first - from.first && step_directions[d].dy == to.second - from.second) return d;
  }
  return -1;
}

// The route's cost by the search's own rules, checking every step is one tile onto open ground.
std::uint32_t walk_cost(const Grid& g, Tile start, const std::deque<Tile>& path) {
  std::uint32_t cost = 0;
  int last = 8;
  Tile at = start;
  for (const Tile& t : path) {
    const int d = direction_of(at, t);
    EXPECT_GE(d, 0) << "a jump from " << at.first << "," << at.second << " to " << t.first << "," << t.second;
    if (d < 0) return 0;
    EXPECT_LT(g.at(t.first, t.second), 2) << t.first << "," << t.second;
    cost += (d % 2 == 0 ? 141 : 100) + (last != 8 && last != d ? 30 : 0);
    last = d;
    at = t;
  }
  return cost;
}

int turns(Tile start, const std::deque<Tile>& path) {
  int count = 0, last = -1;
  Tile at = start;
  for (const Tile& t : path) {
    const int d = direction_of(at, t);
    if (last >= 0 && d != last) ++count;
    last = d;
    at = t;
  }
  return count;
}

TEST(PathSearch, OpenFieldTakesTheCheapestRoute) {
  const Grid g;
  struct Case {
    Tile start, goal;
    std::size_t length;
    std::uint32_t cost;
  };
  const Case cases[] = {
      {{100, 100}, {100, 100}, 0, 0},            // start is goal
      {{100, 100}, {101, 101}, 1, 141},          // one diagonal step
      {{100, 100}, {110, 100}, 10, 1000},        // straight
      {{100, 100}, {95, 95}, 5, 705},            // diagonal
      {{100, 100}, {104, 102}, 4, 2 * 141 + 200 + 30},  // mixed: one turn only
      {{0, 0}, {3, 0}, 3, 300},                  // along the grid's edge
  };
  for (const Case& c : cases) {
    const auto path = path_between_tiles(c.start.first, c.start.second, c.goal.first, c.goal.second, g.bytes);
    ASSERT_EQ(path.size(), c.length) << c.goal.first << "," << c.goal.second;
    if (!path.empty()) {
      EXPECT_EQ(path.back(), c.goal);
    }
    EXPECT_EQ(walk_cost(g, c.start, path), c.cost) << c.goal.first << "," << c.goal.second;
  }
}

TEST(PathSearch, TurnPenaltyPrefersTheStraighterOfEqualLengthRoutes) {
  // Without the penalty every ordering of 3 diagonal and 5 straight steps ties; with it the route
  // bends once.
  const Grid g;
  const auto path = path_between_tiles(50, 50, 58, 53, g.bytes);
  ASSERT_EQ(path.size(), 8u);
  EXPECT_EQ(path.back(), (Tile{58, 53}));
  EXPECT_EQ(turns({50, 50}, path), 1);
  EXPECT_EQ(walk_cost(g, {50, 50}, path), 3 * 141 + 5 * 100 + 30);

}

TEST(PathSearch, FollowsCorridorsAndWallGaps) {
  Grid corridor;  // an L-shaped one-tile corridor through solid rock
  for (std::int32_t y = 0; y < 256; ++y) corridor.wall_y(y, 0, 255);
  corridor.wall_y(100, 100, 130, 0);
  corridor.wall_x(130, 100, 120, 0);
  auto path = path_between_tiles(100, 100, 130, 120, corridor.bytes);
  // Cutting the corner diagonally (two turns) beats the square corner: 29 + 141 + 19 steps.
  ASSERT_EQ(path.size(), 49u);
  EXPECT_EQ(path.back(), (Tile{130, 120}));
  EXPECT_EQ(turns({100, 100}, path), 2);
  EXPECT_EQ(walk_cost(corridor, {100, 100}, path), 4800u + 141u + 60u);

  Grid wall;  // a wall across the map with a gap 20 tiles off the straight line
  wall.wall_x(110, 0, 255);
  wall.set(110, 120, 0);
  path = path_between_tiles(100, 100, 120, 100, wall.bytes);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{120, 100}));
  EXPECT_NE(std::find(path.begin(), path.end(), Tile{110, 120}), path.end());
  walk_cost(wall, {100, 100}, path);
}

TEST(PathSearch, UnreachableGoalsEndOnTheClosestReachableTile) {
  Grid boxed;  // goal sealed in a ring of walls
  boxed.wall_y(58, 58, 62);
  boxed.wall_y(62, 58, 62);
  boxed.wall_x(58, 58, 62);
  boxed.wall_x(62, 58, 62);
  auto path = path_between_tiles(40, 60, 60, 60, boxed.bytes);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{57, 60}));

  Grid on_wall;  // goal on a wall tile: the neighbour with the lowest estimate
  on_wall.set(80, 80, 2);
  path = path_between_tiles(70, 80, 80, 80, on_wall.bytes);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{79, 80}));

  // Bad grids and starts: a short grid ends where its bytes end, no grid walks nowhere, a start
  // far off the map stays put.
  const std::vector<std::uint8_t> short_grid(256 * 101, 0);
  EXPECT_TRUE(path_between_tiles(100, 100, 100, 110, short_grid).empty());
  path = path_between_tiles(100, 90, 100, 110, short_grid);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{100, 100}));
  EXPECT_TRUE(path_between_tiles(10, 10, 20, 20, {}).empty());
  EXPECT_TRUE(path_between_tiles(-500, 10, 20, 20, boxed.bytes).empty());
  path = path_between_tiles(200, 200, 2'000'000'000, 200, boxed.bytes);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{255, 200}));
}

TEST(PathSearch, WindowAndBudgetBoundTheSearch) {
  const Grid open;
  struct Case {
    Tile start, goal;
    std::int64_t radius;
    std::uint64_t budget;
  };
  const Case cases[] = {
      {{100, 100}, {110, 100}, 32, 20000},  // near goals share the least window
      {{100, 100}, {116, 90}, 32, 20000},   // 16 + 16 = 32
      {{100, 100}, {117, 90}, 33, 20000},
      {{100, 100}, {100, 160}, 76, 23104},  // 60 tiles away
      {{10, 10}, {80, 12}, 86, 29584},
  };
  for (const Case& c : cases) {
    PathSearchStats stats;
    path_between_tiles(c.start.first, c.start.second, c.goal.first, c.goal.second, open.bytes, &stats);
    EXPECT_EQ(stats.radius, c.radius) << c.goal.first << "," << c.goal.second;
    EXPECT_EQ(stats.budget, c.budget) << c.goal.first << "," << c.goal.second;
  }

  // A detour that leaves the window is not found: the gap lies 40 tiles from the start, B = 32.
  Grid far_gap;
  far_gap.wall_x(110, 0, 255);
  far_gap.set(110, 140, 0);
  auto path = path_between_tiles(100, 100, 112, 100, far_gap.bytes);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{109, 100}));
  for (const Tile& t : path) EXPECT_LE(std::max(std::abs(t.first - 100), std::abs(t.second - 100)), 32);
  far_gap.set(110, 140, 2);
  far_gap.set(110, 130, 0);  // 30 tiles away: inside
  path = path_between_tiles(100, 100, 112, 100, far_gap.bytes);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{112, 100}));

  // An unreachable goal in open ground floods the window until the budget stops it.
  Grid sealed;
  sealed.wall_y(59, 127, 129);
  sealed.wall_y(61, 127, 129);
  sealed.set(127, 60, 2);
  sealed.set(129, 60, 2);
  PathSearchStats stats;
  path = path_between_tiles(128, 128, 128, 60, sealed.bytes, &stats);
  EXPECT_EQ(stats.radius, 84);
  EXPECT_EQ(stats.budget, 4u * 84u * 84u);
  EXPECT_EQ(stats.expanded, stats.budget);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{128, 62}));
}

TEST(PathSearch, HeapPopsInTheFixedNodeOrder) {
  std::vector<PathNode> nodes;
  for (std::uint32_t f : {500u, 400u})
    for (std::uint32_t g : {0u, 100u})
      for (std::int32_t x : {-3, 2})
        for (std::int32_t y : {7, -1})
          for (std::uint8_t dir : {std::uint8_t{8}, std::uint8_t{0}}) nodes.push_back({f, g, x, y, dir});
  std::vector<PathNode> shuffled = nodes;
  std::mt19937 rng(7);
  std::shuffle(shuffled.begin(), shuffled.end(), rng);
  PathHeap heap = path_heap_new(shuffled.front());
  for (std::size_t i = 1; i < shuffled.size(); ++i) path_heap_push(heap, shuffled[i]);
  std::sort(nodes.begin(), nodes.end(), path_node_before);
  for (const PathNode& want : nodes) {
    const auto got = path_heap_pop(heap);
    ASSERT_TRUE(got);
    EXPECT_EQ(std::tie(got->f, got->g, got->x, got->y, got->dir), std::tie(want.f, want.g, want.x, want.y, want.dir));
  }
  EXPECT_FALSE(path_heap_pop(heap));
  // Signed coordinates: -3 comes before 2.
  EXPECT_TRUE(path_node_before({1, 1, -3, 0, 0}, {1, 1, 2, 0, 0}));
}

TEST(PathSearch, EqualCostTiesAlwaysResolveTheSameWay) {
  // Scattered rocks make many equal-cost routes; the answer must not depend on the run.
  Grid g;
  std::mt19937 rng(11);
  for (int i = 0; i < 6000; ++i) {
    g.set(static_cast<std::int32_t>(rng() % 256), static_cast<std::int32_t>(rng() % 256), 2);
  }
  g.set(100, 100, 0);
  const auto first = path_between_tiles(100, 100, 140, 125, g.bytes);
  for (int run = 0; run < 3; ++run) EXPECT_EQ(path_between_tiles(100, 100, 140, 125, g.bytes), first);

  // Straight-then-diagonal and diagonal-then-straight both cost 271 and reach the goal as two
  // states that differ only in their arrival direction: direction 3 (entered straight, from the
  // diagonal first step) is popped first.
  const Grid open;
  EXPECT_EQ(path_between_tiles(10, 10, 12, 11, open.bytes), (std::deque<Tile>{{11, 11}, {12, 11}}));

}

TEST(PathAreas, GateLookUpFollowsTheTable) {
  struct Case {
    std::uint16_t map;
    std::int32_t x, y;
    std::optional<std::uint16_t> gate, level;
  };
  const Case cases[] = {
      {0, 122, 232, 1, 20},  {0, 122, 231, {}, {}}, {0, 123, 233, 1, 20}, {1, 0, 0, {}, {}},
      {82, 211, 98, 291, 0}, {83, 71, 12, 295, 0},  {5, 122, 232, {}, {}}, {37, 89, 92, 129, 220},
  };
  for (const Case& c : cases) {
    const auto hit = gate_at(c.map, c.x, c.y);
    ASSERT_EQ(hit.has_value(), c.gate.has_value()) << c.map << " " << c.x << "," << c.y;
    if (hit) {
      EXPECT_EQ(hit->gate, *c.gate);
      EXPECT_EQ(hit->min_level, *c.level);
    }
  }
  for (const FlightOnlyArea& a : flight_only_areas) EXPECT_EQ(a.map, 82);
}

PathHero hero_at(Tile t) {
  PathHero h;
  h.tile = t;
  return h;
}

TEST(PathRules, FlightOnlyRingKeepsWalkersOutOnMap82Only) {
  const Grid g;
  const Tile outside{80, 120}, centre{112, 120};
  struct Case {
    const char* what;
    std::uint16_t map;
    GearEntry wings, pet;
    bool crosses;
  };
  const GearEntry none{};
  const Case cases[] = {
      {"on foot", 82, none, none, false},
      {"wings 12/0", 82, {0, 12, 0}, none, true},
      {"wings 12/135", 82, {135, 12, 0}, none, true},
      {"cape 13/30", 82, {30, 13, 0}, none, true},
      {"wings 12/7 do not fly", 82, {7, 12, 0}, none, false},
      {"an empty wings slot", 82, {0, 12, 2}, none, false},
      {"Horn of Pothrak", 82, none, {3, 13, 0}, true},
      {"another pet", 82, none, {2, 13, 0}, false},
      {"another map", 81, none, none, true},
  };
  for (const Case& c : cases) {
    PathHero hero = hero_at(outside);
    hero.wings = c.wings;
    hero.pet = c.pet;
    const auto path = find_path_for_click(hero, {g.bytes, c.map}, centre.first, centre.second);
    const bool arrived = !path.empty() && path.back() == centre;
    EXPECT_EQ(arrived, c.crosses) << c.what;
    if (!c.crosses) {
      for (const Tile& t : path) EXPECT_FALSE(in_flight_only_area(82, t.first, t.second)) << c.what;
    }
  }
}

TEST(PathRules, GatesBlockedAndSafeTilesPerEntryPoint) {
  const Grid g;
  const WalkGrid map0{g.bytes, 0};
  // Gate 1 on map 0 covers x 121..123, y 232..233.
  PathHero hero = hero_at({122, 220});
  auto path = find_path_for_command(hero, map0, 122, 232);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{122, 231}));
  path = find_path_for_click(hero, map0, 122, 232);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{122, 232}));
  // Through the gate: the command walk goes round it, the click walk straight through.
  path = find_path_for_command(hero, map0, 122, 240);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{122, 240}));
  for (const Tile& t : path) EXPECT_FALSE(gate_at(0, t.first, t.second));
  // A start inside a gate may step out.
  hero.tile = {122, 232};
  path = find_path_for_command(hero, map0, 122, 225);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{122, 225}));

  // Blocked tiles: every hero walk avoids them, the bare search does not.
  Grid narrow;
  for (std::int32_t y = 0; y < 256; ++y) narrow.wall_y(y, 0, 255);
  narrow.wall_y(50, 40, 60, 0);
  const std::set<Tile> blocked{{50, 50}};
  hero = hero_at({40, 50});
  hero.blocked_tiles = &blocked;
  path = find_path_to_tile(hero, {narrow.bytes, 0}, 60, 50);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{49, 50}));
  path = path_between_tiles(40, 50, 60, 50, narrow.bytes);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{60, 50}));

  // Keep-out: a safe band across the map (and a gate) stops the helper's walks unless it starts
  // in town.
  Grid town = g;
  town.wall_x(110, 0, 255, 1);
  hero = hero_at({100, 100});
  hero.keep_out = true;
  path = find_path_to_tile(hero, {town.bytes, 0}, 120, 100);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (Tile{109, 100}));
  for (const Tile& t : path) EXPECT_EQ(town.at(t.first, t.second) & 1, 0);
  hero.keep_out = false;
  EXPECT_EQ(find_path_to_tile(hero, {town.bytes, 0}, 120, 100).back(), (Tile{120, 100}));
  hero.keep_out = true;
  hero.tile = {110, 100};  // starts on a safe tile
  EXPECT_EQ(find_path_to_tile(hero, {town.bytes, 0}, 120, 100).back(), (Tile{120, 100}));
  hero.tile = {122, 220};
  EXPECT_EQ(find_path_to_tile(hero, map0, 122, 232).back(), (Tile{122, 231}));
}

// The walk to a seat drops the walk and every target, keeps the seat as the walk's end and plans
// with the hero's own set-up: the tile the server refused is walked around.
TEST(PathRules, WalkToSeatResetsTheWalkAndKeepsTheSeat) {
  const Grid g;
  Player hero;
  hero.tile = {10, 14};
  hero.path = {{1, 1}, {2, 2}};
  hero.goal = Tile{2, 2};
  hero.attack_target = 7;
  hero.talk_target = 8;
  hero.pick = GroundPick{9, {3, 3}};
  hero.avoided = {{11, 14}};
  const OperateSpot seat{SeatKind::Throne, {12, 14}, "throne", 90.0f, std::nullopt};
  orv::test::LogCapture log;
  walk_to_seat(hero, {g.bytes, 0}, seat);
  ASSERT_EQ(hero.path.size(), 2u);
  EXPECT_NE(hero.path.front(), (Tile{11, 14})) << "the refused tile is walked around";
  EXPECT_EQ(hero.path.back(), (Tile{12, 14}));
  EXPECT_FALSE(hero.goal || hero.attack_target || hero.talk_target || hero.pick);
  EXPECT_EQ(hero.operate, seat);
  EXPECT_EQ(log.count("player: to the Throne at [12, 14]"), 1);
  EXPECT_EQ(seat_kind_name(SeatKind::Lean), "Lean");
}

// The hero's set-up carries what the search keeps out: refused tiles, and wings or a flying mount.
TEST(PathRules, TheHerosSetUpCarriesRefusedTilesWingsAndMount) {
  Player hero;
  hero.tile = {90, 100};
  EXPECT_FALSE(can_fly(path_hero(hero)));
  hero.worn[8] = WornSlot{3, 13, 0, 0, 0};  // the Horn of Pothrak
  EXPECT_TRUE(can_fly(path_hero(hero)));
  hero.worn[8] = WornSlot{};
  hero.worn[7] = WornSlot{2, 12, 0, 0, 0};  // wings
  EXPECT_TRUE(can_fly(path_hero(hero)));
  hero.avoided = {{91, 100}};
  const PathHero set_up = path_hero(hero);
  EXPECT_EQ(set_up.tile, hero.tile);
  ASSERT_NE(set_up.blocked_tiles, nullptr);
  EXPECT_TRUE(set_up.blocked_tiles->contains(Tile{91, 100}));
}

}  // namespace
}  // namespace orv::player
