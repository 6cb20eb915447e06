/*
 * Draws the trade window, our own store window and a browsed store as pictures, texts and buttons.
 * draw_trade_window is the entry: it skips the work while nothing it watches has changed, then
 * picks the content from the side window's name and the shape from the dock layout. Each content
 * has two shapes, a 190 wide window with fixed offsets and a panel that scales with the region's
 * cell size. Nothing here acts on a press or changes the trade or the store; buttons only carry
 * Btn values, and the helpers read the records passed to them.
 */
#include "trade/trade_window.hpp"

#include "canvas/canvas.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "trade/components.hpp"
#include "trade/log_target.hpp"
#include "trade/picture_button.hpp"
#include "trade/shared.hpp"
#include "trade_core/prices.hpp"
#include "trade_core/store_currency.hpp"
#include "ui/components.hpp"
#include "ui/painter.hpp"
#include "windows_core/dock_layout.hpp"
#include "windows_core/grid_queries.hpp"
#include "windows_core/trading_region.hpp"

#include <algorithm>
#include <cmath>

namespace orv::trade {
namespace {

using item_info::game_text;
using ui::rgb255;

constexpr engine::Color kNameBlue = rgb255(210, 230, 255);
constexpr engine::Color kWarmText = rgb255(255, 220, 150);
constexpr engine::Color kStoreGold = rgb255(247, 206, 77);
constexpr engine::Color kStoreRed = rgb255(255, 45, 47);

// The accept picture's frame: the upper one while the flag is clear.
ui::Source accept_frame(bool on) { return on ? ui::Source{0, 29, 36, 58} : ui::Source{0, 0, 36, 29}; }

void button(ui::Painter& p, std::string_view file, ui::Rect r, ui::Source source, Btn btn) {
  p.commands.entity(picture_button(p, file, r, source, 7)).insert(btn);
}

// Returns the text entity so that a caller can hang more on it, as the warning lines do with Blink
// and a child span. With one_line the layout is set again with wrapping off; justification and
// line break share that component, so justify has to be given a second time.
engine::Entity scaled(ui::Painter& p, std::string text, ui::At at, engine::Color colour, float scale, bool one_line,
                      ui::Justify justify = ui::Justify::Left) {
  const engine::Entity e = p.text(std::move(text), at, colour, justify, 7);
  p.commands.entity(e).insert(canvas::FontScale{scale});
  if (one_line) p.commands.entity(e).insert(engine::TextLayout{ui::engine_justify(justify), engine::LineBreak::NoWrap});
  return e;
}

// Expects a band from level_band, not a raw level. A level of 250 arrives as 200 and is put into
// text 369, while 400 is written as the bare number.
std::string band_text(const LevelBand& band) {
  return band.band == 400 ? "400" : item_info::game_text_fmt(369, {band.band});
}

// The second payment line: Pelk, or the jewel the stores take here.
std::string payment_line(std::uint8_t currency, const std::string& name) {
  return currency == kPelk ? std::string(game_text(1135)) : i18n::fill_placeholders(i18n::tr("trade.is_done_in_c"), {{"c", name}});
}

// The upper half, down to the line at y 220, is the partner's side and the lower half is ours. All
// offsets are relative to x0, so the window moves as a whole with its slot.
void trade_docked(ui::Painter& p, const Trade& trade, const std::string& our_name, float x0) {
  p.image("newui_msgbox_back.OZJ", {x0, 0, 190, 429}, 4);
  p.text(std::string(game_text(226)), {x0, 11, 190}, rgb255(216, 216, 216), ui::Justify::Centre, 6);
  p.image("newui_myquest_Line.OZT", {x0 + 1, 220, 188, 21}, 6);
  p.image_stretched("newui_Account_title.OZT", {x0 + 11, 37, 171, 26}, 6);
  p.image_stretched("newui_Account_title.OZT", {x0 + 11, 243, 171, 26}, 6);
  p.image("newui_item_money.OZT", {x0 + 11, 150, 170, 26}, 6);
  p.image("newui_item_money.OZT", {x0 + 11, 356, 170, 26}, 6);
  scaled(p, trade.partner, {x0 + 32, 41, 100}, kNameBlue, 1.3f, false);
  // Only the band is shown, never the exact level: a partner of level 399 appears as 300 in that
  // band's colour.
  const LevelBand band = level_band(trade.partner_level);
  p.text(std::string(i18n::tr("trade.lv")), {x0 + 134, 48, 20}, band.colour, ui::Justify::Left, 7);
  p.text(band_text(band), {x0 + 148, 48, 40}, band.colour, ui::Justify::Left, 7);
  p.text(pelk_amount_text(trade.their_pelk), {x0 + 20, 158, 150}, pelk_amount_colour(trade.their_pelk), ui::Justify::Right, 7);
  p.text(pelk_amount_text(trade.our_pelk), {x0 + 20, 364, 150}, pelk_amount_colour(trade.our_pelk), ui::Justify::Right, 7);
  p.text(our_name, {x0 + 20, 253, 150}, kNameBlue, ui::Justify::Left, 7);
  const engine::Entity warn = scaled(p, std::string(game_text(370)), {x0 + 20, 185, 125}, rgb255(210, 0, 0), 0.85f, true);
  p.commands.entity(warn).insert(Blink{});
  // The rest of the sentence is a child span, so it runs on behind the warning in its own colour.
  // The leading space keeps the two texts apart.
  p.commands.spawn(engine::TextSpan{" " + std::string(game_text(365))}, engine::TextColor{kWarmText}, engine::ChildOf{warn});
  scaled(p, std::string(game_text(366)), {x0 + 20, 200, 125}, kWarmText, 0.85f, true);
  scaled(p, std::string(game_text(367)), {x0 + 20, 215, 125}, kWarmText, 0.85f, true);
  // The partner's accept is a plain picture without a Btn: it reports their flag and cannot be
  // pressed.
  p.image_part("newui_Bt_accept.OZT", {x0 + 146, 186, 36, 29}, accept_frame(trade.their_accept), 7);
  // The accept picture shows our accept by its frame, so it is not a two-frame button.
  const engine::Entity accept = picture_button(p, "newui_Bt_accept.OZT", {x0 + 144, 390, 36, 29}, accept_frame(trade.our_accept), 7, false);
  p.commands.entity(accept).insert(Btn::TradeAccept, MyAccept{});
  button(p, "newui_exit_00.OZT", {x0 + 13, 390, 36, 29}, {0, 0, 36, 29}, Btn::TradeCancel);
  button(p, "newui_Bt_money01.OZT", {x0 + 104, 390, 36, 29}, {0, 0, 36, 29}, Btn::TradePelk);
  // A fill with zero alpha, so nothing is seen: it makes the top right corner of the background
  // clickable. It carries the same Btn as the exit button, so both ways of closing cancel the
  // trade.
  const engine::Entity corner = p.fill({x0 + 169, 7, 13, 12}, engine::Color::linear_rgba(0, 0, 0, 0), 7);
  p.commands.entity(corner).insert(engine::Button{}, Btn::TradeCancel, ui::Clicks{});
}

// own chooses between our store, with an editable title and the open and close buttons, and a
// browsed one, which shows the seller's title and can only be closed.
void store_docked(ui::Painter& p, const Store& store, bool own, std::uint8_t currency, float x0) {
  p.image("newui_msgbox_back.OZJ", {x0, 0, 190, 429}, 4);
  p.text(std::string(game_text(1102)), {x0, 15, 190}, rgb255(255, 176, 73), ui::Justify::Centre, 6);
  p.image_stretched("newui_Box_openTitle.OZT", {x0 + 12, 49, 169, 26}, 6);
  if (own) {
    p.field_box("title", {x0 + 50, 56, 128, 14}, 25, false, 7);
    if (store.open) p.text(std::string(game_text(1103)), {x0, 200, 190}, rgb255(215, 138, 0), ui::Justify::Centre, 7);
  } else if (store.viewed) {
    // The title exists only while a store is being browsed; without one the title box stays empty.
    p.text(store.viewed->title, {x0, 58, 190}, rgb255(0, 255, 0), ui::Justify::Centre, 7);
  }
  const std::string name = currency_name(currency);
  p.text(i18n::fill_placeholders(i18n::tr("trade.prices_in_currency"), {{"currency", name}}), {x0, 178, 190}, kStoreGold,
         ui::Justify::Centre, 7);
  p.text(std::string(game_text(370)), {x0 + 30, 230, 150}, kStoreRed, ui::Justify::Left, 7);
  // Only the fourth line depends on whose store it is. The five lines go at y 250, 262, 274, 286
  // and 298, which leaves room for the red heading at 320.
  const std::uint32_t lines[] = {1109, 1111, 1112, own ? 1113u : 1114u, 1115};
  for (int k = 0; k < 5; ++k)
    scaled(p, std::string(game_text(lines[k])), {x0 + 30, 250.0f + 12.0f * static_cast<float>(k), 150}, kStoreGold, 0.9f, true);
  p.text(std::string(game_text(1134)), {x0 + 30, 320, 150}, kStoreRed, ui::Justify::Left, 7);
  p.text(payment_line(currency, name), {x0 + 30, 332, 150}, kStoreRed, ui::Justify::Left, 7);
  button(p, "newui_exit_00.OZT", {x0 + 13, 391, 36, 29}, {0, 0, 36, 29}, Btn::StoreWindowClose);
  if (!own) return;
  button(p, "newui_Bt_openshop.OZT", {x0 + 53, 391, 36, 29}, {0, 0, 36, 29}, Btn::StoreOpen);
  // Closing makes sense only for an open store. Otherwise the same picture is drawn in the same
  // place without a Btn, so the row keeps its look but the picture does not react.
  if (store.open) button(p, "newui_Bt_closeshop.OZT", {x0 + 93, 391, 36, 29}, {0, 0, 36, 29}, Btn::StoreClose);
  else p.image_part("newui_Bt_closeshop.OZT", {x0 + 93, 391, 36, 29}, {0, 0, 36, 29}, 7);
}

// A bar of three slices: the caps at their drawn width, the middle stretched between them.
void three_slices(ui::Painter& p, std::string_view file, float x0, float x1, float y, float h, float cap_l, float cap_r,
                  ui::Source left, ui::Source middle, ui::Source right) {
  // The middle takes what the caps leave, so the bar must be wider than both caps together. From
  // 100 to 300 with caps of 33 and 6 it gets 161.
  p.image_part(file, {x0, y, cap_l, h}, left, 6);
  p.image_part(file, {x0 + cap_l, y, x1 - x0 - cap_l - cap_r, h}, middle, 6);
  p.image_part(file, {x1 - cap_r, y, cap_r, h}, right, 6);
}

void name_bar(ui::Painter& p, float x0, float x1, float y) {
  // The source is 28 high and drawn 26 high, so its 8 wide cap is shrunk by the same ratio, to
  // about 7.43, and its corners keep their proportions.
  const float cap = 26.0f * 8.0f / 28.0f;
  three_slices(p, "newui_Account_title.OZT", x0, x1, y, 26, cap, cap, {0, 0, 8, 28}, {8, 0, 162, 28}, {162, 0, 170, 28});
}

// The 36 x 29 button picture enlarged by 1.15 in both directions. The offsets in the button rows
// below are built from this width, so they have to change with it.
constexpr float kPanelButtonW = 41.4f, kPanelButtonH = 33.35f, kPanelButtonY = 394.325f;

ui::Rect panel_button_at(float x) { return {x, kPanelButtonY, kPanelButtonW, kPanelButtonH}; }

// The panel's left edge and width for a region: eight cells centred on it.
std::pair<float, float> panel_span(const windows::TradingRegion& r) {
  // For a region from x 100 to 500 with cells of 30, the centre is 300, so the panel starts at 180
  // and is 240 wide. Only the left edge is rounded to a whole number; the width stays exact.
  const float c = r.cell;
  return {std::round((r.rect.x0 + r.rect.x1) / 2.0f - 4.0f * c), 8.0f * c};
}

// Same content as trade_docked, arranged around the region's cell size. Partner details come
// first, then the warning, our name and, at a fixed height, the row with the buttons and our Pelk.
void trade_panel(ui::Painter& p, const Trade& trade, const std::string& our_name, const windows::TradingRegion& region) {
  const auto [px, w] = panel_span(region);
  // The height of the four rows of a trade box. Whatever stands below the partner's grid is offset
  // by it: with cells of 30 it is 120, which puts the partner's Pelk bar at y 192 and our name bar
  // at 246.
  const float c4 = 4.0f * region.cell, l = region.rect.x0, r = region.rect.x1;
  name_bar(p, px - 4, px + w + 4, 39);
  scaled(p, trade.partner, {px + 18, 43, w - 80}, kNameBlue, 1.3f, false);
  const LevelBand band = level_band(trade.partner_level);
  // Band 400 has a text of its own, so band_text is called here only for the lower bands.
  const std::string level = band.band == 400 ? std::string(i18n::tr("trade.lv_400"))
                                             : i18n::fill_placeholders(i18n::tr("trade.lv_band"), {{"band", band_text(band)}});
  p.text(level, {px + w - 70, 48, 64}, band.colour, ui::Justify::Right, 7);
  p.image("newui_item_money.OZT", {px, c4 + 72, 170, 26}, 6);
  p.text(pelk_amount_text(trade.their_pelk), {px + 9, c4 + 80, 150}, pelk_amount_colour(trade.their_pelk), ui::Justify::Right, 7);
  p.image_part("newui_Bt_accept.OZT", {px + w - kPanelButtonW, c4 + 70, kPanelButtonW, kPanelButtonH}, accept_frame(trade.their_accept), 7);
  const engine::Entity warn = scaled(p, std::string(game_text(370)), {px, c4 + 100, w}, rgb255(210, 0, 0), 0.85f, true);
  p.commands.entity(warn).insert(Blink{});
  p.commands.spawn(engine::TextSpan{" " + std::string(game_text(365))}, engine::TextColor{kWarmText}, engine::ChildOf{warn});
  // The two texts that the docked window puts on separate lines are joined into one here, with
  // wrapping off.
  scaled(p, std::string(game_text(366)) + " " + std::string(game_text(367)), {px, c4 + 112, w}, kWarmText, 0.85f, true);
  name_bar(p, px - 4, px + w + 4, c4 + 126);
  p.text(our_name, {px + 18, c4 + 135, w - 30}, kNameBlue, ui::Justify::Left, 7);
  // The button row stands in from the region's edges, not the panel's.
  button(p, "newui_exit_00.OZT", panel_button_at(l + 10), {0, 0, 36, 29}, Btn::TradeCancel);
  // 55.4 is the margin of 10, one button width of 41.4 and a gap of 4. The Pelk bar's 100.8
  // follows by adding another button and gap.
  button(p, "newui_Bt_money01.OZT", panel_button_at(l + 55.4f), {0, 0, 36, 29}, Btn::TradePelk);
  // Our Pelk between the Pelk button and the accept button, at most 170 wide.
  const float bar_w = std::min(r - 51.4f - 4.0f - (l + 100.8f), 170.0f);
  // For a region from 100 to 400 the bar runs from 200.8 to 344.6 and is 143.8 wide; a region from
  // 100 to 500 would leave 243.8, so the limit of 170 applies. The region has to be wider than
  // 156.2 for any bar to remain.
  p.image("newui_item_money.OZT", {l + 100.8f, 398.325f, bar_w, 26}, 6);
  p.text(pelk_amount_text(trade.our_pelk), {l + 109.8f, 406.325f, bar_w - 20}, pelk_amount_colour(trade.our_pelk),
         ui::Justify::Right, 7);
  // 51.4 is the button width plus a margin of 10, the same margin as at the left end of the row.
  const engine::Entity accept = picture_button(p, "newui_Bt_accept.OZT", panel_button_at(r - 51.4f), accept_frame(trade.our_accept), 7, false);
  p.commands.entity(accept).insert(Btn::TradeAccept, MyAccept{});
}

// Same content and same own rule as store_docked, with the vertical offsets taken from the cell
// size as in trade_panel.
void store_panel(ui::Painter& p, const Store& store, bool own, std::uint8_t currency, const windows::TradingRegion& region) {
  const auto [px, w] = panel_span(region);
  const float c4 = 4.0f * region.cell;
  // The caps are drawn at their source size, 33 and 6 wide and 26 high, so only the plain middle
  // part is stretched to the panel's width.
  three_slices(p, "newui_Box_openTitle.OZT", px, px + w, 41, 26, 33, 6, {0, 0, 33, 26}, {33, 0, 163, 26}, {163, 0, 169, 26});
  if (own) p.field_box("title", {px + 38, 48, w - 44, 14}, 25, false, 7);
  else if (store.viewed) p.text(store.viewed->title, {px, 49, w}, rgb255(0, 255, 0), ui::Justify::Centre, 7);
  const std::string name = currency_name(currency);
  scaled(p, i18n::fill_placeholders(i18n::tr("trade.prices_in_currency"), {{"currency", name}}), {px, c4 + 78, w}, kStoreGold, 1.2f,
         false, ui::Justify::Centre);
  if (own && store.open) p.text(std::string(game_text(1103)), {px, c4 + 93, w}, rgb255(215, 138, 0), ui::Justify::Centre, 7);
  p.text(std::string(game_text(370)), {px, c4 + 108, w}, kStoreRed, ui::Justify::Left, 7);
  const std::uint32_t lines[] = {1109, 1111, 1112, own ? 1113u : 1114u, 1115};
  for (int k = 0; k < 5; ++k)
    scaled(p, std::string(game_text(lines[k])), {px, c4 + 122 + 14.0f * static_cast<float>(k), w}, kStoreGold, 1.05f, true);
  p.text(std::string(game_text(1134)) + " " + payment_line(currency, name), {px, c4 + 198, w}, kStoreRed, ui::Justify::Left, 7);
  // Unlike the trade's row, this one starts at the panel's own left edge. Each further button is
  // 47.4 to the right: its width of 41.4 and a gap of 6.
  button(p, "newui_exit_00.OZT", panel_button_at(px), {0, 0, 36, 29}, Btn::StoreWindowClose);
  if (!own) return;
  button(p, "newui_Bt_openshop.OZT", panel_button_at(px + 47.4f), {0, 0, 36, 29}, Btn::StoreOpen);
  if (store.open) button(p, "newui_Bt_closeshop.OZT", panel_button_at(px + 94.8f), {0, 0, 36, 29}, Btn::StoreClose);
  else p.image_part("newui_Bt_closeshop.OZT", panel_button_at(px + 94.8f), {0, 0, 36, 29}, 7);
}

// The window name and region last written to the log. It keeps redraws caused by a changed amount
// or flag from repeating the same line.
struct PanelMemo {
  std::string name;
  std::optional<windows::PanelRect> region;
};

}  // namespace

// Tested from the highest band down, so the first match wins and the order matters. Anything below
// 50, including 0, falls into band 10.
LevelBand level_band(std::uint16_t level) {
  if (level >= 400) return {400, rgb255(255, 153, 153)};
  if (level >= 300) return {300, rgb255(255, 153, 255)};
  if (level >= 200) return {200, rgb255(210, 230, 255)};
  if (level >= 100) return {100, rgb255(0, 201, 24)};
  if (level >= 50) return {50, rgb255(255, 150, 0)};
  return {10, rgb255(255, 0, 0)};
}

// The limits are exclusive: 99,999 keeps the warm text colour, 100,000 turns green, 1,000,000
// orange and 10,000,000 red.
engine::Color pelk_amount_colour(std::uint32_t amount) {
  if (amount > 9'999'999) return rgb255(255, 0, 0);
  if (amount > 999'999) return rgb255(255, 150, 0);
  if (amount > 99'999) return rgb255(0, 201, 24);
  return kWarmText;
}

void draw_trade_window(engine::World& world) {
  bool& drawn_once = world.local<bool>();
  // The first run always draws, since the flag starts false. After that only these three records
  // cause a redraw; our name, the font and the currency are read while drawing and do not trigger
  // one by themselves.
  if (drawn_once && !world.resource_changed<windows::Open>() && !world.resource_changed<Trade>() && !world.resource_changed<Store>())
    return;
  drawn_once = true;
  const auto* bold = world.get_resource<canvas::BoldFont>();
  // Begun before the checks below, so a run that finds no trade or store window still starts the
  // "trade" drawing and leaves it without content.
  ui::Painter p = ui::Painter::begin(world, bold ? bold->font : engine::text::kDefaultFont, "trade");
  const auto* open = world.get_resource<windows::Open>();
  if (!open) return;
  const std::string_view name = windows::side_name(*open);
  if (name != "trade" && !windows::is_store_window_name(name)) return;
  const windows::DockLayout layout = windows::dock_slots(*open);
  // docked() means the two-panel layout, which uses the *_panel functions. The functions named
  // *_docked serve the other case, the single window in the trading slot further down.
  if (layout.docked()) {
    // The two-panel layout: the window as a panel inside the region that shows its grids.
    const std::optional<windows::TradingRegion> region = windows::trading_region(layout);
    if (!region) return;
    PanelMemo& memo = world.local<PanelMemo>();
    if (memo.name != name || memo.region != region->rect) {
      memo = {std::string(name), region->rect};
      ORV_LOG(info, kLog, "trade: {} drawn as a panel at ({}, {})-({}, {}), cell {}", name, region->rect.x0, region->rect.y0,
              region->rect.x1, region->rect.y1, region->cell);
    }
    if (name == "trade") {
      // The stats may be absent, in which case our name is drawn as an empty text.
      const auto* stats = world.get_resource<canvas::Stats>();
      trade_panel(p, world.resource<Trade>(), stats ? stats->name : std::string(), *region);
    } else {
      // Of the store window names only "store" is ours; any other one shows the browsed store.
      store_panel(p, world.resource<Store>(), name == "store", stores_currency_now(world), *region);
    }
    return;
  }
  if (!layout.trading.present) return;
  const float x0 = layout.trading.x;
  if (name == "trade") {
    const auto* stats = world.get_resource<canvas::Stats>();
    trade_docked(p, world.resource<Trade>(), stats ? stats->name : std::string(), x0);
  } else {
    store_docked(p, world.resource<Store>(), name == "store", stores_currency_now(world), x0);
  }
}

}  // namespace orv::trade
