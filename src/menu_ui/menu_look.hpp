#pragma once
// What the menu's windows share: their log target and the colours every window uses.
#include "engine/core/color.hpp"
#include "i18n/text_table.hpp"

#include <string>
#include <string_view>

namespace orv::menu_ui {

inline constexpr const char* kLog = "orv_client::menu";
inline constexpr engine::Color kWhite = engine::colors::white;
inline constexpr engine::Color kGold = engine::Color::linear_rgba(1.0f, 0.8f, 0.102f, 1.0f);

inline std::string text_of(std::string_view key) { return std::string(i18n::tr(key)); }

}  // namespace orv::menu_ui
