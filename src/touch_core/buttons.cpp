/*
 * Places the round buttons for a frame and answers which of them a finger hits. button_spots
 * combines touch_button_position, button_size and the hidden rule into one array, and the hit
 * tests read only that array, so drawing and touching agree as long as both use the same spots.
 * The bottom bar's keys are tested apart, in canvas coordinates instead of window pixels.
 */
#include "touch_core/buttons.hpp"

#include "touch_core/choice_pads.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace orv::touch {

// A height of 402 gives 1; the limits take hold below about 342 and above about 643.
float layout_scale(float height) { return std::clamp(height / 402.0f, 0.85f, 1.6f); }

float eased_slide(float f) { return (3.0f - 2.0f * f) * f * f; }

float button_size(ButtonKind kind, bool upright) {
  // Indexed by the enum's value, so a new kind needs its radius at the matching place.
  static constexpr float kBase[] = {44, 27, 25, 19, 22, 18, 18, 22};
  const float base = kBase[static_cast<int>(kind)];
  // Relies on the enum's order: the kinds after Target grow, such as Ping from 18 to 22.5.
  return upright && kind > ButtonKind::Target ? base * 1.25f : base;
}

glm::vec2 touch_button_position(TouchButton b, const ButtonFrame& f) {
  const float s = layout_scale(f.height);
  const bool u = f.upright;
  // These repeat the radii from button_size, e for Pick and Potion before the scale and r for Ping
  // and Names after it, and must change together with them.
  const float e = u ? 27.5f : 22.0f;
  const float r = (u ? 22.5f : 18.0f) * s;
  const float t = u ? 0.0f : f.bar_eased;
  const float R = f.width - f.inset_side - 14.0f * s;
  // Canvas y 429 is the bar's top edge, mapped into the window, so the lower buttons keep their
  // distance from the bar.
  const float D = f.canvas_scale * 429.0f + f.canvas_y - 14.0f * s;
  const float B = f.width - f.inset_side - 36.0f;
  const glm::vec2 slot2{R - 63.5f * s, D - 163.7f * s};
  switch (b.kind) {
    case ButtonKind::Attack: return {R - 80.0f * s, D - 70.0f * s};
    case ButtonKind::Skill: return {R - 166.0f * s, D - 70.0f * s};
    case ButtonKind::Slot:
      if (b.index == 0) return {R - 157.9f * s, D - 124.5f * s};
      if (b.index == 1) return {R - 116.4f * s, D - 157.9f * s};
      return slot2;
    case ButtonKind::Target: return {B, D - 126.0f * s};
    case ButtonKind::Pick: return u ? glm::vec2{R - 140.0f * s, D - 14.0f * s} : glm::vec2{R - 141.0f * s, D - 21.0f * s};
    case ButtonKind::Potion:
      return {14.0f * s + (u ? 0.0f : 44.0f + 8.0f * s) + e * s + b.index * (2.0f * e + 8.0f) * s, D - e * s};
    case ButtonKind::Ping:
    case ButtonKind::Names: {
      const float v = 12.0f * s + f.inset_top + (44.0f + 10.0f * s) * t + r;
      const float w = v + 10.0f * s + 2.0f * r;
      // Ping and Names normally stand in a column. If Names would come too near the third slot or
      // Target, at scale 1 within 45 px of the slot or 42 px of Target's height, both move to a
      // row along the top. Both test the same w, so they switch together.
      const bool row = glm::distance(glm::vec2{B, w}, slot2) < 25.0f * s + r + 2.0f ||
                       std::abs(w - (D - 126.0f * s)) < e * s + r + 2.0f;
      if (!row) return b.kind == ButtonKind::Ping ? glm::vec2{B, v} : glm::vec2{B, w};
      const float y = 12.0f * s + f.inset_top + (22.0f - r) * t + r;
      const float x = B - (32.0f + r) * t;
      return b.kind == ButtonKind::Ping ? glm::vec2{x, y} : glm::vec2{x - (2.0f * r + 10.0f), y};
    }
  }
  return {};
}

ButtonSpots button_spots(const ButtonFrame& f) {
  ButtonSpots spots;
  const float s = layout_scale(f.height);
  // The clamp comes first because the curve turns back outside 0 to 1: a slide of 1.5 would ease
  // to 0 and hide the potions.
  const bool potions_hidden = eased_slide(std::clamp(f.bar_slide, 0.0f, 1.0f)) < 0.5f;
  for (std::size_t i = 0; i < kButtons.size(); ++i)
    spots[i] = {kButtons[i], touch_button_position(kButtons[i], f), button_size(kButtons[i].kind, f.upright) * s,
                kButtons[i].kind == ButtonKind::Potion && potions_hidden};
  return spots;
}

namespace {
bool holds(const ButtonSpot& s, glm::vec2 p) { return !s.hidden && glm::distance(s.centre, p) <= s.radius + 4.0f; }

std::optional<std::uint8_t> indexed_hit(const ButtonSpots& spots, ButtonKind kind, std::uint8_t count, glm::vec2 p) {
  // Numbers are tried in rising order, so where two touch areas overlap the lower index wins.
  for (std::uint8_t n = 0; n < count; ++n)
    for (const ButtonSpot& s : spots)
      if (s.button.kind == kind && s.button.index == n && holds(s, p)) return n;
  return std::nullopt;
}
}  // namespace

bool button_hit(const ButtonSpots& spots, ButtonKind kind, glm::vec2 p) {
  // A plain yes would not tell which slot was hit.
  if (kind == ButtonKind::Slot) return false;
  return std::ranges::any_of(spots, [&](const ButtonSpot& s) { return s.button.kind == kind && holds(s, p); });
}

std::optional<std::uint8_t> potion_button_hit(const ButtonSpots& spots, glm::vec2 p) {
  return indexed_hit(spots, ButtonKind::Potion, 2, p);
}

std::optional<std::uint8_t> slot_button_hit(const ButtonSpots& spots, glm::vec2 p) {
  return indexed_hit(spots, ButtonKind::Slot, 3, p);
}

bool touch_ui_hit(const ButtonSpots& spots, const PadOffer* pads, glm::vec2 p) {
  if (std::ranges::any_of(spots, [&](const ButtonSpot& s) { return holds(s, p); })) return true;
  return pads && pad_tapped(*pads, p);
}

std::optional<BarHit> bottom_bar_hit(float x, float y) {
  if (y < 429.0f || y >= 480.0f) return std::nullopt;
  // Four keys of 38 fill the 152, so x 75 is key 1. The five slots are 32 wide from 222, so x 254
  // is slot 1; the gap between the groups hits nothing.
  if (x >= 0.0f && x < 152.0f) return BarHit{true, static_cast<std::uint8_t>(x / 38.0f)};
  if (x >= 222.0f && x < 382.0f) return BarHit{false, static_cast<std::uint8_t>((x - 222.0f) / 32.0f)};
  return std::nullopt;
}

std::string button_name(TouchButton b) {
  switch (b.kind) {
    case ButtonKind::Attack: return "Attack";
    case ButtonKind::Skill: return "Skill";
    case ButtonKind::Slot: return "Slot " + std::to_string(b.index + 1);
    case ButtonKind::Target: return "Target";
    case ButtonKind::Pick: return "Pick";
    case ButtonKind::Ping: return "Ping";
    case ButtonKind::Names: return "Names";
    case ButtonKind::Potion: return b.index == 0 ? "Potion Q" : "Potion W";
  }
  return "?";
}

}  // namespace orv::touch
