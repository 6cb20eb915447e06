// Where a tooltip goes and at what scale: over its anchor on a desktop, beside it on a phone.
#include "ui/tooltip_placement.hpp"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TooltipLayout desktop(float w = 640, float h = 480) { return {1.0f, 0.0f, 0.0f, w, h, {}, false}; }

TEST(TooltipPlacement, DesktopCentresOverTheAnchorAtThePreferredTop) {
  struct Case {
    const char* what;
    ui::CanvasRect anchor;
    float pref_top, w, h;
    TooltipPlace want;
  };
  for (const Case& c : {
           Case{"raised onto the 1-pixel border", {100, 40, 100, 40}, 40, 200, 100, {1, 40, 1}},
           Case{"centred", {300, 40, 300, 40}, 40, 200, 100, {200, 40, 1}},
           Case{"kept above row 420", {300, 40, 300, 40}, 380, 200, 100, {200, 320, 1}},
           Case{"kept inside on the right", {630, 40, 630, 40}, 40, 200, 100, {439, 40, 1}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(place_tooltip(c.anchor, desktop(), c.pref_top, c.w, c.h), c.want);
  }
  // Taller than the screen: drawn smaller, allowed below row 420, its top on the border.
  const TooltipPlace tall = place_tooltip({100, 40, 100, 40}, desktop(), 40, 200, 600);
  EXPECT_NEAR(tall.scale, 478.0f / 600.0f, 1e-5f);
  EXPECT_FLOAT_EQ(tall.y, 1.0f);
}

TEST(TooltipPlacement, ThePhoneLayoutNeedsASmallTouchScreenOrTheSwitch) {
  struct Case {
    const char* what;
    std::uint32_t height;
    bool touch, phone_switch, phone;
  };
  for (const Case& c : {Case{"desktop", 480, false, false, false}, Case{"small desktop", 300, false, false, false},
                        Case{"small touch screen", 459, true, false, true},
                        Case{"large touch screen", 460, true, false, false},
                        Case{"ORV_PHONE on a desktop", 480, false, true, true}}) {
    ui::WindowMetrics window;
    window.physical_width = 800;
    window.physical_height = c.height;
    ui::PlacementEnv env;
    env.touch_active = c.touch;
    env.phone_env = c.phone_switch;
    EXPECT_EQ(tooltip_layout(window, env).phone, c.phone) << c.what;
  }
}

TEST(TooltipPlacement, PhonesTryAboveLeftRightThenBelow) {
  TooltipLayout phone = desktop(640, 480);
  phone.phone = true;
  // Room above the anchor.
  EXPECT_EQ(place_tooltip({300, 300, 320, 320}, phone, 40, 100, 100), (TooltipPlace{260, 196, 1}));
  // Near the top: left of it.
  EXPECT_EQ(place_tooltip({300, 10, 320, 30}, phone, 40, 100, 100), (TooltipPlace{196, 1, 1}));
  // Near the top-left corner: right of it.
  EXPECT_EQ(place_tooltip({50, 10, 60, 30}, phone, 40, 100, 100), (TooltipPlace{64, 1, 1}));
  // Wide box near the top: below it.
  EXPECT_EQ(place_tooltip({300, 10, 320, 30}, phone, 40, 600, 100), (TooltipPlace{10, 34, 1}));
  // A desktop ignores the room beside the anchor.
  EXPECT_EQ(place_tooltip({300, 300, 320, 320}, desktop(), 40, 100, 100), (TooltipPlace{260, 40, 1}));
}

}  // namespace
}  // namespace orv::ui
