/*
 * Draws window-style parts as fills, pictures and labels through the caller's Painter, keeping no
 * state of its own. Solid boxes take most of their colours from window_palette, and small offsets
 * added to z decide which piece lies over which, up to z + 7 in the window frame. draw_option_back
 * takes no z and uses the fixed indexes 40 and 41.
 */
#include "ui/widgets.hpp"

#include "canvas/canvas.hpp"
#include "shell/utf8.hpp"
#include "ui/art.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace orv::ui {
namespace {

void scaled(Painter& p, engine::Entity node) { p.commands.entity(node).insert(canvas::FontScale{0.8f}); }

// One of the frame's two title buttons (9 x 9), its icon cut from "win_size.OZJ"; without the
// picture the button's plain box with its sign.
std::optional<engine::Entity> title_button(Painter& p, Rect r, bool second, std::int32_t z) {
  return p.button_art("win_size.OZJ", r, second ? Source{0, 9, 9, 18} : Source{0, 0, 9, 9}, z, second ? "x" : "-");
}

}  // namespace

engine::Color window_palette(int index) {
  static constexpr std::array<engine::Color, 15> kPalette = {
      rgb255(146, 134, 121), rgb255(37, 37, 37),    rgb255(106, 97, 88),   rgb255(0, 0, 0, 0.702f * 255.0f),
      rgb255(173, 167, 150), rgb255(53, 49, 48),    rgb255(26, 22, 21),    rgb255(0, 0, 0),
      rgb255(153, 156, 166), rgb255(136, 138, 147), rgb255(83, 85, 93),    rgb255(102, 104, 112),
      rgb255(0, 0, 8),       rgb255(0, 0, 0),       rgb255(185, 185, 185)};
  // An index out of range is held at the nearest end: -1 gives entry 0 and 20 gives entry 14.
  return kPalette[static_cast<std::size_t>(std::clamp(index, 0, 14))];
}

std::string window_title_cut(std::string_view title, float width) {
  // A frame 200 wide gives 150 / 4.2 / 1.1 = 32.47, so 32 characters; a width of 50 or less leaves
  // none.
  const float n = std::floor(std::max(width - 50.0f, 0.0f) / 4.2f / 1.1f);
  std::u32string chars = shell::to_chars(title);
  if (static_cast<float>(chars.size()) > n) chars.resize(static_cast<std::size_t>(n));
  while (!chars.empty() && shell::is_white_space(chars.back())) chars.pop_back();
  return shell::to_utf8(chars);
}

// Builds up from the fill at z through the title strip at z + 2 and the borders, title and buttons
// at z + 4 and z + 5 to the grip at z + 6 and z + 7. The opacity dims only the fill. The first
// title button's node is dropped; the result is the second's, empty if title_button yields none.
std::optional<engine::Entity> draw_window_frame(Painter& p, Rect r, std::string_view title, std::int32_t z,
                                                bool resizable, float opacity) {
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  p.fill({x, y + 5, w, h - 10}, rgb255(0, 0, 0, 0.702f * opacity * 255.0f), z);
  p.image_part("win_titlebar.OZJ", {x + 6, y + 5, w - 12, 15}, {0, 0, 4, 15}, z + 2);
  struct Box {
    int colour;
    Rect rect;
  };
  const Box top[] = {{8, {x + 5, y + 5, 1, 1}},       {9, {x + 5, y + 6, 1, 13}},       {10, {x + 5, y + 19, 1, 1}},
                     {11, {x + w - 6, y + 5, 1, 1}},  {12, {x + w - 6, y + 6, 1, 13}},  {13, {x + w - 6, y + 19, 1, 1}},
                     {2, {x + 5, y + 20, w - 10, 1}}, {0, {x, y, w, 1}},                {1, {x, y + 1, w, 3}},
                     {2, {x, y + 4, w, 1}},           {2, {x, y + h - 5, w, 1}},        {1, {x, y + h - 4, w, 3}},
                     {0, {x, y + h - 1, w, 1}}};
  for (const Box& b : top) p.fill(b.rect, window_palette(b.colour), z + 4);
  const Box sides[] = {{0, {x, y, 1, h}},          {1, {x + 1, y + 5, 3, h - 10}}, {2, {x + 4, y + 1, 1, h - 2}},
                       {2, {x + w - 5, y + 1, 1, h - 2}}, {1, {x + w - 4, y + 5, 3, h - 10}}, {0, {x + w - 1, y, 1, h}},
                       {4, {x + 2, y + 2, 1, 1}},  {4, {x + w - 3, y + 2, 1, 1}},  {4, {x + 2, y + h - 3, 1, 1}}};
  for (const Box& b : sides) p.fill(b.rect, window_palette(b.colour), z + 5);
  // These four panes show the grip even when the caller passes resizable as false. Without a grip
  // the bottom right corner gets a single dot, matching the three corner dots drawn above.
  const bool grip = resizable || p.pane == "chat_win" || p.pane == "sidebar xp" || p.pane == "bugreport" ||
                    p.pane == "sidebar target";
  if (grip) {
    p.image_part("win_resize.OZT", {x + w - 10, y + h - 10, 9, 9}, {0, 0, 9, 9}, z + 6);
    p.fill({x + w - 11, y + h - 3, 9, 1}, window_palette(4), z + 7);
    p.fill({x + w - 3, y + h - 11, 1, 8}, window_palette(4), z + 7);
  } else {
    p.fill({x + w - 3, y + h - 3, 1, 1}, window_palette(4), z + 5);
  }
  scaled(p, p.label(window_title_cut(title, w), {x + 9, y + 7, w - 40}, kWindowTextColour, Justify::Left, z + 4));
  title_button(p, {x + w - 27, y + 8, 9, 9}, false, z + 4);
  return title_button(p, {x + w - 16, y + 8, 9, 9}, true, z + 4);
}

void draw_win_button(Painter& p, std::string_view label, Rect r, std::int32_t z) {
  // Without its picture the button's box carries no label of its own: the label is drawn over it.
  p.button_art("win_button.OZT", r, Source{0, 0, 49, 16}, z + 2);
  scaled(p, p.plain_label(label, {r.x, r.y + (r.h - 12) / 2 + 1, r.w}, kWindowTextColour, Justify::Centre, z + 3));
}

void draw_checkbox(Painter& p, bool marked, std::int32_t z, float x, float y) {
  const engine::Color c = window_palette(0);
  p.fill({x, y, 9, 1}, c, z + 2);
  p.fill({x, y + 8, 9, 1}, c, z + 2);
  p.fill({x, y, 1, 9}, c, z + 2);
  p.fill({x + 8, y, 1, 9}, c, z + 2);
  if (marked) p.image("win_check.OZT", {x + 2, y + 2, 5, 5}, z + 2);
}

std::pair<float, float> win_scroll_thumb(float top, float track, float visible, float total, float offset) {
  if (visible < total) {
    // With track 100, visible 10 and total 40 the thumb is 25 long, and offset 15 moves it 15 * 75
    // / 30 = 37.5 down. An offset past the end is held at total - visible, where the thumb's
    // bottom meets the track's end.
    const float t = std::max(6.0f, track * visible / total);
    return {top + std::min(offset, total - visible) * (track - t) / (total - visible), t};
  }
  // With everything in view the thumb fills the track; the test also keeps total - visible from
  // being a zero divisor.
  return {top, track};
}

ScrollArrows draw_win_scrollbar(Painter& p, At at, float visible, float total, float offset, std::int32_t z) {
  // The bar's height comes in as at.w; its width is fixed at 13.
  const float x = at.x, y = at.y, h = at.w;
  // The arrows reach one unit beyond the bar at both ends, and the returned rectangles include
  // that overhang.
  const Rect up{x, y - 1, 13, 13}, down{x, y + h - 12, 13, 13};
  p.button_art("win_scrollbar.OZJ", up, Source{0, 3, 13, 16}, z + 2, "^");
  p.button_art("win_scrollbar.OZJ", down, Source{0, 16, 13, 29}, z + 2, "v");
  const float track = h - 24;
  p.fill({x, y + 12, 1, track}, window_palette(2), z + 2);
  p.fill({x + 12, y + 12, 1, track}, window_palette(2), z + 2);
  const auto [top, t] = win_scroll_thumb(y + 12, track, visible, total, offset);
  // One picture row is stretched to the thumb's length; the one-unit end rows go over it at a
  // higher index, so they keep their height.
  p.image_part("win_scrollbar.OZJ", {x + 1, top, 11, t}, {0, 1, 11, 2}, z + 3);
  p.image_part("win_scrollbar.OZJ", {x + 1, top, 11, 1}, {0, 0, 11, 1}, z + 4);
  p.image_part("win_scrollbar.OZJ", {x + 1, top + t - 1, 11, 1}, {0, 2, 11, 3}, z + 4);
  return {up, down};
}

void draw_edge_frame(Painter& p, Rect r, std::span<const float> columns, std::int32_t z) {
  const float x = r.x, y = r.y, w = r.w, h = r.h;
  p.fill({x, y + h - 21, w, 21}, engine::colors::black, z + 1);
  p.fill({x, y, w, 16}, window_palette(5), z + 1);
  p.fill({x, y + 16, w, 1}, window_palette(2), z + 2);
  p.fill({x, y + h - 22, w, 1}, window_palette(2), z + 2);
  for (float c : columns) {
    // Height h - 39 takes the line from y + 17, just under the header rule, to y + h - 22, where
    // the footer rule starts. Columns are offsets from the frame's left edge.
    p.fill({x + c, y + 17, 1, h - 39}, window_palette(2), z + 2);
    p.fill({x + c, y + 3, 1, 10}, window_palette(14), z + 2);
  }
}

void draw_option_back(Painter& p, Rect r) {
  const float x = r.x, y = r.y, h = r.h;
  p.image("newui_msgbox_back.OZJ", r, 40);
  p.image("newui_option_top.OZT", {x, y, 190, 64}, 41);
  // The top and bottom pictures take 64 + 45 = 109 units and whole rows of 10 fill the rest: h =
  // 200 gives 9 rows, with one unit left showing only the back. The pieces are laid out for a
  // width of 190.
  const int rows = static_cast<int>(std::floor(std::max(h - 109.0f, 0.0f) / 10.0f));
  for (int i = 0; i < rows; ++i) {
    const float ry = y + 64 + 10.0f * static_cast<float>(i);
    p.image("newui_option_back06(L).OZT", {x, ry, 21, 10}, 41);
    p.image("newui_option_back06(R).OZT", {x + 169, ry, 21, 10}, 41);
  }
  p.image("newui_item_back03.OZT", {x, y + h - 45, 190, 45}, 41);
}

}  // namespace orv::ui
