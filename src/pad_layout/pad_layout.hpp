#pragma once
// On large touch screens (ORV_PHONE with a shorter side of at least 600 points) the player picks
// the interface layout: the tablet layout at the platform's own scale, the phone layout scaled up
// so the shorter side is 402 units, or the desktop layout. The phone scale goes into the window's
// scale-factor override so every interface length follows it.
#include "engine/core/app.hpp"

#include <cstdint>
#include <string_view>

namespace orv::pad_layout {

inline constexpr std::uint8_t kTablet = 0;
inline constexpr std::uint8_t kPhone = 1;
inline constexpr std::uint8_t kDesktop = 2;

inline constexpr float kMinPadSide = 600.0f;   // logical points
inline constexpr float kPhoneUnits = 402.0f;   // the phone layout's shorter side in units

struct PadLayoutPlugin {
  void build(engine::App& app);
};

// "Tablet", "Phone", "Desktop".
std::string_view layout_text(std::uint8_t layout);

// The process-wide pad state, written only by pad_layout_update: the layout in use (read by the
// phone-layout decision) and the pad scale (read by the portrait layout).
std::uint8_t current_layout();
float pad_scale();

// The layout for a screen: the option's layout when ORV_PHONE is set and the shorter logical
// side is at least 600 points, else the tablet layout.
std::uint8_t choose_layout(bool phone_switch, float logical_width, float logical_height, std::uint8_t option);
// Logical points per unit: the shorter side over 402 (at least 1) in the phone layout, else 1.
float layout_scale(std::uint8_t layout, float logical_width, float logical_height);

// Every frame (pre-update), when GameOptions exists: re-evaluates the layout and applies the scale
// to the primary window's scale-factor override (left alone while the portrait layout is on).
void pad_layout_update(engine::World& world);

}  // namespace orv::pad_layout
