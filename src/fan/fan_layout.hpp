#pragma once
// The fan's geometry, pure: its scale, the keys on their arc (or in a column), the label boxes
// and their placement by cost, the chat rows, and each key's fly-out at a moment of the opening.
#include "fan/fan_state.hpp"

#include <span>
#include <string_view>
#include <vector>

namespace orv::fan {

// clamp(H / 402, 0.85, 1.1) for a UI height H.
float fan_scale(float height);

struct LabelSize {
  float w = 0.0f, h = 0.0f;
};
// Each label's box at the fan scale s: the label's width in the regular face (the canvas' advance
// widths) at 12.5 s with 6 s of margin, 17.5 s high.
std::vector<LabelSize> label_boxes(std::span<const std::string_view> labels, float s);

// Points i*24 - base degrees round the centre, for i in [first, last).
std::vector<KeyPoint> arc_points(Point centre, float radius, float key_radius, float base_degrees, std::size_t first,
                                 std::size_t last);
// Points below the origin, step apart, for i in [first, last] (inclusive), angle 90.
std::vector<KeyPoint> column_points(Point origin, float step, float key_radius, std::size_t first, std::size_t last);

// The cost of a label rectangle among the key circles, the obstacles and the labels placed.
float layout_cost(const Box& rect, std::span<const KeyPoint> circles, std::span<const Box> obstacles,
                  std::span<const Box> placed, float s, const Box& bounds);
// The forty candidate rectangles of a label of size `size` beside the key `key`.
std::vector<Box> label_candidates(const KeyPoint& key, LabelSize size, float s);

// The whole layout from its inputs.
FanLayout compute_fan_layout(const LayoutInputs& in);

struct EntryOffset {
  float dx = 0.0f, dy = 0.0f;
  float d = 0.0f;  // the key's own progress, 0..1
  float f = 0.0f;  // its eased progress, overshooting past 1 on the way
};
// Key i's offset from its place at the fan's progress.
EntryOffset fan_entry_offset(const Fan& fan, std::size_t i);

// The chat rows' column above the chat key: each row's top-left corner and its target centre.
struct RowPlace {
  Point top_left;
  Point centre;
};
std::vector<RowPlace> row_places(const Box& chat_key, float s, float height, float side_inset, float top_inset);

}  // namespace orv::fan
