/*
 * Turns the market's state into the rows a view shows. view_rows picks the source by tab and kind:
 * own and sold entries, a price ladder, the filtered kinds, or one kind's listings. Filtering goes
 * through kind_passes, and like items are gathered by their key and then merged by price. The
 * Market is only read, and rows hold copies of its entries. The state kept here is the name source
 * and the cache of names made from it, which set_list_name_source renews together.
 */
#include "market/lists.hpp"

#include "inventory/item_desc.hpp"
#include "items/item_def.hpp"
#include "market/texts.hpp"
#include "market/kinds.hpp"
#include "shell/unicode.hpp"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace orv::market {
namespace {

// m.category is a position in this table, so moving an entry changes what a number picks. Without
// a group the entry takes its whole class: Weapons covers groups 0 to 5, Swords only group 0.
constexpr Category kCategories[kCategoryCount] = {
    {"\u2665 Favourites", 255, std::nullopt}, {"All", 0, std::nullopt},      {"Weapons", 1, std::nullopt},
    {"Swords", 1, 0},                         {"Axes", 1, 1},               {"Maces", 1, 2},
    {"Spears", 1, 3},                         {"Bows", 1, 4},               {"Staffs", 1, 5},
    {"Shields", 2, std::nullopt},             {"Armor", 3, std::nullopt},   {"Wings", 4, std::nullopt},
    {"Jewels", 5, std::nullopt},              {"Orbs & Scrolls", 6, std::nullopt}, {"Pets", 7, std::nullopt},
    {"Rings & Pendants", 8, std::nullopt},    {"Other", 9, std::nullopt},
};

std::atomic<NameOf> g_name_of{nullptr};

// A kind row's name and its lower-case form, made once per kind: the lists are rebuilt on every
// key press, and the names of kinds do not change while the program runs.
struct KindName {
  std::string name, lower;
};
struct NameCache {
  std::mutex mutex;
  std::unordered_map<std::uint32_t, KindName> names;
};
NameCache& name_cache() {
  static NameCache cache;
  return cache;
}
// The cache's entry of the item's kind; the caller holds the cache's lock.
const KindName& kind_name_locked(NameCache& c, const items::Item& item) {
  // The index fills the low 16 bits, so no two kinds collide: group 13, index 30 gives 13 * 65536
  // + 30 = 851998.
  const std::uint32_t key = std::uint32_t{item.group} << 16 | item.index;
  auto it = c.names.find(key);
  if (it == c.names.end()) {
    // A bare item keeps the level and options of whichever item came first out of the cached name.
    // list_name runs under the lock, so a name source must not call back into the cache: the mutex
    // is not recursive.
    items::Item plain;
    plain.group = item.group;
    plain.index = item.index;
    std::string name = list_name(plain);
    std::string lower = shell::unicode_lower(name);
    it = c.names.emplace(key, KindName{std::move(name), std::move(lower)}).first;
  }
  return it->second;
}
// The reference outlives the lock because an unordered_map doesn't move its entries as it grows.
// It ends when set_list_name_source clears the map.
const KindName& kind_name(const items::Item& item) {
  NameCache& c = name_cache();
  std::lock_guard lock(c.mutex);
  return kind_name_locked(c, item);
}
std::string_view trim_blank(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

template <class T>
std::optional<T> number(std::string_view s, std::uint32_t max) {
  // from_chars takes no plus sign, so one is dropped first. It must then use up the whole text:
  // "+7" gives 7, while "7x", "-7" and " 7" give nothing.
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint32_t v = 0;
  const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (err != std::errc{} || end != s.data() + s.size() || v > max) return std::nullopt;
  return static_cast<T>(v);
}

bool is_favourite(const Market& m, std::uint8_t group, std::uint16_t index) {
  return std::find(m.favourites.begin(), m.favourites.end(), Kind{group, index}) != m.favourites.end();
}

// Modes: 1 dearest first, 2 and 3 by level up and down, 4 and 5 by ends_in up and down, any other
// cheapest first. Modes 2 to 5 settle ties by the lower price, and all modes then by the higher
// level and the lower id, so listings with different ids never tie.
bool listing_less(const Listing& x, const Listing& y, std::uint8_t mode) {
  switch (mode) {
    case 1: if (x.price != y.price) return x.price > y.price; break;
    case 2: if (x.item.level != y.item.level) return x.item.level < y.item.level; if (x.price != y.price) return x.price < y.price; break;
    case 3: if (x.item.level != y.item.level) return x.item.level > y.item.level; if (x.price != y.price) return x.price < y.price; break;
    case 4: if (x.ends_in != y.ends_in) return x.ends_in < y.ends_in; if (x.price != y.price) return x.price < y.price; break;
    case 5: if (x.ends_in != y.ends_in) return x.ends_in > y.ends_in; if (x.price != y.price) return x.price < y.price; break;
    default: if (x.price != y.price) return x.price < y.price; break;
  }
  if (x.item.level != y.item.level) return x.item.level > y.item.level;
  return x.id < y.id;
}

}  // namespace

// Takes one "group-index" a line and skips lines that don't read, keeping the rest in order,
// duplicates included. "13-30" is group 13, index 30; "300-1" fails because 300 is above 255, and
// "13 - 4" because of the blanks around the dash.
std::vector<Kind> read_favourites(std::string_view text) {
  std::vector<Kind> out;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = trim_blank(line);
    const std::size_t dash = line.find('-');
    if (dash == std::string_view::npos) continue;
    const auto group = number<std::uint8_t>(line.substr(0, dash), 255);
    const auto index = number<std::uint16_t>(line.substr(dash + 1), 65535);
    if (group && index) out.push_back({*group, *index});
  }
  return out;
}

std::string write_favourites(const std::vector<Kind>& favourites) {
  std::string out;
  for (const Kind& k : favourites) out += std::to_string(k.group) + "-" + std::to_string(k.index) + "\n";
  return out;
}

const Category& category_at(std::uint32_t index) { return kCategories[std::min<std::uint32_t>(index, 16)]; }

void set_list_name_source(NameOf source) {
  // The source must change before the cache is cleared. The other way round, a lookup between the
  // two steps could put a name from the old source back, and it would stay.
  g_name_of.store(source);
  std::lock_guard lock(name_cache().mutex);
  name_cache().names.clear();
}
std::string list_name(const items::Item& item) {
  if (const NameOf f = g_name_of.load()) return f(item);
  return inventory::short_item_name(item);
}

bool kind_passes(const Market& m, const Listing& row) {
  const std::uint8_t g = row.item.group;
  const std::uint16_t i = row.item.index;
  const Category& c = category_at(m.category);
  if (c.cls == 255) {
    if (!is_favourite(m, g, i)) return false;
  } else if (c.cls != 0) {
    if (kind_class(g, i) != c.cls || (c.group && g != *c.group)) return false;
  }
  if (!m.search.empty()) {
    // The name is in lower case, so m.search must be too, or it finds nothing.
    if (kind_name(row.item).lower.find(m.search) == std::string::npos) return false;
  }
  if (m.usable_only && m.hero_class) {
    if (const auto def = items::item_def(g, i)) {
      // Items without a definition, or with all classes at 0, pass for every hero. For the others
      // a hero class above 6 is refused before it can serve as an index.
      const bool any = std::any_of(def->classes.begin(), def->classes.end(), [](std::uint8_t b) { return b != 0; });
      if (any && (*m.hero_class > 6 || def->classes[*m.hero_class] == 0)) return false;
    }
  }
  return true;
}

namespace {

// The item kinds' order: favourites first; then by name (mode 1), by price (mode 2), else by
// count, the most first. `names` gives the two names, asked only for the name order.
template <class Names>
bool kinds_in_order(std::uint8_t mode, bool fa, bool fb, const Listing& a, const Listing& b, Names names) {
  if (fa != fb) return fa;
  switch (mode) {
    case 1: {
      const auto [na, nb] = names();
      return na < nb;
    }
    case 2: return a.price < b.price;
    default: return a.count > b.count;
  }
}

}  // namespace

// The names are asked for only in mode 1, so the other modes never take the cache's lock.
bool item_kind_order(const Market& m, const Listing& a, const Listing& b) {
  return kinds_in_order(m.kinds_order, is_favourite(m, a.item.group, a.item.index), is_favourite(m, b.item.group, b.item.index),
                        a, b, [&] { return std::pair{kind_name(a.item).name, kind_name(b.item).name}; });
}

std::vector<Listing> sorted_item_kinds(const Market& m) {
  // The kinds' names looked up once, under one lock, for the search and the name order.
  std::vector<const KindName*> names(m.kinds.size());
  {
    NameCache& c = name_cache();
    std::lock_guard lock(c.mutex);
    for (std::size_t i = 0; i < m.kinds.size(); ++i) names[i] = &kind_name_locked(c, m.kinds[i].item);
  }
  // The search is done below on the names already at hand, so kind_passes gets a Market without
  // one and doesn't lock the cache for each row. A new condition in kind_passes needs its field
  // copied here too.
  Market unsearched;
  unsearched.category = m.category;
  unsearched.usable_only = m.usable_only;
  unsearched.hero_class = m.hero_class;
  unsearched.favourites = m.favourites;
  struct Row {
    std::uint32_t at;
    bool favourite;
  };
  std::vector<Row> rows;
  rows.reserve(m.kinds.size());
  for (std::uint32_t i = 0; i < m.kinds.size(); ++i) {
    const Listing& k = m.kinds[i];
    if (!m.search.empty() && names[i]->lower.find(m.search) == std::string::npos) continue;
    if (!kind_passes(unsearched, k)) continue;
    rows.push_back({i, is_favourite(m, k.item.group, k.item.index)});
  }
  // Stable, so kinds that the order can't separate, such as two with equal counts in mode 0, stay
  // as they stand in m.kinds.
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& x, const Row& y) {
    return kinds_in_order(m.kinds_order, x.favourite, y.favourite, m.kinds[x.at], m.kinds[y.at], [&] {
      return std::pair<std::string_view, std::string_view>{names[x.at]->name, names[y.at]->name};
    });
  });
  std::vector<Listing> out;
  out.reserve(rows.size());
  for (const Row& r : rows) out.push_back(m.kinds[r.at]);
  return out;
}

std::vector<Listing> sort_listings(std::vector<Listing> listings, std::uint8_t mode) {
  // Sorted by position, then moved once: a listing is large (its seller's name, its item).
  std::vector<std::uint32_t> order(listings.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) { return listing_less(listings[x], listings[y], mode); });
  std::vector<Listing> out;
  out.reserve(listings.size());
  for (std::uint32_t i : order) out.push_back(std::move(listings[i]));
  return out;
}

// Merges only neighbours, so the listings must come ordered by price to give one step a price: 5,
// 5, 7 makes two steps, but 5, 7, 5 makes three.
std::vector<Step> group_listings(const std::vector<Listing>& listings) {
  std::vector<Step> steps;
  for (const Listing& l : listings) {
    if (!steps.empty() && steps.back().price == l.price) {
      ++steps.back().count;
      steps.back().soonest = std::min(steps.back().soonest, l.ends_in);
    } else {
      steps.push_back({l.price, 1, l.ends_in});
    }
  }
  return steps;
}

std::vector<KindKey> variants(const std::vector<Listing>& listings) {
  std::vector<KindKey> keys;
  for (const Listing& l : listings)
    if (!l.stall)
      if (auto key = item_kind_key(l.item)) keys.push_back(*key);
  // unique drops only neighbouring duplicates, so the sort must come first. It also sets the order
  // of the ladders and which variant is the default.
  std::sort(keys.begin(), keys.end(), [](const KindKey& a, const KindKey& b) {
    return std::tie(a.group, a.index, a.level, a.extra) < std::tie(b.group, b.index, b.level, b.extra);
  });
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

// The player's choice holds while something under that key is on sale; otherwise the lowest key
// takes its place.
std::optional<KindKey> current_variant(const Market& m) {
  const auto keys = variants(m.listings);
  if (m.variant && std::find(keys.begin(), keys.end(), *m.variant) != keys.end()) return m.variant;
  if (keys.empty()) return std::nullopt;
  return keys.front();
}

std::vector<Listing> variant_listings(const Market& m) {
  std::vector<Listing> out;
  const auto key = current_variant(m);
  // Without this return, an empty key would equal the empty key of items that stand alone, and
  // those would be listed.
  if (!key) return out;
  for (const Listing& l : m.listings)
    if (!l.stall && item_kind_key(l.item) == key) out.push_back(l);
  return out;
}

bool is_own(const std::vector<MineRow>& mine, std::uint32_t id) {
  return std::any_of(mine.begin(), mine.end(), [&](const MineRow& r) { return r.id == id; });
}

// Fewer than n come back when the listings run out. With prices 3, 4 and 6, the 4 being one's own,
// and n at 2, the picks are 3 and 6.
std::vector<Pick> cheapest_picks(const std::vector<Listing>& listings, const std::vector<MineRow>& mine, std::size_t n) {
  std::vector<Pick> picks;
  for (const Listing& l : sort_listings(listings, 0)) {
    if (picks.size() >= n) break;
    if (!is_own(mine, l.id)) picks.push_back({l.id, l.price});
  }
  return picks;
}

std::uint32_t quantity_field(const ui::Fields* fields) {
  const auto q = read_amount(fields ? fields->get("market", "qty") : std::string_view());
  if (!q || *q == 0) return 1;
  return std::min(*q, kQuantityCap);
}

std::vector<ViewRow> view_rows(const Market& m, const ui::Fields* fields) {
  std::vector<ViewRow> rows;
  if (m.tab == Tab::Mine) {
    for (const MineRow& r : m.mine) rows.push_back(row::OwnRow{r});
    for (const SoldRow& s : m.sold) rows.push_back(row::SaleRow{s});
    return rows;
  }
  if (m.tab == Tab::Sell) {
    if (!m.sell_listings) return rows;
    // Without a sell_key every listing joins the ladder, and the first one's item stands for all
    // its rows.
    std::vector<Listing> same;
    for (const Listing& l : *m.sell_listings)
      if (!m.sell_key || item_kind_key(l.item) == m.sell_key) same.push_back(l);
    const items::Item item = same.empty() ? items::Item{} : same.front().item;
    for (const Step& s : group_listings(same)) rows.push_back(row::LadderRow{item, m.sell_key, s, false});
    return rows;
  }
  if (!m.kind) {
    for (const Listing& k : sorted_item_kinds(m)) rows.push_back(row::KindRow{k});
    for (const Listing& s : m.showcase)
      if (kind_passes(m, s)) rows.push_back(row::ListingRow{s});
    return rows;
  }
  const Kind kind = *m.kind;
  const auto same_kind = [&](const Listing& s) { return s.item.group == kind.group && s.item.index == kind.index; };
  if (unique_layout(kind_class(kind.group, kind.index))) {
    for (const Listing& l : sort_listings(m.listings, m.listing_order)) rows.push_back(row::ListingRow{l});
    for (const Listing& s : m.showcase)
      if (same_kind(s) && kind_passes(m, s)) rows.push_back(row::ListingRow{s});
    return rows;
  }
  const std::uint32_t q = quantity_field(fields);
  const auto current = current_variant(m);
  for (const KindKey& key : variants(m.listings)) {
    std::vector<Listing> of_key;
    for (const Listing& l : m.listings)
      if (!l.stall && item_kind_key(l.item) == key) of_key.push_back(l);
    // Counts the listings in the steps before this one; a step is covered while they don't yet
    // fill the quantity. With q at 5 and steps of 3, 4 and 2, before is 0, 3 and 7, so the first
    // two are covered.
    std::uint32_t before = 0;
    for (const Step& s : group_listings(of_key)) {
      rows.push_back(row::LadderRow{of_key.front().item, key, s, key == current && before < q});
      before += s.count;
    }
  }
  // Items without a key fit no ladder, so they follow one a row, cheapest first.
  std::vector<Listing> unkeyed;
  for (const Listing& l : m.listings)
    if (!item_kind_key(l.item)) unkeyed.push_back(l);
  for (const Listing& l : sort_listings(unkeyed, 0)) rows.push_back(row::ListingRow{l});
  return rows;
}

// The pointer leads into r itself and is good only as long as that row lives.
const items::Item* row_item(const ViewRow& r) {
  if (const auto* k = std::get_if<row::KindRow>(&r)) return &k->kind.item;
  if (const auto* l = std::get_if<row::ListingRow>(&r)) return &l->listing.item;
  if (const auto* o = std::get_if<row::OwnRow>(&r)) return &o->mine.item;
  if (const auto* s = std::get_if<row::SaleRow>(&r)) return &s->sale.item;
  return nullptr;
}

}  // namespace orv::market
