/*
 * Draws the market window's pieces as fills and text lines on a shared Painter. The layers fit
 * together by number: backgrounds lie at 6, text at 7 and a list row's invisible click area at 8.
 * Header, rows and scroll bar all take their measures from list_geometry, so they stay aligned in
 * both the desktop and the phone layout. Clicks are wired by putting a Btn on the node drawn last
 * for a widget.
 */
#include "market/kit.hpp"

#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "inventory/item_desc.hpp"
#include "market/texts.hpp"
#include "market/upkeep.hpp"
#include "trade_core/prices.hpp"

#include <algorithm>
#include <cmath>

namespace orv::market {
namespace {

// Each step is one more than the row height, which leaves a gap of 1 between rows. The header must
// end above first_top: on the desktop the band runs from 86 to 99, its rule takes 99 to 100, and
// the rows start at 101.
constexpr ListGeometry kDesktop{10, 101.0f, 22.0f, 21.0f, 86.0f, 13.0f};
constexpr ListGeometry kPhone{7, 108.0f, 30.0f, 29.0f, 86.0f, 20.0f};
const engine::Color kClear = engine::Color::linear_rgba(0, 0, 0, 0);

}  // namespace

engine::Color name_class_rgb(std::uint8_t cls) {
  // The market's own table: the tooltip palette differs in classes 1 to 4 and 12.
  static constexpr std::uint8_t kNames[13][3] = {
      {255, 255, 255}, {255, 179, 128}, {26, 51, 255},   {26, 204, 255},  {128, 255, 26}, {102, 102, 102}, {255, 26, 255},
      {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {0, 255, 0},     {204, 128, 204}, {40, 140, 255},
  };
  // Classes of 13 and up read entry 0, so the index stays inside the table.
  const std::uint8_t* c = kNames[cls < 13 ? cls : 0];
  return engine::Color::srgb_u8(c[0], c[1], c[2]);
}

engine::Color item_name_rgb(const items::Item& item) { return name_class_rgb(inventory::item_heading(item).colour); }

const ListGeometry& list_geometry() { return phone_layout() ? kPhone : kDesktop; }

void tag(ui::Painter& p, engine::Entity e, const Btn& btn) { p.commands.entity(e).insert(engine::Button{}, btn); }

engine::Entity line(ui::Painter& p, std::string text, ui::At at, engine::Color colour, ui::Justify justify, std::int32_t z, int font) {
  const engine::Entity e = font == 1 ? p.text(std::move(text), at, colour, justify, z) : p.plain_text(std::move(text), at, colour, justify, z);
  // With NoWrap a long text runs on past its width instead of breaking, so callers with text of
  // unknown length shorten it with fit_text_ellipsis first.
  p.commands.entity(e).insert(engine::TextLayout{ui::engine_justify(justify), engine::LineBreak::NoWrap});
  return e;
}

void draw_framed_box(ui::Painter& p, ui::Rect r) {
  // The fill is translucent and stays 1 inside the frame, so it doesn't tint the edges: a box of
  // 100 by 50 gets a fill of 98 by 48.
  p.fill({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, engine::Color::srgba_u8(0, 0, 0, 120), 6);
  const engine::Color edge = engine::Color::srgb_u8(84, 68, 40);
  p.fill({r.x, r.y, r.w, 1}, edge, 6);
  p.fill({r.x, r.y + r.h - 1, r.w, 1}, edge, 6);
  p.fill({r.x, r.y, 1, r.h}, edge, 6);
  p.fill({r.x + r.w - 1, r.y, 1, r.h}, edge, 6);
}

void draw_choice_button(ui::Painter& p, std::string_view label, ui::At at, bool chosen, const Btn& btn, std::int32_t lift) {
  const float h = phone_layout() ? 20.0f : 14.0f;
  p.fill({at.x, at.y, at.w, h}, chosen ? engine::Color::srgba_u8(200, 160, 60, 160) : engine::Color::srgba_u8(0, 0, 0, 150), 6 + lift);
  p.fill({at.x, at.y + h - 1, at.w, 1}, engine::Color::srgb_u8(70, 56, 34), 6 + lift);
  // The label is the node that takes the click. Inside a list row it needs a lift of at least 2,
  // which puts it at 9, above the row's click area at 8.
  const engine::Entity text = line(p, std::string(label), {at.x, at.y + (h - 12.0f) / 2.0f, at.w}, chosen ? kWhite : kGrey,
                                   ui::Justify::Centre, 7 + lift);
  tag(p, text, btn);
}

void draw_market_field(ui::Painter& p, const ui::Fields* fields, std::string_view name, ui::At at, std::size_t max,
                       std::string_view placeholder) {
  const float h = phone_layout() ? 22.0f : 16.0f;
  p.fill({at.x, at.y, at.w, h}, kSlotBorder, 6);
  p.fill({at.x + 1, at.y + 1, at.w - 2, h - 2}, engine::Color::srgb_u8(0, 0, 0), 6);
  p.field_box(name, {at.x + 4, at.y + (h - 13.0f) / 2.0f, at.w - 8, 13}, max, false, 7);
  // With no fields at all the box counts as empty and unfocused, so the placeholder shows.
  const bool empty = !fields || fields->get("market", name).empty();
  const bool focused = fields && fields->has_keyboard("market", name);
  if (empty && !focused)
    line(p, std::string(placeholder), {at.x + 4, at.y + (h - 11.0f) / 2.0f, at.w - 8}, engine::Color::srgb_u8(110, 110, 110),
         ui::Justify::Left, 7);
}

void draw_header_row(ui::Painter& p, const Columns& columns, const std::vector<Header>& headers, float left, float right) {
  const ListGeometry& g = list_geometry();
  p.fill({left, g.band_top, right - left, g.band_height}, engine::Color::srgba_u8(0, 0, 0, 170), 6);
  p.fill({left, g.band_top + g.band_height, right - left, 1}, engine::Color::srgb_u8(90, 72, 40), 6);
  for (std::size_t i = 0; i < headers.size() && i < columns.size(); ++i) {
    const auto [x, w] = columns[i];
    // The text gets 3 of padding on each side, so a column under 8 has no useful room and is left
    // out. draw_list_row uses the same limit and padding, which keeps titles above their cells.
    if (w < 8.0f) continue;
    const Header& h = headers[i];
    const engine::Entity e = line(p, fit_text_ellipsis(h.title, 0, w - 6), {x + 3, g.band_top + (g.band_height - 12.0f) / 2.0f, w - 6},
                                  h.highlighted ? kWhite : kHint, i == 0 ? ui::Justify::Left : ui::Justify::Right, 7);
    if (h.btn) tag(p, e, *h.btn);
  }
}

// left and right may come in either order. Rows count from the top of the visible list, not of the
// whole one: row 3 on the desktop starts at 101 + 3 * 22 = 167.
ui::Rect list_row_rect(std::uint32_t row, float left, float right) {
  const ListGeometry& g = list_geometry();
  return {std::min(left, right), g.first_top + static_cast<float>(row) * g.step, std::abs(right - left), g.height};
}

ui::Rect item_square(const ui::Rect& r) { return {r.x + 1, r.y + 2, r.h - 4, r.h - 3}; }

void draw_list_row(ui::Painter& p, std::uint32_t row, std::uint32_t key, bool selected, bool has_square, const Columns& columns,
                   float left, float right, const std::vector<Cell>& cells) {
  const ui::Rect r = list_row_rect(row, left, right);
  p.fill(r,
         selected  ? engine::Color::srgb_u8(84, 68, 34)
         : row % 2 ? engine::Color::srgba_u8(20, 16, 10, 150)
                   : engine::Color::srgba_u8(0, 0, 0, 150),
         6);
  // A transparent fill over the text makes the whole row clickable. The key travels in the Btn and
  // tells which row was hit.
  tag(p, p.fill(r, kClear, 8), Btn{Btn::Code::Row, 0, key});
  const float shift = has_square ? r.h : 0.0f;
  if (has_square) p.fill(item_square(r), kSlotInner, 6);
  const float top = r.y + (r.h - 11.0f) / 2.0f;
  for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
    const auto [x, w] = columns[i];
    if (w < 8.0f) continue;
    // Only the first column makes room for the item square, by one row height, and its text width
    // shrinks by as much.
    const float s = i == 0 ? shift : 0.0f;
    line(p, fit_text_ellipsis(cells[i].text, 0, w - 6 - s), {x + 3 + s, top, w - 6 - s}, cells[i].colour,
         i == 0 ? ui::Justify::Left : ui::Justify::Right, 7);
  }
}

void draw_list_scrollbar(ui::Painter& p, std::size_t total, std::uint32_t first, float x) {
  const ListGeometry& g = list_geometry();
  // Past this check total - g.rows is at least 1, so the division below is sound. With 25 entries,
  // 10 rows and first at 15, the bar stands at 15 / 15 = 1, the end.
  if (total <= g.rows) return;
  p.scrollbar("market", {x, g.first_top, static_cast<float>(g.rows) * g.step}, 7,
              static_cast<float>(first) / static_cast<float>(total - g.rows));
}

void draw_week_chart(ui::Painter& p, const Market& m, ui::At at) {
  std::optional<Kind> kind;
  if (m.tab == Tab::Buy) kind = m.kind;
  else if (m.tab == Tab::Sell && m.sell_kind) kind = Kind{m.sell_kind->group, m.sell_kind->index};
  // The week's figures may belong to another kind than the one on show, so they are drawn only
  // when the kinds match.
  if (!kind || !m.week_days || !(m.week_kind == *kind)) return;
  const std::string heading = m.week_usual ? "7 days: usually " + trade::format_thousands(*m.week_usual) + " TG, " +
                                                 trade::format_thousands(m.week_sold) + " sold"
                                           : std::string("No sales this week");
  line(p, fit_text_ellipsis(heading, 0, at.w), {at.x, at.y, at.w}, kHint, ui::Justify::Left, 7);
  p.fill({at.x, at.y + 40, at.w, 1}, engine::Color::srgb_u8(74, 60, 36), 6);
  std::uint32_t most = 0;
  for (std::uint32_t v : *m.week_days) most = std::max(most, v);
  // Keeps the division below from dividing by zero in a week without sales.
  if (most == 0) most = 1;
  const float s = std::round(at.w / 7.0f);
  for (std::size_t i = 0; i < m.week_days->size(); ++i) {
    // The best day is 24 high and the others are in proportion, but at least 2, so an empty day
    // still shows. With a best day of 12, a day of 3 gets 3 * 24 / 12 = 6.
    const float h = std::max(2.0f, static_cast<float>((*m.week_days)[i]) * 24.0f / static_cast<float>(most));
    p.fill({at.x + static_cast<float>(i) * s, at.y + 40 - h, s - 3, h}, engine::Color::srgba_u8(224, 176, 48, 190), 6);
  }
}

void draw_text_button(ui::Painter& p, std::string label, ui::At at, const Btn& btn) {
  p.commands.entity(p.text_button(label, at, 7)).insert(btn);
}

}  // namespace orv::market
