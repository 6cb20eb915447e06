// The description's requirement, price, special-item, set and pet rows.
#include "inventory/item_desc.hpp"

#include "inventory/desc_colours.hpp"

#include "i18n/text_table.hpp"
#include "item_info/game_text.hpp"
#include "item_info/item_rules.hpp"
#include "trade_core/prices.hpp"

#include <algorithm>
#include <atomic>

namespace orv::inventory {
namespace {

using item_info::game_text;
using item_info::game_text_fmt;

// Atomic, so one thread may install the source while another reads it; null means none is
// installed, and item_value then gives 0.
std::atomic<ItemValueSource> g_item_value{nullptr};

using namespace colour;

DescRow gap_row() { return {}; }

// The game text of a set option's code; nothing for codes past 23.
std::optional<std::uint32_t> set_option_text(std::uint8_t code) {
  // Code 7 has its text outside the run, so the codes after it sit one lower: 6 gives 956, 8 gives
  // 957 and 21 gives 970.
  if (code <= 6) return 950u + code;
  if (code == 7) return 632u;
  if (code <= 21) return 949u + code;
  if (code == 22) return 984u;
  if (code == 23) return 983u;
  return std::nullopt;
}

// The low two bits of ancient_set choose which of the kind's two set numbers counts; 0 and 3 mean
// no set, as do the numbers 0 and 255. The result points into `sets`, and set_option_rows compares
// it by address, so the worn pieces must be counted against the same table.
const items::ItemSet* set_of(const items::Item& item, const items::ItemSets& sets) {
  const std::uint8_t tier = item.ancient_set & 3;
  if (tier != 1 && tier != 2) return nullptr;
  const std::uint32_t key = items::item_kind_key(item.group, item.index);
  if (key >= sets.types.size()) return nullptr;
  const std::uint8_t number = tier == 1 ? sets.types[key].first : sets.types[key].second;
  if (number == 0 || number == 255 || number >= sets.sets.size()) return nullptr;
  return &sets.sets[number];
}

std::uint8_t listed_price_colour(std::uint8_t currency, std::uint64_t amount) {
  if (currency != 0) return kGold;
  if (amount > 9'999'999) return kRed;
  if (amount > 999'999) return kGold;
  if (amount >= 100'000) return kGreen;
  return kWhite;
}

}  // namespace

void set_item_value_source(ItemValueSource source) { g_item_value.store(source); }

std::int64_t item_value(const items::Item& item, bool selling) {
  // Loaded once, so the pointer tested is the pointer called even if another is installed in
  // between.
  const ItemValueSource source = g_item_value.load();
  return source ? source(item, selling) : 0;
}

void requirement_rows(DescRows& rows, std::uint32_t text, std::uint16_t required, std::uint16_t reduction,
                      std::uint16_t hero) {
  if (required == 0) return;
  // The comparison keeps the unsigned difference from wrapping when the reduction is larger. With
  // 100 required, 20 off and a hero at 70, the rows show 80 and a lack of 10, both red; a
  // reduction that covers everything still gives a row, showing 0 in gold.
  const std::uint16_t shown = required > reduction ? static_cast<std::uint16_t>(required - reduction) : 0;
  std::string row = game_text_fmt(text, {shown});
  if (hero < shown) {
    rows.push_back({std::move(row), 0, kRed});
    rows.push_back({game_text_fmt(74, {static_cast<std::uint16_t>(shown - hero)}), 0, kRed});
    return;
  }
  rows.push_back({std::move(row), 0, reduction != 0 ? kGold : kWhite});
}

// Kind -1 has no test here and would take the listed-price branch, so callers have to screen it
// out first, as pet_description does.
DescRows price_rows(const items::Item& item, const PriceMode& mode, std::uint8_t colour) {
  const std::uint16_t i = item.index;
  if (item.group == 14 && (i == 11 || i == 21 || (i >= 23 && i <= 26))) return {};
  if (item.group == 13 && i == 20 && (item.level == 1 || item.level == 2)) return {};
  DescRows rows;
  if (mode.kind == 0 || mode.kind == 1) {
    // A negative item value becomes 0 before the cast to unsigned, which would otherwise turn it
    // into a huge price.
    const std::uint64_t base = mode.kind == 1 ? mode.amount : static_cast<std::uint64_t>(std::max<std::int64_t>(item_value(item, false), 0));
    // The percentage is rounded down: 50 with 3 per cent extra is 50 + 150 / 100 = 51.
    const std::uint64_t total = base + base * mode.extra / 100;
    rows.push_back({game_text_fmt(1620, {trade::format_thousands(total), trade::format_thousands(base)}), 0, colour});
  } else if (mode.kind == 2) {
    const auto value = static_cast<std::uint64_t>(std::max<std::int64_t>(item_value(item, true), 0));
    const bool capped = (mode.amount & 0xFF) != 0;
    const std::uint64_t price = capped ? std::min<std::uint64_t>(mode.extra, value) : value;
    rows.push_back({game_text_fmt(63, {trade::format_thousands(price)}), 0, colour});
  } else {
    const auto currency = static_cast<std::uint8_t>(mode.extra & 0xFF);
    // Listed prices ignore `colour`: the row is bold and takes its colour from currency and
    // amount.
    rows.push_back({game_text_fmt(63, {trade::price_text(currency, mode.amount)}), 1, listed_price_colour(currency, mode.amount)});
  }
  rows.push_back(gap_row());
  return rows;
}

DescRows two_text_rows(const std::string& first, const std::string& second, std::uint8_t colour) {
  return {{first, 0, colour}, {second, 0, colour}};
}

DescRows special_item_rows(std::uint8_t group, std::uint16_t index) {
  auto text = [](std::string_view key) { return std::string(i18n::tr(key)); };
  if (group == 13 && index == 145)
    return two_text_rows("A Golden Tarn may come while you hunt", "Only you and your party can hit it", kWhite);
  if (group != 14) return {};
  switch (index) {
    case 170:
      return two_text_rows(text("tooltip.puts_strength_agility_vitality_energy"), text("tooltip.to_their_start_the_points"),
                           kWhite);
    case 171:
      return two_text_rows("Monsters near you go for you before your party", text("tooltip.works_on_top_of_your"), kWhite);
    case 172: return {{text("tooltip.clears_your_pk_status_whatever"), 0, kWhite}};
    default: return {};
  }
}

DescRows set_option_rows(const items::Item& item, std::span<const item_info::ItemSlot> worn, bool lit,
                         const DescTables& tables) {
  if (!tables.sets) return {};
  const items::ItemSet* set = set_of(item, *tables.sets);
  if (!set) return {};
  std::uint32_t pieces = 0;
  for (const item_info::WornSetCount& w : item_info::count_worn_set_pieces(worn, *tables.sets))
    if (w.set == set) pieces = w.count;
  const std::uint32_t need = set->pieces;

  DescRows rows{gap_row(), {game_text(1089) + " " + game_text(159), 0, kGold}, gap_row(), gap_row()};
  auto option = [&](const items::SetOption& o, std::uint8_t colour) {
    if (const auto text = set_option_text(o.number)) rows.push_back({game_text_fmt(*text, {o.value}), 0, colour});
  };
  // Tier k needs k + 1 worn pieces, so at most need - 1 tiers are shown; the test for 0 keeps that
  // subtraction from wrapping. With 3 of 5 pieces worn and `lit` set, tiers 1 and 2 are light
  // blue, while tiers 3 and 4 and the full-set options are grey.
  const std::size_t tiers = need == 0 ? 0 : std::min<std::size_t>(need - 1, set->tiers.size());
  for (std::size_t k = 1; k <= tiers; ++k)
    for (const items::SetOption& o : set->tiers[k - 1]) option(o, lit && (pieces >= need || pieces > k) ? kLightBlue : kGrey);
  for (const items::SetOption& o : set->full) option(o, lit && pieces >= need ? kGold : kGrey);
  for (int k = 0; k < 3; ++k) rows.push_back(gap_row());
  return rows;
}

DescRows pet_description(const items::Item& item, const canvas::Stats& hero, const PetInfo& pet, const PriceMode& price,
                         const SkillValue& skill_value) {
  const bool horse = item.index == 4;
  const std::uint32_t p = pet.level;
  const std::uint32_t command = hero.command;
  // This looks at the low byte alone, while the stats below need the whole state to be 1, so a
  // state of 2 allows a price and the horse's option rows but no stats.
  const bool data = (pet.state & 0xFF) != 0;
  DescRows rows;

  if (price.kind == 3) {
    for (DescRow& r : price_rows(item, price, kWhite)) rows.push_back(std::move(r));
  } else if (price.kind != -1 && data) {
    // Dividing before the last multiplication rounds the worth down to a multiple of 100: a horse
    // at level 1 gives 2,000,000 / 300 = 6,666, so 666,600.
    const std::uint32_t worth = (horse ? 2'000'000u : 1'000'000u) * p / 300 * 100;
    rows.push_back({game_text_fmt(63, {trade::format_thousands(worth)}), 1, kWhite});
    rows.push_back(gap_row());
  }

  rows.push_back({game_text(horse ? 1187 : 1214), 1, kLightBlue});
  rows.push_back(gap_row());
  rows.push_back(gap_row());

  if (pet.state == 1) {
    // Widened to 64 bits first, because the product outgrows 32 bits at high levels. At level 1 it
    // is 1,200 x 8 = 9,600.
    const std::uint64_t next = (std::uint64_t{p} * 100 + 1100) * (p + 1) * (p + 1) * (p + 1);
    rows.push_back({game_text_fmt(201, {pet.experience, next}), 0, kWhite});
    rows.push_back({game_text(368) + " : " + std::to_string(p), 0, kWhite});
    if (!horse) {
      // Each division drops its remainder: level 10 with 400 command gives 380, 450 and 1,010
      // here, and 36 in the next row.
      rows.push_back({game_text_fmt(203, {p * 15 + command / 8 + 180, p * 15 + command / 4 + 200, p + p / 15 + 1000}), 0, kWhite});
      rows.push_back({game_text_fmt(64, {4 * p / 5 + command / 50 + 20}), 0, kWhite});
    }
    rows.push_back({game_text_fmt(70, {pet.life}), 0, kWhite});
    // The horse is checked against the hero's level, the other pet against command: at pet level
    // 10 they ask for 238 and 335. With a reduction of 0 these rows are never gold.
    if (horse) requirement_rows(rows, 76, static_cast<std::uint16_t>(p * 2 + 218), 0, hero.level);
    else requirement_rows(rows, 698, static_cast<std::uint16_t>(p * 15 + 185), 0, hero.command);
  }
  rows.push_back(gap_row());
  rows.push_back({game_text_fmt(61, {game_text(24)}), 0, hero.class_code == 5 ? kWhite : kRedBar});

  if (horse) {
    if (item.skill) rows.push_back({game_text_fmt(1189, {skill_value ? skill_value(62) : std::uint16_t{0}}), 0, kLightBlue});
    if (data) {
      rows.push_back({game_text_fmt(959, {hero.agility / 20 + p * 2 + 5}), 0, kLightBlue});
      rows.push_back({game_text_fmt(744, {(p + 30) / 2}), 0, kLightBlue});
      rows.push_back({game_text_fmt(1188, {2}), 0, kLightBlue});
    }
  }
  return rows;
}

}  // namespace orv::inventory
