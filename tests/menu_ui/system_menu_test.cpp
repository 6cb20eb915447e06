// The system menu on a short touch screen grows so a finger can hit its rows.
#include "menu_ui/system_menu.hpp"

#include <gtest/gtest.h>

namespace orv::menu_ui {
namespace {

TEST(SystemMenu, GrowsOnAShortTouchScreenWithinTheScreen) {
  const MenuGrowth landscape = menu_growth(true, 400, 1, 0);
  EXPECT_TRUE(landscape.enlarged);
  EXPECT_NEAR(landscape.k, 400.0f / 282.0f, 1e-4) << "the 282-unit box must fit (44/30 is larger)";
  EXPECT_FLOAT_EQ(landscape.centre_y, 200.0f);
  EXPECT_FLOAT_EQ(menu_growth(true, 450, 0.5f, 20).k, 44.0f / 15.0f) << "a row of 44 logical pixels";
  EXPECT_FLOAT_EQ(menu_growth(true, 400, 2, 0).k, 1.0f) << "never smaller";
  EXPECT_FALSE(menu_growth(false, 400, 1, 0).enlarged) << "a mouse needs no growth";
  EXPECT_FALSE(menu_growth(true, 460, 1, 0).enlarged);
}

}  // namespace
}  // namespace orv::menu_ui
