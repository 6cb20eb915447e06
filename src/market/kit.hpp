#pragma once
// The market window's widgets: framed boxes, choice buttons, fields with placeholders, lists with
// a header band, striped rows, item squares and a scroll bar, the week's chart, and its colours.
// Every clickable one puts a market Btn on the node that takes the click.
#include "engine/core/color.hpp"
#include "items/item.hpp"
#include "market/market.hpp"
#include "ui/fields.hpp"
#include "ui/painter.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::market {

// The market's colours, sRGB.
inline const engine::Color kHint = engine::Color::srgb_u8(158, 150, 132);
inline const engine::Color kGrey = engine::Color::srgb_u8(181, 181, 181);
inline const engine::Color kGold = engine::Color::srgb_u8(255, 238, 161);
inline const engine::Color kRed = engine::Color::srgb_u8(255, 90, 70);
inline const engine::Color kGreen = engine::Color::srgb_u8(150, 230, 120);
inline const engine::Color kWhite = engine::Color::srgb_u8(255, 255, 255);
inline const engine::Color kSlotBorder = engine::Color::srgb_u8(120, 100, 60);
inline const engine::Color kSlotInner = engine::Color::srgb_u8(24, 31, 40);

// The item's name colour by the colour class of its heading (the market's own table, classes
// 0..12; any other class is white).
engine::Color item_name_rgb(const items::Item& item);
engine::Color name_class_rgb(std::uint8_t colour_class);

// The list geometry of the desktop or the phone layout.
struct ListGeometry {
  std::uint32_t rows = 10;
  float first_top = 101.0f, step = 22.0f, height = 21.0f;
  float band_top = 86.0f, band_height = 13.0f;
};
const ListGeometry& list_geometry();

using Columns = std::vector<std::pair<float, float>>;  // (x, width)
struct Cell {
  std::string text;
  engine::Color colour;
};
struct Header {
  std::string title;
  bool highlighted = false;
  std::optional<Btn> btn;
};

void tag(ui::Painter& p, engine::Entity e, const Btn& btn);
void draw_framed_box(ui::Painter& p, ui::Rect r);
// `lift` raises it over a list row's own click area (a row's buttons).
void draw_choice_button(ui::Painter& p, std::string_view label, ui::At at, bool chosen, const Btn& btn, std::int32_t lift = 0);
void draw_market_field(ui::Painter& p, const ui::Fields* fields, std::string_view name, ui::At at, std::size_t max,
                       std::string_view placeholder);
void draw_header_row(ui::Painter& p, const Columns& columns, const std::vector<Header>& headers, float left, float right);
// The row's rectangle on the page, for the drawing and the hover geometry alike.
ui::Rect list_row_rect(std::uint32_t row, float left, float right);
ui::Rect item_square(const ui::Rect& row);
void draw_list_row(ui::Painter& p, std::uint32_t row, std::uint32_t key, bool selected, bool item_square, const Columns& columns,
                   float left, float right, const std::vector<Cell>& cells);
void draw_list_scrollbar(ui::Painter& p, std::size_t total, std::uint32_t first, float x);
void draw_week_chart(ui::Painter& p, const Market& market, ui::At at);
// A text button; a labelled box where the button's picture is missing.
void draw_text_button(ui::Painter& p, std::string label, ui::At at, const Btn& btn);
// A plain text line (font 0 default, 1 the pane's).
engine::Entity line(ui::Painter& p, std::string text, ui::At at, engine::Color colour, ui::Justify justify, std::int32_t z, int font = 0);

}  // namespace orv::market
