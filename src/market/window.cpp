/*
 * Draws the market window for the open tab and, apart from the drawing, works out where its item
 * rows and large item picture lie. draw_market_window first compares its inputs with the last
 * pass, then settles the column and frame and passes one View, holding the rows from view_rows, to
 * the draw function of the tab. market_hover_geometry repeats the layout numbers without drawing,
 * so a margin, box or the 360 width limit changed on one side has to change on the other, or
 * hovering no longer matches the picture.
 */
#include "market/window.hpp"

#include "canvas/canvas.hpp"
#include "canvas/text_metrics.hpp"
#include "engine/ui/interaction.hpp"
#include "inventory/inventory.hpp"
#include "items/item_models.hpp"
#include "market/kinds.hpp"
#include "market/kit.hpp"
#include "market/texts.hpp"
#include "market/upkeep.hpp"
#include "trade_core/prices.hpp"
#include "ui/components.hpp"

#include <cmath>

namespace orv::market {
namespace {

using trade::format_thousands;
using C = Btn::Code;

// What the last pass saw. The pelk is kept by value because a change of canvas::Stats is not among
// the redraw conditions.
struct Memo {
  bool drawn = false;
  std::uint32_t pelk = 0;
};

void draw_tabs(ui::Painter& p, const Market& m, float x0, float w) {
  // Tabs stop growing at 96: at w = 360 three tabs and two gaps take 296, so the first starts 32
  // in; at w = 210 each is 58 wide.
  const float tw = std::min((w - 24.0f) / 3.0f - 4.0f, 96.0f);
  const float first = std::round(x0 + (w - (3.0f * tw + 8.0f)) / 2.0f);
  const std::string labels[3] = {"Buy", "Sell", m.mine.empty() ? std::string("My Listings") : "My Listings (" + std::to_string(m.mine.size()) + ")"};
  for (int i = 0; i < 3; ++i) {
    const float x = first + static_cast<float>(i) * (tw + 4.0f);
    // The loop index is label position, tab value and button payload at once, so the labels must
    // keep the order of the Tab values.
    if (static_cast<int>(m.tab) == i) p.fill({x - 1, 33, tw + 2, 31}, engine::Color::srgb_u8(200, 160, 60), 6);
    draw_text_button(p, labels[i], {x, 34, tw}, Btn{C::Tab, static_cast<std::int8_t>(i), 0});
  }
}

// Text that wraps to more than two lines loses the rest.
void draw_two_lines(ui::Painter& p, const std::string& text, float x0, float w, engine::Color colour) {
  const auto lines = canvas::wrap_text_balanced(text, canvas::WrapFont::Regular, w - 28.0f);
  for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
    line(p, lines[i], {x0 + 14, i == 0 ? 326.0f : 337.0f, w - 28}, colour, ui::Justify::Centre, 7);
}

windows::PanelRect rect_of(const ui::Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }

// The item picture's rectangle: the item's cells times 28, within the box less 16, centred.
windows::PanelRect picture_in(const items::Item& item, const windows::PanelRect& box) {
  float w = 28.0f, h = 28.0f;
  // An item without a model counts as one cell. Each side is then limited by itself: 2 by 3 cells
  // in an 80 by 84 box give 56 by 68.
  if (const auto model = items::item_model_file(item.group, item.index)) w = 28.0f * model->width, h = 28.0f * model->height;
  w = std::min(w, box.x1 - box.x0 - 16.0f);
  h = std::min(h, box.y1 - box.y0 - 16.0f);
  const float cx = (box.x0 + box.x1) / 2.0f, cy = (box.y0 + box.y1) / 2.0f;
  return {cx - w / 2.0f, cy - h / 2.0f, cx + w / 2.0f, cy + h / 2.0f};
}

}  // namespace

// Rows are gathered for the Buy and Mine tabs; the Sell tab yields only the item in its slot. When
// item stays empty, picture keeps its default and means nothing.
HoverGeometry market_hover_geometry(const Market& m, const ui::Fields* fields, const std::map<std::uint8_t, items::Item>& bag,
                                    float x0, float right) {
  HoverGeometry g;
  const float w = right - x0;
  const bool wide = w >= 360.0f;
  const bool phone = phone_layout();
  float left = x0 + 12.0f, right2 = right - 22.0f;
  bool squares = true;
  if (m.tab == Tab::Buy) {
    // Before a kind is chosen a wide window keeps the left side free; once one is chosen, the
    // preview box takes 138 from the right instead.
    if (!m.kind) left = wide && !phone ? x0 + 114.0f : x0 + 12.0f;
    else if (wide) right2 -= 138.0f;
  } else if (m.tab == Tab::Sell) {
    left = x0 + 12.0f + 166.0f;  // the ladder in the right column has no items
    squares = false;
  }
  const auto rows = view_rows(m, fields);
  if (squares && !(m.tab == Tab::Sell)) {
    // The comparison guards the unsigned subtraction: 12 rows at scroll 9 leave 3, and a scroll of
    // 12 or more leaves none.
    const std::uint32_t shown = std::min<std::uint32_t>(list_geometry().rows, rows.size() > m.scroll ? static_cast<std::uint32_t>(rows.size() - m.scroll) : 0);
    for (std::uint32_t r = 0; r < shown; ++r) {
      const items::Item* item = row_item(rows[m.scroll + r]);
      // The counter still advances past a row without an item, so later rectangles stay on their
      // own lines; an index into g.rows is therefore not a row number.
      if (!item) continue;
      const ui::Rect rr = list_row_rect(r, left, right2);
      g.rows.push_back({*item, rect_of(item_square(rr)), rect_of(rr)});
    }
  }
  if (m.tab == Tab::Sell && m.sell_slot) {
    if (auto it = bag.find(*m.sell_slot); it != bag.end()) {
      const float sx = sell_slot_left(x0, w);
      g.item = it->second;
      g.box = {sx, 70, sx + 80, phone ? 134.0f : 154.0f};
    }
  } else if (m.tab == Tab::Buy && wide && m.kind) {
    const float top = phone ? 93.0f : 86.0f;
    const std::uint8_t cls = kind_class(m.kind->group, m.kind->index);
    const float h = cls >= 5 && cls != 8 ? 44.0f : 76.0f;
    g.box = {right - 140, top, right - 12, top + h};
    // A bare item of the chosen kind fills the box, and stays there when the selected id is not
    // found in the listings.
    items::Item plain;
    plain.group = m.kind->group;
    plain.index = m.kind->index;
    g.item = plain;
    if (m.selected)
      for (const Listing& l : m.listings)
        if (l.id == *m.selected) g.item = l.item;
  }
  if (g.item) g.picture = picture_in(*g.item, g.box);
  return g;
}

void draw_market_window(engine::World& world) {
  Memo& memo = world.local<Memo>();
  const auto* stats = world.get_resource<canvas::Stats>();
  const std::uint32_t pelk = stats ? stats->pelk : 0;
  if (memo.drawn && !world.resource_changed<Market>() && !world.resource_changed<windows::Open>() &&
      !world.resource_changed<ui::Fields>() && !world.resource_changed<inventory::Inventory>() && memo.pelk == pelk)
    return;
  // Stored ahead of the returns below, so a closed window also counts as done until one of the
  // inputs changes.
  memo = {true, pelk};
  const auto* bold = world.get_resource<canvas::BoldFont>();
  // Begun before the checks for a closed window, so it also runs on the pass that follows the
  // closing.
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, "market");
  const Market& m = world.resource<Market>();
  const auto* open = world.get_resource<windows::Open>();
  if (!open || !m.open) return;
  const auto column = market_column(*open);
  if (!column) return;
  // A column that starts off screen is cut at 0: from -40 to 320 it becomes x0 = 0 and w = 320,
  // which is no longer wide.
  const float l = std::max(column->left, 0.0f);
  const float x0 = std::min(l, column->right), w = std::abs(column->right - l), right = x0 + w;
  const bool wide = w >= 360.0f;
  const auto* paper = world.get_resource<MarketPaper>();
  std::optional<engine::Handle<engine::Image>> background;
  if (paper) background = paper->image;
  if (!column->inset) {
    p.panel_back({x0, 0, w, 429}, "Zaruv Edoraz", background);
  } else if (background) {
    engine::ImageNode image;
    image.image = *background;
    image.image_mode = engine::NodeImageMode::tiled(true, true, 1.0f);
    engine::Node node;
    node.position_type = engine::PositionType::Absolute;
    const engine::Entity back = p.commands
                                    .spawn(std::move(node), canvas::Virt::from_rect(x0 + 16.8f, 35.2f, w - 33.6f, 393.0f - 35.2f),
                                           engine::GlobalZIndex{p.z + 5}, std::move(image))
                                    .id();
    p.adopt(back);
  }
  // The window takes the pointer, so clicks on it do not reach the world.
  p.commands.entity(p.fill({x0, 0, w, 429}, engine::Color::linear_rgba(0, 0, 0, 0), 5)).insert(engine::Pickable{});
  draw_tabs(p, m, x0, w);
  static const std::map<std::uint8_t, items::Item> kNoBag;
  const auto* inventory = world.get_resource<inventory::Inventory>();
  const ui::Fields* fields = world.get_resource<ui::Fields>();
  const std::vector<ViewRow> rows = view_rows(m, fields);
  View v{p, m, fields, inventory ? inventory->items : kNoBag, rows, x0, right, w, wide};
  switch (m.tab) {
    case Tab::Buy: draw_buy_tab(v); break;
    case Tab::Sell: draw_sell_view(v); break;
    case Tab::Mine: draw_mine_view(v); break;
  }
  if (const auto shown = shown_status(m)) draw_two_lines(p, shown->text, x0, w, shown->ok ? kGreen : kRed);
  if (m.rules.closed) line(p, "The market is closed to this account.", {x0 + 10, 326, w - 20}, kRed, ui::Justify::Centre, 7);
  if (!column->inset)
    p.commands.entity(p.picture_button("newui_exit_00.OZT", {x0 + 13, 391, 36, 29}, ui::Source{0, 0, 36, 29}, 7)).insert(Btn{C::Close, 0, 0});
  const std::string footer = format_thousands(m.rules.gold) + " Tarn Gold \u00B7 " + format_thousands(pelk) + " pelk";
  // In a wide framed window the text runs from 54 to at most w - 106, ending 10 short of the web
  // button at w - 96.
  line(p, fit_text_ellipsis(footer, 0, wide ? w - 160 : w - 60), {column->inset ? x0 + 14 : x0 + 54, column->inset ? 404.0f : 400.0f, w - 60},
       kGold, ui::Justify::Left, 7);
  if (wide) draw_text_button(p, "Open on web", {x0 + w - 96, 391, 84}, Btn{C::MarketOnWeb, 0, 0});
}

}  // namespace orv::market
