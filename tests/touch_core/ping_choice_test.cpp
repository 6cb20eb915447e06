/*
 * Checks how a lifted finger becomes a ping: ping_choice picks a tile and a pin flag, and
 * map_point_to_tile turns a point on the open map into a tile. ping_choice takes the map and
 * ground lookups as callables, so each case can let either one succeed or fail. An empty optional
 * stands for no ping at every step.
 */
#include "touch_core/ping_choice.hpp"

#include <gtest/gtest.h>

namespace {

using orv::touch::PingTile;

TEST(PingChoice, FirstRuleThatAppliesPlacesTheMark) {
  const PingTile hero{128, 120}, map{40, 41}, ground{130, 118};
  struct Case {
    const char* name;
    bool cancelled;
    float drag;
    bool has_hero, map_open, map_found, ground_found;
    std::optional<PingTile> tile;
    bool pin;
  } cases[] = {
      {"a cancel sends nothing", true, 0.0f, true, false, true, true, std::nullopt, false},
      {"10 px pings the hero", false, 10.0f, true, true, true, true, hero, false},
      {"a tap without a hero finds nothing", false, 0.0f, false, false, true, true, std::nullopt, false},
      {"a drag over the open map pins its tile", false, 30.0f, true, true, true, true, map, true},
      {"the map's corner button finds nothing", false, 30.0f, true, true, false, true, std::nullopt, false},
      {"a drag elsewhere pings the ground", false, 10.5f, true, false, true, true, ground, false},
      {"a drag above the horizon finds nothing", false, 30.0f, true, false, true, false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    // In the tap cases both lookups would succeed, so the result shows that the drag length
    // decides first. With the map open and its lookup empty, the ground's tile is not used, though
    // it is there.
    const auto got = orv::touch::ping_choice(
        c.cancelled, c.drag, c.has_hero ? std::optional(hero) : std::nullopt, c.map_open,
        [&] { return c.map_found ? std::optional(map) : std::nullopt; },
        [&] { return c.ground_found ? std::optional(ground) : std::nullopt; });
    // Ends the test on a mismatch, so past the continue both optionals hold a value.
    ASSERT_EQ(got.has_value(), c.tile.has_value()) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->tile, *c.tile) << c.name;
    EXPECT_EQ(got->pin, c.pin) << c.name;
  }
}

}  // namespace

namespace {

TEST(PingChoice, MapPointsTurnIntoTiles) {
  const auto corner = orv::touch::corner_button_rect(false, 480, 1);
  struct Case {
    glm::vec2 p, pan;
    float zoom;
    // One tile is 2 * 2.2097087 = 4.42 px at zoom 1, so 8.94 px is 2.02 tiles. To the right, x and
    // y both reach 102.02; downwards, x is 102.02 and y 97.98, and rounding down gives 102 and 97.
    std::optional<PingTile> want;
  } cases[] = {
      {{320, 240}, {0, 0}, 1, PingTile{100, 100}},
      // Right of the centre by two tiles' width: x and y both grow along the turned axes.
      {{320 + 2 * 2.2097087f * 2 + 0.1f, 240}, {0, 0}, 1, PingTile{102, 102}},
      {{320, 240 + 2 * 2.2097087f * 2 + 0.1f}, {0, 0}, 1, PingTile{102, 97}},
      {{330, 250}, {10, 10}, 1, PingTile{100, 100}},  // the pan moves the centre
      {{320, 431}, {0, 0}, 1, std::nullopt},           // below the map
      {{620, 10}, {0, 0}, 1, std::nullopt},            // on the corner button
  };
  for (const Case& c : cases)
    EXPECT_EQ(orv::touch::map_point_to_tile(c.p, {0, 0}, 1, c.pan, c.zoom, {100, 100}, corner), c.want)
        << c.p.x << "," << c.p.y;
  // The canvas placement applies first: window (660, 490) is canvas (320, 240) at scale 2, origin 20, 10.
  EXPECT_EQ(orv::touch::map_point_to_tile({660, 490}, {20, 10}, 2, {0, 0}, 1, {100.5f, 100.5f}, corner), (PingTile{100, 100}));
  // A small touch screen's corner button is the bigger square.
  const auto big = orv::touch::corner_button_rect(true, 402, 0.5f);
  EXPECT_FLOAT_EQ(big.min.x, 643 - 88);
  EXPECT_FLOAT_EQ(big.max.y, 88);
}

}  // namespace
