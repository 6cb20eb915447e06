#pragma once
// Lengths of UI styles: automatic, logical pixels (times the window's scale factor and UiScale),
// percent of the parent, or percent of the viewport.
#include <cstdint>

namespace engine {

struct Val {
  enum class Kind : std::uint8_t { Auto, Px, Percent, Vw, Vh, VMin, VMax };
  Kind kind = Kind::Auto;
  float value = 0.0f;

  static const Val Auto;
  static constexpr Val px(float v) { return {Kind::Px, v}; }
  static constexpr Val percent(float v) { return {Kind::Percent, v}; }
  static constexpr Val vw(float v) { return {Kind::Vw, v}; }
  static constexpr Val vh(float v) { return {Kind::Vh, v}; }
  static constexpr Val vmin(float v) { return {Kind::VMin, v}; }
  static constexpr Val vmax(float v) { return {Kind::VMax, v}; }
  constexpr bool is_auto() const { return kind == Kind::Auto; }
  friend bool operator==(const Val&, const Val&) = default;
};
inline constexpr Val Val::Auto{};

// Four sides of something (margin, padding, border widths).
struct UiRect {
  Val left, right, top, bottom;

  static constexpr UiRect all(Val v) { return {v, v, v, v}; }
  static constexpr UiRect axes(Val horizontal, Val vertical) { return {horizontal, horizontal, vertical, vertical}; }
  static constexpr UiRect horizontal(Val v) { return {v, v, Val{}, Val{}}; }
  static constexpr UiRect vertical(Val v) { return {Val{}, Val{}, v, v}; }
  static constexpr UiRect px(float left, float right, float top, float bottom) {
    return {Val::px(left), Val::px(right), Val::px(top), Val::px(bottom)};
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

// Zero on every side (Val{} alone is Auto, which margins treat as "take the free space").
inline constexpr UiRect kZeroRect = UiRect::all(Val::px(0));

struct Val2 {
  Val x = Val::px(0);
  Val y = Val::px(0);
  friend bool operator==(const Val2&, const Val2&) = default;
};

}  // namespace engine
