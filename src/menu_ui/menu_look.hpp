#pragma once
// What the menu's windows share: their log target and the colours every window uses.
#include "engine/core/color.hpp"

namespace orv::menu_ui {

inline constexpr const char* kLog = "orv_client::menu";
inline constexpr engine::Color kWhite = engine::colors::white;
inline constexpr engine::Color kGold = engine::Color::linear_rgba(1.0f, 0.8f, 0.102f, 1.0f);

}  // namespace orv::menu_ui
