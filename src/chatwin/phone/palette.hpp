#pragma once
// The phone chat's palette, sRGB: dark leather with brass edges, shared by the sheet, the strip,
// the lines, the tray and the banner.
#include "engine/core/color.hpp"

namespace orv::chatwin {

inline const engine::Color kPhoneSheet = engine::Color::srgb_u8(14, 11, 8);       // sheets, menus, the tray
inline const engine::Color kPhoneListBack = engine::Color::srgb_u8(6, 5, 4);      // behind the lines
inline const engine::Color kPhoneBand = engine::Color::srgb_u8(26, 20, 14);       // bands, others' bubbles
inline const engine::Color kPhoneRule = engine::Color::srgb_u8(84, 64, 34);       // rules, quiet borders
inline const engine::Color kPhoneBrass = engine::Color::srgb_u8(150, 116, 56);    // outlines, pressed pills
inline const engine::Color kPhonePill = engine::Color::srgb_u8(196, 154, 76);     // the current pill
inline const engine::Color kPhonePillText = engine::Color::srgb_u8(24, 16, 6);    // text on a pill
inline const engine::Color kPhoneButton = engine::Color::srgb_u8(40, 32, 23);
inline const engine::Color kPhoneButtonPressed = engine::Color::srgb_u8(70, 56, 38);

}  // namespace orv::chatwin
