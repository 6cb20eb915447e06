// The UI pass's shading on the CPU: the reference the renderer's shader follows, and what the
// tests check the extracted quads with.
#include "engine/core/color.hpp"
#include "engine/ui/ui_draw.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float corner_radius(glm::vec2 local, glm::vec4 radius) {
  if (local.x < 0.0f) return local.y < 0.0f ? radius.x : radius.w;
  return local.y < 0.0f ? radius.y : radius.z;
}

// Signed distance to the rounded box (negative inside).
float rounded_box_distance(glm::vec2 local, glm::vec2 size, glm::vec4 radius) {
  const glm::vec2 half = size * 0.5f;
  // A radius larger than the shorter half side is cut to it: 30 on a 100 by 40 box becomes 20.
  const float r = std::min(corner_radius(local, radius), std::min(half.x, half.y));
  const glm::vec2 q = glm::abs(local) - half + glm::vec2(r);
  // The first term measures points outside the inner box, the second those within it. For a 100 by
  // 40 box with radius 10, the point (50, 0) gives q = (10, -10), so 10 + 0 - 10 = 0, on the edge.
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Applied after the stops are mixed, so the mixing happens in the gradient's own space. Space 0 is
// Oklab, 1 is sRGB, and other values count as linear already; alpha passes through unchanged.
glm::vec4 to_linear(glm::vec4 c, std::uint32_t space) {
  switch (space) {
    case 0: {
      const Color linear = from_oklab({c.x, c.y, c.z, c.w});
      return {linear.r, linear.g, linear.b, linear.a};
    }
    case 1: return {srgb_to_linear(c.x), srgb_to_linear(c.y), srgb_to_linear(c.z), c.w};
    default: return c;
  }
}

}  // namespace

float sample_rounded_box(glm::vec2 local, glm::vec2 size, glm::vec4 radius) {
  // Coverage falls over one pixel centred on the edge: 1 at half a pixel inside, 0.5 on it, 0 at
  // half a pixel outside.
  return std::clamp(0.5f - rounded_box_distance(local, size, radius), 0.0f, 1.0f);
}

glm::vec4 sample_gradient(const UiGradient& g, std::span<const UiGradientStop> all, glm::vec2 local) {
  if (g.stop_count == 0 || g.first_stop + g.stop_count > all.size()) return glm::vec4(0.0f);
  const std::span<const UiGradientStop> stops = all.subspan(g.first_stop, g.stop_count);
  float t;
  if (g.kind == 0) {
    // For a linear gradient, point is the direction and extent.x the line's length, centred on the
    // box: direction (1, 0) and length 200 map x = -100 to 0 and x = 100 to 1.
    t = glm::dot(local, g.point) / g.extent.x + 0.5f;
  } else {
    // Otherwise point is the centre and extent the radius per axis, so t reaches 1 on the ellipse.
    t = glm::length((local - g.point) / g.extent);
  }
  glm::vec4 c;
  if (t <= stops.front().t) {
    c = stops.front().color;
  } else if (t >= stops.back().t) {
    c = stops.back().color;
  } else {
    // Since t lies before the last stop, the search ends with stops[i + 1] still in range. Where
    // neighbouring stops share a position it moves on to the later one, giving a hard edge.
    std::size_t i = 0;
    while (i + 1 < stops.size() && stops[i + 1].t <= t) ++i;
    const UiGradientStop& a = stops[i];
    const UiGradientStop& b = stops[i + 1];
    const float span = b.t - a.t;
    float f = span > 0.0f ? (t - a.t) / span : 1.0f;
    // The hint moves the half-way point: f^(log 0.5 / log hint), as CSS colour hints do.
    const float hint = std::clamp(a.hint, 1e-4f, 1.0f - 1e-4f);
    // With a hint of 0.25 the exponent is 0.5, so f = 0.25 becomes 0.5. The clamp above keeps both
    // logarithm and quotient finite.
    if (hint != 0.5f) f = std::pow(f, std::log(0.5f) / std::log(hint));
    c = a.color + (b.color - a.color) * f;
  }
  return to_linear(c, g.color_space);
}

glm::vec4 shade_quad(const UiQuad& quad, const UiCameraDrawList& list, glm::vec2 local, glm::vec4 texel) {
  switch (quad.kind()) {
    case UiQuadKind::Rect: {
      glm::vec4 c = quad.color;
      if (quad.textured()) c *= texel;
      c.a *= sample_rounded_box(local, quad.size, quad.radius);
      return c;
    }
    case UiQuadKind::Border: {
      const float outer = sample_rounded_box(local, quad.size, quad.radius);
      const glm::vec4 b = quad.border;  // left, top, right, bottom
      const glm::vec2 inner_size = glm::max(quad.size - glm::vec2(b.x + b.z, b.y + b.w), glm::vec2(0.0f));
      // Unequal widths move the hole's centre: left 10 and right 2 shift it 4 to the right.
      const glm::vec2 inner_offset{(b.x - b.z) * 0.5f, (b.y - b.w) * 0.5f};
      const glm::vec4 inner_radius =
          glm::max(quad.radius - glm::vec4(std::max(b.x, b.y), std::max(b.z, b.y), std::max(b.z, b.w), std::max(b.x, b.w)),
                   glm::vec4(0.0f));
      // Borders that fill the whole box leave no hole, so the quad is solid.
      const float inner = inner_size.x > 0.0f && inner_size.y > 0.0f
                              ? sample_rounded_box(local - inner_offset, inner_size, inner_radius)
                              : 0.0f;
      // Which side the point belongs to: the edge it is nearest to, in units of that side's width.
      const glm::vec2 half = quad.size * 0.5f;
      // With left 10 and top 2, a point 4 from the left and 1 from the top gets 0.4 and 0.5 and
      // belongs to the left side. The small minimum keeps a side of zero width from dividing by
      // zero.
      const float dl = (local.x + half.x) / std::max(b.x, 1e-4f), dr = (half.x - local.x) / std::max(b.z, 1e-4f);
      const float dt = (local.y + half.y) / std::max(b.y, 1e-4f), db = (half.y - local.y) / std::max(b.w, 1e-4f);
      std::uint32_t side = ui_quad_flags::side_left;
      float best = dl;
      // Strict comparisons settle ties for the side tested first: left, top, right, bottom.
      if (dt < best) best = dt, side = ui_quad_flags::side_top;
      if (dr < best) best = dr, side = ui_quad_flags::side_right;
      if (db < best) best = db, side = ui_quad_flags::side_bottom;
      if ((quad.flags & side) == 0) return glm::vec4(0.0f);
      glm::vec4 c = quad.color;
      c.a *= outer * (1.0f - inner);
      return c;
    }
    case UiQuadKind::Glyph: {
      glm::vec4 c = quad.color;
      // The atlas texel's red channel is the glyph's coverage.
      c.a *= texel.r;
      return c;
    }
    case UiQuadKind::Gradient: {
      if (quad.gradient >= list.gradients.size()) return glm::vec4(0.0f);
      glm::vec4 c = sample_gradient(list.gradients[quad.gradient], list.gradient_stops, local);
      c.a *= sample_rounded_box(local, quad.size, quad.radius);
      return c;
    }
    case UiQuadKind::Material: break;
  }
  return glm::vec4(0.0f);
}

}  // namespace engine
