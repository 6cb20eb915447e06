/*
 * Draws the shop window and its top popup at fixed places, building both again from the Shop state
 * when something has changed. draw_cash_shop decides whether to draw, fills the two panes and
 * publishes the item pictures they need; draw_window splits its pane into categories, grid,
 * wallets and storage. Buttons and hit areas carry a Click that says what was asked for, and
 * nothing here acts on it or changes Shop. Layers keep the order: backdrop 4, decoration 5,
 * buttons 6, texts 7, and the row hit areas 8 on top.
 */
#include "cashshop/window.hpp"

#include "canvas/text_metrics.hpp"
#include "cashshop/item_boxes.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "engine/ui/text.hpp"
#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "menu/menu_options.hpp"
#include "ui/components.hpp"
#include "ui/panes.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>

namespace orv::cashshop {
namespace {

// What the last draw was based on. The looks option is remembered by value, as the check watches
// only Panes and Shop for changes.
struct DrawMemo {
  bool drawn = false;
  bool enhanced = false;
};

// dx and dy are offsets from the icon's centre and r is half the length of a ray, for an icon 58
// high. Speed and phase differ so that the sparkles do not flash together.
struct Sparkle {
  float dx, dy, r, speed, phase;
};
constexpr Sparkle kSparkles[] = {{-27, -17, 5, 3.1f, 0}, {25, -9, 4, 2.6f, 1.7f}, {-19, 15, 3, 3.7f, 3.4f}, {28, 16, 5, 2.9f, 5}, {4, -24, 3, 3.3f, 2.2f}};

void twinkling_fill(ui::Painter& p, ui::Rect r, std::array<std::uint8_t, 3> rgb, float peak, float speed, float phase, bool sharp,
                    std::int32_t layer) {
  // Starts with alpha 0, so the part is invisible until the Twinkle added below drives it.
  const engine::Entity e = p.fill(r, ui::rgb255(rgb[0], rgb[1], rgb[2], 0), layer);
  p.commands.entity(e).insert(Twinkle{peak, speed, phase, rgb, static_cast<std::uint8_t>(sharp ? 1 : 0)});
}

// The current page ends before the slash and the total begins after it, so the slash keeps its
// place however many digits there are.
void draw_page_numbers(ui::Painter& p, float x, float y, float w, std::uint64_t current, std::uint64_t total, float slash_x, float total_x) {
  shop_text(p, std::to_string(current), {x, y, w}, kWhite, ui::Justify::Right, 7, 1);
  shop_text(p, "/", {slash_x, y, 10}, kWhite, ui::Justify::Centre, 7, 1);
  shop_text(p, std::to_string(total), {total_x, y, w}, kWhite, ui::Justify::Left, 7, 1);
}

// The chosen category is a plain picture without a click. Its label sits one unit further right
// and down than the others, so it looks pressed in.
void draw_categories(ui::Painter& p, const std::vector<std::uint64_t>& categories, std::uint64_t selected) {
  for (std::size_t k = 0; k < categories.size(); ++k) {
    const float y = 31.0f + 33.0f * static_cast<float>(k);
    const bool chosen = categories[k] == selected;
    if (chosen) p.image_part("InGameShop/ingame_Bt01.OZT", {13, y, 73, 27}, {0, 54, 73, 81}, 6);
    else image_button(p, "InGameShop/ingame_Bt01.OZT", {13, y, 73, 27}, Click{Click::Category{categories[k]}});
    const std::string name(currency_name(categories[k]));
    if (chosen) shop_text(p, name, {14, y + 9, 73}, kWhite, ui::Justify::Centre, 7, 1);
    else shop_text(p, name, {13, y + 8, 73}, kGrey, ui::Justify::Centre, 7, 1);
    // A short link joins a button to the next one; the last gets the tail piece instead.
    if (k + 1 < categories.size()) p.image("InGameShop/ingame_Deco_Center.OZT", {47, y + 26, 4, 8}, 5);
    else p.image_stretched("InGameShop/ingame_Deco_Dn.OZT", {0, y - 10, 47, 100}, 5);
  }
}

// ox and oy shift the cell from the top left one, whose coordinates are written out here. A
// Picture is added only when the icon is not painted flat by draw_box_icon.
void draw_cell(ui::Painter& p, const ItemBox& box, float ox, float oy, bool enhanced, std::vector<windows::Picture>& pictures) {
  const auto cell_text = [&](std::string text, float y, engine::Color colour) {
    shop_text(p, ellipsize(text, 0, 104), {105 + ox, y + oy, 104}, colour, ui::Justify::Centre, 7);
  };
  if (box.list_price > box.price) {
    cell_text("-" + std::to_string(discount_percent(box.list_price, box.price)) + "%", 6, kLightYellow);
    const std::string list = ellipsize(shop_price_text(box.list_price, box.kind), 0, 104);
    cell_text(list, 17, kGrey);
    // Measured on the shortened text, so the strike line fits what is shown. The text is centred
    // on 157, so a width of 60 puts the line from 127 to 187.
    const float w = shop_text_width(list, 0);
    p.fill({157 + ox - w / 2.0f, 21 + oy, w, 1}, kGrey, 7);
  }
  if (box.has_per_day) {
    const std::string per_day = group_digits(box.per_day);
    cell_text(box.save != 0 ? i18n::fill_placeholders(i18n::tr("cashshop.per_day_a_day_save"), {{"per_day", per_day}, {"save", box.save}})
                            : i18n::fill_placeholders(i18n::tr("cashshop.per_day_a_day"), {{"per_day", per_day}}),
              28, kPale);
  }
  cell_text(box.name, 40, kWhite);
  if (auto picture = draw_box_icon(p, box.item, 102 + ox, 51 + oy, 210 + ox, 109 + oy, 6, enhanced)) pictures.push_back(*picture);
  const std::string price = shop_price_text(box.price, box.kind);
  // With several sizes this is the price of the first in sort order, marked as a starting price.
  cell_text(box.sizes.size() >= 2 ? i18n::fill_placeholders(i18n::tr("cashshop.from_r"), {{"r", price}}) : price, 111, kLightYellow);
  // The click holds a copy of the whole box, so it stays valid when the grid is built again.
  shop_button(p, item_info::game_text(1124), 162 + ox, 126 + oy, 7, Click{Click::Box{box}});
}

void draw_grid(ui::Painter& p, const Shop& shop, bool has_category, bool enhanced, std::vector<windows::Picture>& pictures) {
  const std::vector<ItemBox> boxes = has_category ? shown_boxes(shop) : std::vector<ItemBox>{};
  // Rounds up to full pages of nine: 9 boxes give 1 page and 10 give 2. No boxes still count as
  // one page of empty cells.
  const std::uint64_t pages = std::max<std::uint64_t>(1, (boxes.size() + 8) / 9);
  // A page number left over from a longer category shows the last page; shop.product_page itself
  // is not corrected here.
  const std::uint64_t page = std::min(shop.product_page, pages - 1);
  for (std::uint64_t j = 0; j < 9; ++j) {
    // Cells run row by row: j 5 is column 2 of row 1, shifted by 244 and 121.
    const float ox = 122.0f * static_cast<float>(j % 3), oy = 121.0f * static_cast<float>(j / 3);
    const std::uint64_t at = page * 9 + j;
    if (at < boxes.size()) draw_cell(p, boxes[at], ox, oy, enhanced, pictures);
    else p.image("InGameShop/ingame_itembox_logo.OZT", {128 + ox, 52 + oy, 57, 57}, 5);
  }
  if (shop.first_purchase_off != 0 && !boxes.empty())
    shop_text(p, i18n::fill_placeholders(i18n::tr("cashshop.first_purchase_first_off_off"), {{"first_off", shop.first_purchase_off}}),
              {227, 378, 330}, kLightYellow, ui::Justify::Centre, 7);
  image_button(p, "InGameShop/ingame_Bt_page_L.OZT", {231, 397, 20, 23}, Click{Click::ProductPage{-1}});
  image_button(p, "InGameShop/ingame_Bt_page_R.OZT", {307, 397, 20, 23}, Click{Click::ProductPage{1}});
  draw_page_numbers(p, 256, 404, 15, page + 1, pages, 274, 287);
}

// A wallet's balance, or none while it is unknown: before the server's first answer, or when the
// server sent something that is not a number. An unknown balance shows as an empty amount.
std::optional<double> known_balance(const Shop& shop, std::size_t kind) {
  if (!shop.wallets || std::isnan((*shop.wallets)[kind])) return std::nullopt;
  return (*shop.wallets)[kind];
}

// Wallet 1 is left out. A label and its amount share a line, one from the left edge and one from
// the right.
void draw_wallets(ui::Painter& p, const Shop& shop) {
  shop_text(p, i18n::fill_placeholders(i18n::tr("cashshop.my_a"), {{"a", "Tarn Gold"}}), {498, 50, 130}, kLightYellow, ui::Justify::Left, 7);
  const std::optional<double> gold = known_balance(shop, 0);
  shop_text(p, gold ? group_digits(*gold) : "", {548, 50, 74}, kLightYellow, ui::Justify::Right, 7);
  shop_text(p, item_info::game_text_fmt(2884, {""}), {498, 65, 130}, kLightYellow, ui::Justify::Left, 7);
  std::string skrimbit;
  // One decimal, cut and not rounded, so 12.34 reads 12.3.
  if (const std::optional<double> amount = known_balance(shop, 2))
    skrimbit = group_digits(*amount) + "." + std::to_string(first_decimal(*amount));
  shop_text(p, skrimbit, {548, 65, 74}, kLightYellow, ui::Justify::Right, 7);
  p.image_part("InGameShop/Ingame_Shopback.OZJ", {487, 77, 73, 15}, {12, 300, 85, 315}, 5);
  p.image_part("InGameShop/Ingame_Shopback.OZJ", {560, 77, 72, 15}, {12, 330, 84, 345}, 5);
  image_button(p, "InGameShop/ingame_Bt_Reset.OZT", {573, 94, 25, 25}, Click{Click::Points{}});
  p.image_stretched("InGameShop/ingame_banner.OZJ", {482, 133, 153, 63}, 5);
}

void draw_storage(ui::Painter& p, const Shop& shop) {
  p.image("InGameShop/ingame_Tab01.OZT", {486, 208, 49, 20}, 5);
  shop_text(p, item_info::game_text(2888), {486, 213, 49}, kWhite, ui::Justify::Centre, 7);
  shop_text(p, item_info::game_text(2951), {492, 233, 96}, kWhite, ui::Justify::Centre, 7, 1);
  shop_text(p, item_info::game_text(2952), {587, 233, 44}, kWhite, ui::Justify::Centre, 7, 1);
  const std::size_t rows = std::min<std::size_t>(shop.storage.size(), 9);
  // A row kept from a longer list moves to the last item: row 5 with three items highlights row 2.
  const std::uint64_t chosen = shop.storage.empty() ? 0 : std::min<std::uint64_t>(shop.storage_row, shop.storage.size() - 1);
  for (std::size_t i = 0; i < rows; ++i) {
    const float y = 248.0f + 13.0f * static_cast<float>(i);
    if (i == chosen) p.fill({490, y - 3, 137, 13}, kBrown, 5);
    const StoredItem& item = shop.storage[i];
    std::string name = product_name(shop.catalogue, item);
    // The amount is known only through the catalogue, and a single unit shows none.
    if (shop.catalogue)
      if (const Product* product = product_of(*shop.catalogue, item); product && product->amount >= 2)
        name += "(" + std::to_string(product->amount) + ")";
    shop_text(p, ellipsize(name, 0, 98), {490, y, 98}, kPale, ui::Justify::Left, 7);
    shop_text(p, "-", {592, y, 33}, kPale, ui::Justify::Right, 7);
    // A clear area above the texts takes the click for the whole row, gaps included.
    attach_click(p, p.fill({490, y - 3, 137, 13}, kClear, 8), Click{Click::StorageRow{i}});
  }
  p.image("InGameShop/IGS_Storage_Page.OZT", {518, 366, 80, 30}, 5);
  image_button(p, "InGameShop/IGS_Storage_Page_Left.OZT", {500, 369, 20, 22}, Click{Click::StoragePage{-1}});
  image_button(p, "InGameShop/IGS_Storage_Page_Right.OZT", {596, 369, 20, 22}, Click{Click::StoragePage{1}});
  // These are the numbers from the storage header, so they read 0 / 0 before the first one
  // arrives.
  draw_page_numbers(p, 530, 376, 20, shop.storage_page, shop.storage_pages, 553, 566);
  shop_button(p, item_info::game_text(2887), 572, 396, 7, Click{Click::Use{}});
}

// Without a catalogue, or with no product in a category, the tabs are left out and the grid shows
// nine empty cells; wallets and storage are drawn regardless.
void draw_window(ui::Painter& p, const Shop& shop, const canvas::Stats* hero, bool enhanced, std::vector<windows::Picture>& pictures) {
  p.image_stretched("InGameShop/Ingame_Shopback.OZJ", {0, 0, 640, 429}, 4);
  // The window takes the pointer, so clicks on it never reach the world.
  p.commands.entity(p.fill({0, 0, 640, 429}, kClear, 4)).insert(engine::Pickable{});
  p.image_part("InGameShop/ingame_Tab_Up.OZT", {95, 0, 76, 23}, {0, 23, 76, 46}, 6);
  shop_text(p, item_info::game_text(2890), {95, 6, 76}, kWhite, ui::Justify::Centre, 7, 1);
  shop_text(p, hero ? hero->name : "", {498, 23, 122}, kWhite, ui::Justify::Centre, 7, 1);
  // Leaving goes through the pane's Close and not through a Click.
  p.commands.entity(p.picture_button("newui_exit_00.OZT", {484, 392, 36, 29}, std::nullopt, 7)).insert(ui::Close{"cashshop"});
  const auto categories = shop_categories(shop.catalogue);
  const auto selected = selected_category(shop);
  if (selected) draw_categories(p, categories, *selected);
  draw_grid(p, shop, selected.has_value(), enhanced, pictures);
  draw_wallets(p, shop);
  draw_storage(p, shop);
}

}  // namespace

// The font number must be the one given to shop_text, or the measured width belongs to the other
// face.
float shop_text_width(std::string_view text, int font) {
  return canvas::text_width(text, font == 1 ? canvas::WrapFont::Bold : canvas::WrapFont::Regular);
}

// Text that fits comes back unchanged. Otherwise it is cut from the end until the rest and the
// dots fit together, and when nothing fits the result is the dots alone.
std::string ellipsize(std::string_view text, int font, float width) {
  if (shop_text_width(text, font) <= width) return std::string(text);
  std::string_view rest = text;
  while (!rest.empty()) {
    do rest.remove_suffix(1);
    while (!rest.empty() && (static_cast<unsigned char>(rest.back()) & 0xC0) == 0x80);
    if (shop_text_width(std::string(rest) + "...", font) <= width) break;
  }
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  return std::string(rest) + "...";
}

// The Button makes the entity pressable, and the Click on the same entity tells what the press
// means.
void attach_click(ui::Painter& p, engine::Entity e, Click click) { p.commands.entity(e).insert(engine::Button{}, std::move(click)); }

// Without its picture a button is the toolkit's plain box, which still takes the click.
void image_button(ui::Painter& p, std::string_view file, ui::Rect rect, Click click) {
  // The source has the size of the target, so the picture is taken from its top left corner
  // without scaling.
  attach_click(p, p.picture_button(file, rect, ui::Source{0, 0, rect.w, rect.h}, 6), std::move(click));
}

// The label lies one layer above the picture, while the click belongs to the picture.
void shop_button(ui::Painter& p, std::string_view label, float x, float y, std::int32_t layer, Click click) {
  const engine::Entity e = p.picture_button("InGameShop/ingame_Bt03.OZT", {x, y, 52, 26}, ui::Source{0, 0, 52, 26}, layer);
  shop_text(p, std::string(label), {x, y + 8, 52}, kWhite, ui::Justify::Centre, layer + 1);
  attach_click(p, e, std::move(click));
}

engine::Entity shop_text(ui::Painter& p, std::string text, ui::At at, engine::Color colour, ui::Justify justify, std::int32_t layer, int font) {
  const engine::Entity e = font == 1 ? p.text(std::move(text), at, colour, justify, layer) : p.plain_text(std::move(text), at, colour, justify, layer);
  // Wrapping is off, so text that is too long runs past its box; callers with free text shorten it
  // with ellipsize first.
  p.commands.entity(e).insert(engine::TextLayout{ui::engine_justify(justify), engine::LineBreak::NoWrap});
  return e;
}

// Either paints a flat card and returns nothing, or paints nothing and returns a Picture for the
// caller to publish.
std::optional<windows::Picture> draw_box_icon(ui::Painter& p, const items::Item& item, float x0, float y0, float x1, float y1,
                                              std::int32_t layer, bool sparkle) {
  // Leaves 7 above and below the card: a grid icon from 51 to 109 is 58 high, which gives a card
  // of 44.
  const float m = y1 - y0 - 14.0f, cx = (x0 + x1) / 2.0f;
  if (item.group == 14 && (item.index == 162 || item.index == 163)) {
    const std::string_view file = item.index == 162 ? "tarn_backpack.OZJ" : "tarn_vault.OZJ";
    // Keeps the 60 to 84 shape of the source, so a height of 44 gives a width of about 31.
    const float w = 60.0f * m / 84.0f;
    p.image_part(file, {cx - w / 2.0f, y0 + 7, w, m}, {0, 0, 60, 84}, layer);
    static std::atomic<bool> logged[2];
    // The icon is painted again on each redraw; the flag for its index limits the log to one line
    // per card in a run.
    if (!logged[item.index - 162].exchange(true))
      ORV_LOG(info, kLog, "cashshop: painted card {} for {}/{}", file, item.group, item.index);
    return std::nullopt;
  }
  if (item.group == 13 && item.index == 44) {
    const float w = 20.0f * m / 28.0f;
    const ui::Rect card{cx - w / 2.0f, y0 + 7, w, m};
    p.image_part("newui_statusicon.OZJ", card, {0, 112, 20, 140}, layer);
    if (sparkle) {
      twinkling_fill(p, card, {255, 215, 90}, 120, 1.3f, 0, false, layer + 1);
      // 1 for a grid icon 58 high, so the sparkles grow with a larger icon.
      const float s = (y1 - y0) / 58.0f, cy = (y0 + y1) / 2.0f;
      for (const Sparkle& k : kSparkles) {
        const float x = cx + k.dx * s, y = cy + k.dy * s, l = k.r * s;
        // A sparkle is a flat bar, an upright bar and a small core. They share speed and phase and
        // so flash as one.
        twinkling_fill(p, {x - l, y - 0.5f, 2 * l, 1}, {255, 240, 170}, 255, k.speed, k.phase, true, layer + 2);
        twinkling_fill(p, {x - 0.5f, y - l, 1, 2 * l}, {255, 240, 170}, 255, k.speed, k.phase, true, layer + 2);
        twinkling_fill(p, {x - 1, y - 1, 2, 2}, {255, 255, 235}, 255, k.speed, k.phase, true, layer + 2);
      }
    }
    return std::nullopt;
  }
  return windows::Picture{item, p.pane, x0, y0, x1, y1};
}

// Draws nothing when neither the panes, the shop nor the looks option changed since the last draw.
void draw_cash_shop(engine::World& world) {
  DrawMemo& memo = world.local<DrawMemo>();
  const auto* menu = world.get_resource<menu::MenuOptions>();
  const bool enhanced = menu ? menu->enhanced_looks : true;
  if (memo.drawn && !world.resource_changed<ui::Panes>() && !world.resource_changed<Shop>() && memo.enhanced == enhanced) return;
  const Shop* shop = world.get_resource<Shop>();
  const ui::Panes* panes = world.get_resource<ui::Panes>();
  if (!shop || !panes) return;
  // Noted only once both resources exist, so a call that came too early does not count as drawn
  // and the next one tries again.
  memo = {true, enhanced};
  const auto* bold = world.get_resource<canvas::BoldFont>();
  const engine::text::FontId font = bold ? bold->font : engine::text::kDefaultFont;
  const canvas::Stats* hero = world.get_resource<canvas::Stats>();
  std::vector<windows::Picture> grid, popup;
  {
    ui::Painter p = ui::Painter::begin(world, font, "cashshop");
    if (panes->is_open("cashshop")) draw_window(p, *shop, hero, enhanced, grid);
  }
  {
    ui::Painter p = ui::Painter::begin(world, font, "cashshop_box");
    // Only the top of the stack is drawn. The boxes below stay in Shop and show again when they
    // become the last.
    if (!shop->boxes.empty())
      if (auto picture = draw_shop_box(p, shop->boxes.back(), *shop, hero ? *hero : canvas::Stats{}, enhanced)) popup.push_back(*picture);
  }
  // The picture list is shared with other panes, so their rows are kept and only those of the two
  // shop panes are replaced, the grid's before the popup's.
  std::vector<windows::Picture> rows;
  if (const auto* pictures = world.get_resource<windows::Pictures>())
    for (const windows::Picture& row : pictures->entries)
      if (row.pane != "cashshop" && row.pane != "cashshop_box") rows.push_back(row);
  rows.insert(rows.end(), grid.begin(), grid.end());
  rows.insert(rows.end(), popup.begin(), popup.end());
  const auto* pictures = world.get_resource<windows::Pictures>();
  // Written only when the rows differ, so a redraw with the same items leaves the resource alone.
  if (!pictures || !windows::item_rows_equal(pictures->entries, rows)) world.insert_resource(windows::Pictures{std::move(rows)});
}

}  // namespace orv::cashshop
