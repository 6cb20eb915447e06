// The Buy tab: the kinds list with its search, filter and categories, and one kind's listings with
// the buy panel.
#include "canvas/text_metrics.hpp"
#include "engine/ui/interaction.hpp"
#include "items/item_names.hpp"
#include "market/flow.hpp"
#include "market/kinds.hpp"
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

// One past the last row index to draw. The clamp to the row count keeps the loops off the end of
// v.rows: with 12 rows, 10 visible and a scroll of 5 it gives 12, not 15. A scroll at or beyond
// the row count draws nothing.
std::uint32_t page_end(const View& v) {
  return std::min<std::uint32_t>(static_cast<std::uint32_t>(v.rows.size()), v.m.scroll + list_geometry().rows);
}

float empty_y() { return phone_layout() ? 148.0f : 141.0f; }

bool favourite(const Market& m, std::uint8_t g, std::uint16_t i) {
  return std::find(m.favourites.begin(), m.favourites.end(), Kind{g, i}) != m.favourites.end();
}

// Draws from v.rows as it stands and neither filters nor sorts: buttons carry codes for the action
// handler, and the search text lives in v.fields. The category column needs a wide window that is
// not a phone layout; on a phone a button opens the categories as a panel over the list.
void kinds_list(View& v) {
  ui::Painter& p = v.p;
  const Market& m = v.m;
  const bool phone = phone_layout();
  const bool column = v.wide && !phone;
  // With the category column the list starts at 114: 12 of margin, 96 of column box and a gap of
  // 6.
  const float left = column ? v.x0 + 114 : v.x0 + 12, right2 = v.right - 22, colw = right2 - left;
  draw_market_field(p, v.fields, "search", {v.x0 + 12, 65, phone ? v.w - 172 : v.w - 76}, 24, "Search items");
  draw_choice_button(p, "Usable", {v.x0 + v.w - 60, 66, 48}, m.usable_only, {C::UsableOnly, 0, 0});
  if (phone)
    draw_choice_button(p, std::string(category_at(m.category).name) + " \u25BC", {v.x0 + v.w - 160, 66, 92}, m.category_list_open,
                       {C::CategoryList, 0, 0});
  if (column) {
    // Category k sits at 89 + 14k, so the box has room for 17 rows: k = 16 runs from 313 to 327,
    // and the box ends at 330.
    draw_framed_box(p, {v.x0 + 12, 86, 96, 244});
    for (std::uint32_t k = 0; k < kCategoryCount; ++k) {
      const Category& c = category_at(k);
      const float y = 89.0f + 14.0f * static_cast<float>(k);
      const bool current = k == m.category;
      if (current) {
        p.fill({v.x0 + 14, y, 92, 14}, engine::Color::srgba_u8(214, 170, 64, 70), 6);
        p.fill({v.x0 + 14, y, 2, 14}, kGold, 6);
      }
      // A fully transparent fill carries the button, so the full 92 by 14 row takes the click, not
      // just the text or the highlight of the current category.
      tag(p, p.fill({v.x0 + 14, y, 92, 14}, engine::Color::linear_rgba(0, 0, 0, 0), 8), {C::Category, 0, k});
      const float indent = c.group ? 18.0f : 8.0f;
      const engine::Color colour = c.cls == 255 ? kGold : current ? kWhite : c.group ? kHint : engine::Color::srgb_u8(214, 206, 190);
      line(p, std::string(c.name), {v.x0 + 12 + indent, y + 1, 92 - indent}, colour, ui::Justify::Left, 7);
    }
  }
  // The widths belong to the last two columns and the item name gets the rest. Under 200 the count
  // column is given a width of zero, but its cell must still be passed to keep the price in third
  // place.
  const Columns cols = colw >= 200 ? Columns(column_spans({66, 70}, left, right2)) : Columns(column_spans({0, 62}, left, right2));
  const std::uint8_t order = m.kinds_order;
  // Each header's button carries the kinds_order value it selects: 0 by count, 1 by name, 2 by
  // lowest price. The arrows mark the active one.
  draw_header_row(p, cols,
                  {{order == 1 ? "Item \u25B2" : "Item", order == 1, Btn{C::KindsOrder, 1, 0}},
                   {order == 0 ? "Available \u25BC" : "Available", order == 0, Btn{C::KindsOrder, 0, 0}},
                   {order == 2 ? "Lowest \u25B2" : "Lowest", order == 2, Btn{C::KindsOrder, 2, 0}}},
                  left, right2);
  if (v.rows.empty()) {
    // The search is tested before the filters, so with both a search and a category set the advice
    // is about the letters. The last text is for kinds that exist but were left out without any
    // search.
    const char* text = m.kinds.empty() ? "Nothing for sale here yet." : !m.search.empty() ? "Nothing matches. Try fewer letters." : "Nothing here. Try All.";
    line(p, text, {left, empty_y(), colw}, kGrey, ui::Justify::Centre, 7);
  }
  // Rows can also hold single listings, so v.rows.size() would overstate the number of kinds. This
  // counts over the whole list, not just the visible part.
  std::size_t kind_rows = 0;
  for (const ViewRow& r : v.rows) kind_rows += std::holds_alternative<row::KindRow>(r);
  for (std::uint32_t i = m.scroll; i < page_end(v); ++i) {
    // The place on screen, as opposed to the row index i: with a scroll of 5, row 7 is drawn
    // third, at 2. Both are passed on to the row.
    const std::uint32_t at = i - m.scroll;
    if (const auto* k = std::get_if<row::KindRow>(&v.rows[i])) {
      draw_list_row(p, at, i, false, true, cols, left, right2,
                    {{list_name(k->kind.item), kWhite}, {std::to_string(k->kind.count), kGrey}, {format_thousands(k->kind.price) + " TG", kGold}});
      if (favourite(m, k->kind.item.group, k->kind.item.index))
        line(p, "\u2665", {list_row_rect(at, left, right2).x, list_row_rect(at, left, right2).y - 1, 10}, kRed, ui::Justify::Left, 9);
    } else if (const auto* l = std::get_if<row::ListingRow>(&v.rows[i])) {
      // A single listing among the kinds has no count or lowest price to show, so the seller's
      // name stands in the count column and the price is written in the listing's own currency.
      draw_list_row(p, at, i, false, true, cols, left, right2,
                    {{list_name(l->listing.item), item_name_rgb(l->listing.item)},
                     {l->listing.seller + "'s", engine::Color::srgb_u8(140, 190, 255)},
                     {price_text_by_currency(l->listing.currency, l->listing.price), kGold}});
    }
  }
  draw_list_scrollbar(p, v.rows.size(), m.scroll, right2 + 3);
  // The footer gives way whenever there is a status to show.
  if (!shown_status(m))
    line(p, fit_text_ellipsis(std::to_string(kind_rows) + " item kinds \u00B7 lowest prices \u00B7 the wheel scrolls", 0, colw), {left, 330, colw},
         kHint, ui::Justify::Centre, 7);
  if (phone && m.category_list_open) {
    p.commands.entity(p.fill({v.x0 + 12, 86, v.w - 24, 242}, engine::Color::srgba_u8(12, 10, 6, 245), 9)).insert(engine::Pickable{});
    const float half = (v.w - 24) / 2;
    for (std::uint32_t j = 0; j < kCategoryCount; ++j) {
      const Category& c = category_at(j);
      // Nine entries to a column: j = 10 lands in the second column, second row, at y = 116. The
      // ninth row ends at 320, inside the panel's end at 328; a nineteenth category would start a
      // third column, outside the panel.
      const float x = v.x0 + 16 + static_cast<float>(j / 9) * half, y = 90.0f + static_cast<float>(j % 9) * 26.0f;
      tag(p,
          p.fill({x, y, half - 8, 22},
                 j == m.category ? engine::Color::srgba_u8(200, 160, 60, 160) : engine::Color::srgba_u8(40, 32, 20, 220), 10),
          {C::Category, 0, j});
      line(p, (c.group ? "  " : "") + std::string(c.name), {x + 6, y + 6, half - 20}, c.cls == 255 ? kGold : kWhite, ui::Justify::Left, 11);
    }
  }
  static const char* kOrders[] = {"Most listed", "Name", "Price"};
  // The button carries the next order, wrapping from 2 back to 0. The names in kOrders must stay
  // in the order of the kinds_order values, and the remainder keeps the lookup inside the array.
  draw_text_button(p, std::string("Sort: ") + kOrders[order % 3], {v.x0 + 12, 352, 110},
                   {C::KindsOrder, static_cast<std::int8_t>((order + 1) % 3), 0});
}

// The selection is held as an id, so it survives a re-sort of the listings; an id that is no
// longer among them gives null. The pointer looks into m.listings and is valid only until that
// vector changes.
const Listing* picked(const Market& m) {
  if (!m.selected) return nullptr;
  for (const Listing& l : m.listings)
    if (l.id == *m.selected) return &l;
  return nullptr;
}

// Needs m.kind to be set, which draw_buy_tab checks. Unique kinds get a sortable table where one
// listing is picked; stacked kinds get price steps and a quantity. A wide window puts the buying
// controls in a panel on the right, a narrow one in a bar at the bottom.
void kind_view(View& v) {
  ui::Painter& p = v.p;
  const Market& m = v.m;
  const Kind kind = *m.kind;
  const bool phone = phone_layout();
  // The 138 taken off in a wide window ends the list 160 from the right edge, leaving 20 before
  // the panel at bx, and the scrollbar sits in that gap.
  const float left = v.x0 + 12, right2 = v.right - 22 - (v.wide ? 138.0f : 0.0f), colw = right2 - left;
  const float bx = v.right - 140, top = phone ? 93.0f : 86.0f;
  const std::uint8_t cls = kind_class(kind.group, kind.index);
  const bool unique = unique_layout(cls);
  // The box height depends on the class and pushes down what follows: off the phone the panel's
  // text starts at 136 under the short box and at 168 under the tall one.
  const float box_h = cls >= 5 && cls != 8 ? 44.0f : 76.0f;
  const float d = phone ? 28.0f : 22.0f;
  draw_choice_button(p, "\u2039 Back", {left, 67, 46}, false, {C::Back, 0, 0});
  const bool fav = favourite(m, kind.group, kind.index);
  draw_choice_button(p, fav ? "\u2665 Favourite" : "Add favourite", {v.x0 + v.w - 88, 67, 76}, fav, {C::Favourite, 0, 0});
  // Just the group and index are filled in, so the title names the kind and not the level or
  // options of one listing.
  items::Item plain;
  plain.group = kind.group;
  plain.index = kind.index;
  // The larger number wins, so the title never claims fewer than are held: a total of 0 with 12
  // listings loaded shows 12, a total of 40 with the same 12 shows 40.
  const std::size_t count = std::max<std::size_t>(m.listings_total, m.listings.size());
  line(p, fit_text_ellipsis(items::item_name(plain) + " \u00B7 " + std::to_string(count) + " for sale", 1, v.w - 160), {v.x0 + 64, 68, v.w - 160},
       kGold, ui::Justify::Left, 7, 1);
  const Listing* pick = picked(m);
  const auto own_suffix = [&](const Listing& l) { return is_own(m.mine, l.id) ? std::string(" (yours)") : std::string(); };
  if (unique) {
    // 150 is the sum of the three fixed columns (62 + 30 + 58), so the options column appears only
    // if the item name keeps at least 100. At a width of 260 the name gets 110; at 240 the options
    // drop to zero and the name gets 152.
    const float o = colw - 150 >= 100 ? 62.0f : 0.0f;
    const Columns cols = column_spans({o, 30, 58}, left, right2);
    const std::uint8_t s = m.listing_order;
    // listing_order packs column and direction: 0 and 1 sort by price, 2 and 3 by item, 4 and 5 by
    // end time. The buttons carry the column number, which is the order halved.
    draw_header_row(p, cols,
                    {{sort_header_label("Item \u00B7 Level", 1, s), s == 2 || s == 3, Btn{C::ListingOrder, 1, 0}},
                     {"Options", false, std::nullopt},
                     {sort_header_label("Ends", 2, s), s == 4 || s == 5, Btn{C::ListingOrder, 2, 0}},
                     {sort_header_label("Price", 0, s), s <= 1, Btn{C::ListingOrder, 0, 0}}},
                    left, right2);
    for (std::uint32_t i = m.scroll; i < page_end(v); ++i) {
      const auto* l = std::get_if<row::ListingRow>(&v.rows[i]);
      // A skipped row leaves its place blank, because positions come from i and not from a count
      // of drawn rows.
      if (!l) continue;
      const Listing& x = l->listing;
      // Stall listings share the table but are never marked as picked. They show the seller where
      // others show their options, and a dash for the end time.
      draw_list_row(p, i - m.scroll, i, pick && pick->id == x.id && !x.stall, true, cols, left, right2,
                    {{list_name(x.item) + own_suffix(x), item_name_rgb(x.item)},
                     {x.stall ? x.seller + "'s" : item_traits_text(x.item), kGrey},
                     {x.stall ? std::string("-") : time_left_short(x.ends_in), x.stall ? engine::Color::srgb_u8(140, 190, 255) : kGrey},
                     {price_text_by_currency(x.currency, x.price), kGold}});
    }
  } else {
    const bool narrow = colw < 220;
    const Columns cols = narrow ? column_spans({58, 30, 0}, left, right2) : column_spans({58, 44, 30}, left, right2);
    // No sort buttons here: the arrow on the price is fixed and listing_order plays no part in the
    // header.
    draw_header_row(p, cols,
                    {{"Item", false, std::nullopt},
                     {narrow ? "Each \u25B2" : "Price each \u25B2", true, std::nullopt},
                     {narrow ? "Qty" : "Available", false, std::nullopt},
                     {"Ends", false, std::nullopt}},
                    left, right2);
    for (std::uint32_t i = m.scroll; i < page_end(v); ++i) {
      const std::uint32_t at = i - m.scroll;
      // Two row types mix here. A listing row is one item, hence the literal quantity of 1, and
      // can be marked as picked; a ladder row is a price step with a count, marked when r->covered
      // is set.
      if (const auto* l = std::get_if<row::ListingRow>(&v.rows[i])) {
        const Listing& x = l->listing;
        std::string name = list_name(x.item) + own_suffix(x);
        const std::string detail = stack_row_detail(x.item);
        if (!detail.empty()) name += " \u00B7 " + detail;
        draw_list_row(p, at, i, pick && pick->id == x.id && !x.stall, true, cols, left, right2,
                      {{name, item_name_rgb(x.item)}, {price_text_by_currency(x.currency, x.price), kGold}, {"1", kGrey},
                       {time_left_short(x.ends_in), kGrey}});
      } else if (const auto* r = std::get_if<row::LadderRow>(&v.rows[i])) {
        draw_list_row(p, at, i, r->covered, false, cols, left, right2,
                      {{variant_name(r->item, r->key), kWhite}, {format_thousands(r->step.price) + " TG", kGold},
                       {std::to_string(r->step.count), kGrey}, {time_left_short(r->step.soonest), kGrey}});
      }
    }
  }
  // An empty list on page 0 with no listings held counts as still loading; otherwise the rows
  // really are used up.
  if (v.rows.empty())
    line(p, m.listings_page != 0 || !m.listings.empty() ? "None left on sale." : "Reading...", {left, empty_y(), colw}, kGrey,
         ui::Justify::Centre, 7);
  draw_list_scrollbar(p, v.rows.size(), m.scroll, right2 + 3);

  // The buy plan of stacked goods.
  const std::uint32_t q = quantity_field(v.fields);
  // The picks are worked out afresh on each draw from the quantity field, so price, total and
  // button label agree. The total is 64 bits wide because a few large prices pass the 32-bit
  // limit: three at 2,000,000,000 make 6,000,000,000.
  const auto picks = cheapest_picks(variant_listings(m), m.mine, q);
  std::uint64_t total = 0;
  for (const Pick& x : picks) total += x.price;
  // Keeps the button at "Buy 1" rather than "Buy 0" when there are no picks; the total still reads
  // 0.
  const std::size_t units = std::max<std::size_t>(picks.size(), 1);
  if (v.wide) {
    p.fill({bx, top, 128, box_h}, kSlotBorder, 6);
    p.fill({bx + 1, top + 1, 126, box_h - 2}, kSlotInner, 6);
    float y = top + box_h + 6;
    if (unique) {
      if (pick) {
        const auto lines = canvas::wrap_text_balanced(list_name(pick->item), canvas::WrapFont::Bold, 128);
        // y moves with each name line drawn, at most two, so the price, end time and button below
        // shift down by 12 or 24.
        for (std::size_t i = 0; i < lines.size() && i < 2; ++i, y += 12) line(p, lines[i], {bx, y, 128}, item_name_rgb(pick->item), ui::Justify::Left, 7, 1);
        line(p, format_thousands(pick->price) + " Tarn Gold", {bx, y + 2, 128}, kGold, ui::Justify::Left, 7, 1);
        line(p, "Ends in " + time_left_short(pick->ends_in), {bx, y + 16, 128}, kHint, ui::Justify::Left, 7);
        const auto foot = canvas::wrap_text_balanced(buy_footnote(m.rules.gold, m.rules.may_spend, pick->price), canvas::WrapFont::Regular, 128);
        for (std::size_t i = 0; i < foot.size() && i < 2; ++i)
          line(p, foot[i], {bx, y + 28 + 11.0f * static_cast<float>(i), 128}, m.rules.may_spend < pick->price ? kRed : kHint, ui::Justify::Left, 7);
        draw_text_button(p, "Buy for " + format_thousands(pick->price), {bx, y + 54, 128}, {C::BuySelected, 0, 0});
      } else {
        const auto lines = canvas::wrap_text_balanced("Pick a listing to buy it. Hover one for its tooltip; the headers sort.",
                                                      canvas::WrapFont::Regular, 128);
        for (std::size_t i = 0; i < lines.size(); ++i) line(p, lines[i], {bx, y + 11.0f * static_cast<float>(i), 128}, kHint, ui::Justify::Left, 7);
      }
      draw_week_chart(p, m, {bx, 270, 128});
      draw_text_button(p, "View on the web", {bx, 352, 128}, {C::KindOnWeb, 0, 0});
      return;
    }
    line(p, "Quantity", {bx, y, 128}, kHint, ui::Justify::Left, 7);
    draw_choice_button(p, "\u2212", {bx, y + 13, 22}, false, {C::BuyQty, -1, 0});
    draw_market_field(p, v.fields, "qty", {bx + 26, y + 12, 34}, 3, "1");
    draw_choice_button(p, "+", {bx + 64, y + 13, 22}, false, {C::BuyQty, 1, 0});
    draw_choice_button(p, "Max", {bx + 90, y + 13, 36}, false, {C::BuyQtyMax, 0, 0});
    y += 12 + d;
    // Reads the first pick as the cheapest and the last as the dearest, so it relies on picks in
    // rising price order: 100, 100 and 120 give a range from 100 to 120.
    const std::string each = picks.empty() ? "0 TG"
                             : picks.front().price == picks.back().price
                                 ? format_thousands(picks.front().price) + " TG"
                                 : format_thousands(picks.front().price) + " TG \u2013 " + format_thousands(picks.back().price) + " TG";
    line(p, "Price each", {bx, y, 128}, kHint, ui::Justify::Left, 7);
    line(p, fit_text_ellipsis(each, 1, 128), {bx, y + 11, 128}, kWhite, ui::Justify::Left, 7, 1);
    y += 26;
    line(p, "Total", {bx, y, 128}, kHint, ui::Justify::Left, 7);
    line(p, format_thousands(total) + " Tarn Gold", {bx, y + 11, 128}, kGold, ui::Justify::Left, 7, 1);
    y += 26;
    // The spending limit is separate from the gold held and is checked first: with 800 gold, a
    // limit of 300 and a total of 500, the line turns red and names the 300.
    const bool short_of = m.rules.may_spend < total;
    // The comparison before the subtraction stops the unsigned result from wrapping to a huge
    // number when the total exceeds the gold.
    line(p, fit_text_ellipsis(short_of ? "You can spend " + format_thousands(m.rules.may_spend)
                                       : "You'll have " + format_thousands(total > m.rules.gold ? 0 : m.rules.gold - total) + " left",
                              0, 128),
         {bx, y, 128}, short_of ? kRed : kHint, ui::Justify::Left, 7);
    draw_text_button(p, "Buy " + std::to_string(units), {bx, y + 16, 128}, {C::Buy, 0, 0});
    if (pick) draw_text_button(p, "Buy picked for " + format_thousands(pick->price), {bx, y + 46, 128}, {C::BuySelected, 0, 0});
    draw_week_chart(p, m, {bx, 270, 128});
    return;
  }
  // The narrow bar has room for one purchase, so a picked listing takes the place of the quantity
  // controls. A unique kind with nothing picked shows no buy button.
  if (pick) {
    draw_text_button(p, "Buy for " + format_thousands(pick->price), {left, 352, v.w - 24}, {C::BuySelected, 0, 0});
  } else if (!unique) {
    draw_market_field(p, v.fields, "qty", {left, 358, 40}, 3, "1");
    line(p, format_thousands(total) + " TG", {v.x0 + 58, 361, 60}, kGold, ui::Justify::Left, 7);
    draw_text_button(p, "Buy " + std::to_string(units), {v.x0 + v.w - 82, 352, 70}, {C::Buy, 0, 0});
  }
}

}  // namespace

void draw_buy_tab(View& v) {
  if (v.m.kind) kind_view(v);
  else kinds_list(v);
}

}  // namespace orv::market
