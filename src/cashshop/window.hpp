#pragma once
// The shop window (pane "cashshop") and its popup (pane "cashshop_box"), drawn with the painter on
// the 640 x 480 canvas; every clickable element carries a Click. Redrawn only when the panes, the
// shop or the enhanced-effects option changed.
#include "canvas/canvas.hpp"
#include "cashshop/shop.hpp"
#include "engine/core/color.hpp"
#include "engine/core/world.hpp"
#include "ui/painter.hpp"
#include "windows_core/records.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::cashshop {

// The window's and the popup's colours, sRGB (the twinkles' and the description headings' are
// linear, see twinkle and line_colour).
inline const engine::Color kWhite = engine::Color::srgb_u8(255, 255, 255);
inline const engine::Color kGrey = engine::Color::srgb_u8(181, 181, 181);
inline const engine::Color kLightYellow = engine::Color::srgb_u8(255, 238, 161);
inline const engine::Color kPale = engine::Color::srgb_u8(255, 230, 210);
inline const engine::Color kBrown = engine::Color::srgb_u8(96, 78, 46);
inline const engine::Color kClear = engine::Color::srgba_u8(0, 0, 0, 0);

// The text cut with "..." (trailing spaces dropped before it) to fit `width` in font 0 or 1.
std::string ellipsize(std::string_view text, int font, float width);
float shop_text_width(std::string_view text, int font);

// Helpers the window and the popup share.
void attach_click(ui::Painter& p, engine::Entity e, Click click);
void image_button(ui::Painter& p, std::string_view file, ui::Rect rect, Click click);
void shop_button(ui::Painter& p, std::string_view label, float x, float y, std::int32_t layer, Click click);
engine::Entity shop_text(ui::Painter& p, std::string text, ui::At at, engine::Color colour, ui::Justify justify, std::int32_t layer,
                         int font = 0);
std::optional<windows::Picture> draw_box_icon(ui::Painter& p, const items::Item& item, float x0, float y0, float x1, float y1,
                                              std::int32_t layer, bool sparkle);

// The popup.
std::pair<float, float> shop_box_size(const ShopBox& box);
std::pair<float, float> shop_box_corner(const ShopBox& box);
std::vector<std::string> wrap_notice_text(std::string_view text);
std::uint64_t wheel_step(std::uint64_t current, std::uint64_t max, float wheel);
std::optional<windows::Picture> draw_shop_box(ui::Painter& p, const ShopBox& box, const Shop& shop, const canvas::Stats& hero,
                                              bool enhanced);

// The description lines of a box: contents, tags, a special text, the item's own description.
struct DescLine {
  std::string text;
  engine::Color colour;
};
std::vector<DescLine> box_description_lines(const ItemBox& box, const canvas::Stats& hero);
std::uint8_t max_durability(const items::Item& item);

void draw_cash_shop(engine::World& world);
void scroll_shop_box(engine::World& world);

}  // namespace orv::cashshop
