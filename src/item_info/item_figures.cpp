/*
 * Derives one item's figures from its record and its kind's definition, with no state of its own.
 * item_option_value maps group and index to a text number and a value, and option_value_for
 * filters that by number so callers can sum options without testing the kind. durability_factor
 * compares the current durability with item_max_durability and picks a wear step. The overloads
 * without a definition look it up and forward to the ones that take it.
 */
#include "item_info/item_figures.hpp"

#include <algorithm>
#include <array>

namespace orv::item_info {
namespace {

// Growth of defence per level by the definition's growth byte (its wing tier).
std::uint32_t growth_per_level(const items::ItemDef& def) {
  // Tiers other than 2 and 3, plain armour included, grow by 3 a level.
  if (def.wing_tier == 2) return 2;
  if (def.wing_tier == 3) return 4;
  return 3;
}

// Kinds whose excellent copies get no extra durability.
bool no_excellent_durability(std::uint8_t g, std::uint16_t i) {
  if (is_divine_weapon(g, i)) return true;
  switch (g) {
    case 12:
      return (i >= 3 && i <= 6) || (i >= 36 && i <= 40) || i == 42 || i == 43 || i == 49 || i == 50;
    case 13: return i == 30;
    default: return false;
  }
}

// Life (92) and the others scale differently: option 3 gives 3 for life and 12 for the rest. An
// index that is not listed has no option line.
std::optional<OptionLine> wing_option(std::uint16_t i, std::uint8_t h, std::uint16_t o) {
  const OptionLine life{92, o}, magic{89, static_cast<std::uint16_t>(4 * o)}, damage{88, static_cast<std::uint16_t>(4 * o)},
      defence{91, static_cast<std::uint16_t>(4 * o)}, curse{1697, static_cast<std::uint16_t>(4 * o)};
  // Rows whose option depends on the option-high byte h (0, 2 or 3).
  auto by_h = [h](std::optional<OptionLine> h0, std::optional<OptionLine> h2,
                  std::optional<OptionLine> h3) -> std::optional<OptionLine> {
    if (h == 0) return h0;
    if (h == 2) return h2;
    if (h == 3) return h3;
    // A high byte outside the listed values means no option, rather than falling back to the first
    // column.
    return std::nullopt;
  };
  switch (i) {
    case 0: return life;
    case 1: case 41: return magic;
    case 2: return damage;
    case 3: return by_h(damage, life, std::nullopt);
    case 4: return by_h(life, magic, std::nullopt);
    case 5: case 49: return by_h(life, damage, std::nullopt);
    case 6: return by_h(magic, damage, std::nullopt);
    case 36: case 38: case 40: case 50: return by_h(life, defence, damage);
    case 37: return by_h(life, defence, magic);
    case 39: return by_h(life, magic, damage);
    case 42: return by_h(curse, magic, std::nullopt);
    case 43: return by_h(life, curse, magic);
    default: return std::nullopt;
  }
}

}  // namespace

// Applies the quality gains to the base defence, then the growth by level. A base of 0 stays 0
// whatever the level or quality.
std::uint32_t item_stat_by_level(const items::ItemDef& def, std::uint8_t level, bool excellent, bool ancient, bool flat) {
  const std::uint32_t b = def.defense, r = def.level, l = level;
  if (b == 0) return 0;
  // Shields gain 1 per level and ignore `excellent`. Base 20 at level 5 with definition level 20,
  // ancient: 25 + 20 x 25/50 + 2 = 37.
  if (flat) {
    std::uint32_t v = b + l;
    if (ancient) v = v + 20 * v / (r + 30) + 2;
    return v;
  }
  std::uint32_t g = b;
  // Divides by r, so callers check that it is above 0. Base 20 at definition level 50 gives 4 + 10
  // + 20 + 4 = 38.
  auto excellent_gain = [&] { g = 12 * b / r + r / 5 + b + 4; };
  // Builds on g, so it must run after the excellent gain: 38 becomes 38 + 1 + 2 + 2 = 43 at
  // definition level 50.
  auto ancient_gain = [&] { g = g + 3 * g / (r + 30) + (r + 30) / 30 + 2; };
  if (excellent) {
    if (r > 0) excellent_gain();
    if (ancient) ancient_gain();
  } else if (ancient) {
    // An ancient piece gets the excellent gain even without excellent bits, so both ancient paths
    // end at the same value.
    if (r > 0) {
      excellent_gain();
      ancient_gain();
    } else {
      g = g + 3 * g / 30 + 3;
    }
  }
  const std::uint32_t m = growth_per_level(def);
  std::uint32_t result = g + (m * l) % 65536;
  if (l >= 10) {
    result += high_level_bonus(l);
    // Tier 3 gets one more point for each level from 10 on: level 11 adds 2.
    if (def.wing_tier == 3) result += l - 9;
  }
  return result;
}

std::optional<OptionLine> item_option_value(const items::Item& item) {
  const std::uint16_t o = item.option;
  if (o == 0) return std::nullopt;
  const std::uint16_t i = item.index;
  const auto four = static_cast<std::uint16_t>(4 * o);
  switch (item.group) {
    case 0: case 1: case 2: case 3: return OptionLine{88, four};
    case 4:
      if (i == 7 || i == 15) return std::nullopt;
      return OptionLine{88, four};
    case 5: return (i >= 21 && i <= 23) ? OptionLine{1697, four} : OptionLine{89, four};
    case 6: return OptionLine{90, static_cast<std::uint16_t>(5 * o)};
    case 7: case 8: case 9: case 10: case 11: return OptionLine{91, four};
    case 12:
      // These group 12 indexes carry no option, whatever the item's option field says.
      if (i > 50 || (i >= 7 && i <= 35) || (i >= 44 && i <= 48)) return std::nullopt;
      return wing_option(i, item.option_high, o);
    case 13:
      if (i == 24) return OptionLine{1087, o};
      if (i == 28) return OptionLine{1088, o};
      if (i == 30) return OptionLine{88, four};
      if (i <= 7 || (i >= 14 && i <= 18)) return std::nullopt;
      if (i < 512) return OptionLine{92, o};
      return std::nullopt;
    default: return std::nullopt;
  }
}

// A sword with option 3 gives 12 for text 88 and 0 for 89.
std::uint16_t option_value_for(const items::Item& item, std::uint32_t text) {
  const auto line = item_option_value(item);
  return line && line->text == text ? line->value : 0;
}

std::uint8_t item_max_durability(const items::Item& item, const std::optional<items::ItemDef>& def) {
  if (!def) return 0;
  std::uint16_t base = def->durability;
  // A staff with a second base of 0 keeps the ordinary one.
  if (item.group == 5 && def->magic_durability != 0) base = def->magic_durability;
  const bool level_counts = item.group < 13 || (item.group == 13 && item.index < 51);
  const bool excellent = item.excellent != 0 && !no_excellent_durability(item.group, item.index);
  return item_max_durability(base, level_counts ? item.level : 0, excellent, ancient_byte(item) != 0);
}

std::uint8_t item_max_durability(const items::Item& item) {
  return item_max_durability(item, items::item_def(item.group, item.index));
}

// The steps are strict: 10 of 40 left is 0.25 and gives 0.7, while exactly half gives 1.0.
float durability_factor(const items::Item& item, const std::optional<items::ItemDef>& def) {
  // Tested before the exempt kinds, so those also drop to 0 once worn out.
  if (item.durability == 0) return 0.0f;
  if (item.group == 13) {
    switch (item.index) {
      case 0: case 1: case 2: case 3: case 4: case 5: case 10: case 37: return 1.0f;
      default: break;
    }
  }
  const std::uint8_t max = item_max_durability(item, def);
  // Covers a missing definition as well, whose maximum is 0, and keeps the division below from
  // dividing by 0.
  if (max == 0) return 1.0f;
  const float r = static_cast<float>(item.durability) / static_cast<float>(max);
  if (r < 0.2f) return 0.5f;
  if (r < 0.3f) return 0.7f;
  if (r < 0.5f) return 0.8f;
  return 1.0f;
}

float durability_factor(const items::Item& item) { return durability_factor(item, items::item_def(item.group, item.index)); }

}  // namespace orv::item_info
