// The Sell and My Listings views.
#include "canvas/text_metrics.hpp"
#include "market/flow.hpp"
#include "market/kit.hpp"
#include "market/texts.hpp"
#include "market/upkeep.hpp"
#include "market/window.hpp"
#include "trade_core/prices.hpp"

#include <algorithm>
#include <cmath>

namespace orv::market {
namespace {

using trade::format_thousands;
using C = Btn::Code;

// Both views place their empty-list line here, so a change moves it in the ladder of the Sell view
// and in My Listings alike.
float sell_empty_y() { return phone_layout() ? 148.0f : 141.0f; }

// The value is measured first and the label is cut to what remains, less a gap of 6, so a long
// label ends in "..." instead of running under the value. Both are placed on the same span, one
// from the left and one from the right.
void summary_row(ui::Painter& p, float left, float cw, float y, std::string label, std::string value, engine::Color colour) {
  const float vw = text_width(value, 0);
  line(p, fit_text_ellipsis(label, 0, cw - vw - 6), {left, y, cw - vw - 6}, kHint, ui::Justify::Left, 7);
  line(p, std::move(value), {left, y, cw}, colour, ui::Justify::Right, 7);
}

}  // namespace

// Draws the form from top to bottom with y as the running position: slot, name, optional quantity
// row, price, days, summary, buttons. A wide window keeps the form in 156 units and adds the price
// ladder and the week chart to its right; a narrow one gives the form its whole width less 24. The
// view changes nothing itself: its buttons carry codes.
void draw_sell_view(View& v) {
  ui::Painter& p = v.p;
  const Market& m = v.m;
  const bool phone = phone_layout();
  const float left = v.x0 + 12, cw = v.wide ? 156.0f : v.w - 24;
  draw_framed_box(p, {left - 4, 64, cw + 8, 258});
  // The slot is 80 wide and runs from y 70 to bottom, so it is 64 high on the phone and 84
  // otherwise. market_sell_slot_drop repeats the same vertical edges for its hit test, so the two
  // must change together.
  const float sx = sell_slot_left(v.x0, v.w), bottom = phone ? 134.0f : 154.0f, sh = bottom - 70.0f;
  p.fill({sx, 70, 80, sh}, engine::Color::srgb_u8(150, 122, 70), 6);
  p.fill({sx + 1, 71, 78, sh - 2}, kSlotInner, 6);
  float y = bottom + 4;
  const float d = phone ? 28.0f : 22.0f;
  // Stays null when no slot is chosen and also when the chosen slot is no longer in the bag, so
  // everything below treats a vanished item as an empty form.
  const items::Item* item = nullptr;
  if (m.sell_slot)
    if (auto it = v.bag.find(*m.sell_slot); it != v.bag.end()) item = &it->second;
  if (item) {
    line(p, fit_text_ellipsis(list_name(*item), 1, cw), {left, y, cw}, item_name_rgb(*item), ui::Justify::Centre, 7, 1);
    // A fully transparent fill over the whole slot carries the SellSlot code. It exists only while
    // an item lies there, so an empty slot has no such button.
    tag(p, p.fill({sx, 70, 80, sh}, engine::Color::linear_rgba(0, 0, 0, 0), 8), {C::SellSlot, 0, 0});
  } else {
    const auto lines = canvas::wrap_text_balanced("Drag an item here from your bag", canvas::WrapFont::Regular, 72);
    // The first line starts 11 above the middle and each next one 11 lower, so two lines sit
    // evenly around it: with a height of 84 they start at 101 and 112, the middle being 112.
    for (std::size_t i = 0; i < lines.size(); ++i)
      line(p, lines[i], {sx + 4, 70 + sh / 2 - 11 + 11.0f * static_cast<float>(i), 72}, kHint, ui::Justify::Centre, 7);
    line(p, "No item yet", {left, y, cw}, kHint, ui::Justify::Centre, 7);
  }
  const std::size_t n = item ? same_kind_positions(m, v.bag).size() : 0;
  y += 16;
  float label_y = y;
  std::string label = "Price";
  // The quantity row appears only when the bag holds at least two of the kind. It pushes the price
  // label down by 12 + d, which is 34 units, or 40 on the phone, and everything below follows
  // because it is placed from label_y.
  if (n >= 2) {
    line(p, "Quantity (" + std::to_string(n) + " in your bag)", {left, y, cw}, kHint, ui::Justify::Left, 7);
    const float y2 = y + 12;
    draw_choice_button(p, "\u2212", {left, y2 + 1, 22}, false, {C::SellQty, -1, 0});
    draw_market_field(p, v.fields, "qty_sell", {left + 26, y2, 34}, 3, "1");
    draw_choice_button(p, "+", {left + 64, y2 + 1, 22}, false, {C::SellQty, 1, 0});
    draw_choice_button(p, "Max", {left + 90, y2 + 1, 36}, false, {C::SellQtyMax, 0, 0});
    label = "Price each";
    label_y = y + 12 + d;
  }
  line(p, label, {left, label_y, cw}, kHint, ui::Justify::Left, 7);
  y = label_y + 12;
  draw_market_field(p, v.fields, "price", {left, y, 76}, 7, "0");
  std::string hint = "Tarn Gold";
  // An unset list means no answer is held yet, and the hint stays at the currency name; an empty
  // list is an answer that says nothing is on sale.
  if (m.sell_listings) {
    if (m.sell_listings->empty()) hint = "TG \u00B7 none on sale";
    else {
      // The minimum is searched over the whole list, so the hint does not depend on the order of
      // the listings. front() relies on the empty case having been taken above.
      std::uint32_t lowest = m.sell_listings->front().price;
      for (const Listing& l : *m.sell_listings) lowest = std::min(lowest, l.price);
      hint = "TG \u00B7 lowest " + format_thousands(lowest);
    }
  }
  line(p, fit_text_ellipsis(hint, 0, cw - 82), {left + 82, y + (phone ? 5.5f : 2.5f), cw - 82}, kHint, ui::Justify::Left, 7);
  y += d;
  // Three buttons and two gaps of 4 fill the width exactly: for 156 each button is 148 / 3, about
  // 49.3.
  const float bw = (cw - 8) / 3;
  int k = 0;
  for (std::uint8_t days : {1, 3, 7}) {
    draw_choice_button(p, std::to_string(days) + (days == 1 ? " day" : " days"), {left + static_cast<float>(k++) * (bw + 4), y, bw},
                       m.days == days, {C::Days, static_cast<std::int8_t>(days), 0});
  }
  // The summary.
  const auto price = read_amount(v.fields ? v.fields->get("market", "price") : std::string_view());
  // An empty, unreadable or zero price shows "-" in the summary. This flag also guards each later
  // read of *price.
  const bool priced = price && *price > 0;
  const SellQuantity sq = sell_quantity(m, v.fields, v.bag);
  // The fee table is indexed by duration: 1 day takes entry 0, 3 days entry 1, and any other value
  // entry 2.
  const std::uint32_t fee = m.rules.fees[m.days == 1 ? 0 : m.days == 3 ? 1 : 2];
  // The percentage is rounded down, raised to cut_min and then capped at the price, so price - cut
  // cannot go below zero. With 5% and a minimum of 2, a price of 30 gives 1, raised to 2, while a
  // price of 1 gives a cut of 1 and leaves 0. The product is taken in 64 bits because price times
  // percent can pass 32.
  const std::uint64_t cut = priced ? std::min<std::uint64_t>(*price, std::max<std::uint64_t>(m.rules.cut_min, std::uint64_t{*price} * m.rules.cut_percent / 100)) : 0;
  float ry = y + d;
  // One lot pays the fee once, otherwise each piece pays it: a fee of 100 for 5 pieces is 100 or
  // 500.
  summary_row(p, left, cw, ry, sq.one_lot ? "Listing fee, one lot" : "Listing fee",
              format_thousands(sq.one_lot ? fee : std::uint64_t{fee} * sq.quantity) + " pelk", kWhite);
  summary_row(p, left, cw, ry += 13, "Cut " + std::to_string(m.rules.cut_percent) + "%",
              priced ? format_thousands(cut * sq.quantity) + " TG" : "-", kWhite);
  // The cut is rounded per piece and only then multiplied. At 5% with a minimum of 4 or less, ten
  // pieces at 99 lose 4 each and bring 950; a cut taken from the total of 990 would leave 941.
  summary_row(p, left, cw, ry += 13, "You receive", priced ? format_thousands((*price - cut) * sq.quantity) + " TG" : "-", kGold);
  summary_row(p, left, cw, ry += 13, "Paid",
              m.rules.hold_days ? "to your wallet in " + std::to_string(m.rules.hold_days) + " days" : "to your wallet at once", kGrey);
  // With the slot empty and priced showcase items known from the web answer, one button offers to
  // list them all and takes the place of both List and Clear.
  if (!item && !m.stall_items.empty()) {
    draw_text_button(p, "List my " + std::to_string(m.stall_items.size()) + " showcase item" + (m.stall_items.size() == 1 ? "" : "s"),
                     {left, 352, cw}, {C::ListStall, 0, 0});
  } else {
    draw_text_button(p, sq.quantity < 2 ? std::string("List it") : "List " + std::to_string(sq.quantity), {left, 352, cw - 50}, {C::List, 0, 0});
    draw_choice_button(p, "Clear", {left + cw - 44, phone ? 356.0f : 359.0f, 44}, false, {C::ClearSell, 0, 0});
  }
  // The ladder and the chart need the space beside the form, so a narrow window ends here.
  if (!v.wide) return;
  const float left2 = left + 166, right2 = v.right - 22, colw = right2 - left2;
  // sell_total counts only once sell_listings is set; until then the heading shows 0 for the item.
  const std::string heading = item ? std::to_string(m.sell_listings ? m.sell_total : 0) + " on sale now at +" + std::to_string(item->level)
                                   : std::string("What it sells for now shows here");
  line(p, fit_text_ellipsis(heading, 0, colw), {left2, 70, colw}, kGrey, ui::Justify::Left, 8);
  draw_framed_box(p, {left2 - 4, 64, colw + 8, 258});
  const Columns cols = column_spans({60, 40}, left2, right2);
  draw_header_row(p, cols, {{"Price each \u25B2", true, std::nullopt}, {"Available", false, std::nullopt}, {"Ends", false, std::nullopt}}, left2, right2);
  // The end is clamped to the row count, so a scroll position past the last row draws nothing and
  // reads nothing out of range.
  const std::uint32_t end = std::min<std::uint32_t>(static_cast<std::uint32_t>(v.rows.size()), m.scroll + list_geometry().rows);
  // i indexes v.rows and i - m.scroll is the place on screen. A row of another type is passed over
  // and leaves its place blank.
  for (std::uint32_t i = m.scroll; i < end; ++i)
    if (const auto* r = std::get_if<row::LadderRow>(&v.rows[i]))
      draw_list_row(p, i - m.scroll, i, false, false, cols, left2, right2,
                    {{format_thousands(r->step.price) + " TG", kGold}, {std::to_string(r->step.count), kGrey}, {time_left_short(r->step.soonest), kGrey}});
  // The same empty list has three meanings: no item chosen, an item whose listings have not
  // arrived, or an item nobody sells.
  if (v.rows.empty())
    line(p, item ? (m.sell_listings ? "None on sale: you set the price." : "Reading...") : "Drop an item on the slot.", {left2, sell_empty_y(), colw},
         kGrey, ui::Justify::Centre, 7);
  draw_list_scrollbar(p, v.rows.size(), m.scroll, right2 + 3);
  draw_week_chart(p, m, {left2, 270, std::min(colw, 160.0f)});
}

// Lists finished sales and own listings in one scrolled table, with a wallet line above and a
// collect button and a summary below. Which kind of row stands where is decided by v.rows.
void draw_mine_view(View& v) {
  ui::Painter& p = v.p;
  const Market& m = v.m;
  const float left = v.x0 + 12, right2 = v.right - 22, colw = right2 - left;
  const std::string wallet = format_thousands(m.rules.gold) + " Tarn Gold in your wallet" +
                             (m.rules.gold_coming ? ", " + format_thousands(m.rules.gold_coming) + " on its way" : std::string()) +
                             " \u00B7 slots " + std::to_string(m.rules.slots_used) + " of " + std::to_string(m.rules.slots_max) +
                             " \u00B7 listed today " + std::to_string(m.rules.listed_today) + " of " + std::to_string(m.rules.listed_max);
  line(p, fit_text_ellipsis(wallet, 0, v.w - 24), {left, 69, v.w - 24}, kGold, ui::Justify::Left, 7);
  // Below a width of 300 the State and Time columns shrink to nothing so that the name keeps room:
  // at 280 it gets 280 - 106 = 174.
  const float a = colw < 300 ? 0.0f : v.wide ? 100.0f : 80.0f, b = colw < 300 ? 0.0f : 34.0f;
  const Columns cols = column_spans({a, b, 56, 50}, left, right2);
  draw_header_row(p, cols,
                  {{"Item", false, std::nullopt}, {"State", false, std::nullopt}, {"Time", false, std::nullopt}, {"Price", false, std::nullopt},
                   {"", false, std::nullopt}},
                  left, right2);
  const ListGeometry& g = list_geometry();
  const std::uint32_t end = std::min<std::uint32_t>(static_cast<std::uint32_t>(v.rows.size()), m.scroll + g.rows);
  for (std::uint32_t i = m.scroll; i < end; ++i) {
    const std::uint32_t at = i - m.scroll;
    if (const auto* s = std::get_if<row::SaleRow>(&v.rows[i])) {
      const SoldRow& r = s->sale;
      // A sale shows both amounts: the net sum under State and the gross price under Price.
      draw_list_row(p, at, i, false, true, cols, left, right2,
                    {{list_name(r.item), item_name_rgb(r.item)}, {"Sold \u00B7 +" + price_text_by_currency(r.currency, r.net), kGreen},
                     {time_left_short(r.ago), kGrey}, {price_text_by_currency(r.currency, r.gross), kGold}});
      continue;
    }
    const auto* o = std::get_if<row::OwnRow>(&v.rows[i]);
    if (!o) continue;
    const MineRow& r = o->mine;
    // A listing on sale shows how many were listed, any other state how many are left, and single
    // pieces get no suffix. With 5 listed and 3 left, a running sale reads "x5" with "3 left"
    // beside it, an ended one "x3".
    const std::uint16_t count = r.state == 0 && r.listed >= 2 ? r.listed : r.left >= 2 ? r.left : 0;
    std::string name = list_name(r.item);
    if (count) name += " x" + std::to_string(count);
    std::string state;
    engine::Color colour = kWhite;
    switch (r.state) {
      case 0: state = r.left < r.listed ? std::to_string(r.left) + " left \u00B7 on sale" : "On sale"; break;
      case 1: state = "Unsold \u00B7 collect", colour = engine::Color::srgb_u8(247, 186, 0); break;
      case 2: state = "Bought \u00B7 collect", colour = kGreen; break;
      case 3: state = "Being bought", colour = kGrey; break;
      default: state = "Held by staff", colour = kRed; break;
    }
    // The remaining time has a meaning only while the listing is on sale, so the other states show
    // "-".
    draw_list_row(p, at, i, false, true, cols, left, right2,
                  {{name, item_name_rgb(r.item)}, {state, colour}, {r.state == 0 ? time_left_short(r.time_left) : "-", kGrey},
                   {price_text_by_currency(r.currency, r.price), kGold}});
    // States 0 to 2 have something to cancel or collect; the rest get no button.
    if (r.state <= 2) {
      const auto [cx, cw] = cols[4];
      const float h = phone_layout() ? 20.0f : 14.0f;
      const float y = list_row_rect(at, left, right2).y + std::round((g.height - h) / 2.0f);
      // The button carries i, the index into v.rows, and not the place on screen, which would name
      // another row after scrolling.
      draw_choice_button(p, r.state == 0 ? "Cancel" : "Collect", {cx + 3, y, cw - 4}, false,
                         {r.state == 0 ? C::Withdraw : C::Collect, 0, i}, 3);
    }
  }
  if (v.rows.empty())
    line(p, fit_text_ellipsis("Nothing of yours at the Clerk. Sell on the Sell tab.", 0, colw), {left, sell_empty_y(), colw}, kGrey,
         ui::Justify::Centre, 7);
  draw_list_scrollbar(p, v.rows.size(), m.scroll, right2 + 3);
  // Counted over all of m.mine and not over the visible rows, so the button does not change with
  // scrolling.
  std::uint32_t waiting = 0;
  for (const MineRow& r : m.mine)
    if (r.state == 1 || r.state == 2) waiting += r.left;
  // Items give the button its number. Waiting pelk alone still needs the button, but has no piece
  // count to show.
  if (waiting > 0) draw_text_button(p, "Collect all (" + std::to_string(waiting) + ")", {left, 352, 120}, {C::CollectAll, 0, 0});
  else if (m.rules.pelk_waiting > 0) draw_text_button(p, "Collect all", {left, 352, 120}, {C::CollectAll, 0, 0});
  // The summary is left out while a status is shown.
  if (shown_status(m)) return;
  std::uint64_t net = 0;
  // Only currency 0 is added, because the sentence names Tarn Gold; the number of sales beside it
  // still counts every currency.
  for (const SoldRow& s : m.sold)
    if (s.currency == 0) net += s.net;
  std::string summary = "Sold in 30 days: " + std::to_string(m.sold.size()) + ", " + format_thousands(net) + " Tarn Gold to you. Buyers stay anonymous.";
  if (m.rules.pelk_waiting > 0) summary = format_thousands(m.rules.pelk_waiting) + " pelk from old sales to collect. " + summary;
  const auto lines = canvas::wrap_text_balanced(summary, canvas::WrapFont::Regular, v.w - 28);
  // There is room for two lines, at 326 and 337; further text is dropped.
  for (std::size_t i = 0; i < lines.size() && i < 2; ++i)
    line(p, lines[i], {v.x0 + 14, i == 0 ? 326.0f : 337.0f, v.w - 28}, kHint, ui::Justify::Centre, 7);
}

}  // namespace orv::market
