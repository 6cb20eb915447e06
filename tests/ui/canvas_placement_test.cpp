// Placement of the 640x480 canvas in desktop and phone windows, and the pointer mapped back.
#include "ui/canvas_placement.hpp"
#include "ui/panel_pointer.hpp"
#include "ui/stacking.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::ui {
namespace {

WindowMetrics window(std::uint32_t w, std::uint32_t h, float scale = 1.0f) { return {w, h, scale, std::nullopt}; }

void expect_placement(const CanvasPlacement& p, float scale, float x, float y) {
  EXPECT_FLOAT_EQ(p.scale, scale);
  EXPECT_FLOAT_EQ(p.x, x);
  EXPECT_FLOAT_EQ(p.y, y);
}

TEST(CanvasFit, DesktopWindows) {
  const PlacementEnv env;
  struct Case { std::uint32_t w, h; float scale, x; };
  for (Case c : {Case{1024, 768, 1.6f, 0.0f}, Case{1280, 720, 1.5f, 160.0f}, Case{1920, 1080, 2.25f, 240.0f},
                 Case{640, 960, 1.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const auto main = ui_canvas_fit(window(c.w, c.h), env);
    expect_placement(main, c.scale, c.x, 0.0f);
    // The bottom placement shares scale and x; its bottom edge is the window's.
    expect_placement(ui_canvas_fit_bottom(window(c.w, c.h), env), c.scale, c.x, c.h - 480.0f * c.scale);
    EXPECT_EQ(bottom_bar_offset(window(c.w, c.h), env), ui_canvas_fit_bottom(window(c.w, c.h), env));
  }
  // Logical size: a 2048x1536 window at scale factor 2 is 1024x768.
  expect_placement(ui_canvas_fit(window(2048, 1536, 2.0f), env), 1.6f, 0.0f, 0.0f);
}

TEST(CanvasFit, SafeInsetsOutsideThePhoneArrangement) {
  PlacementEnv env;
  env.safe.bottom = 20;
  // 1024x788 with 20 at the bottom: the main fit counts the inset in its height, not in its y.
  const auto main = ui_canvas_fit(window(1024, 788), env);
  expect_placement(main, 1.6f, 0.0f, 0.0f);
  expect_placement(ui_canvas_fit_bottom(window(1024, 788), env), 1.6f, 0.0f, 788.0f - 20.0f - 768.0f);

  env.safe = {30, 10, 30, 0};
  // Both sides lose 30: the width decides the scale, and the canvas starts at the left inset.
  expect_placement(ui_canvas_fit(window(1024, 768), env), 964.0f / 640, 30.0f, 10.0f);
}

TEST(CanvasFit, UprightLayoutLimitsTheUsableHeight) {
  PlacementEnv env;
  env.upright_on = true;
  EXPECT_FLOAT_EQ(usable_height(window(400, 900), env), 225.0f);
  env.upright_wide = true;
  EXPECT_FLOAT_EQ(usable_height(window(400, 900), env), 300.0f);
  env.upright_wide = false;
  // 0.5625 x 401 = 225.5625 rounds to 226; a window lower than that keeps its height.
  EXPECT_FLOAT_EQ(usable_height(window(401, 900), env), 226.0f);
  EXPECT_FLOAT_EQ(usable_height(window(400, 200), env), 200.0f);
  expect_placement(ui_canvas_fit(window(400, 900), env), 225.0f / 480, (400 - 640 * (225.0f / 480)) / 2, 0.0f);
}

TEST(CanvasFit, SmallTouchScreenCapsTheBottomScale) {
  PlacementEnv env;
  env.touch_active = true;
  // Usable height 459: small; the bottom bar's scale is capped at 1.5.
  const auto small = ui_canvas_fit_bottom(window(2000, 459), env);
  EXPECT_FLOAT_EQ(small.scale, 1.5f);
  EXPECT_FLOAT_EQ(small.x, (2000 - 960) / 2.0f);
  EXPECT_FLOAT_EQ(small.y, 459 - 720.0f);
  // At 460 the arrangement is the desktop one again (no phone switch).
  EXPECT_FALSE(phone_arrangement(window(2000, 460), env));
  EXPECT_FLOAT_EQ(ui_canvas_fit_bottom(window(2000, 460), env).scale, 460.0f / 480);
}

TEST(CanvasFit, PhoneLayoutConditions) {
  PlacementEnv env;
  env.phone_env = true;
  env.in_world = true;
  EXPECT_TRUE(phone_layout(window(1200, 800), env));
  EXPECT_FALSE(phone_layout(window(1200, 599), env));  // shorter side below 600
  EXPECT_TRUE(phone_layout(window(1200, 600), env));

  PlacementEnv desktop = env;
  desktop.phone_env = false;
  EXPECT_FALSE(phone_layout(window(1200, 800), desktop));
  PlacementEnv before_world = env;
  before_world.in_world = false;
  EXPECT_FALSE(phone_layout(window(1200, 800), before_world));
  PlacementEnv pad_desktop = env;
  pad_desktop.pad_layout = PadLayout::Desktop;
  EXPECT_FALSE(phone_layout(window(1200, 800), pad_desktop));

  // With the large phone layout the cap of the bottom bar is Hu x 1.4 / 480.
  const auto b = ui_canvas_fit_bottom(window(1200, 800), env);
  EXPECT_FLOAT_EQ(b.scale, std::fmin(1200.0f / 640, 800 * 1.4f / 480));
  EXPECT_FLOAT_EQ(b.y, 800 - 480 * b.scale);
}

TEST(CanvasFit, BarSlide) {
  PlacementEnv env;
  env.touch_active = true;
  const WindowMetrics w = window(1000, 400);
  const auto bottom = ui_canvas_fit_bottom(w, env);
  EXPECT_EQ(ui_canvas_fit_sliding(w, env), bottom);
  EXPECT_EQ(place_for_phone(w, env), bottom);

  env.bar_slide = 1.0f;
  EXPECT_FLOAT_EQ(ui_canvas_fit_sliding(w, env).y + 429 * bottom.scale, 402.0f);
  EXPECT_FLOAT_EQ(place_for_phone(w, env).y + 429 * bottom.scale, 400.0f);
  // The main canvas follows place_for_phone: its row 429 meets the bar's.
  const auto main = ui_canvas_fit(w, env);
  EXPECT_NEAR(main.y + 429 * main.scale, 400.0f, 1e-3);

  env.bar_slide = 0.5f;  // eased: 0.5
  EXPECT_FLOAT_EQ(place_for_phone(w, env).y, bottom.y + (400 - 429 * bottom.scale - bottom.y) * 0.5f);

  // Outside the phone arrangement the slide changes nothing.
  PlacementEnv desktop;
  desktop.bar_slide = 1.0f;
  EXPECT_EQ(ui_canvas_fit_sliding(window(1024, 768), desktop), ui_canvas_fit_bottom(window(1024, 768), desktop));
}

TEST(CanvasFit, SmallScreenLayoutChoice) {
  PlacementEnv env;
  const WindowMetrics small = window(800, 400), large = window(1200, 800);
  EXPECT_EQ(small_screen_layout_on(2, small, env), 0);  // no ORV_PHONE at start
  env.phone_env_at_start = true;
  env.phone_env = true;
  EXPECT_EQ(small_screen_layout_on(1, large, env), 1);
  EXPECT_EQ(small_screen_layout_on(0, small, env), 0);
  EXPECT_EQ(small_screen_layout_on(2, small, env), 1);
  EXPECT_EQ(small_screen_layout_on(2, large, env), 0);
  env.windows_switch = WindowsSwitch::Original;
  EXPECT_EQ(small_screen_layout_on(1, small, env), 0);
  env.windows_switch = WindowsSwitch::Optimized;
  EXPECT_EQ(small_screen_layout_on(0, large, env), 1);
}

TEST(CursorVirtualPos, MapsThePointerIntoTheCanvas) {
  const PlacementEnv env;
  WindowMetrics w = window(1280, 720);
  EXPECT_FALSE(cursor_virtual_pos(w, env));  // outside the window

  w.pointer_physical = CanvasPoint{160 + 1.5f * 100, 1.5f * 50};
  auto p = cursor_virtual_pos(w, env);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->x, 100.0f);
  EXPECT_FLOAT_EQ(p->y, 50.0f);

  w.pointer_physical = CanvasPoint{1280, 10};  // on the right edge: outside
  EXPECT_FALSE(cursor_virtual_pos(w, env));
  w.pointer_physical = CanvasPoint{10, 720};
  EXPECT_FALSE(cursor_virtual_pos(w, env));
  w.pointer_physical = CanvasPoint{-0.5f, 10};
  EXPECT_FALSE(cursor_virtual_pos(w, env));

  // Physical pixels are divided by the scale factor first.
  WindowMetrics hidpi = window(2048, 1536, 2.0f);
  hidpi.pointer_physical = CanvasPoint{2 * 1.6f * 320, 2 * 1.6f * 460};
  p = cursor_virtual_pos(hidpi, env);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->x, 320.0f, 1e-3);
  EXPECT_NEAR(p->y, 460.0f, 1e-3);
}

TEST(CursorVirtualPos, GapBetweenCanvasAndSlidBar) {
  PlacementEnv env;
  env.touch_active = true;
  env.bar_slide = 0.5f;
  WindowMetrics w = window(1000, 400);
  // Half slid: the main canvas's row 429 lies at 361.75, the bar's at 362.75.
  const auto main = ui_canvas_fit(w, env), bar = ui_canvas_fit_sliding(w, env);
  ASSERT_FLOAT_EQ(main.y + 429 * main.scale, 361.75f);
  ASSERT_FLOAT_EQ(bar.y + 429 * bar.scale, 362.75f);

  w.pointer_physical = CanvasPoint{500, 361};
  auto p = cursor_virtual_pos(w, env);
  ASSERT_TRUE(p);
  EXPECT_LT(p->y, 429.0f);
  w.pointer_physical = CanvasPoint{500, 362.25f};  // between the two: nothing
  EXPECT_FALSE(cursor_virtual_pos(w, env));
  w.pointer_physical = CanvasPoint{500, 363};
  p = cursor_virtual_pos(w, env);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->y, (363 - bar.y) / bar.scale);
  EXPECT_FLOAT_EQ(p->x, (500 - bar.x) / bar.scale);
}

TEST(PointerOffPanes, FloatingPanesHideThePointer) {
  const PlacementEnv env;
  WindowMetrics w = window(640, 480);
  w.pointer_physical = CanvasPoint{100, 100};
  const CanvasRect panes[] = {{0, 0, 50, 50}, {100, 100, 200, 200}};
  EXPECT_FALSE(pointer_off_panes(w, env, panes));  // on a border: inside
  w.pointer_physical = CanvasPoint{99.5f, 100};
  EXPECT_TRUE(pointer_off_panes(w, env, panes));
}

// The game windows' pointer: off the floating panes and off the boxes drawn over the windows
// without a pane (the message box); a box of the pane list counts as its pane stands now, so one
// just closed no longer hides the pointer.
TEST(PointerOffPanes, BoxesOfTheDrawingOrderHideThePointerToo) {
  const PlacementEnv env;
  WindowMetrics w = window(640, 480);
  w.pointer_physical = CanvasPoint{300, 150};
  Panes panes;
  WindowStack stack;
  EXPECT_TRUE(panel_under_pointer(w, env, panes, &stack));
  stack.order.push_back({"msgbox", canvas::Layer::Boxes, canvas::layer_rank(canvas::Layer::Boxes), {205, 100, 435, 250}});
  EXPECT_FALSE(panel_under_pointer(w, env, panes, &stack)) << "the message box covers the pointer";
  EXPECT_TRUE(panel_under_pointer(w, env, panes)) << "without the drawing order, the panes alone";
  stack.order.back().listed = true;
  EXPECT_TRUE(panel_under_pointer(w, env, panes, &stack)) << "a listed box whose pane has closed";
  panes.open("vault pelk", 205, 100, 230, 150);
  EXPECT_FALSE(panel_under_pointer(w, env, panes, &stack));
  stack.order = {{"system menu", canvas::Layer::Boxes, 0, {0, 0, 100, 100}}, {"chat_win", canvas::Layer::Windows, 0, {0, 0, 640, 429}}};
  panes = {};
  EXPECT_TRUE(panel_under_pointer(w, env, panes, &stack)) << "a box elsewhere; a window without a pane is not a box";
}

TEST(ChatLinePlacement, RaisedOverTheKeyboard) {
  PlacementEnv env;
  // Desktop: the bottom bar's placement.
  EXPECT_EQ(chat_line_placement(window(1024, 768), env, false), bottom_bar_offset(window(1024, 768), env));
  EXPECT_EQ(chat_line_placement(window(1024, 768), env, true), bottom_bar_offset(window(1024, 768), env));

  env.phone_env = true;
  env.keyboard_height = 300;
  const auto raised = chat_line_placement(window(1024, 768), env, true);
  EXPECT_FLOAT_EQ(raised.y, 768 - 300 - 429 * raised.scale);

  // Small touch screen: raised to the keyboard, or to 47 % of the height without one.
  PlacementEnv touch;
  touch.touch_active = true;
  touch.safe.left = 30;
  const WindowMetrics small = window(1000, 400);
  const auto p = place_for_phone(small, touch);
  auto c = chat_line_placement(small, touch, true);
  EXPECT_FLOAT_EQ(c.x, std::fmax(p.x, 30.0f));
  EXPECT_FLOAT_EQ(c.y, 0.47f * 400 - 429 * p.scale);
  touch.keyboard_height = 150;
  EXPECT_FLOAT_EQ(chat_line_placement(small, touch, true).y, 250 - 429 * p.scale);
  touch.phone_env = true;
  EXPECT_FLOAT_EQ(chat_line_placement(small, touch, false).y, p.y - 40);
}

TEST(InsetOffset, SplitColumnAndUpright) {
  PlacementEnv env;
  env.safe = {12, 20, 12, 8};
  EXPECT_EQ(inset_offset(env), (Margins{0, 20, 0, 0}));
  env.split_column_width = 100;
  EXPECT_EQ(inset_offset(env), (Margins{0, 20, 112, 0}));
  env.upright_on = true;
  EXPECT_EQ(inset_offset(env), (Margins{}));
}

TEST(CanvasFit, DegenerateWindowsNeverFault) {
  const PlacementEnv env;
  WindowMetrics zero = window(0, 0);
  zero.pointer_physical = CanvasPoint{0, 0};
  const auto p = ui_canvas_fit(zero, env);
  EXPECT_FLOAT_EQ(p.scale, 0.0f);
  EXPECT_FALSE(cursor_virtual_pos(zero, env));
  WindowMetrics nan_scale = window(100, 100, std::nanf(""));
  nan_scale.pointer_physical = CanvasPoint{1, 1};
  (void)ui_canvas_fit(nan_scale, env);
  (void)cursor_virtual_pos(nan_scale, env);
}

}  // namespace
}  // namespace orv::ui
