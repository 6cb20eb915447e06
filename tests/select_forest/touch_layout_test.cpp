// Touches on the open world versus the interface.
#include "select_forest/touch_layout.hpp"

#include <gtest/gtest.h>

namespace {

using orv::select_forest::select_forest_touch_layout;

TEST(TouchLayout, WorldUnlessOverTheBarAPaneOrTheDock) {
  orv::ui::Panes panes;
  panes.open("msgbox", 100, 100, 100, 50);
  // Canvas at (20, 10), two pixels per unit.
  struct Case { glm::vec2 point; std::optional<float> dock; bool world; };
  const Case cases[] = {
      {{20 + 2 * 50, 10 + 2 * 50}, std::nullopt, true},
      {{20 + 2 * 50, 10 + 2 * 429}, std::nullopt, false},  // the bottom bar
      {{20 + 2 * 50, 10 + 2 * 428.5f}, std::nullopt, true},
      {{20 + 2 * 150, 10 + 2 * 120}, std::nullopt, false},  // over the pane
      {{20 + 2 * 500, 10 + 2 * 50}, 450.0f, false},        // right of the docked windows
      {{20 + 2 * 400, 10 + 2 * 50}, 450.0f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(select_forest_touch_layout({20, 10}, 2.0f, c.point, panes, c.dock), c.world) << c.point.x << "," << c.point.y;
  }
  EXPECT_FALSE(select_forest_touch_layout({0, 0}, 0.0f, {1, 1}, panes, std::nullopt));
}

}  // namespace
