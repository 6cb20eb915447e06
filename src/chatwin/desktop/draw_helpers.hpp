#pragma once
// Small drawing pieces the window's parts share: the small text (0.8 of the normal size), a bar
// turned about its centre (the crosses and the magnifier's handle), and the chat window's
// colours.
#include "ui/painter.hpp"

#include <string>

namespace orv::chatwin {

inline const engine::Color kText = engine::Color::srgb_u8(230, 220, 200);
inline const engine::Color kGrey = engine::Color::srgb_u8(120, 120, 120);
inline const engine::Color kGold = engine::Color::srgb_u8(255, 200, 50);
inline const engine::Color kRule = engine::Color::srgb_u8(106, 97, 88);
inline const engine::Color kBand = engine::Color::srgb_u8(53, 49, 48);
inline const engine::Color kBlack = engine::Color::srgb_u8(0, 0, 0);

// A text at 0.8 of the normal size, in the default font.
engine::Entity small_text(ui::Painter& p, std::string text, ui::At at, engine::Color colour, std::int32_t z,
                          ui::Justify justify = ui::Justify::Left);
// A bar of (length x thickness) centred on (cx, cy), turned by `degrees` (clockwise).
engine::Entity turned_bar(ui::Painter& p, float cx, float cy, float length, float thickness, float degrees,
                          engine::Color colour, std::int32_t z);

}  // namespace orv::chatwin
