// Where the touch player menu's panel stands beside its player.
#include "touch_core/menu_row.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PlayerMenu, BesideThePlayerAndInsideTheWindow) {
  struct Case {
    const char* what;
    glm::vec2 anchor;
    std::size_t rows;
    glm::vec2 corner;  // top-left
    float height;
  } cases[] = {
      {"seven rows right of him, centred on him", {300, 200}, 7, {336, 70}, 260},
      {"eight with a store", {300, 200}, 8, {336, 53}, 294},
      {"at the right edge: on his left", {700, 200}, 7, {514, 70}, 260},
      {"at the right edge with little room left: at 0", {150, 200}, 7, {0, 70}, 260},
      {"near the bottom: lifted to the window's bottom", {300, 380}, 7, {336, 140}, 260},
      {"near the top: its top at 0", {300, 40}, 7, {336, 0}, 260},
  };
  for (const Case& c : cases) {
    // A window 300 wide for the case at x 150 (no room either side), else 800; 400 high.
    const float width = c.anchor.x == 150.0f ? 300.0f : 800.0f;
    const auto [low, high] = orv::touch::player_menu_rect(c.anchor, c.rows, width, 400.0f);
    EXPECT_EQ(low, c.corner) << c.what;
    EXPECT_EQ(high - low, glm::vec2(150.0f, c.height)) << c.what;
  }
}

}  // namespace
