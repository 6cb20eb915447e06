/*
 * Turns a mark's age into scale, turn, opacity and lift through stateless curves, and finds the
 * curve of a texture path in a small table. Several curves grow through a shared ease-out and then
 * hold or keep turning, while the gradation ring grows as it fades to nothing.
 */
#include "pings/mark_ease.hpp"

#include "shell/text.hpp"

#include <algorithm>
#include <cmath>

namespace orv::pings {
namespace {

float clamp01(float x) { return std::min(std::max(x, 0.0f), 1.0f); }

// Ease-out cubic: rises from 0 to 1 and stays at 1.
float out(float x) {
  // At x = 0.5 rest is 0.5, so the result is 1 - 0.125 = 0.875.
  const float rest = 1.0f - clamp01(x);
  return 1.0f - rest * rest * rest;
}

}  // namespace

MarkEase ease_ground_ring(float t) { return {out(t / 0.3f), 0.2f * t, 1.0f, 0.0f}; }

MarkEase ease_impact(float t) {
  // a runs from -1 at the start to 0 at 0.35 s. The scale begins at 1 - 2.7 + 1.7 = 0, overshoots
  // (a = -0.5 gives 1.0875) and settles at 1.
  const float a = clamp01(t / 0.35f) - 1.0f;
  return {1.0f + 2.7f * a * a * a + 1.7f * a * a, 0.7f * t, 1.0f, 0.0f};
}

MarkEase ease_cursor_pin(float t) {
  return {(1.0f + 0.08f * std::sin(4.0f * t)) * out(4.0f * t), -0.5f * t, 1.0f, 0.0f};
}

MarkEase ease_gradation_ring(float t) {
  // Written as a negation so that a NaN age also ends in the all-zero, invisible result.
  if (!(t < 0.6f)) return {};
  const float fade = 1.0f - t / 0.6f;
  return {2.0f * (t / 0.6f) + 0.2f, 0.0f, fade * fade, 0.0f};
}

MarkEase ease_light_marks(float t) { return {out(4.0f * t), 0.0f, 1.0f, 0.0f}; }

MarkEase ease_shine(float t) {
  return {(1.0f + 0.08f * std::sin(5.0f * t)) * out(t / 0.3f), 0.8f * t, 1.0f, 220.0f * out(4.0f * t)};
}

MarkCurve mark_curve_for(std::string_view texture) {
  struct Row {
    std::string_view texture;
    MarkCurve curve;
  };
  static constexpr Row kRows[] = {
      {"Effect/Magic_Ground1.OZJ", &ease_ground_ring},   {"Effect/empact01.OZJ", &ease_impact},
      {"Effect/cursorpin02.OZJ", &ease_cursor_pin},      {"Effect/ring_of_gradation.OZJ", &ease_gradation_ring},
      {"Effect/lightmarks.ozj", &ease_light_marks},      {"Effect/pin_lights.OZJ", &ease_light_marks},
      {"Effect/shiny05.OZJ", &ease_shine},
  };
  for (const Row& row : kRows)
    if (shell::equals_ascii_ignoring_case(row.texture, texture)) return row.curve;
  return nullptr;
}

}  // namespace orv::pings
