/*
 * Draws the shop's popups and scrolls the lists of the package popup. draw_shop_box takes size and
 * corner from shop_box_size and shop_box_corner, lays a dimmer and calls the drawer for the box's
 * kind, which attaches the clicks and may give back an item picture. scroll_shop_box works from
 * the same corner and description lines and writes the offsets in Shop that draw_package reads, so
 * a change to a list's place or row count belongs in both. A box's payload must be the type its
 * kind implies, since std::get throws on a mismatch.
 */
#include "canvas/text_metrics.hpp"
#include "cashshop/catalogue.hpp"
#include "cashshop/item_boxes.hpp"
#include "cashshop/window.hpp"
#include "engine/input/events.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/interaction.hpp"
#include "i18n/text_table.hpp"
#include "inventory/item_desc.hpp"
#include "item_info/game_text.hpp"
#include "items/item_def.hpp"
#include "ui/widgets.hpp"
#include "ui/window_env.hpp"

#include <algorithm>

namespace orv::cashshop {
namespace {

const engine::Color kNameYellow = engine::Color::srgb_u8(255, 255, 0);
const engine::Color kNameGold = engine::Color::srgb_u8(247, 186, 0);
const engine::Color kTrack = engine::Color::srgba_u8(255, 255, 255, 40);
const engine::Color kThumb = engine::Color::srgba_u8(255, 230, 210, 200);
const engine::Color kDimmer = engine::Color::srgba_u8(0, 0, 0, 128);

std::vector<std::string> wrap(std::string_view text, float width) { return canvas::wrap_text(text, canvas::WrapFont::Regular, width); }

// Draws at most `most` lines starting at line `from`, 13 units apart; a start past the end draws
// nothing.
void draw_lines(ui::Painter& p, const std::vector<DescLine>& lines, std::uint64_t from, std::size_t most, float x, float y, float w) {
  for (std::size_t i = 0; i < most && from + i < lines.size(); ++i)
    shop_text(p, lines[from + i].text, {x, y + 13.0f * static_cast<float>(i), w}, lines[from + i].colour, ui::Justify::Left, 43);
}

void scroll_bar(ui::Painter& p, float x, float y, float track, float thumb_y, float thumb_h) {
  p.fill({x, y, 2, track}, kTrack, 43);
  p.fill({x, thumb_y, 2, thumb_h}, kThumb, 44);
}

void ok_cancel(ui::Painter& p, std::uint32_t ok_text, float ok_x, float cancel_x, float y) {
  shop_button(p, item_info::game_text(ok_text), ok_x, y, 43, Click{Click::Ok{}});
  shop_button(p, item_info::game_text(229), cancel_x, y, 43, Click{Click::Cancel{}});
}

// Has two layouts: a box with sizes gets a 4-line description above a 3-row size list, one without
// gets a 7-line description alone. The list places and row counts are repeated in scroll_shop_box.
std::optional<windows::Picture> draw_package(ui::Painter& p, const ItemBox& b, const Shop& shop, const canvas::Stats& hero, bool enhanced,
                                             float x0, float y0, float w, float h) {
  if (!b.sizes.empty()) {
    // A pick beyond the list falls back to the last size. The subtraction needs the check above
    // that there is at least one.
    const std::uint64_t k = std::min<std::uint64_t>(shop.picked, b.sizes.size() - 1);
    // The icon, the description and the price at the bottom come from the picked size, while the
    // heading keeps the name of the whole box.
    const ItemBox s = size_as_box(b, k);
    p.image_stretched("InGameShop/ingame_pack_back03.OZT", {x0, y0, w, h}, 40);
    shop_text(p, item_info::game_text(2890), {x0, y0 + 10, w}, kWhite, ui::Justify::Centre, 43, 1);
    shop_text(p, ellipsize(b.name, 1, 205), {x0, y0 + 100, w}, kNameYellow, ui::Justify::Centre, 43, 1);
    auto picture = draw_box_icon(p, s.item, x0 + 60, y0 + 33, x0 + 156, y0 + 93, 42, enhanced);
    draw_lines(p, box_description_lines(s, hero), shop.lines_from, 4, x0 + 15, y0 + 118, 185);
    const std::uint64_t n = b.sizes.size();
    // Holds the first row back so that three rows stay filled: with 5 sizes it is at most 2, which
    // shows sizes 2, 3 and 4. With three or fewer it is 0.
    const std::uint64_t f = std::min<std::uint64_t>(n > 3 ? n - 3 : 0, shop.choices_from);
    for (std::uint64_t r = 0; r < 3 && f + r < n; ++r) {
      const float y = y0 + 180 + 33.0f * static_cast<float>(r);
      const BoxSize& size = b.sizes[f + r];
      if (f + r == k) p.fill({x0 + 20, y + 1, 168, 27}, kBrown, 42);
      // The check picture holds two states one above the other; the picked row takes the part
      // starting at 15, the others the part at 0.
      const float c = f + r == k ? 15.0f : 0.0f;
      p.image_part("InGameShop/ingame_pack_check.OZT", {x0 + 21, y + 6, 14, 14}, {0, c, 14, c + 14}, 43);
      shop_text(p, size_label(b, size), {x0 + 40, y + 5, 90}, kPale, ui::Justify::Left, 43, 1);
      shop_text(p, size_price(size), {x0 + 117, y + 5, 64}, kLightYellow, ui::Justify::Right, 43, 1);
      shop_text(p, ellipsize(size_note(b, size), 0, 141), {x0 + 40, y + 17, 141}, kPale, ui::Justify::Left, 43);
      // A clear area above the row's texts takes the click and carries the index in the whole
      // list, not the row on screen. It is as high as the row step of 33, so neighbouring areas
      // meet without a gap.
      attach_click(p, p.fill({x0 + 17, y - 3, 168, 33}, kClear, 44), Click{Click::Size{f + r}});
    }
    // The thumb is to the track as 3 rows are to n: with 5 sizes it is 60 of 100 units high, and
    // at the last start, 2, it begins at 40 and ends with the track.
    if (n > 3)
      scroll_bar(p, x0 + 190, y0 + 177, 100, y0 + 177 + static_cast<float>(f) * 100.0f / static_cast<float>(n), 300.0f / static_cast<float>(n));
    shop_text(p, group_digits(s.price), {x0 + 129, y0 + 288, 66}, kLightYellow, ui::Justify::Right, 43);
    ok_cancel(p, 1124, x0 + 26, x0 + 138, y0 + 309);
    return picture;
  }
  p.image_stretched("InGameShop/ingame_pack_back01.OZT", {x0, y0, w, h}, 40);
  shop_text(p, item_info::game_text(2890), {x0, y0 + 10, w}, kWhite, ui::Justify::Centre, 43, 1);
  shop_text(p, ellipsize(b.name, 1, 180), {x0, y0 + 100, w}, kNameGold, ui::Justify::Centre, 43, 1);
  const auto lines = box_description_lines(b, hero);
  draw_lines(p, lines, shop.lines_from, 7, x0 + 17, y0 + 124, 164);
  if (lines.size() > 7) {
    const auto n = static_cast<float>(lines.size());
    scroll_bar(p, x0 + 181, y0 + 124, 91, y0 + 124 + static_cast<float>(shop.lines_from) * 91.0f / n, 637.0f / n);
  }
  shop_text(p, group_digits(b.price), {x0 + 118, y0 + 229, 66}, kLightYellow, ui::Justify::Right, 43);
  ok_cancel(p, 1124, x0 + 18, x0 + 130, y0 + 253);
  return draw_box_icon(p, b.item, x0 + 50, y0 + 34, x0 + 146, y0 + 94, 42, enhanced);
}

void draw_confirm(ui::Painter& p, const ItemBox& b, float x0, float y0, float w, float h) {
  ui::draw_option_back(p, {x0, y0, w, h});
  p.image_stretched("InGameShop/ingame_Box.OZT", {x0 + 15, y0 + 58, 160, 41}, 42);
  shop_text(p, item_info::game_text(2896), {x0, y0 + 10, w}, kWhite, ui::Justify::Centre, 43, 1);
  // Widened by 20 on both sides, which gives a long sentence more room and keeps its centre on the
  // box's.
  shop_text(p, item_info::game_text(2897), {x0 - 20, y0 + 42, w + 40}, kWhite, ui::Justify::Centre, 43);
  // Cuts a line to 143 units, so a long name or price ends in the frame drawn behind these three
  // lines instead of running out of it.
  const auto gold_line = [&](std::string text, float y) { shop_text(p, ellipsize(text, 0, 143), {x0 + 25, y0 + y, 150}, kNameGold, ui::Justify::Left, 43); };
  gold_line(item_info::game_text_fmt(3037, {b.name}), 64);
  gold_line(item_info::game_text_fmt(3038, {shop_price_text(b.price, b.kind)}), 75);
  gold_line(item_info::game_text_fmt(3039, {"-"}), 86);
  const auto lines = wrap(item_info::game_text(2898), 150);
  for (std::size_t i = 0; i < lines.size(); ++i)
    shop_text(p, lines[i], {x0, y0 + 105 + 10.0f * static_cast<float>(i), w}, kWhite, ui::Justify::Centre, 43);
  ok_cancel(p, 228, x0 + 35, x0 + 105, y0 + 140);
}

std::optional<windows::Picture> draw_info(ui::Painter& p, const StoredItem& item, const Shop& shop, bool enhanced, float x0, float y0, float w,
                                          float h) {
  // Null without a catalogue or when product_of finds no entry. The popup still opens then, with
  // an amount of 1 and no item picture.
  const Product* product = shop.catalogue ? product_of(*shop.catalogue, item) : nullptr;
  p.image_stretched("InGameShop/ingame_Box_List_A.OZT", {x0, y0, w, h}, 40);
  shop_text(p, item_info::game_text(3049), {x0, y0 + 10, w}, kWhite, ui::Justify::Centre, 43, 1);
  shop_text(p, ellipsize(product_name(shop.catalogue, item), 1, 190), {x0, y0 + 100, w}, kNameYellow, ui::Justify::Centre, 43, 1);
  // An amount of 0 is shown as 1, as everywhere an amount is shown.
  const std::uint32_t amount = product ? std::max<std::uint32_t>(product->amount, 1) : 1;
  shop_text(p, item_info::game_text_fmt(3040, {amount}), {x0 + 30, y0 + 124, 150}, kWhite, ui::Justify::Left, 43);
  shop_text(p, item_info::game_text_fmt(3039, {"-"}), {x0 + 30, y0 + 140, 150}, kWhite, ui::Justify::Left, 43);
  ok_cancel(p, 228, x0 + 43, x0 + 115, y0 + 168);
  if (!product) return std::nullopt;
  return draw_box_icon(p, product->item, x0 + 56, y0 + 34, x0 + 153, y0 + 94, 42, enhanced);
}

// Splits the text into paragraphs at "##" and lines at "#", and keeps whole paragraphs while the
// result has at most 7 lines. Paragraphs of 3 and 3 lines make 7 with the blank line between them
// and both stay; with 3 and 4 the second is dropped.
std::vector<std::string> use_body(std::string_view text) {
  std::vector<std::string> out;
  bool first = true;
  while (true) {
    const auto cut = text.find("##");
    std::string paragraph(text.substr(0, cut));
    std::replace(paragraph.begin(), paragraph.end(), '#', '\n');
    std::vector<std::string> lines;
    std::string_view rest = paragraph;
    while (true) {
      const auto nl = rest.find('\n');
      // An empty stretch between two breaks still gives one empty line, because wrap_text returns
      // at least one line per paragraph.
      for (auto& l : wrap(rest.substr(0, nl), 150)) lines.push_back(std::move(l));
      if (nl == std::string_view::npos) break;
      rest.remove_prefix(nl + 1);
    }
    const std::size_t total = out.size() + (first ? 0 : 1) + lines.size();
    // Ends the text here, so a shorter paragraph further on is not pulled up into the gap. If the
    // first one alone is longer than 7 lines, the result is empty.
    if (total > 7) break;
    if (!first) out.emplace_back();
    out.insert(out.end(), lines.begin(), lines.end());
    first = false;
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 2);
  }
  return out;
}

void draw_use(ui::Painter& p, const StoredItem& item, const Shop& shop, float x0, float y0, float w, float h) {
  ui::draw_option_back(p, {x0, y0, w, h});
  shop_text(p, item_info::game_text(2922), {x0, y0 + 10, w}, kWhite, ui::Justify::Centre, 43, 1);
  const auto lines = use_body(item_info::game_text_fmt(2923, {product_name(shop.catalogue, item)}));
  for (std::size_t i = 0; i < lines.size(); ++i)
    shop_text(p, lines[i], {x0 + 20, y0 + 50 + 12.0f * static_cast<float>(i), 170}, kWhite, ui::Justify::Left, 43);
  ok_cancel(p, 228, x0 + 33, x0 + 105, y0 + 140);
}

void draw_notice(ui::Painter& p, const Notice& notice, float x0, float y0, float w, float h) {
  ui::draw_option_back(p, {x0, y0, w, h});
  shop_text(p, notice.title, {x0, y0 + 10, w}, kWhite, ui::Justify::Centre, 43, 1);
  const auto lines = wrap_notice_text(notice.message);
  // Lowers a short message by 5 units for each line it has fewer than three, so one line sits 10
  // units lower.
  const float lift = 5.0f * static_cast<float>(lines.size() < 3 ? 3 - lines.size() : 0);
  for (std::size_t i = 0; i < lines.size(); ++i)
    shop_text(p, lines[i], {x0 + 10, y0 + 40 + lift + 12.0f * static_cast<float>(i), 170}, kWhite, ui::Justify::Centre, 43);
  // Placed from the bottom edge, so the button moves down with a box that grows for a long
  // message.
  shop_button(p, item_info::game_text(228), x0 + 69, y0 + h - 31, 43, Click{Click::Ok{}});
}

}  // namespace

// Adds a bonus by level to the durability of the item's definition, or to 0 if it has none. A base
// of 40 at level 9 gives 40 + 14 = 54.
std::uint8_t max_durability(const items::Item& item) {
  static constexpr std::uint32_t kInc[] = {0, 1, 2, 3, 4, 6, 8, 10, 12, 14, 17, 21, 26, 32, 39, 47};
  std::uint32_t inc = 0;
  if (item.level < 16) {
    inc = kInc[item.level];
  } else {
    inc = kInc[15];
    // Past the table each level adds 8, so level 17 has 47 + 16 = 63.
    for (std::uint32_t t = 15; t < item.level; ++t) inc += 8;
  }
  const auto def = items::item_def(item.group, item.index);
  // The cap is applied to the 32-bit sum; narrowing first would turn 260 into 4.
  return static_cast<std::uint8_t>(std::min<std::uint32_t>((def ? def->durability : 0) + inc, 255));
}

// Builds the description in a fixed order: contents, tags, a sentence for certain items, then the
// item's own rows. Lines come out already wrapped, each with its paragraph's colour, so their
// number is what the scroll limits count.
std::vector<DescLine> box_description_lines(const ItemBox& box, const canvas::Stats& hero) {
  std::vector<DescLine> out;
  const auto add = [&](std::string_view text, engine::Color colour) {
    for (auto& l : wrap(text, 158)) out.push_back({std::move(l), colour});
  };
  // Left out when the only entry would just repeat the box's name.
  if (!(box.contents.size() == 1 && box.contents[0] == box.name))
    for (const std::string& c : box.contents) add(c, kPale);
  for (const std::string& t : box.tags) add(t, line_colour(t));
  if (box.item.group == 13 && box.item.index == 44) add(i18n::tr("cashshop.boosts_all_your_characters"), kPale);
  else if (box.item.group == 14 && box.item.index == 162)
    add(i18n::fill_placeholders(i18n::tr("cashshop.adds_32_slots_to_your"), {{"BACKPACK_MAX", 4}}), kPale);
  else if (box.item.group == 14 && box.item.index == 163) add(i18n::tr("cashshop.adds_a_second_vault_window"), kPale);
  // Describes a copy at full durability, as a new item, and leaves the box's item as it is.
  items::Item fresh = box.item;
  fresh.durability = max_durability(fresh);
  for (const auto& row : inventory::item_description(fresh, hero, inventory::DescContext{}, {}, false, {}))
    if (!row.text.empty()) add(row.text, kPale);
  return out;
}

std::pair<float, float> shop_box_size(const ShopBox& box) {
  switch (box.kind) {
    case ShopBox::Kind::Package: return std::get<ItemBox>(box.payload).sizes.empty() ? std::pair{198.0f, 291.0f} : std::pair{215.0f, 346.0f};
    case ShopBox::Kind::Confirm: return {190, 179};
    case ShopBox::Kind::Info: return {210, 202};
    case ShopBox::Kind::Use: return {190, 179};
    case ShopBox::Kind::Notice: {
      const std::size_t n = wrap_notice_text(std::get<Notice>(box.payload).message).size();
      // Room for three lines is included; each further one adds 10, so five lines make 129.
      return {190, 109.0f + 10.0f * static_cast<float>(n > 3 ? n - 3 : 0)};
    }
  }
  return {190, 179};
}

std::pair<float, float> shop_box_corner(const ShopBox& box) {
  // A fixed corner, so a longer notice grows downwards only, while the other kinds are centred
  // around (320, 214).
  if (box.kind == ShopBox::Kind::Notice) return {225, 160};
  const auto [w, h] = shop_box_size(box);
  // Rounding the halves down keeps the corner on whole units: a box of 215 by 346 starts at (213,
  // 41).
  return {320.0f - std::floor(w / 2.0f), 214.0f - std::floor(h / 2.0f)};
}

// A "#" breaks the line and "##" leaves a blank one. Both the notice's height and its drawing use
// these lines, and the width of 170 is that of the text area in draw_notice.
std::vector<std::string> wrap_notice_text(std::string_view text) {
  std::string broken(text);
  std::replace(broken.begin(), broken.end(), '#', '\n');
  return wrap(broken, 170);
}

// Moves one step per call however far the wheel turned, towards the start for a positive value.
// The result is held in 0..max, so an offset left over from a longer list is pulled back: 9 with
// max 5 gives 5.
std::uint64_t wheel_step(std::uint64_t current, std::uint64_t max, float wheel) {
  // The cap keeps the value within the signed type, which is needed so that a step below 0 becomes
  // -1 and is clamped, not wrapped round to a huge number.
  std::int64_t next = static_cast<std::int64_t>(std::min<std::uint64_t>(current, 1ull << 40));
  if (wheel > 0) --next;
  else if (wheel < 0) ++next;
  return static_cast<std::uint64_t>(std::clamp<std::int64_t>(next, 0, static_cast<std::int64_t>(std::min<std::uint64_t>(max, 1ull << 40))));
}

std::optional<windows::Picture> draw_shop_box(ui::Painter& p, const ShopBox& box, const Shop& shop, const canvas::Stats& hero, bool enhanced) {
  const auto [w, h] = shop_box_size(box);
  const auto [x0, y0] = shop_box_corner(box);
  // While a popup is up it takes every click: the window behind does not react.
  p.commands.entity(p.fill({-2000, -2000, 5000, 5000}, kDimmer, 39)).insert(engine::Pickable{});
  switch (box.kind) {
    case ShopBox::Kind::Package: return draw_package(p, std::get<ItemBox>(box.payload), shop, hero, enhanced, x0, y0, w, h);
    case ShopBox::Kind::Confirm: draw_confirm(p, std::get<ItemBox>(box.payload), x0, y0, w, h); break;
    case ShopBox::Kind::Info: return draw_info(p, std::get<StoredItem>(box.payload), shop, enhanced, x0, y0, w, h);
    case ShopBox::Kind::Use: draw_use(p, std::get<StoredItem>(box.payload), shop, x0, y0, w, h); break;
    case ShopBox::Kind::Notice: draw_notice(p, std::get<Notice>(box.payload), x0, y0, w, h); break;
  }
  return std::nullopt;
}

void scroll_shop_box(engine::World& world) {
  float wheel = 0.0f;
  // Turns are added up first, so opposite ones within a read cancel out.
  for (const engine::MouseWheel& w : world.read<engine::MouseWheel>()) wheel += w.y;
  const Shop* shop = world.get_resource<Shop>();
  // Only the last box in the list scrolls, and only if it is a package; the ones beneath it stay
  // put.
  if (wheel == 0.0f || !shop || shop->boxes.empty() || shop->boxes.back().kind != ShopBox::Kind::Package) return;
  const auto at = ui::pointer_canvas_pos(world);
  if (!at || at->y >= 429.0f) return;
  const ShopBox& top = shop->boxes.back();
  const ItemBox& b = std::get<ItemBox>(top.payload);
  const auto [x0, y0] = shop_box_corner(top);
  const float x = at->x, y = at->y;
  const auto inside = [&](float l, float t, float r, float bottom) { return x >= l && x <= r && y >= t && y <= bottom; };
  const canvas::Stats* hero = world.get_resource<canvas::Stats>();
  // Default stats for the line count when the world holds none.
  const canvas::Stats none;
  // Points to the offset of the list under the pointer; it stays null when the pointer is over
  // neither list, and nothing scrolls.
  std::uint64_t Shop::*field = nullptr;
  std::uint64_t max = 0;
  if (!b.sizes.empty()) {
    if (inside(x0 + 17, y0 + 177, x0 + 197, y0 + 277)) {
      field = &Shop::choices_from;
      // The highest start that still fills the three rows, the same limit as in draw_package.
      max = b.sizes.size() > 3 ? b.sizes.size() - 3 : 0;
    } else if (inside(x0 + 15, y0 + 118, x0 + 200, y0 + 170)) {
      field = &Shop::lines_from;
      const auto n = box_description_lines(size_as_box(b, shop->picked), hero ? *hero : none).size();
      max = n > 4 ? n - 4 : 0;
    }
  } else if (inside(x0 + 17, y0 + 124, x0 + 181, y0 + 215)) {
    field = &Shop::lines_from;
    const auto n = box_description_lines(b, hero ? *hero : none).size();
    max = n > 7 ? n - 7 : 0;
  }
  if (!field) return;
  // Shop is taken for writing only when the offset really moves, so turning the wheel at either
  // end of a list writes and logs nothing.
  const std::uint64_t next = wheel_step(shop->*field, max, wheel);
  if (next == shop->*field) return;
  world.resource_mut<Shop>().*field = next;
  if (field == &Shop::choices_from) ORV_LOG(info, kLog, "cashshop: choices from {}", next);
  else ORV_LOG(info, kLog, "cashshop: list from line {}", next);
}

}  // namespace orv::cashshop
