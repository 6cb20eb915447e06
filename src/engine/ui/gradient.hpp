#pragma once
// Gradient backgrounds. Drawn over BackgroundColor in list order, inside the node's rounded border
// box. Stops without a position spread evenly between their neighbours; a stop placed before an
// earlier one is moved up to it. `hint` is where, between this stop and the next (0..1), the
// colour is halfway between the two.
#include "engine/core/color.hpp"
#include "engine/ui/val.hpp"

#include <glm/glm.hpp>

#include <cstdint>
#include <numbers>
#include <variant>
#include <vector>

namespace engine {

enum class InterpolationColorSpace : std::uint8_t { Oklaba, Srgba, LinearRgba };

struct ColorStop {
  Color color;
  Val point;          // along the gradient line (linear) or ray (radial); Percent of its length
  float hint = 0.5f;
  friend bool operator==(const ColorStop&, const ColorStop&) = default;
};

// Angle in radians, clockwise from "towards the top": 0 runs bottom to top, π/2 left to right,
// π top to bottom. The line is long enough for the corners to take the end colours (as in CSS).
struct LinearGradient {
  InterpolationColorSpace color_space = InterpolationColorSpace::Oklaba;
  float angle = std::numbers::pi_v<float>;
  std::vector<ColorStop> stops;

  static constexpr float to_top = 0.0f;
  static constexpr float to_right = std::numbers::pi_v<float> / 2;
  static constexpr float to_bottom = std::numbers::pi_v<float>;
  static constexpr float to_left = 3 * std::numbers::pi_v<float> / 2;
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

// A point of the node: `anchor` in fractions of the size from the centre (-0.5,-0.5 is the
// top-left corner) plus an offset (percentages of the node's size).
struct UiPosition {
  glm::vec2 anchor{0.0f};
  Val x = Val::px(0);
  Val y = Val::px(0);
  static UiPosition center() { return {}; }
  static UiPosition top_left(Val x, Val y) { return {{-0.5f, -0.5f}, x, y}; }
  friend bool operator==(const UiPosition&, const UiPosition&) = default;
};

struct RadialGradientShape {
  enum class Kind : std::uint8_t { ClosestSide, FarthestSide, ClosestCorner, FarthestCorner, Circle, Ellipse };
  Kind kind = Kind::FarthestCorner;
  Val rx;  // Circle: the radius; Ellipse: horizontal radius (percentages of the node's width)
  Val ry;  // Ellipse: vertical radius (percentages of the node's height)
  static constexpr RadialGradientShape circle(Val r) { return {Kind::Circle, r, r}; }
  static constexpr RadialGradientShape ellipse(Val rx, Val ry) { return {Kind::Ellipse, rx, ry}; }
  friend bool operator==(const RadialGradientShape&, const RadialGradientShape&) = default;
};

struct RadialGradient {
  InterpolationColorSpace color_space = InterpolationColorSpace::Oklaba;
  UiPosition position;
  RadialGradientShape shape;
  std::vector<ColorStop> stops;
  friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

using Gradient = std::variant<LinearGradient, RadialGradient>;

struct BackgroundGradient {
  std::vector<Gradient> gradients;
  friend bool operator==(const BackgroundGradient&, const BackgroundGradient&) = default;
};

}  // namespace engine
