#pragma once
// Which worn pieces are at or below half their durability, where their warning icons stand, how
// they are tinted, and the tip's line. Pure: the per-frame system feeds it the frame's state.
#include "item_info/equipment.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::endurance {

inline constexpr float kIconSize = 23.0f;
inline constexpr float kIconTop = 140.0f;

// The icon name of each equipment slot (the pet slot has none and is never shown).
std::string_view slot_icon_name(std::size_t slot);

struct TintEntry {
  std::uint8_t layer = 0;  // 0 the whole icon, 1 its left half, 2 its right half
  std::uint8_t slot = 0;   // equipment slot
  std::uint32_t colour = 0;  // 0xAARRGGBB
  friend bool operator==(const TintEntry&, const TintEntry&) = default;
};

struct Warning {
  std::vector<TintEntry> tints;
  std::string_view icon;
  float x = 0.0f, y = 0.0f;  // top-left on the canvas
  friend bool operator==(const Warning&, const Warning&) = default;
};

using MaxDurability = std::uint8_t (*)(const items::Item& item);

// The tint of a piece by its wear (only asked for pieces at or below half).
std::uint32_t wear_colour(std::uint8_t durability, std::uint16_t max);
// The warnings of the worn gear; `right` is where the panels docked at the right edge begin.
std::vector<Warning> worn_gear_warnings(const item_info::Equipment& worn, float right, MaxDurability max_of);
// "2:80FFFF00 5:80FF3300".
std::string warnings_log_text(const std::vector<Warning>& warnings);
// The equipment slot whose tint the canvas point lies on, if any.
std::optional<std::uint8_t> hovered_slot(const std::vector<Warning>& warnings, float vx, float vy);
// The tip's green channel (red 1, blue 0): 0 worn out, 83/255, 168/255 or 1 as it wears.
float tip_green(std::uint8_t durability, std::uint16_t max);

}  // namespace orv::endurance
