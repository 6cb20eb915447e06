// The phone layout's touch buttons: centres by kind, the layout scale, and the two hit tests.
#include "skills/bar/touch_buttons.hpp"

#include <gtest/gtest.h>

namespace {

namespace sk = orv::skills;

// 800 x 402 logical pixels (s = 1), no insets, the bar's top edge at y 402.
sk::TouchLayout plain() {
  sk::TouchLayout l;
  l.width = 800.0f;
  l.height = 402.0f;
  l.fit = {1.0f, 80.0f, -27.0f};
  return l;
}

void expect_at(std::array<float, 2> got, float x, float y, const char* what) {
  EXPECT_NEAR(got[0], x, 1e-3f) << what;
  EXPECT_NEAR(got[1], y, 1e-3f) << what;
}

TEST(TouchButtons, CentresByKind) {
  const sk::TouchLayout l = plain();
  struct Case { std::uint8_t kind; std::uint32_t index; float x, y; const char* what; };
  for (const Case& c : {Case{0, 0, 706.0f, 318.0f, "main: W - 94, bar - 84"},
                        Case{1, 0, 620.0f, 318.0f, "kind 1"},
                        Case{2, 0, 628.1f, 263.5f, "quick slot 0"},
                        Case{2, 1, 669.6f, 230.1f, "quick slot 1: W - 130.4, bar - 171.9"},
                        Case{2, 2, 722.5f, 224.3f, "quick slot 2"},
                        Case{2, 5, 722.5f, 224.3f, "quick slot index past 2"},
                        Case{3, 0, 764.0f, 262.0f, "kind 3"},
                        Case{4, 0, 645.0f, 367.0f, "kind 4"},
                        Case{5, 0, 764.0f, 84.0f, "kind 5 clear of the cluster"},
                        Case{6, 0, 764.0f, 130.0f, "kind 6 below kind 5"},
                        Case{7, 1, 140.0f, 366.0f, "second row button"}})
    expect_at(sk::touch_button_rect(c.kind, c.index, l), c.x, c.y, c.what);

  // A deep top inset pushes kinds 5 and 6 onto kind 3's height: they then sit side by side.
  sk::TouchLayout crowded = plain();
  crowded.inset_top = 150.0f;
  expect_at(sk::touch_button_rect(5, 0, crowded), 714.0f, 184.0f, "kind 5 moved left");
  expect_at(sk::touch_button_rect(6, 0, crowded), 668.0f, 184.0f, "kind 6 left of kind 5");

  sk::TouchLayout upright = plain();
  upright.upright = true;
  expect_at(sk::touch_button_rect(4, 0, upright), 646.0f, 374.0f, "upright kind 4");
  expect_at(sk::touch_button_rect(7, 0, upright), 41.5f, 360.5f, "upright row");
}

TEST(TouchButtons, ScaleClampsAndSlides) {
  sk::TouchLayout l = plain();
  l.height = 300.0f;
  EXPECT_FLOAT_EQ(sk::touch_scale(l), 0.85f);
  l.height = 800.0f;
  EXPECT_FLOAT_EQ(sk::touch_scale(l), 1.6f);
  l.height = 603.0f;
  EXPECT_FLOAT_EQ(sk::touch_scale(l), 1.5f);

  // On a small phone kind 5 follows the eased slide: t = 0 at rest puts it at the top.
  sk::TouchLayout small = plain();
  small.small_phone = true;
  small.slide = 0.0f;
  expect_at(sk::touch_button_rect(5, 0, small), 764.0f, 30.0f, "t = 0");
  small.slide = 0.5f;
  expect_at(sk::touch_button_rect(5, 0, small), 764.0f, 57.0f, "t = 0.5");
}

TEST(TouchButtons, HitTests) {
  const sk::TouchLayout l = plain();
  EXPECT_TRUE(sk::touch_main_button_hit_in(l, 754.0f, 318.0f));  // exactly 44 s + 4 away
  EXPECT_FALSE(sk::touch_main_button_hit_in(l, 754.1f, 318.0f));
  EXPECT_EQ(sk::touch_cluster_hit_in(l, 722.5f, 224.3f), 2);
  EXPECT_EQ(sk::touch_cluster_hit_in(l, 648.85f, 246.8f), 0);  // on slots 0 and 1: the lower wins
  EXPECT_EQ(sk::touch_cluster_hit_in(l, 500.0f, 100.0f), std::nullopt);

  // Through the window: only in the phone layout.
  orv::ui::WindowMetrics w;
  w.physical_width = 800;
  w.physical_height = 402;
  orv::ui::PlacementEnv env;
  env.touch_active = true;
  const sk::TouchLayout phone = sk::touch_layout(w, env);
  const auto main = sk::touch_button_rect(0, 0, phone);
  const auto quick = sk::touch_button_rect(2, 1, phone);
  EXPECT_TRUE(sk::touch_main_button_hit(w, env, main[0], main[1]));
  EXPECT_EQ(sk::touch_cluster_hit(w, env, quick[0], quick[1]), 1);
  env.touch_active = false;
  EXPECT_FALSE(sk::touch_main_button_hit(w, env, main[0], main[1]));
  EXPECT_EQ(sk::touch_cluster_hit(w, env, quick[0], quick[1]), std::nullopt);
}

}  // namespace
