/*
 * Prices an item and its repair from its kind, level, options and remaining durability. item_value
 * tries the fixed price table first, then fetches the definition and lets raw_value pick a formula
 * by group; bonus_steps raises the result where that formula allows it, and the cap, the mode's
 * division and the wear follow. repair_cost starts from item_value in Repair mode and scales it by
 * the durability lost. Integer divisions truncate, so the order of the steps is part of the price.
 * A kind with neither a fixed price nor a definition is worth 0.
 */
#include "windows/items/item_value.hpp"

#include "shell/text.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace orv::windows {
namespace {

// Above the signed 32-bit range, so prices have to stay in 64-bit integers.
constexpr std::int64_t kValueCap = 3000000000;
// Bounds the repair base, which is already a third of the full value. At full wear this cap gives
// about 8485281 before the surcharges of repair_cost.
constexpr std::int64_t kRepairBaseCap = 400000000;

// Keyed by group and index, built on the first call and kept. A kind listed here never reaches
// raw_value, so its level, options, durability and definition do not affect its price.
const std::map<std::pair<std::uint8_t, std::uint16_t>, std::int64_t>& fixed_prices() {
  static const std::map<std::pair<std::uint8_t, std::uint16_t>, std::int64_t> kPrices = {
      {{12, 7}, 29000},   {{12, 8}, 800},     {{12, 9}, 3000},    {{12, 10}, 7000},   {{12, 11}, 150},
      {{12, 12}, 150000}, {{12, 13}, 10000},  {{12, 14}, 43000},  {{12, 16}, 51000},  {{12, 17}, 72000},
      {{12, 18}, 195000}, {{12, 19}, 85000},  {{12, 21}, 115000}, {{12, 22}, 375000}, {{12, 23}, 220000},
      {{12, 24}, 295000}, {{12, 35}, 300000}, {{12, 44}, 380000}, {{12, 45}, 380000}, {{12, 46}, 250000},
      {{12, 47}, 380000}, {{12, 48}, 380000}, {{15, 0}, 17000},   {{15, 1}, 11000},   {{15, 2}, 3000},
      {{15, 3}, 300},     {{15, 4}, 21000},   {{15, 5}, 5000},    {{15, 6}, 14000},   {{15, 7}, 25000},
      {{15, 8}, 35000},   {{15, 9}, 60000},   {{15, 10}, 1150},   {{15, 11}, 100000}, {{15, 12}, 175000},
      {{15, 13}, 265000}, {{15, 14}, 245000}, {{15, 15}, 135000}, {{15, 16}, 345000}, {{15, 17}, 315000},
      {{15, 18}, 410000}, {{15, 19}, 175000}, {{15, 20}, 100000}, {{15, 21}, 315000}, {{15, 22}, 245000},
      {{15, 23}, 265000}, {{15, 24}, 135000}, {{15, 26}, 410000}, {{15, 27}, 450000}, {{15, 28}, 425000},
      {{15, 29}, 380000}, {{15, 30}, 100000}, {{15, 31}, 175000}, {{15, 32}, 100000}, {{15, 33}, 265000},
      {{15, 34}, 175000}, {{15, 35}, 35000},  {{15, 36}, 25000},
  };
  return kPrices;
}

// Added to q in the price formulas, indexed by item level; level_bonus clamps the index, so levels
// above 15 use the last entry.
constexpr std::array<std::int64_t, 16> kLevelBonus = {0, 0, 0, 0, 0, 4, 10, 25, 45, 65, 95, 135, 185, 245, 305, 365};
// Percent for options 1 to 4. bonus_steps checks that range before indexing, so a higher option
// adds nothing.
constexpr std::array<std::int64_t, 5> kOptionBonus = {0, 60, 140, 280, 560};

// The number raw_value squares for group 14. A kind that reaches this lookup without an entry is
// priced by default_value and the bonus steps instead.
std::optional<std::int64_t> group14_base(std::uint16_t i) {
  switch (i) {
    case 0: return 5;
    case 1: case 4: case 8: return 10;
    case 2: case 5: case 38: return 20;
    case 3: case 6: case 7: case 9: case 10: return 30;
    case 13: case 14: return 150;
    case 31: return 75;
    case 35: return 50;
    case 36: return 80;
    case 37: return 100;
    case 39: return 40;
    case 40: return 60;
    case 41: case 42: case 43: case 44: return 150;
    default: return std::nullopt;
  }
}

bool value_in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

std::int64_t level_bonus(std::uint8_t level) { return kLevelBonus[std::min<std::size_t>(level, 15)]; }

// Truncates toward zero and saturates; a NaN gives 0.
std::int64_t to_i64(double v) {
  // NaN fails both comparisons below, so it must be caught before the cast, which is undefined for
  // it.
  if (std::isnan(v)) return 0;
  // This is 2^63: the largest int64 has no exact double, so equality has to saturate too.
  if (v >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

int excellent_bits(const items::Item& item) { return std::popcount(static_cast<unsigned>(item.excellent & 0x3F)); }

// Wing kinds never count here, so they miss the 25 extra levels in raw_value, the doubling per bit
// in bonus_steps and the 15 extra durability in wear_step.
bool real_excellent(const items::Item& item) {
  return (item.excellent & 0x3F) != 0 && !is_wing_kind(item.group, item.index);
}

// The bonus steps: skill, option, luck, then each excellent bit.
std::int64_t bonus_steps(std::int64_t value, const items::Item& item, const items::ItemDef& def, bool x) {
  // Each step is a percentage of the running total, truncated before it is added, so the steps
  // compound: 1000 with option 1 becomes 1600, and luck then makes it 2000.
  double v = static_cast<double>(value);
  auto add = [&](double percent) { v += static_cast<double>(to_i64(v * percent / 100.0)); };
  if (item.skill && def.skill != 66 && !value_in(def.skill, 223, 225)) add(150.0);
  if (item.option >= 1 && item.option <= 4) add(static_cast<double>(kOptionBonus[item.option]));
  if (item.luck) add(25.0);
  // With x set each bit doubles the value, so two bits turn 1000 into 4000; without it they give
  // 1250, then 1562.
  for (int b = 0; b < excellent_bits(item); ++b) add(x ? 100.0 : 25.0);
  return to_i64(v);
}

// For q = 10 and option 2: (1000 + 100) * 3 = 3300.
std::int64_t cube_plus_option(std::int64_t q, const items::Item& item) { return (q * q * q + 100) * (item.option + 1); }

// The value before the cap and the mode's division, and whether the bonus steps follow.
struct RawValue {
  // Returning just {v} leaves bonus_steps false and final_value empty, so the amount skips the
  // bonus steps but still gets the cap and the mode's division.
  std::int64_t v = 0;
  bool bonus_steps = false;
  std::optional<std::int64_t> final_value;  // group 14's potions and the like: returned as is
};

// Definition level 20 at item level 0 gives q = 20 and 400 * 60 / 8 + 100 = 3100; a one-handed
// kind of groups 0 to 6 keeps 80 percent of that, 2480.
std::int64_t default_value(std::int64_t q, const items::Item& item, const items::ItemDef& def) {
  q += level_bonus(item.level);
  std::int64_t v = q * q * (q + 40) / 8 + 100;
  if (item.group < 7 && !def.two_handed) v = v * 80 / 100;
  return v;
}

RawValue raw_value(const items::Item& item, const items::ItemDef& def, ValueMode mode) {
  const std::uint8_t g = item.group, lv = item.level;
  const std::uint16_t i = item.index;
  const std::int64_t dur = item.durability;
  // Each item level counts as three definition levels, and true excellence as 25 more.
  std::int64_t q = std::int64_t{def.level} + 3 * std::int64_t{lv};
  if (real_excellent(item)) q += 25;
  // `last` must be the table's final index; higher item levels reuse that entry.
  auto by_level = [&](std::initializer_list<std::int64_t> table, std::size_t last) {
    return *(table.begin() + std::min<std::size_t>(lv, last));
  };
  switch (g) {
    case 4:
      if (i == 7 || i == 15) {
        // Must come before the division by the definition's durability below.
        if (def.durability == 0) return {0};
        const std::int64_t t = i == 7 ? by_level({100, 1400, 2200, 3000}, 3) : by_level({70, 1200, 2000, 2800}, 3);
        return {t * dur / def.durability};
      }
      break;
    case 12:
      if (i == 15) return {810000};
      if (i == 30) return {std::int64_t{90000000} * (lv + 1)};
      if (i == 31) return {std::int64_t{60000000} * (lv + 1)};
      if (value_in(i, 0, 6) || value_in(i, 36, 43) || i == 50) {
        // level_bonus is added here because this formula does not go through default_value, which
        // adds it itself.
        q += level_bonus(lv);
        return {q * q * (q + 40) * 11 + 40000000, true};
      }
      return {cube_plus_option(q, item)};
    case 13:
      switch (i) {
        // Each of the low three option bits adds 300000: option 5 has two set, giving 1560000.
        case 3: return {960000 + 300000 * std::popcount(static_cast<unsigned>(item.option & 7))};
        case 11: return {lv == 1 ? 2400000 : 1000000};
        case 14: return {lv == 1 ? 7500000 : 180000};
        case 15: return {33000000};
        case 16: case 17: return {by_level({15000, 15000, 21000, 30000, 39000, 48000, 60000, 75000, 90000}, 8)};
        case 18: return {lv == 1 ? 150000 : 540000 + 60000 * std::int64_t{lv}};
        case 20: return {lv == 0 ? 30000 : 0};
        case 29: return {5000};
        case 31: return {lv == 0 ? 30000000 : 15000000};
        case 52: case 53: return {3000000};
        default: return {cube_plus_option(q, item)};
      }
    case 14:
      switch (i) {
        case 7: return {dur * (lv == 0 ? 900000 : 450000)};
        // At other levels the kind leaves the switch and is priced from its base number below.
        case 9: if (lv == 1) return {1000}; break;
        case 10: return {750};
        case 13: return {9000000};
        case 14: return {6000000};
        case 16: return {45000000};
        case 17: case 18: return {by_level({30000, 15000, 21000, 30000, 45000, 60000, 75000, 30000}, 7)};
        case 19: return {by_level({120000, 60000, 84000, 120000, 180000, 240000, 300000, 180000}, 7)};
        case 21: return {dur * (lv == 3 ? 3900 : 9000)};
        case 22: return {36000000};
        case 23: case 24: case 25: case 26: case 65: case 66: case 67: case 68: return {9000};
        case 28: return {600000};
        case 29: return {dur * 30000};
        case 31: return {60000000};
        case 35: return {dur * 2000};
        case 36: return {dur * 4000};
        case 37: return {dur * 6000};
        case 38: return {dur * 2500};
        case 39: return {dur * 5000};
        case 40: return {dur * 7500};
        default: break;
      }
      // H: the base values of group 14.
      if (const std::optional<std::int64_t> w = group14_base(i)) {
        std::int64_t v = i == 3 || i == 6 ? 750 : *w * *w * 10 / 12;
        // Kinds above 8 still get the mode's division and rounding in item_value; the rest become
        // final values here.
        if (i > 8) return {v};
        // Kind 1 at level 0 with durability 3: 100 * 10 / 12 = 83, then 83 / 10 * 3 * 10 = 240.
        // Each level doubles the value before the division by 10 drops its last digit.
        v = ((v << std::min<int>(lv, 15)) / 10) * dur * 10;
        if (mode != ValueMode::Full) v = v / 30 * 10;
        return {0, false, v};
      }
      return {default_value(q, item, def), true};
    case 15: return {cube_plus_option(q, item)};
    default: break;
  }
  return {default_value(q, item, def), true};
}

// Takes up to 60 percent off a third of the value, in proportion to the durability lost. For a
// third of 3000, half the durability leaves 2100 and none leaves 1200.
std::int64_t wear_step(std::int64_t capped, const items::Item& item, const items::ItemDef& def) {
  const std::uint32_t bonus = item.ancient_set != 0 ? 20 : real_excellent(item) ? 15 : 0;
  const float m = static_cast<float>(window_max_durability(item, def, bonus));
  const std::int64_t t = capped / 3;
  const float w = 1.0f - static_cast<float>(item.durability) / m;
  float p = static_cast<float>(t) * 0.6f;
  p = p * w;
  return rounded_down(t - to_i64(static_cast<double>(p)));
}

}  // namespace

bool is_wing_kind(std::uint8_t group, std::uint16_t index) {
  if (group == 12) return value_in(index, 3, 6) || value_in(index, 36, 43) || index == 49 || index == 50;
  return group == 13 && (index == 30 || index == 37);
}

// The level steps sum to 4 by level 4, 14 by level 9 and 47 at level 15. A base of 60 at level 11
// gives 60 + 14 + 3 + 4 = 81, and a bonus of 15 makes it 96.
std::uint8_t window_max_durability(const items::Item& item, const items::ItemDef& def, std::uint32_t bonus) {
  std::uint32_t d = item.group == 5 && def.magic_durability != 0 ? def.magic_durability : def.durability;
  for (std::uint32_t level = 1; level <= item.level; ++level) {
    if (level <= 4) d += 1;
    else if (level <= 9) d += 2;
    else if (level <= 14) d += level - 7;
    else d += 8;
  }
  // Capped before the bonus and again after it; the floor of 1 lets wear_step and repair_cost
  // divide by the result.
  d = std::min<std::uint32_t>(d, 255) + bonus;
  if (d == 0) d = 1;
  return static_cast<std::uint8_t>(std::min<std::uint32_t>(d, 255));
}

std::int64_t rounded_down(std::int64_t v) {
  if (v > 999) return v / 100 * 100;
  if (v >= 100) return v / 10 * 10;
  return v;
}

std::int64_t item_value(const items::Item& item, ValueMode mode, DefLookup defs) {
  const auto& fixed = fixed_prices();
  if (auto it = fixed.find({item.group, item.index}); it != fixed.end()) {
    // A price of 29000 sells for 9666, rounded to 9600, however worn the item is.
    const std::int64_t p = mode == ValueMode::Full ? it->second : it->second / 3;
    return rounded_down(p);
  }
  const std::optional<items::ItemDef> def = defs(item.group, item.index);
  if (!def) return 0;
  const RawValue raw = raw_value(item, *def, mode);
  // A final value already holds its own reduction for the mode, so the cap, a second division and
  // the rounding must not touch it.
  if (raw.final_value) return *raw.final_value;
  const std::int64_t v = raw.bonus_steps ? bonus_steps(raw.v, item, *def, real_excellent(item)) : raw.v;

  std::int64_t capped = std::min(v, kValueCap);
  // Repair rounds before the division as well as after it: 1199 becomes 1100, then 366, then 360,
  // where dividing first would end at 390.
  if (mode == ValueMode::Repair) capped = rounded_down(capped);
  const std::int64_t r = mode != ValueMode::Full ? capped / 3 : capped;
  const bool sell = mode == ValueMode::Sell;
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  // wear_step gets the capped value rather than r because it divides by 3 itself.
  if (g == 12) return sell && !value_in(i, 7, 19) ? wear_step(capped, item, *def) : rounded_down(r);
  if (g == 13) {
    // Kinds 32 to 37 discard the computed value and ignore the mode; 40 durability points of kind
    // 33 are worth 4000 in every mode.
    switch (i) {
      case 7: case 11: case 20: return rounded_down(r);
      case 32: return rounded_down(std::int64_t{item.durability} * 50);
      case 33: return rounded_down(std::int64_t{item.durability} * 100);
      case 34: return rounded_down(std::int64_t{item.durability} * 1000);
      case 35: return rounded_down(std::int64_t{item.durability} * 10000);
      case 36: return 30000;
      case 37: return 50000;
      default: return sell && !value_in(i, 15, 18) ? wear_step(capped, item, *def) : rounded_down(r);
    }
  }
  if (g >= 14 || !sell) return rounded_down(r);
  return wear_step(capped, item, *def);
}

// Does not ask is_repairable; a caller has to check that separately.
std::int64_t repair_cost(const items::Item& item, bool self_repair, DefLookup defs) {
  const std::optional<items::ItemDef> def = defs(item.group, item.index);
  if (!def) return 0;
  // These two kinds measure their loss against a fixed 255, whatever their definition and level
  // say.
  const bool pet = item.group == 13 && (item.index == 4 || item.index == 5);
  std::uint32_t bonus = 0;
  if (item.ancient_set != 0) bonus = 20;
  else if ((item.excellent & 0x3F) != 0 && item.group != 12) bonus = 15;
  const double m = pet ? 255.0 : static_cast<double>(window_max_durability(item, *def, bonus));
  const double ratio = 1.0 - static_cast<double>(item.durability) / m;
  // An item at or above its full durability costs nothing, which also keeps the + 1 below from
  // charging for it.
  if (!(ratio > 0.0)) return 0;
  const double v = static_cast<double>(std::min(item_value(item, ValueMode::Repair, defs), kRepairBaseCap));
  // The cost grows with the 3/4 power of the base: a base of 10000 with half the durability lost
  // gives 0.5 * 3 * 100 * 10 + 1 = 1501.
  std::int64_t c = to_i64(ratio * (3.0 * std::sqrt(v) * std::sqrt(std::sqrt(v)))) + 1;
  // The surcharges multiply, first for durability 0 and then for self repair, and rounding waits
  // until the end: 1501 with self repair alone becomes 3752, then 3700.
  if (item.durability == 0) c = pet ? c * 2 : to_i64(static_cast<double>(c) * 1.4);
  if (self_repair) c = to_i64(static_cast<double>(c) * 2.5);
  return rounded_down(c);
}

// Group 13 is a list of permitted kinds, while groups 4 and 7 to 12 list exceptions; groups from
// 14 up are never repairable.
bool is_repairable(std::uint8_t g, std::uint16_t i) {
  if (g <= 3 || g == 5 || g == 6) return true;
  if (g == 4) return i != 7 && i != 15;
  if (g <= 11) return !value_in(i, 62, 72);
  if (g == 12) return !value_in(i, 7, 19) && !value_in(i, 130, 135);
  if (g == 13)
    return i == 6 || i == 8 || i == 9 || i == 12 || i == 13 || value_in(i, 21, 28) || i == 30 || i == 31 || i == 52 ||
           i == 53 || value_in(i, 77, 79) || value_in(i, 95, 102) || i == 108 || value_in(i, 117, 120) || value_in(i, 128, 134);
  return false;
}

// In group 12 the gaps between the ranges matter: kinds 15 and 20, for example, teach nothing.
bool teaches_skill(std::uint8_t g, std::uint16_t i) {
  if (g == 15) return true;
  return g == 12 && (value_in(i, 7, 14) || value_in(i, 16, 19) || value_in(i, 21, 24) || i == 35 || value_in(i, 44, 48));
}

std::string thousands_text(std::uint64_t n) { return shell::grouped_digits(n); }

}  // namespace orv::windows
