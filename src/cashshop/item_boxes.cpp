/*
 * Turns the flat product list of the catalogue into the boxes of one currency's grid and formats
 * their prices, savings and size texts. shown_boxes settles the category and hands the catalogue
 * to build_item_boxes, which groups by id, merges boxes of one plain item, then sorts the sizes
 * and takes the headline from the first. size_as_box, size_label and size_note later work on a
 * finished box and one of its sizes. The functions keep no state between calls, so a result is as
 * current as the arguments given.
 */
#include "cashshop/item_boxes.hpp"

#include "i18n/text_table.hpp"
#include "items/item_names.hpp"
#include "shell/text.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace orv::cashshop {
namespace {

std::string display_name(const items::Item& item) { return items::item_display_name(item).text; }

// The largest amount that goes unmarked is above: with above 1, amount 1 gives the bare name and
// amount 10 adds " x10".
std::string with_amount(const items::Item& item, std::uint32_t amount, std::uint32_t above) {
  std::string name = display_name(item);
  if (amount > above) name += " x" + std::to_string(amount);
  return name;
}

std::uint32_t days_of(const items::Item& item) { return is_timed_item(item) ? timed_days(item.level) : 0; }

// An amount of 0 counts as 1, so such a product can serve as the single unit that size_note
// compares with.
BoxSize size_of(const Product& p) {
  return {p.id, std::max<std::uint32_t>(p.amount, 1), p.package, p.price, p.list_price, p.item};
}

// Days come first, then amount, then price. Plain items count as 0 days, so among themselves the
// amount decides.
bool size_before(const BoxSize& a, const BoxSize& b) {
  const std::uint32_t da = days_of(a.item), db = days_of(b.item);
  if (da != db) return da < db;
  if (a.amount != b.amount) return a.amount < b.amount;
  return a.price < b.price;
}

}  // namespace

std::string_view currency_name(std::uint64_t kind) {
  switch (kind) {
    case 0: return "Tarn Gold";
    case 2: return "Skrimbit";
    default: return "";
  }
}

// The code goes into buy_request. Kind 2 gets 0, the same as an unknown kind.
std::uint32_t buy_code(std::uint64_t kind) { return kind == 0 ? 508 : kind == 1 ? 509 : 0; }

// An item not listed here counts as plain: its level is not read as days, and single products of
// it may merge in build_item_boxes.
bool is_timed_item(const items::Item& item) {
  if (item.group == 13) return item.index == 44 || item.index == 125 || item.index == 145;
  if (item.group == 14) return (item.index >= 72 && item.index <= 77) || item.index == 171;
  return false;
}

// Codes from 3 up all give 30 days. The result is never 0, so callers divide by it without a
// check.
std::uint32_t timed_days(std::uint8_t code) {
  switch (code) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 7;
    default: return 30;
  }
}

// The negated test also sends NaN to 0, and the upper limit is checked before the cast because
// casting a double out of range is undefined. Callers rely on the 0 for negative savings, which
// they read as no saving.
std::uint32_t round_u32(double x) {
  if (!(x > 0.0)) return 0;
  const double r = std::round(x);
  return r >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(r);
}

// Cuts instead of rounding, to agree with group_digits: 9.99 gives floor(99.9) = 99 and so 9,
// which reads as 9.9 and not as 9 followed by 10.
std::uint32_t first_decimal(double x) {
  if (!(x > 0.0) || !(x < 1e15)) return 0;
  return static_cast<std::uint32_t>(std::fmod(std::floor(x * 10.0), 10.0));
}

// 1.8e19 lies a little below 2 to the 64th, so larger values become the maximum before the cast
// could overflow.
std::string group_digits(double x) {
  const double whole = x > 0.0 ? std::floor(x) : 0.0;
  return shell::grouped_digits(whole >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(whole));
}

std::string shop_price_text(double amount, std::uint64_t kind) {
  return group_digits(amount) + " " + std::string(currency_name(kind));
}

// List price 2000 and price 1500 give 500 * 100 / 2000 = 25. The early return also covers a list
// price of 0, so the division has a divisor above 0.
std::uint32_t discount_percent(std::uint32_t list_price, std::uint32_t price) {
  if (list_price <= price) return 0;
  return round_u32((static_cast<double>(list_price) - price) * 100.0 / list_price);
}

// A box stands where its first product stood in the catalogue. For example, ids 5 and 6 hold
// amounts 10 and 1 of one plain item, untagged and with a package: step 1 makes two boxes, step 2
// folds id 6 into the box of id 5, and step 3 sorts the sizes to 1 and 10, so the headline becomes
// id 6.
std::vector<ItemBox> build_item_boxes(std::span<const Product> catalogue, std::uint64_t kind) {
  // Every step looks up what it needs by key: the catalogue comes from the web front and may be
  // long, and the grid is built again on every redraw and page.
  const auto kind_key = [](const items::Item& i) {
    // Group from bit 24, index from bit 8, level in the low byte: group 13, index 44, level 0
    // gives 0x0D002C00. The level is part of the key, so plain items of different levels do not
    // merge.
    return static_cast<std::uint32_t>(i.group) << 24 | static_cast<std::uint32_t>(i.index) << 8 | i.level;
  };
  // The first one-day product of each timed item, whose price the per-day saving compares with.
  std::unordered_map<std::uint32_t, std::uint32_t> one_day_price;
  // This needs a pass of its own, because the one-day product may stand after the longer ones in
  // the catalogue.
  for (const Product& q : catalogue)
    if (q.kind == kind && is_timed_item(q.item) && q.item.level == 0) one_day_price.try_emplace(kind_key(q.item), q.price);

  // Step 1: one box per product id.
  std::vector<ItemBox> boxes;
  // Holds places and not pointers, since boxes moves its elements when it grows.
  std::unordered_map<std::uint32_t, std::size_t> box_of_id;
  for (const Product& p : catalogue) {
    if (p.kind != kind) continue;
    const std::uint32_t amount = std::max<std::uint32_t>(p.amount, 1);
    const std::string shown = with_amount(p.item, amount, 1);
    // The first product of an id has already set the name, tags and headline; later ones add a
    // content line or a size.
    if (const auto same = box_of_id.find(p.id); same != box_of_id.end()) {
      ItemBox& b = boxes[same->second];
      if (p.flag) b.contents.push_back(shown);
      else b.sizes.push_back(size_of(p));
      continue;
    }
    ItemBox b;
    b.name = p.name;
    b.contents = {shown};
    b.tags = p.tags;
    b.sizes = {size_of(p)};
    b.item = p.item;
    b.kind = kind;
    b.id = p.id;
    b.price = p.price;
    b.list_price = p.list_price;
    // Package 0 keeps the box out of the merging in step 2.
    b.package = p.flag ? 0 : p.package;
    if (is_timed_item(p.item) && p.item.level != 0) {
      items::Item day = p.item;
      // The key holds the level, so the lookup needs the same item with the one-day code 0.
      day.level = 0;
      if (const auto one_day = one_day_price.find(kind_key(day)); one_day != one_day_price.end() && one_day->second != 0) {
        // 30 days at 1500 against one day at 100: 1500 / 30 = 50 a day, a saving of 50 percent.
        const double u = static_cast<double>(p.price) / timed_days(p.item.level);
        b.per_day = round_u32(u);
        b.save = round_u32(100.0 * (1.0 - u / one_day->second));
        b.has_per_day = true;
      }
    }
    box_of_id.emplace(p.id, boxes.size());
    boxes.push_back(std::move(b));
  }
  // Step 2: single products of one plain item join the first box of that item that has no size of
  // their amount yet. Boxes only ever gain amounts, so for each item and amount a cursor walks the
  // item's boxes once.
  std::vector<ItemBox> out;
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> open_boxes;  // item -> boxes of out
  std::vector<std::unordered_set<std::uint32_t>> amounts;                  // per box of out
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> cursor;   // (item, amount) -> place in open_boxes
  // Applies to both sides of a merge: the box that joins and the box that takes it in.
  const auto joinable = [](const ItemBox& f) { return f.tags.empty() && f.package != 0 && !is_timed_item(f.item); };
  for (ItemBox& b : boxes) {
    const std::uint32_t key = kind_key(b.item);
    if (b.sizes.size() == 1 && joinable(b)) {
      const std::uint32_t amount = b.sizes[0].amount;
      const std::vector<std::size_t>& candidates = open_boxes[key];
      std::size_t& at = cursor[{key, amount}];
      while (at < candidates.size() && amounts[candidates[at]].contains(amount)) ++at;
      // The cursor stays on this box. Its amount is recorded below, so the next product of the
      // same item and amount steps past it.
      if (at < candidates.size()) {
        ItemBox& into = out[candidates[at]];
        into.sizes.push_back(b.sizes[0]);
        // The box now spans several amounts, so the item's own name replaces the name of its first
        // product.
        into.name = display_name(into.item);
        amounts[candidates[at]].insert(amount);
        continue;
      }
    }
    std::unordered_set<std::uint32_t> own;
    for (const BoxSize& size : b.sizes) own.insert(size.amount);
    if (joinable(b)) open_boxes[key].push_back(out.size());
    // amounts and out grow together, since one index addresses both.
    amounts.push_back(std::move(own));
    out.push_back(std::move(b));
  }
  // Step 3: sizes sorted, the headline from the first.
  for (ItemBox& b : out) {
    // A single size is no choice, so the list is emptied and the headline of step 1 stays, with
    // its per-day value.
    if (b.sizes.size() < 2) {
      b.sizes.clear();
      continue;
    }
    // Stable, so sizes that tie on days, amount and price keep the order they were added in.
    std::stable_sort(b.sizes.begin(), b.sizes.end(), size_before);
    const BoxSize& first = b.sizes.front();
    b.id = first.id;
    b.package = first.package;
    b.price = first.price;
    b.list_price = first.list_price;
    b.item = first.item;
    // The per-day value belonged to the first product found; with several sizes, size_note works
    // it out for each one.
    b.has_per_day = false;
    b.contents = {b.name};
  }
  return out;
}

// An index past the end takes the last size, and a box without sizes comes back unchanged. The
// result has no sizes of its own.
ItemBox size_as_box(const ItemBox& box, std::uint64_t index) {
  if (box.sizes.empty()) return box;
  const BoxSize& s = box.sizes[std::min<std::uint64_t>(index, box.sizes.size() - 1)];
  ItemBox b;
  b.name = with_amount(s.item, s.amount, 1);
  b.contents = {b.name};
  b.tags = box.tags;
  b.item = s.item;
  b.kind = box.kind;
  b.id = s.id;
  b.package = s.package;
  b.price = s.price;
  b.list_price = s.list_price;
  return b;
}

// One amount above 1 is enough to label the whole box by count, so the single unit then reads as a
// count too.
std::string size_label(const ItemBox& box, const BoxSize& size) {
  if (is_timed_item(size.item)) return i18n::tr_plural("items.days", timed_days(size.item.level));
  if (std::any_of(box.sizes.begin(), box.sizes.end(), [](const BoxSize& s) { return s.amount > 1; }))
    return i18n::fill_placeholders(i18n::tr("cashshop.count_x"), {{"n", size.amount}});
  return display_name(size.item);
}

// Compares a size with the smallest unit in the same box. Amount 1 at 100 and amount 10 at 800
// give 80 each and a saving of 20 percent; a list price of 1600 on the larger one puts "-50%" in
// front.
std::string size_note(const ItemBox& box, const BoxSize& size) {
  std::string note;
  if (is_timed_item(size.item)) {
    // Without a one-day size in the box, a longer duration gets no per-day note.
    const auto base = std::find_if(box.sizes.begin(), box.sizes.end(),
                                   [](const BoxSize& s) { return is_timed_item(s.item) && s.item.level == 0; });
    if (base != box.sizes.end() && size.item.level != 0 && base->price != 0) {
      const double u = static_cast<double>(size.price) / timed_days(size.item.level);
      const std::uint32_t save = round_u32(100.0 * (1.0 - u / base->price));
      const std::string per_day = group_digits(round_u32(u));
      note = save != 0 ? i18n::fill_placeholders(i18n::tr("cashshop.per_day_a_day_save"), {{"per_day", per_day}, {"save", save}})
                       : i18n::fill_placeholders(i18n::tr("cashshop.per_day_a_day"), {{"per_day", per_day}});
    } else if (size.item.level == 0) {
      note = i18n::fill_placeholders(i18n::tr("cashshop.price_a_day"), {{"price", group_digits(size.price)}});
    }
  } else {
    const auto base = std::find_if(box.sizes.begin(), box.sizes.end(), [](const BoxSize& s) { return s.amount == 1; });
    if (base != box.sizes.end() && size.amount >= 2 && base->price != 0) {
      const double u = static_cast<double>(size.price) / size.amount;
      const std::uint32_t save = round_u32(100.0 * (1.0 - u / base->price));
      const std::string each = group_digits(round_u32(u));
      note = save != 0 ? i18n::fill_placeholders(i18n::tr("cashshop.each_save"), {{"each", each}, {"save", save}})
                       : i18n::fill_placeholders(i18n::tr("cashshop.each"), {{"each", each}});
    } else if (size.amount == 1) {
      note = i18n::fill_placeholders(i18n::tr("cashshop.each"), {{"each", group_digits(size.price)}});
    }
  }
  if (size.list_price > size.price) note = "-" + std::to_string(discount_percent(size.list_price, size.price)) + "%  " + note;
  return note;
}

std::string size_price(const BoxSize& size) { return group_digits(size.price); }

// The stored item's price is matched with the product's package, not with its price. The pointer
// goes into the catalogue and is valid only while that stays in place.
const Product* product_of(std::span<const Product> catalogue, const StoredItem& item) {
  for (const Product& p : catalogue)
    if (p.price_id == item.product && p.package == item.price) return &p;
  return nullptr;
}

std::string product_name(const std::optional<std::vector<Product>>& catalogue, const StoredItem& item) {
  if (catalogue)
    if (const Product* p = product_of(*catalogue, item)) return display_name(p->item);
  if (item.product == 8801) return "Rudav";
  return "Product " + std::to_string(item.product);
}

// Products of kind 3 and above get no category and so do not reach the grid.
std::vector<std::uint64_t> shop_categories(const std::optional<std::vector<Product>>& catalogue) {
  std::vector<std::uint64_t> out;
  if (!catalogue) return out;
  for (std::uint64_t k = 0; k < 3; ++k)
    if (std::any_of(catalogue->begin(), catalogue->end(), [&](const Product& p) { return p.kind == k; })) out.push_back(k);
  return out;
}

// Falls back to the first category when the chosen one has no products. shop.category itself stays
// as it was, so drawing code should ask here for the category in effect.
std::optional<std::uint64_t> selected_category(const Shop& shop) {
  const auto categories = shop_categories(shop.catalogue);
  if (categories.empty()) return std::nullopt;
  if (std::find(categories.begin(), categories.end(), shop.category) != categories.end()) return shop.category;
  return categories.front();
}

std::vector<ItemBox> shown_boxes(const Shop& shop) {
  const auto kind = selected_category(shop);
  if (!kind || !shop.catalogue) return {};
  return build_item_boxes(*shop.catalogue, *kind);
}

}  // namespace orv::cashshop
