// The tuned search against the old one kept in path_reference.hpp: on generated grids, with
// gates, the flight-only ring, safe tiles, refused tiles and odd starts, every entry point must
// give the same path, and the bare search the same window, budget and count of expanded states.
#include "path_reference.hpp"
#include "player_core/path_open_list.hpp"
#include "player_core/path_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace orv::player::path_equality {
namespace {

namespace ref = path_reference;

// Mirrored: rocks symmetric about the diagonal x = y, so routes mirrored about it tie in f and g
// and only the order of x before y picks one.
enum class Terrain { Rocks, Walls, Rooms, Mirrored };

struct GridCase {
  unsigned seed;
  Terrain terrain;
  std::uint16_t map;
  std::size_t length;  // bytes of the grid; short grids end early
};

void PrintTo(const GridCase& c, std::ostream* out) { *out << "seed " << c.seed << " map " << c.map << ", " << c.length << " bytes"; }

// Open ground with scattered rocks, long walls with gaps, or rooms joined by doors; every kind gets
// a few safe patches and odd attribute values (3, 5, 255 all block).
std::vector<std::uint8_t> make_grid(const GridCase& c) {
  std::mt19937 rng(c.seed);
  std::vector<std::uint8_t> grid(65536, 0);
  auto set = [&](int x, int y, std::uint8_t v) {
    if (x >= 0 && x < 256 && y >= 0 && y < 256) grid[static_cast<std::size_t>(y) * 256 + x] = v;
  };
  const std::uint8_t blocking[] = {2, 3, 5, 255};
  auto wall = [&] { return blocking[rng() % 4]; };
  switch (c.terrain) {
    case Terrain::Rocks: {
      const unsigned density = 3 + rng() % 25;  // percent
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
          if (rng() % 100 < density) set(x, y, wall());
      break;
    }
    case Terrain::Walls:
      for (int i = 0; i < 60; ++i) {
        const int x = static_cast<int>(rng() % 256), y = static_cast<int>(rng() % 256);
        const int length = 5 + static_cast<int>(rng() % 60);
        const bool across = rng() % 2 == 0;
        for (int k = 0; k < length; ++k)
          if (rng() % 12 != 0) set(across ? x + k : x, across ? y : y + k, wall());
      }
      break;
    case Terrain::Rooms:
      for (int y = 0; y < 256; y += 12) {
        for (int x = 0; x < 256; ++x) set(x, y, 2);
        for (int x = 6; x < 256; x += 24) set(x + static_cast<int>(rng() % 12), y, 0);
      }
      for (int x = 0; x < 256; x += 16) {
        for (int y = 0; y < 256; ++y) set(x, y, 2);
        for (int y = 6; y < 256; y += 12) set(x, y, rng() % 3 == 0 ? 2 : 0);
      }
      break;
    case Terrain::Mirrored:
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < y; ++x)
          if (rng() % 100 < 12) {
            set(x, y, 2);
            set(y, x, 2);
          }
      return grid;  // no safe patches: they would break the symmetry
  }
  for (int patch = 0; patch < 6; ++patch) {
    const int px = static_cast<int>(rng() % 240), py = static_cast<int>(rng() % 240);
    const int w = 3 + static_cast<int>(rng() % 20), h = 3 + static_cast<int>(rng() % 20);
    for (int y = py; y < py + h; ++y)
      for (int x = px; x < px + w; ++x)
        if (grid[static_cast<std::size_t>(y) * 256 + x] < 2) set(x, y, 1);
  }
  grid.resize(c.length);
  return grid;
}

// Starts and goals: random pairs at typical distances, pairs around the map's gates and the
// flight-only ring, long walks, and starts or goals off the grid.
std::vector<std::pair<Tile, Tile>> make_pairs(const GridCase& c, std::mt19937& rng) {
  std::vector<std::pair<Tile, Tile>> pairs;
  auto any_tile = [&] { return Tile{static_cast<std::int32_t>(rng() % 256), static_cast<std::int32_t>(rng() % 256)}; };
  auto near = [&](Tile t, int spread) {
    return Tile{t.first + static_cast<std::int32_t>(rng() % (2 * spread + 1)) - spread,
                t.second + static_cast<std::int32_t>(rng() % (2 * spread + 1)) - spread};
  };
  for (int i = 0; i < 4; ++i) {
    const Tile s = any_tile();
    pairs.push_back({s, near(s, 5 + static_cast<int>(rng() % 60))});
  }
  for (const GateArea& g : gate_areas) {
    if (g.map != c.map) continue;
    const Tile inside{g.x1, g.y1};
    // Across the gate, or from inside it (a start inside may step out).
    pairs.push_back(rng() % 2 == 0 ? std::pair{near(inside, 12), near(inside, 12)} : std::pair{inside, near(inside, 20)});
  }
  if (c.map == 82) {
    pairs.push_back({{80, 120}, {112, 120}});
    pairs.push_back({near({112, 120}, 8), near({140, 100}, 20)});
  }
  if (c.terrain == Terrain::Mirrored) {
    // Along the diagonal, and to a goal sealed in on it: the closest tiles come in mirrored pairs.
    for (int i = 0; i < 3; ++i) {
      const auto a = static_cast<std::int32_t>(20 + rng() % 200), b = a + 5 + static_cast<std::int32_t>(rng() % 40);
      pairs.push_back({{a, a}, {b, b}});
    }
    pairs.push_back({{100, 100}, {110, 110}});
    return pairs;
  }
  if (c.seed % 4 == 0) pairs.push_back({any_tile(), any_tile()});  // long walks flood large windows
  const auto edge = static_cast<std::int32_t>(rng() % 256);
  pairs.push_back({{-3, edge}, near({10, edge}, 10)});
  pairs.push_back({{250, edge}, {262, edge - 9}});
  return pairs;
}

std::string describe(const GridCase& c, Tile s, Tile g, const char* what) {
  std::ostringstream out;
  out << "seed " << c.seed << " map " << c.map << " grid " << c.length << " bytes, " << what << " from " << s.first
      << "," << s.second << " to " << g.first << "," << g.second;
  return out.str();
}

// One case per grid, so each runs as its own test process: together they take minutes in the
// sanitized build.
constexpr GridCase kGridCases[] = {
      {1, Terrain::Rocks, 0, 65536},  {2, Terrain::Walls, 0, 65536},   {3, Terrain::Rooms, 1, 65536},
      {4, Terrain::Rocks, 82, 65536}, {5, Terrain::Walls, 82, 65536},  {6, Terrain::Rocks, 4, 65536},
      {7, Terrain::Rooms, 4, 65536},  {8, Terrain::Rocks, 30, 40000},  {9, Terrain::Walls, 1, 65536},
      {10, Terrain::Rocks, 3, 65536}, {11, Terrain::Rooms, 82, 30000}, {12, Terrain::Walls, 2, 65536},
      {13, Terrain::Mirrored, 5, 65536}, {14, Terrain::Mirrored, 5, 65536},
};

class PathEqualityOnGrid : public ::testing::TestWithParam<GridCase> {};

TEST_P(PathEqualityOnGrid, EveryEntryPointMatchesTheOldSearch) {
  std::size_t compared = 0, pair_index = 0;
  {
    const GridCase& c = GetParam();
    std::vector<std::uint8_t> grid = make_grid(c);
    if (c.terrain == Terrain::Mirrored) {
      // Seal (110, 110) in: four tiles at distance 2 are closest, two of them mirrored.
      for (int y = 109; y <= 111; ++y)
        for (int x = 109; x <= 111; ++x) grid[static_cast<std::size_t>(y) * 256 + x] = x == 110 && y == 110 ? 0 : 2;
    }
    const WalkGrid walk{grid, c.map};
    std::mt19937 rng(c.seed * 7919u);
    for (const auto& [start, goal] : make_pairs(c, rng)) {
      PathSearchStats got_stats, want_stats;
      EXPECT_EQ(path_between_tiles(start.first, start.second, goal.first, goal.second, grid, &got_stats),
                ref::ref_path_between_tiles(start.first, start.second, goal.first, goal.second, grid, &want_stats))
          << describe(c, start, goal, "bare");
      EXPECT_EQ(got_stats.expanded, want_stats.expanded) << describe(c, start, goal, "bare");
      EXPECT_EQ(got_stats.radius, want_stats.radius);
      EXPECT_EQ(got_stats.budget, want_stats.budget);

      // Hero walks, one rule set and one hero per pair in turn: on foot or winged, with or
      // without the keep-out flag and refused tiles (the goal, one next to the start, one on the
      // way).
      const std::set<Tile> refused{goal, {start.first + 1, start.second},
                                   {(start.first + goal.first) / 2, (start.second + goal.second) / 2}};
      const std::size_t turn = pair_index++;
      PathHero hero;
      hero.tile = start;
      if (turn % 2 == 1) hero.wings = GearEntry{0, 12, 0};
      hero.keep_out = turn % 4 >= 2;
      hero.blocked_tiles = turn % 3 == 0 ? &refused : nullptr;
      const std::string what = "hero " + std::to_string(turn % 4) + (hero.blocked_tiles ? " refused" : "");
      EXPECT_EQ(find_path_to_tile(hero, walk, goal.first, goal.second),
                ref::ref_hero_search(ref::Rules::ToTile, hero, walk, goal.first, goal.second))
          << describe(c, start, goal, (what + " to tile").c_str());
      if (turn % 2 == 0) {
        EXPECT_EQ(find_path_for_command(hero, walk, goal.first, goal.second),
                  ref::ref_hero_search(ref::Rules::Command, hero, walk, goal.first, goal.second))
            << describe(c, start, goal, (what + " command").c_str());
      } else {
        EXPECT_EQ(find_path_for_click(hero, walk, goal.first, goal.second),
                  ref::ref_hero_search(ref::Rules::Click, hero, walk, goal.first, goal.second))
            << describe(c, start, goal, (what + " click").c_str());
      }
      compared += 3;
    }
  }
  EXPECT_GE(compared, 12u);
}

INSTANTIATE_TEST_SUITE_P(Grids, PathEqualityOnGrid, ::testing::ValuesIn(kGridCases),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return "seed" + std::to_string(info.param.seed); });

// The open list on its own: entries pushed under the search's guarantees (each above the last one
// taken, f at most 312 and, at the same f, g at most 171 above) leave in the order a sorted set
// gives, with many equal f and g values so the tie-breaking bits decide, also after the list was
// reused and after its storage was freed.
TEST(PathEquality, OpenListTakesEntriesInKeyOrder) {
  PathOpenList open;  // reused, as a thread's searches reuse theirs; freed before the last round
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    if (seed == 3) open_list_trim(open, 0);
    std::set<std::pair<std::uint32_t, std::uint64_t>> want;
    const std::uint32_t f0 = 1000 + seed, g0 = 0;
    open_list_reset(open, f0);
    std::pair<std::uint32_t, std::uint64_t> last{f0, std::uint64_t{g0} << 32};
    std::uint64_t serial = 0;
    auto push_children = [&] {
      const int children = static_cast<int>(rng() % 9);
      for (int i = 0; i < children; ++i) {
        const std::uint32_t f = last.first + (rng() % 3 == 0 ? 0u : static_cast<std::uint32_t>(rng() % 313));
        const std::uint32_t g = f == last.first ? static_cast<std::uint32_t>(last.second >> 32) + 1 + rng() % 171
                                                : static_cast<std::uint32_t>(rng() % 5000);
        const std::uint64_t rest = std::uint64_t{g} << 32 | (++serial & 0x7ffff);
        if (!want.insert({f, rest}).second) continue;
        open_list_push(open, f, rest);
      }
    };
    push_children();
    for (int step = 0; step < 20000 && !want.empty(); ++step) {
      std::uint32_t f = 0;
      std::uint64_t rest = 0;
      ASSERT_TRUE(open_list_pop(open, f, rest));
      ASSERT_EQ(std::make_pair(f, rest), *want.begin()) << "seed " << seed << " step " << step;
      want.erase(want.begin());
      last = {f, rest};
      push_children();
    }
    while (!want.empty()) {
      std::uint32_t f = 0;
      std::uint64_t rest = 0;
      ASSERT_TRUE(open_list_pop(open, f, rest));
      ASSERT_EQ(std::make_pair(f, rest), *want.begin());
      want.erase(want.begin());
    }
    std::uint32_t f = 0;
    std::uint64_t rest = 0;
    EXPECT_FALSE(open_list_pop(open, f, rest));
  }
}

}  // namespace
}  // namespace orv::player::path_equality
