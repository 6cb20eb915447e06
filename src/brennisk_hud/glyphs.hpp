#pragma once
// The HUD's digit glyphs of "FontTest.OZT": 16-unit cells in a row, drawn 14 units square.
#include "engine/core/color.hpp"
#include "ui/painter.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::brennisk_hud {

inline constexpr engine::Color kOrange = engine::Color::linear_rgba(1.0f, 0.58f, 0.082f, 1.0f);

struct ClockGlyph {
  int digit = 0;
  float x = 0.0f;  // left edge
};

// The clock's glyphs: a leading 0 on 570 for minutes up to 9, the minutes on 580, a leading 0 on
// 597 for seconds below 10, the seconds on 607; a number of n digits starts n * 7 left of its x.
std::vector<ClockGlyph> clock_glyphs(std::int32_t minutes, std::int32_t seconds);

// Draws one glyph at y 402, tinted once its node exists.
void draw_glyph(ui::Painter& p, const ClockGlyph& glyph, engine::Color tint);

// The text with each "%%" written as "%".
inline std::string single_percent(std::string text) {
  for (std::size_t at = text.find("%%"); at != std::string::npos; at = text.find("%%", at + 1)) text.erase(at, 1);
  return text;
}

// Lays the colours asked for by draw_glyph (and the banner's own) on the nodes.
struct Tint {
  engine::Color colour;
};
void apply_tints(engine::World& world);

}  // namespace orv::brennisk_hud
