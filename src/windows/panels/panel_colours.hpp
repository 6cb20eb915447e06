/*
 * Gives the window drawing code one palette of compile-time constants, all built by ui::rgb255
 * from channels on a 0 to 255 scale. Being inline constexpr, they can be included from many
 * sources and still have a single definition.
 */
#pragma once
// The colours of the windows' texts and fills (linear RGB over 255, alpha 1 unless given).
#include "ui/painter.hpp"

namespace orv::windows::panel_colour {

inline constexpr engine::Color kWhite = ui::rgb255(255, 255, 255);
inline constexpr engine::Color kBlack = ui::rgb255(0, 0, 0);
inline constexpr engine::Color kShadow = ui::rgb255(0, 0, 0, 128);  // the bars under figure lines
inline constexpr engine::Color kGold = ui::rgb255(255, 220, 150);
inline constexpr engine::Color kGrey = ui::rgb255(100, 100, 100);
inline constexpr engine::Color kFeeRed = ui::rgb255(240, 64, 64);
inline constexpr engine::Color kShopGrey = ui::rgb255(220, 220, 220);
inline constexpr engine::Color kYellow = ui::rgb255(230, 230, 0);
inline constexpr engine::Color kOrange = ui::rgb255(255, 138, 0);
inline constexpr engine::Color kLightBlue = ui::rgb255(76, 197, 254);
inline constexpr engine::Color kRowsText = ui::rgb255(201, 163, 90);
inline constexpr engine::Color kOtherPanel = ui::rgb255(255, 200, 90);
inline constexpr engine::Color kTabGrey = ui::rgb255(181, 181, 181);
// Alpha uses the same scale as the channels, and takes fractions: 127.5 / 255 is exactly one half,
// where kShadow's 128 gives about 0.502.
inline constexpr engine::Color kTrack = ui::rgb255(0, 0, 0, 127.5f);
inline constexpr engine::Color kThumb = ui::rgb255(214, 168, 70);

}  // namespace orv::windows::panel_colour
