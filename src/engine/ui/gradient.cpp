/*
 * Turns a Gradient description into numbers for one node: a UiGradient record with direction or
 * centre, extent and colour space, plus a run of stops appended to the caller's vector. Lengths
 * are resolved against the node size, viewport and scale first, then stop positions become
 * fractions of the gradient line or horizontal radius. The record finds its stops by first_stop
 * and stop_count, so the vector must keep its order afterwards.
 */
#include "engine/ui/detail/resolve_gradient.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui_detail {

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// Only Px is multiplied by the scale; the other units take a share of a basis or viewport and stay
// in its units. Auto gives NaN, which callers read as "not placed" or replace with zero.
float length_of(const Val& v, float basis, const GradientContext& c) {
  switch (v.kind) {
    case Val::Kind::Auto: return kNan;
    case Val::Kind::Px: return v.value * c.scale;
    case Val::Kind::Percent: return v.value * basis / 100.0f;
    case Val::Kind::Vw: return v.value * c.viewport.x / 100.0f;
    case Val::Kind::Vh: return v.value * c.viewport.y / 100.0f;
    case Val::Kind::VMin: return v.value * std::min(c.viewport.x, c.viewport.y) / 100.0f;
    case Val::Kind::VMax: return v.value * std::max(c.viewport.x, c.viewport.y) / 100.0f;
  }
  return kNan;
}

// Stop colours are converted here to the space named in the record's color_space, so the two must
// be passed on together. LinearRgba takes the channels as Color holds them.
glm::vec4 in_space(const Color& c, InterpolationColorSpace space) {
  switch (space) {
    case InterpolationColorSpace::Oklaba: {
      const Oklaba o = to_oklab(c);
      return {o.l, o.a, o.b, o.alpha};
    }
    case InterpolationColorSpace::Srgba: {
      const Color s = c.to_srgba();
      return {s.r, s.g, s.b, s.a};
    }
    case InterpolationColorSpace::LinearRgba: return {c.r, c.g, c.b, c.a};
  }
  return {c.r, c.g, c.b, c.a};
}

// Stop positions along a line of `length` pixels, as fractions: unplaced stops spread evenly
// between placed neighbours, and no stop goes before an earlier one.
void resolve_stops(const std::vector<ColorStop>& in, float length, const GradientContext& c,
                   InterpolationColorSpace space, std::vector<UiGradientStop>& out) {
  const std::size_t first = out.size();
  // Keeps the division below finite on a zero-sized node. Otherwise a 50% stop on a 200 pixel line
  // resolves to 100 and then to t = 0.5.
  const float safe_length = length > 1e-6f ? length : 1e-6f;
  for (const ColorStop& s : in) {
    UiGradientStop stop;
    stop.color = in_space(s.color, space);
    stop.t = length_of(s.point, length, c) / safe_length;
    stop.hint = std::clamp(s.hint, 0.0f, 1.0f);
    out.push_back(stop);
  }
  const std::size_t n = out.size() - first;
  // Taken only after the last push_back, which may move the storage. Callers have turned away
  // empty lists, so stops[0] exists.
  UiGradientStop* stops = out.data() + first;
  if (std::isnan(stops[0].t)) stops[0].t = 0.0f;
  if (n > 1 && std::isnan(stops[n - 1].t)) stops[n - 1].t = 1.0f;
  // Placed stops are put in order before the gaps are filled, so the filling below reads final
  // neighbours. Positions 0, 0.6, 0.4 become 0, 0.6, 0.6.
  float highest = stops[0].t;
  for (std::size_t i = 1; i < n; ++i) {
    if (!std::isnan(stops[i].t)) {
      stops[i].t = std::max(stops[i].t, highest);
      highest = stops[i].t;
    }
  }
  for (std::size_t i = 1; i < n; ++i) {
    if (!std::isnan(stops[i].t)) continue;
    std::size_t j = i;
    while (std::isnan(stops[j].t)) ++j;  // the last stop is placed, so this ends
    const float from = stops[i - 1].t, to = stops[j].t;
    // Fills the whole gap in equal steps: two unplaced stops between 0 and 0.9 land on 0.3 and
    // 0.6.
    for (std::size_t k = i; k < j; ++k) {
      stops[k].t = from + (to - from) * static_cast<float>(k - i + 1) / static_cast<float>(j - i + 1);
    }
  }
}

}  // namespace

// Returns false for a gradient without stops, before out or stops is touched.
bool resolve_gradient(const Gradient& gradient, const GradientContext& c, UiGradient& out,
                      std::vector<UiGradientStop>& stops) {
  const glm::vec2 half = c.size * 0.5f;
  if (const LinearGradient* linear = std::get_if<LinearGradient>(&gradient)) {
    if (linear->stops.empty()) return false;
    const glm::vec2 dir{std::sin(linear->angle), -std::cos(linear->angle)};
    // The node's extent projected on the direction: a 200x100 node gives 200 at π/2 and about 212
    // at π/4.
    const float length = std::abs(c.size.x * dir.x) + std::abs(c.size.y * dir.y);
    out.kind = 0;
    out.color_space = static_cast<std::uint32_t>(linear->color_space);
    out.point = dir;
    out.extent = {std::max(length, 1e-6f), 0.0f};
    // Must be read before resolve_stops appends, or it would point past this gradient's own stops.
    out.first_stop = static_cast<std::uint32_t>(stops.size());
    resolve_stops(linear->stops, length, c, linear->color_space, stops);
    out.stop_count = static_cast<std::uint32_t>(linear->stops.size());
    return true;
  }
  const RadialGradient& radial = std::get<RadialGradient>(gradient);
  if (radial.stops.empty()) return false;
  const float ox = length_of(radial.position.x, c.size.x, c), oy = length_of(radial.position.y, c.size.y, c);
  // Measured from the node's centre. On a 200x100 node, the top-left anchor with 10 pixel offsets
  // gives (-90, -40). An Auto offset counts as zero.
  const glm::vec2 centre = radial.position.anchor * c.size +
                           glm::vec2(std::isnan(ox) ? 0.0f : ox, std::isnan(oy) ? 0.0f : oy);
  // Distances to the nearer edge on each axis: with size 200x100 and the centre at (50, 0) this is
  // (50, 50), and far_side is (150, 50).
  const glm::vec2 near_side{std::min(std::abs(centre.x + half.x), std::abs(half.x - centre.x)),
                            std::min(std::abs(centre.y + half.y), std::abs(half.y - centre.y))};
  const glm::vec2 far_side{std::max(std::abs(centre.x + half.x), std::abs(half.x - centre.x)),
                           std::max(std::abs(centre.y + half.y), std::abs(half.y - centre.y))};
  glm::vec2 radii;
  switch (radial.shape.kind) {
    case RadialGradientShape::Kind::ClosestSide: radii = near_side; break;
    case RadialGradientShape::Kind::FarthestSide: radii = far_side; break;
    // Scaling both side distances by √2 makes the ellipse pass through the corner: at (a, b) with
    // radii a√2 and b√2 the terms are 1/2 + 1/2 = 1.
    case RadialGradientShape::Kind::ClosestCorner: radii = near_side * std::numbers::sqrt2_v<float>; break;
    case RadialGradientShape::Kind::FarthestCorner: radii = far_side * std::numbers::sqrt2_v<float>; break;
    case RadialGradientShape::Kind::Circle: {
      // A percentage radius is taken of the node's shorter side.
      const float r = length_of(radial.shape.rx, std::min(c.size.x, c.size.y), c);
      radii = glm::vec2(std::isnan(r) ? 0.0f : r);
      break;
    }
    case RadialGradientShape::Kind::Ellipse: {
      const float rx = length_of(radial.shape.rx, c.size.x, c), ry = length_of(radial.shape.ry, c.size.y, c);
      radii = {std::isnan(rx) ? 0.0f : rx, std::isnan(ry) ? 0.0f : ry};
      break;
    }
  }
  // Keeps both radii above zero, since radii.x is the length that stop positions are divided by.
  radii = glm::max(radii, glm::vec2(1e-3f));
  out.kind = 1;
  out.color_space = static_cast<std::uint32_t>(radial.color_space);
  out.point = centre;
  out.extent = radii;
  out.first_stop = static_cast<std::uint32_t>(stops.size());
  resolve_stops(radial.stops, radii.x, c, radial.color_space, stops);
  out.stop_count = static_cast<std::uint32_t>(radial.stops.size());
  return true;
}

}  // namespace engine::ui_detail
