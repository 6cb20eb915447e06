/*
 * Turns the window's measurements into places for the fan's keys and labels, keeping no state
 * between calls. compute_fan_layout sets six keys on an arc or in a column, then gives each the
 * cheapest of its candidate label boxes. The keys must come first, because every key circle counts
 * in the cost of each label. fan_entry_offset works later, from the targets and angles stored in
 * the Fan, while row_places needs only the chat key, the scale, the height and the insets.
 * Coordinates grow rightward and downward.
 */
#include "fan/fan_layout.hpp"

#include "canvas/text_metrics.hpp"
#include "fan/fan_tables.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orv::fan {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kSin60 = 0.8660254f;

// Boxes that merely share an edge do not overlap, and inside() likewise accepts a box that touches
// the bounds.
bool overlaps(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

bool inside(const Box& r, const Box& bounds) {
  return r.x0 >= bounds.x0 && r.x1 <= bounds.x1 && r.y0 >= bounds.y0 && r.y1 <= bounds.y1;
}

Box sized_at(float x0, float y0, LabelSize size) { return {x0, y0, x0 + size.w, y0 + size.h}; }

Point centre_of(const Box& b) { return {(b.x0 + b.x1) / 2.0f, (b.y0 + b.y1) / 2.0f}; }

// Tries each shrink with a drop of 10 s, then with none, and takes the first whose last key ends
// no lower than 8 s below the chat key. If none fits, the preset smallest size without a drop
// stands.
std::vector<KeyPoint> arc_keys(const LayoutInputs& in, Point& arc_centre, float& arc_radius) {
  const float s = in.scale;
  const Point bc = centre_of(in.fan_key);
  const float limit = in.chat_key.y1 + 8.0f * s;
  constexpr std::array<float, 4> kShrink{1.0f, 0.92f, 0.85f, 0.78f};
  float big = 104.0f * s * kShrink.back(), r = 19.0f * s * kShrink.back(), drop = 0.0f;
  bool found = false;
  for (float k : kShrink) {
    for (float d : {10.0f * s, 0.0f}) {
      const float rr = 104.0f * s * k, kr = 19.0f * s * k;
      const float cy = bc.y + d + kSin60 * rr;
      if (cy + kSin60 * rr + kr <= limit) {
        big = rr;
        r = kr;
        drop = d;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  const float cy = bc.y + drop + kSin60 * big;
  // Puts the first key's centre 32 s + r from the fan key's centre. That key sits `drop` lower, so
  // the sideways part is the triangle's other leg: with s = 1, r = 19 and drop = 10, sqrt(2601 -
  // 100) is about 50. Half the radius comes off because the first key is at -60 degrees, whose
  // cosine is 0.5.
  float cx = bc.x + std::sqrt(std::max((32.0f * s + r) * (32.0f * s + r) - drop * drop, 0.0f)) - 0.5f * big;
  // Keys that would sit in the notch's band are pushed clear of the side inset.
  float need = 0.0f;
  for (const KeyPoint& p : arc_points({cx, cy}, big, r, 60.0f, 0, 6)) {
    if (p.y + r > in.height / 3.0f && p.y - r < 2.0f * in.height / 3.0f)
      need = std::max(need, (6.0f + in.insets[0]) - (p.x - r));
  }
  cx += need;
  arc_centre = {cx, cy};
  arc_radius = big;
  return arc_points(arc_centre, big, r, 60.0f, 0, 6);
}

std::vector<KeyPoint> column_keys(const LayoutInputs& in, Point& arc_centre, float& arc_radius) {
  const float s = in.scale;
  const Point bc = centre_of(in.fan_key);
  const float r = 19.0f * s;
  // Unclamped, the sixth key ends 6 above the chat key. With s = 1, bc.y = 100 and chat_key.y0 =
  // 425, the step is 300 / 6 = 50, and the last key's bottom is 400 + 19 = 419.
  const float step = std::clamp((in.chat_key.y0 - 6.0f - bc.y - r) / 6.0f, 42.0f * s, 60.0f * s);
  arc_centre = bc;
  arc_radius = 0.0f;
  return column_points(bc, step, r, 1, 6);
}

}  // namespace

float fan_scale(float height) { return std::clamp(height / 402.0f, 0.85f, 1.1f); }

std::vector<LabelSize> label_boxes(std::span<const std::string_view> labels, float s) {
  std::vector<LabelSize> out;
  out.reserve(labels.size());
  for (std::string_view l : labels) out.push_back({6.0f * s + canvas::text_width(l, canvas::WrapFont::Regular) * 12.5f * s / 9.0f * 0.8f, 12.5f * s * 1.4f});
  return out;
}

std::vector<KeyPoint> arc_points(Point centre, float radius, float key_radius, float base_degrees, std::size_t first,
                                 std::size_t last) {
  std::vector<KeyPoint> out;
  for (std::size_t i = first; i < last; ++i) {
    const float angle = static_cast<float>(i) * 24.0f - base_degrees;
    out.push_back({centre.x + radius * std::cos(angle * kDegrees), centre.y + radius * std::sin(angle * kDegrees), key_radius,
                   angle});
  }
  return out;
}

std::vector<KeyPoint> column_points(Point origin, float step, float key_radius, std::size_t first, std::size_t last) {
  std::vector<KeyPoint> out;
  for (std::size_t i = first; i <= last; ++i) out.push_back({origin.x, origin.y + static_cast<float>(i) * step, key_radius, 90.0f});
  return out;
}

float layout_cost(const Box& rect, std::span<const KeyPoint> circles, std::span<const Box> obstacles,
                  std::span<const Box> placed, float s, const Box& bounds) {
  float cost = 0.0f;
  for (const KeyPoint& c : circles) {
    const float nx = std::clamp(c.x, rect.x0, rect.x1), ny = std::clamp(c.y, rect.y0, rect.y1);
    const float d = std::hypot(c.x - nx, c.y - ny);
    // Any hit costs more than 10, and more the deeper it goes: with s = 1, radius 19 and d = 20,
    // it adds 32 - 20 = 12. A circle centre within the rectangle gives d = 0.
    if (d < c.radius + 3.0f * s) cost += c.radius + 10.0f + 3.0f * s - d;
  }
  for (const Box& o : obstacles)
    if (overlaps(rect, o)) cost += 100.0f;
  for (const Box& l : placed)
    if (overlaps(rect, l)) cost += 100.0f;
  if (!inside(rect, bounds)) cost += 50.0f;
  return cost;
}

// The order is the preference, since compute_fan_layout adds a little cost per index: right of the
// key first, then above, below and left, then two rings of sixteen.
std::vector<Box> label_candidates(const KeyPoint& k, LabelSize size, float s) {
  std::vector<Box> out;
  out.reserve(40);
  const float right = k.x + k.radius + 5.0f * s;
  const float mid = k.y - size.h / 2.0f;
  out.push_back(sized_at(right, mid, size));
  out.push_back(sized_at(right, mid - 0.3f * size.h, size));
  out.push_back(sized_at(right, mid + 0.3f * size.h, size));
  out.push_back(sized_at(right, mid - 0.6f * size.h, size));
  out.push_back(sized_at(right, mid + 0.6f * size.h, size));
  out.push_back(sized_at(k.x - size.w / 2.0f, k.y - k.radius - 3.0f * s - size.h, size));
  out.push_back(sized_at(k.x - size.w / 2.0f, k.y + k.radius + 3.0f * s, size));
  out.push_back(sized_at(k.x - k.radius - 5.0f * s - size.w, mid, size));
  for (float gap : {5.0f * s, 12.5f * s}) {
    for (int j = 0; j < 16; ++j) {
      const float a = static_cast<float>(j) * 22.5f * kDegrees;
      const float cx = k.x + std::cos(a) * (k.radius + gap + size.w / 2.0f);
      const float cy = k.y + std::sin(a) * (k.radius + gap + size.h / 2.0f);
      out.push_back(sized_at(cx - size.w / 2.0f, cy - size.h / 2.0f, size));
    }
  }
  return out;
}

FanLayout compute_fan_layout(const LayoutInputs& in) {
  FanLayout layout;
  layout.inputs = in;
  const float s = in.scale;
  layout.keys = in.column ? column_keys(in, layout.arc_centre, layout.arc_radius)
                          : arc_keys(in, layout.arc_centre, layout.arc_radius);
  std::array<std::string_view, kFanKeys.size()> labels{};
  for (std::size_t i = 0; i < kFanKeys.size(); ++i) labels[i] = kFanKeys[i].label;
  const std::vector<LabelSize> sizes = label_boxes(labels, s);

  const float side = in.insets[0], top = in.insets[1];
  std::vector<Box> obstacles{in.fan_key, in.chat_key, {0.0f, top, 300.0f * s, top + 28.0f * s}};
  if (side > 0.0f) obstacles.push_back({0.0f, in.height / 3.0f, side + 6.0f, 2.0f * in.height / 3.0f});
  const Box bounds{side, top, in.width - in.insets[2], in.height - in.insets[3]};

  // Labels are placed greedily in key order: each avoids the earlier ones, which are not moved
  // again. Key k takes label k, so kFanKeys must hold at least as many entries as there are keys.
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    const std::vector<Box> candidates = label_candidates(layout.keys[k], sizes[k], s);
    float best = std::numeric_limits<float>::infinity();
    Box chosen = candidates.front();
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      // The index term reaches at most 0.39 over forty candidates, less than any single penalty,
      // so it only decides between otherwise near-equal places.
      const float cost = layout_cost(candidates[c], layout.keys, obstacles, layout.labels, s, bounds) + 0.01f * static_cast<float>(c);
      if (cost < best) {
        best = cost;
        chosen = candidates[c];
      }
    }
    layout.labels.push_back(chosen);
  }
  return layout;
}

EntryOffset fan_entry_offset(const Fan& fan, std::size_t i) {
  EntryOffset out;
  // Each key starts 0.025 of progress after the one before and takes 0.11: key 5 runs from 0.125
  // to 0.235.
  out.d = std::clamp((fan.progress - 0.025f * static_cast<float>(i)) / 0.11f, 0.0f, 1.0f);
  const float e = out.d - 1.0f;
  // Gives 0 at d = 0 and 1 at d = 1, with a peak of about 1.05 near d = 0.64.
  out.f = 1.0f + 2.2f * e * e * e + 1.2f * e * e;
  if (i >= fan.targets.size()) return out;
  const FanTarget& t = fan.targets[i];
  // Key 0 flies straight out of the fan's key; the others sweep along the arc from key 0's angle,
  // so a key bound for -36 is at -48 when f is 0.5. A column stores no angles, and all its keys
  // fly straight.
  if (i > 0 && fan.key_angles.size() >= 6) {
    const float a0 = fan.key_angles[0];
    const float angle = (a0 + (fan.key_angles[i] - a0) * out.f) * kDegrees;
    out.dx = fan.arc_centre.x + fan.arc_radius * std::cos(angle) - t.x;
    out.dy = fan.arc_centre.y + fan.arc_radius * std::sin(angle) - t.y;
  } else {
    out.dx = (1.0f - out.f) * (fan.origin.x - t.x);
    out.dy = (1.0f - out.f) * (fan.origin.y - t.y);
  }
  return out;
}

std::vector<RowPlace> row_places(const Box& a, float s, float height, float side_inset, float top_inset) {
  const float w = a.y0 - 6.0f;
  const float top0 = w - 5.0f * 44.0f * s;
  float x0 = a.x0;
  if (w > height / 3.0f && top0 < 2.0f * height / 3.0f) x0 = std::max(a.x0, side_inset + 6.0f);
  // Rows squeeze together when the top is near. With s = 1, a.y0 = 206 and a top inset of 20, top0
  // is -20, top becomes 26 and the step falls from 44 to 34.8. The outer min keeps the step from
  // going negative.
  const float top = std::min(std::max(top0, top_inset + 6.0f), w);
  const float step = (w - top) / 5.0f;
  std::vector<RowPlace> out;
  for (int e = 0; e < 5; ++e) {
    const float fe = static_cast<float>(e);
    out.push_back({{x0, top + fe * step}, {x0 + 70.0f * s, top + (fe + 0.5f) * step}});
  }
  return out;
}

}  // namespace orv::fan
