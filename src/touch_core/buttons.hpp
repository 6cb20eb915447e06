#pragma once
// The eleven round touch buttons: their list, where they stand and which one a finger hits.
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orv::touch {

enum class ButtonKind : std::uint8_t { Attack, Skill, Slot, Target, Pick, Ping, Names, Potion };

struct TouchButton {
  ButtonKind kind = ButtonKind::Attack;
  std::uint8_t index = 0;  // the slot or potion number
};

// Always all eleven, in this order.
inline constexpr std::array<TouchButton, 11> kButtons{{{ButtonKind::Attack, 0},
                                                       {ButtonKind::Skill, 0},
                                                       {ButtonKind::Slot, 0},
                                                       {ButtonKind::Slot, 1},
                                                       {ButtonKind::Slot, 2},
                                                       {ButtonKind::Target, 0},
                                                       {ButtonKind::Pick, 0},
                                                       {ButtonKind::Ping, 0},
                                                       {ButtonKind::Names, 0},
                                                       {ButtonKind::Potion, 0},
                                                       {ButtonKind::Potion, 1}}};

// The name a log gives the button: "Attack", "Slot 2", "Potion Q", ...
std::string button_name(TouchButton b);

struct ButtonSpot {
  TouchButton button;
  glm::vec2 centre{0.0f};
  float radius = 0.0f;
  bool hidden = false;
};
using ButtonSpots = std::array<ButtonSpot, kButtons.size()>;

// What a button's place depends on: the window's logical size, the safe-area offsets, the phone
// placement of the canvas (scale, y) and the layout flags.
struct ButtonFrame {
  float width = 0.0f, height = 0.0f;
  float inset_top = 0.0f, inset_side = 0.0f;
  float canvas_scale = 1.0f, canvas_y = 0.0f;
  bool upright = false;     // the upright phone layout with the interface scale flag clear
  float bar_eased = 1.0f;   // the bottom bar's eased slide (1 where the bar does not slide)
  // The bottom bar's slide, 0 standing .. 1 away: the potion buttons stand in for its potion keys
  // once it is more than half gone.
  float bar_slide = 1.0f;
};

// clamp(height / 402, 0.85, 1.6).
float layout_scale(float height);
// The smoothstep 3f² - 2f³ of the bar's slide.
float eased_slide(float f);
// Radius before the layout scale: the base, × 1.25 for the small kinds in the upright layout.
float button_size(ButtonKind kind, bool upright);
// The centre in window logical pixels.
glm::vec2 touch_button_position(TouchButton b, const ButtonFrame& f);
// The frame's spots: the potion buttons hidden while the bar's eased slide is under a half (the
// caller hides what windows cover).
ButtonSpots button_spots(const ButtonFrame& f);

// A visible spot of this kind within its radius + 4 of p. Slots are tested by slot_button_hit.
bool button_hit(const ButtonSpots& spots, ButtonKind kind, glm::vec2 p);
std::optional<std::uint8_t> potion_button_hit(const ButtonSpots& spots, glm::vec2 p);
std::optional<std::uint8_t> slot_button_hit(const ButtonSpots& spots, glm::vec2 p);

struct PadOffer;
// Over the touch layout's own parts: a visible round button within its radius + 4, or a choice
// pad on offer (none when `pads` is null). Whatever interface covers them is asked first.
bool touch_ui_hit(const ButtonSpots& spots, const PadOffer* pads, glm::vec2 p);

// The desktop bottom bar's touchable keys, from a canvas point: potion key 0..3 or skill slot 0..4.
struct BarHit {
  bool potion = false;
  std::uint8_t index = 0;
};
std::optional<BarHit> bottom_bar_hit(float canvas_x, float canvas_y);

}  // namespace orv::touch
