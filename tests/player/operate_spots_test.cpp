// Operate spots under the cursor: the first listed box the ray meets, the cursor picture by kind
// and map, the hover record and its lines, and the developer switch's parse.
#include "player/operate_spots.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace orv::player {
namespace {

world::SeatSpot spot_at(float x, float y, float z, float height, std::uint8_t kind = 0) {
  world::SeatSpot s;
  s.position = {x, y, z};
  s.distance = height;
  s.variant = kind;
  s.tile_x = static_cast<std::int32_t>(x / 100.0f);
  s.tile_y = static_cast<std::int32_t>(y / 100.0f);
  return s;
}

TEST(OperateRay, FirstListedBoxWinsEvenWhenFarther) {
  // A ray along +x at height 10 through both boxes; the second listed is nearer.
  const std::vector<world::SeatSpot> spots{spot_at(500, 0, 0, 80), spot_at(200, 0, 0, 80)};
  const MapRay ray{{0, 0, 10}, {1, 0, 0}};
  EXPECT_EQ(operate_spot_under_ray(ray, spots), 0u);

  const struct {
    MapRay ray;
    std::optional<std::size_t> hit;
  } cases[] = {
      {{{0, 0, 10}, {-1, 0, 0}}, std::nullopt},        // behind the ray
      {{{0, 0, 90}, {1, 0, 0}}, std::nullopt},         // above the boxes' height
      {{{0, 45, 10}, {1, 0, 0}}, std::nullopt},        // beside them
      {{{200, 39, 500}, {0, 0, -1}}, 1u},              // straight down through the nearer box's edge
      {{{500, 0, 40}, {0, 0, 1}}, 0u},                 // starting inside
      {{{0, 0, 10}, {0.999f, 0.0f, -0.0447f}}, 1u},    // dips under the first box's floor before x 460
  };
  for (const auto& c : cases) EXPECT_EQ(operate_spot_under_ray(c.ray, spots), c.hit);
  EXPECT_FALSE(operate_spot_under_ray(ray, {}));
}

TEST(OperateRay, CursorPicturesAndTheSwitch) {
  EXPECT_EQ(operate_cursor(0, 0), kSitCursor);
  EXPECT_EQ(operate_cursor(2, 5), kLeanCursor);
  EXPECT_EQ(operate_cursor(1, 0), kLeanCursor);
  EXPECT_EQ(operate_cursor(1, 2), kLeanCursor);
  EXPECT_EQ(operate_cursor(1, 3), kSitCursor);

  using P = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(parse_operate_switch("12,34"), (P{12, 34}));
  EXPECT_EQ(parse_operate_switch("-1,+7"), (P{-1, 7}));
  EXPECT_FALSE(parse_operate_switch("12"));
  EXPECT_FALSE(parse_operate_switch("12,"));
  EXPECT_FALSE(parse_operate_switch("a,1"));
  EXPECT_FALSE(parse_operate_switch("1,2,3"));
  EXPECT_FALSE(parse_operate_switch(" 1,2"));
}

}  // namespace
}  // namespace orv::player
