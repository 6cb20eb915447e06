#pragma once
// Window-style widgets: a flatter look than the item-window frame, drawn mostly from solid boxes
// in a fixed palette, with a title strip, size buttons, a resize grip, plain buttons, check
// boxes, a scroll bar and a table frame. Stacking indexes are offsets added to the widget's z.
#include "ui/painter.hpp"

#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace orv::ui {

// Palette index 0..14.
engine::Color window_palette(int index);
inline constexpr engine::Color kWindowTextColour = rgb255(230, 220, 200);

// The title as far as it fits a frame `width` wide: floor(max(w - 50, 0) / 4.2 / 1.1) characters,
// trailing white space dropped after the cut.
std::string window_title_cut(std::string_view title, float width);

// Returns the last size button's node.
std::optional<engine::Entity> draw_window_frame(Painter& p, Rect rect, std::string_view title, std::int32_t z,
                                                bool resizable, float opacity);
void draw_win_button(Painter& p, std::string_view label, Rect rect, std::int32_t z);
void draw_checkbox(Painter& p, bool marked, std::int32_t z, float x, float y);

struct ScrollArrows {
  Rect up;
  Rect down;
};
// The thumb's top and height on a track of `track` units starting at `top`.
std::pair<float, float> win_scroll_thumb(float top, float track, float visible, float total, float offset);
ScrollArrows draw_win_scrollbar(Painter& p, At at, float visible, float total, float offset, std::int32_t z);
void draw_edge_frame(Painter& p, Rect rect, std::span<const float> columns, std::int32_t z);
void draw_option_back(Painter& p, Rect rect);

}  // namespace orv::ui
