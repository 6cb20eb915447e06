/*
 * Works out where each piece of the bar lies at a given page slide and how much of it is left
 * after the cut. Slots, icons and the backdrop get a left edge from the slide and pass through
 * cut_to_bar, whose shares u0 and u1 have the form cell_texels takes for cutting the picture
 * alike. The shade functions take a share such as cooldown_share returns and trim the icon's
 * height from the top. No state is kept, so calls may come in any order.
 */
#include "skills/bar/bar_layout.hpp"

#include <algorithm>

namespace orv::skills {
namespace {

constexpr float kGone = 0.5f;            // a piece this narrow or less is hidden

}  // namespace

std::optional<BarCut> cut_to_bar(float left, float width, float top, float bottom) {
  const float x0 = std::max(left, kBarLeft), x1 = std::min(left + width, kBarRight);
  // The negated tests also turn NaN input into nothing, and the width is known to be positive
  // before the divisions. Slot 0 at slide 0.1 starts at 206, so 222..238 remains with shares 0.5
  // to 1.
  if (!(x1 - x0 > kGone) || !(width > 0.0f)) return std::nullopt;
  return BarCut{{x0, top, x1, bottom}, (x0 - left) / width, (x1 - left) / width};
}

float slot_left(std::uint8_t slot, float slide) {
  // The integer division picks the page: slot 7 lies at 446 at slide 0, right of the window, and
  // at 286 at slide 1.
  return (static_cast<float>(slot / 5) - slide) * kPageWidth + kBarLeft + kSlotWidth * static_cast<float>(slot % 5);
}

std::optional<BarCut> slot_button_cut(std::uint8_t slot, float slide) {
  return cut_to_bar(slot_left(slot, slide), kSlotWidth, kSlotTop, kSlotBottom);
}

std::optional<BarCut> slot_icon_cut(std::uint8_t slot, float slide) {
  return cut_to_bar(slot_left(slot, slide) + 6.0f, kIconWidth, kIconTop, kIconTop + kIconHeight);
}

std::optional<BarCut> page_backdrop_cut(float slide) {
  return cut_to_bar((1.0f - slide) * kPageWidth + kBarLeft, kPageWidth, 429.0f, 469.0f);
}

std::optional<canvas::Virt> key_digit_rect(std::uint8_t slot, float slide) {
  if (slot >= 5) return std::nullopt;
  const float x0 = kBarLeft + kSlotWidth * static_cast<float>(slot) + 21.8f - kPageWidth * slide;
  const float x1 = x0 + 8.4f;
  // The digit is 8.4 wide, so the limit of 8.3 only leaves room for float rounding.
  if (!(std::min(x1, kBarRight) - std::max(x0, kBarLeft) > 8.3f)) return std::nullopt;
  return canvas::Virt{x0, 457.0f, x1, 468.2f};
}

TexelRect cell_texels(const IconCell& cell, float u0, float u1) {
  const float w = static_cast<float>(cell.x1 - cell.x0);
  const float x0 = static_cast<float>(cell.x0);
  return {x0 + u0 * w, static_cast<float>(cell.y0), x0 + u1 * w, static_cast<float>(cell.y1)};
}

TexelRect digit_texels(std::uint8_t digit) {
  // The cut is of the picture as held, like the main bar's readouts and the bag's counts, which
  // read the same sheet: 36 x 42 texels are 12 x 14 pixels of the file.
  const float x0 = 36.0f * static_cast<float>(digit);
  return {x0, 0.0f, x0 + 36.0f, 42.0f};
}

std::optional<float> cooldown_share(double end, double now, std::uint32_t delay_ms) {
  if (delay_ms == 0) return std::nullopt;
  // The times are in seconds and the delay in milliseconds: end 12, now 10.5 and a delay of 3000
  // give 0.5.
  const double f = (end - now) / (static_cast<double>(delay_ms) / 1000.0);
  if (!(f > 0.0)) return std::nullopt;
  return static_cast<float>(std::min(f, 1.0));
}

std::optional<canvas::Virt> bar_shade_rect(std::int16_t slot, float slide, float share) {
  // Only the top edge moves: a share of 0.25 shades 458 to 465.
  const float top = kIconTop + (1.0f - share) * kIconHeight, bottom = kIconTop + kIconHeight;
  if (slot < 0) return canvas::Virt{kBoxIcon.x0, top, kBoxIcon.x1, bottom};
  const auto cut = cut_to_bar(slot_left(static_cast<std::uint8_t>(slot), slide) + 6.0f, kIconWidth, top, bottom);
  if (!cut) return std::nullopt;
  return cut->rect;
}

canvas::Virt list_shade_rect(float left, float top, float scale, float share) {
  return {left, top + (1.0f - share) * kIconHeight * scale, left + kIconWidth * scale, top + kIconHeight * scale};
}

}  // namespace orv::skills
