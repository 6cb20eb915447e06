#pragma once
// Where the skill bar's pieces lie on the 640x480 canvas while its two pages slide: every piece
// moves with the page slide and is cut to the bar's window [222, 382]; a cut picture shows the
// matching share of its texture. Pure functions, so the geometry is tested without a window.
#include "canvas/canvas.hpp"
#include "skills_core/icon_cells.hpp"

#include <cstdint>
#include <optional>

namespace orv::skills {

inline constexpr float kBarLeft = 222.0f, kBarRight = 382.0f;
inline constexpr float kPageWidth = 160.0f, kSlotWidth = 32.0f;
inline constexpr float kSlotTop = 431.0f, kSlotBottom = 469.0f;
inline constexpr float kIconTop = 437.0f, kIconWidth = 20.0f, kIconHeight = 28.0f;
inline constexpr canvas::Virt kBoxIcon{392.0f, 437.0f, 412.0f, 465.0f};

// A piece cut to the bar's window: the part shown, and which share (0..1) of the whole piece's
// width it is, from its left edge.
struct BarCut {
  canvas::Virt rect;
  float u0 = 0.0f, u1 = 1.0f;
  bool operator==(const BarCut&) const = default;
};

// The piece [left, left + width] x [top, bottom] cut to the bar's window; nothing when 0.5 units
// or less of it remain.
std::optional<BarCut> cut_to_bar(float left, float width, float top, float bottom);

// Slot i's left edge at page slide s: its page's place, moved left by 160 per page of slide.
float slot_left(std::uint8_t slot, float slide);

std::optional<BarCut> slot_button_cut(std::uint8_t slot, float slide);
std::optional<BarCut> slot_icon_cut(std::uint8_t slot, float slide);
// The second page's backdrop: it enters from the right as the slide goes from 0 to 1.
std::optional<BarCut> page_backdrop_cut(float slide);
// The key digit of first-page slot d (0..4); nothing once any of it would be cut.
std::optional<canvas::Virt> key_digit_rect(std::uint8_t slot, float slide);

// A rectangle of texels of a picture as held: the share [u0, u1] of the icon cell across, its full
// height.
struct TexelRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  bool operator==(const TexelRect&) const = default;
};
TexelRect cell_texels(const IconCell& cell, float u0 = 0.0f, float u1 = 1.0f);
// Digit k of "newui_number1.OZT" as held: 36 x 42 texels each (12 x 14 pixels of the file), side
// by side.
TexelRect digit_texels(std::uint8_t digit);

// The share of a cooldown still to run, capped at 1; nothing when the skill has no delay or its
// cooldown is over.
std::optional<float> cooldown_share(double end, double now, std::uint32_t delay_ms);

// Shades: the icon's height, shrinking from the top as the cooldown runs out.
std::optional<canvas::Virt> bar_shade_rect(std::int16_t slot, float slide, float share);  // slot -1: the box
canvas::Virt list_shade_rect(float left, float top, float scale, float share);

}  // namespace orv::skills
