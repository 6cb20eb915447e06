// The ping mark's easing curves at the ages where their shapes turn.
#include "pings/mark_ease.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orv::pings;

struct Case {
  const char* name;
  MarkCurve curve;
  float t;
  MarkEase want;
};

TEST(MarkEase, CurvesAtTheirTurningPoints) {
  const Case cases[] = {
      // Every curve but the gradation ring starts at scale 0.
      {"ground ring at 0", &ease_ground_ring, 0.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"impact at 0", &ease_impact, 0.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"cursor pin at 0", &ease_cursor_pin, 0.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"light marks at 0", &ease_light_marks, 0.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"shine at 0", &ease_shine, 0.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
      {"gradation ring at 0", &ease_gradation_ring, 0.0f, {0.2f, 0.0f, 1.0f, 0.0f}},
      // The ease-outs reach 1 and stay there.
      {"ground ring at 0.3", &ease_ground_ring, 0.3f, {1.0f, 0.06f, 1.0f, 0.0f}},
      {"ground ring at 5", &ease_ground_ring, 5.0f, {1.0f, 1.0f, 1.0f, 0.0f}},
      {"light marks at 0.25", &ease_light_marks, 0.25f, {1.0f, 0.0f, 1.0f, 0.0f}},
      {"light marks at 9", &ease_light_marks, 9.0f, {1.0f, 0.0f, 1.0f, 0.0f}},
      // The impact overshoots and settles at exactly 1; its turn keeps growing.
      {"impact at 0.35", &ease_impact, 0.35f, {1.0f, 0.245f, 1.0f, 0.0f}},
      {"impact at 10", &ease_impact, 10.0f, {1.0f, 7.0f, 1.0f, 0.0f}},
      // The gradation ring grows while it fades, then goes flat.
      {"gradation ring at 0.3", &ease_gradation_ring, 0.3f, {1.2f, 0.0f, 0.25f, 0.0f}},
      {"gradation ring at 0.6", &ease_gradation_ring, 0.6f, {0.0f, 0.0f, 0.0f, 0.0f}},
      {"gradation ring at 3", &ease_gradation_ring, 3.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
      // The shine is up at 220 within a quarter second and pulses about 1.
      {"shine at 0.25", &ease_shine, 0.25f, {(1.0f + 0.08f * std::sin(1.25f)) * (1.0f - 1.0f / 216.0f), 0.2f, 1.0f, 220.0f}},
      {"cursor pin at 2", &ease_cursor_pin, 2.0f, {1.0f + 0.08f * std::sin(8.0f), -1.0f, 1.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const MarkEase got = c.curve(c.t);
    EXPECT_NEAR(got.scale, c.want.scale, 1e-5f) << c.name;
    EXPECT_NEAR(got.turn, c.want.turn, 1e-5f) << c.name;
    EXPECT_NEAR(got.opacity, c.want.opacity, 1e-5f) << c.name;
    EXPECT_NEAR(got.lift, c.want.lift, 1e-3f) << c.name;
  }
}

TEST(MarkEase, ImpactPeaksAboveOneBeforeItSettles) {
  float peak = 0.0f;
  for (float t = 0.0f; t < 0.35f; t += 0.01f) peak = std::max(peak, ease_impact(t).scale);
  EXPECT_GT(peak, 1.05f);
  EXPECT_EQ(ease_impact(0.35f).scale, 1.0f);
  EXPECT_EQ(ease_ground_ring(0.3f).scale, 1.0f);
}

TEST(MarkEase, LayerTexturesPickTheirCurves) {
  EXPECT_EQ(mark_curve_for("Effect/Magic_Ground1.OZJ"), &ease_ground_ring);
  EXPECT_EQ(mark_curve_for("effect/LIGHTMARKS.OZJ"), &ease_light_marks);
  EXPECT_EQ(mark_curve_for("Effect/pin_lights.OZJ"), &ease_light_marks);
  EXPECT_EQ(mark_curve_for("Effect/shiny05.OZJ"), &ease_shine);
  EXPECT_EQ(mark_curve_for("Effect/shiny06.OZJ"), nullptr);
}

}  // namespace
