// The party list in the phone layout: under the key above it, down to the key below it, its unit
// shrunk to the free height but never below half a pixel.
#include "chat/covered_areas.hpp"
#include "party/party_list.hpp"

#include <gtest/gtest.h>

namespace {

using namespace orv;

ui::WindowMetrics window(std::uint32_t w, std::uint32_t h) {
  ui::WindowMetrics m;
  m.physical_width = w;
  m.physical_height = h;
  return m;
}

TEST(PartyListPhone, TheListStandsUnderTheKeysAndShrinksToTheFreeHeight) {
  chat::CoveredRects keys;
  keys.fan_key = {10.4f, 60, 50, 100.5f};
  keys.chat_key = {10, 400, 50, 440};
  const ui::PlacementEnv env;
  // Two members (47 units) in 400 - 8 - 108.5 = 283.5 pixels: the canvas scale (1 at 640 x 480).
  const party::PhonePlacement two = party::phone_list_placement(window(640, 480), env, keys, 2);
  EXPECT_EQ(two.left, 10);
  EXPECT_EQ(two.top, 109);
  EXPECT_FLOAT_EQ(two.scale, 1.0f);
  // Five members (119 units) in 40 pixels: as small as allowed.
  keys.chat_key.y0 = 156;
  EXPECT_FLOAT_EQ(party::phone_list_placement(window(640, 480), env, keys, 5).scale, 0.5f);
  keys.chat_key.y0 = 230;  // 113.5 pixels for 119 units
  EXPECT_NEAR(party::phone_list_placement(window(640, 480), env, keys, 5).scale, 113.5f / 119.0f, 1e-5f);
}

}  // namespace
