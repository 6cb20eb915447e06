/*
 * Works out an item's requirements, damage pair, durability, per-level figures, set counts and
 * name colour from the item record and its kind's definition. Stat and energy needs mostly scale
 * with three times the item level plus the kind's level, through helpers that turn a zero base
 * into 0, so an absent requirement stays absent. Special cases are keyed by group and index, and
 * where tests follow one another the earlier one wins, so their order is part of the result.
 * Nothing is kept between calls.
 */
#include "item_info/item_rules.hpp"

#include "item_info/cash_catalogue.hpp"

#include <algorithm>
#include <array>

namespace orv::item_info {
namespace {

using u16 = std::uint16_t;
using u32 = std::uint32_t;

constexpr bool between(u32 v, u32 lo, u32 hi) { return v >= lo && v <= hi; }

// The zero test comes first because the formula adds 20 to any product. Division truncates; base
// 80 at t = 45 gives 10800 / 100 + 20 = 128.
u16 stat_need(u32 base, u32 t) { return base == 0 ? 0 : static_cast<u16>(base * t * 3 / 100 + 20); }
u16 energy_need(u32 base, u32 t) { return base == 0 ? 0 : static_cast<u16>(base * t * 4 / 100 + 20); }

u16 level_need_of_group_12(u16 i, u32 r, u32 l) {
  switch (i) {
    case 7: return 80;
    case 12: return 170;
    case 13: return 28;
    case 14: return 120;
    case 17: return 130;
    case 19: return 160;
    default: break;
  }
  if (between(i, 44, 48)) return 100;
  if (between(i, 8, 11) || i == 16 || i == 18 || between(i, 21, 24) || i == 35 || i == 43 || i >= 50) return 0;
  // Without this test a kind with no level requirement would gain one from the item level alone, 4
  // * 9 = 36 at +9.
  if (r == 0) return 0;
  if (i <= 2 || i == 41 || i == 49) return static_cast<u16>(r + 4 * l);
  if (between(i, 3, 6) || i == 42) return static_cast<u16>(r + 5 * l);
  return static_cast<u16>(r);  // 15, 20, 25..34, 36..40
}

// Groups 0 to 11 keep the definition's level at any item level, some kinds of groups 12 to 14 grow
// with it, and group 15 reads only the table, never r.
u16 level_need(std::uint8_t g, u16 i, u32 r, u32 l) {
  if (g == 15) {
    constexpr std::array<u16, 9> kScrolls = {220, 220, 150, 180, 150, 200, 120, 80, 50};  // 28..36
    return between(i, 28, 36) ? kScrolls[i - 28] : 0;
  }
  if (g == 12) return level_need_of_group_12(i, r, l);
  if (g == 13) {
    if (i == 10) return l < 3 ? 20 : 50;
    if (r == 0) return 0;
    if (i == 4) return static_cast<u16>(r + 2 * l);
    if (i == 37) return static_cast<u16>(r);
    return static_cast<u16>(r + 4 * l);
  }
  if (g == 14) return r != 0 ? static_cast<u16>(r + 4 * l) : 0;
  if (g <= 11) return static_cast<u16>(r);
  return 0;
}

// Three cases leave the common formula. Kinds 21 to 23 of group 5 scale by v + l instead of t;
// (12, 11) reads a table whose last entry serves every level from 9 up; group 15 multiplies by the
// required level, so 40 energy at level 50 needs 8000 / 100 + 20 = 100 at any item level.
u16 energy_of(std::uint8_t g, u16 i, const items::ItemDef& def, u32 v, u32 t, u32 l) {
  const u32 en = def.req_energy;
  if (g == 5 && between(i, 21, 23)) return en == 0 ? 0 : static_cast<u16>(en * (v + l) * 3 / 100 + 20);
  if (g == 12 && i == 11) {
    constexpr std::array<u16, 10> kByLevel = {30, 60, 90, 130, 170, 210, 300, 800, 1350, 1850};
    return kByLevel[std::min<u32>(l, 9)];
  }
  if (g == 15 && en != 0 && def.req_level != 0) return static_cast<u16>(en * def.req_level * 4 / 100 + 20);
  return energy_need(en, t);
}

constexpr std::array<u16, 16> kDurabilityByLevel = {0, 1, 2, 3, 4, 6, 8, 10, 12, 14, 17, 21, 26, 32, 39, 47};

// Past the table the gain goes on from its last entry by 8 a level: 47 at level 15, 55 at level
// 16.
u32 durability_gain(u32 level) {
  if (level < kDurabilityByLevel.size()) return kDurabilityByLevel[level];
  return kDurabilityByLevel.back() + 8 * (level - 15);
}

// Steps 3 to 5 of the name colour: the classes some kinds of groups 12 to 14 always get.
std::optional<std::uint8_t> kind_colour(const items::Item& item, bool options) {
  // An empty result lets item_name_colour go on to its general rules. The wing-like kinds look at
  // level and options alone, so their ancient and excellent fields play no part here.
  const u16 i = item.index;
  const bool high = item.level > 6;
  auto wing_like = [&]() -> std::uint8_t { return high ? 3 : options ? 1 : 0; };
  switch (item.group) {
    case 12:
      if (i == 15 || i == 30 || i == 31 || between(i, 136, 143)) return 3;
      if (between(i, 3, 6) || between(i, 36, 40) || i == 42 || i == 43 || i == 49 || i == 50) return wing_like();
      return std::nullopt;
    case 13:
      if (i == 16 || i == 17 || i == 52 || i == 53) return 3;
      if (i == 30) return wing_like();
      return std::nullopt;
    case 14:
      if (i == 13 || i == 14 || between(i, 16, 19) || i == 22 || i == 31 || between(i, 41, 44)) return 3;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool excellent_counts(std::uint8_t g, std::uint16_t i) {
  if (g == 12) return !(between(i, 3, 6) || between(i, 36, 43) || i == 49 || i == 50);
  if (g == 13) return i != 30 && i != 37;
  return true;
}

ItemRequirements item_requirements(const items::Item& item, ItemDefLookup def_of) {
  const std::optional<items::ItemDef> def = def_of ? def_of(item.group, item.index) : std::nullopt;
  if (!def) return {};
  const std::uint8_t g = item.group;
  const u16 i = item.index;
  const u32 l = item.level;
  const bool excellent = (item.excellent & 0x3F) != 0 && excellent_counts(g, i);
  // The gain of 25 is added once even when the item is both excellent and ancient. It raises t and
  // so the scaled needs: with t going from 45 to 70, base 80 needs 188 instead of 128.
  const u32 v = excellent || ancient_byte(item) != 0 ? def->level + 25u : def->level;
  const u32 t = 3 * l + v;

  ItemRequirements r;
  r.level = level_need(g, i, def->req_level, l);
  if (excellent && g >= 12 && r.level != 0) r.level = static_cast<u16>(r.level + 20);
  r.energy = energy_of(g, i, *def, v, t, l);
  // Option strength is added after scaling, so option 3 is a flat 12 at any item level; groups
  // above 11 and the two arrow kinds get none.
  const bool option_strength = g <= 11 && !(g == 4 && (i == 7 || i == 15));
  r.strength = static_cast<u16>((option_strength ? 4u * item.option : 0u) + stat_need(def->req_strength, t));
  r.agility = stat_need(def->req_agility, t);
  r.vitality = stat_need(def->req_vitality, t);
  r.command = def->req_command;
  return r;
}

// Both ends gain the same bonus, taken from the low end. For low 40 and drop level 50, q is 1000 /
// 50 + 5 = 25 and a is 80 / 40 + 5 = 7; growth at level 11 is 33 + 3 = 36. Without a fixed bonus
// an excellent item's low end becomes 101, an ancient one's 108.
DamageRange item_damage_range(u16 low, u16 high, u16 drop_level, u16 fixed_bonus, std::uint8_t level, bool excellent,
                              bool ancient) {
  const u16 q = drop_level == 0 ? 0 : static_cast<u16>(static_cast<u16>(25 * low) / drop_level + 5);
  const u16 a = static_cast<u16>(static_cast<u16>(drop_level + 30) / 40 + 5);
  u16 bonus = 0;
  if (ancient) bonus = static_cast<u16>(q + a);
  else if (excellent) bonus = fixed_bonus != 0 ? fixed_bonus : q;
  const u16 growth = static_cast<u16>(3 * level + high_level_bonus(level));
  auto grown = [&](u16 v) { return v == 0 ? u16{0} : static_cast<u16>(v + bonus + growth); };
  return {grown(low), grown(high)};
}

std::uint8_t item_max_durability(u16 base, std::uint8_t level, bool excellent, bool ancient) {
  // Ancient outranks excellent, and the final cap keeps the narrowing cast from wrapping. Base 60
  // at level 11 gives 81, then 101 if ancient or 96 if only excellent.
  u32 d = std::min<u32>(base + durability_gain(level), 255);
  if (ancient) d += 20;
  else if (excellent) d += 15;
  return static_cast<std::uint8_t>(std::min<u32>(d, 255));
}

ItemLevelStats item_stats_at_level(std::uint8_t g, u16 i, const items::ItemDef& def, std::uint8_t level) {
  const u32 l = level;
  const u32 t0 = 3 * l + def.level;
  const u32 x = high_level_bonus(l);
  auto grown = [&](u32 base) { return base == 0 ? u16{0} : static_cast<u16>(base + 3 * l + x); };
  ItemLevelStats s;
  s.damage_low = grown(def.damage_min);
  s.damage_high = grown(def.damage_max);
  s.strength = stat_need(def.req_strength, t0);
  s.agility = stat_need(def.req_agility, t0);
  s.vitality = stat_need(def.req_vitality, t0);
  s.command = stat_need(def.req_command, t0);
  if (def.req_energy != 0) {
    s.energy = g == 15 && def.req_level != 0 ? static_cast<u16>(u32{def.req_energy} * def.req_level * 4 / 100 + 20)
                                             : energy_need(def.req_energy, t0);
  }
  const bool no_level = g == 15 || (g == 12 && (between(i, 7, 14) || between(i, 16, 19) || between(i, 21, 24) ||
                                                i == 35 || between(i, 44, 48)));
  s.level = no_level ? 0 : def.req_level;
  if (def.magic_power != 0) {
    const bool plain_staff = g == 2 && (between(i, 8, 15) || i == 17 || i == 18);
    // Magic power 60 at level 10 gives (60 + 30 + 1) / 2 = 45, and 65 for kinds that also gain 2 a
    // level.
    s.magic = static_cast<u16>(static_cast<u16>(def.magic_power + 3 * l + x) / 2 + (plain_staff ? 0 : 2 * l));
  }
  if (def.defense != 0) {
    if (g == 6) {
      s.defence = static_cast<u16>(def.defense + l);
    } else {
      const u32 k = def.wing_tier == 2 ? 2 : def.wing_tier == 3 ? 4 : 3;
      // Defence 40 at level 11 becomes 40 + 33 + 3 = 76 by the common rate, and 40 + 44 + 3 + 2 =
      // 89 for wing tier 3.
      u32 d = def.defense + k * l;
      if (l >= 10) d += x + (def.wing_tier == 3 ? l - 9 : 0);
      s.defence = static_cast<u16>(d);
    }
  }
  s.defence_rate = grown(def.defense_rate);
  return s;
}

std::vector<WornSetCount> count_worn_set_pieces(std::span<const ItemSlot> slots, const items::ItemSets& sets) {
  std::vector<WornSetCount> out;
  for (const ItemSlot& e : slots) {
    if (e.slot >= 12 || e.slot == 7 || e.slot == 8 || e.item.durability == 0) continue;
    if (e.slot == 1 || e.slot == 11) {
      // Slots 1 and 11 are compared with the slot just before, 0 and 10, so a matching pair adds
      // one piece, not two.
      const auto partner = std::find_if(slots.begin(), slots.end(), [&](const ItemSlot& o) {
        return o.slot == e.slot - 1 && o.item.group == e.item.group && o.item.index == e.item.index &&
               ancient_byte(o.item) == ancient_byte(e.item);
      });
      if (partner != slots.end()) continue;
    }
    const std::uint8_t tier = e.item.ancient_set & 3;
    if (tier == 0 || tier == 3) continue;
    const u32 key = items::item_kind_key(e.item.group, e.item.index);
    if (key >= sets.types.size()) continue;
    const std::uint8_t number = tier == 1 ? sets.types[key].first : sets.types[key].second;
    if (number == 0 || number == 255 || number >= sets.sets.size()) continue;
    // The pointer leads into the caller's table and identifies the set, so `sets` must outlive the
    // result and its vector must not reallocate.
    const items::ItemSet* set = &sets.sets[number];
    auto it = std::find_if(out.begin(), out.end(), [&](const WornSetCount& w) { return w.set == set; });
    if (it == out.end()) out.push_back({set, 1});
    else if (it->count < 255) ++it->count;
  }
  return out;
}

bool is_divine_weapon(std::uint8_t g, u16 i) {
  return (g == 0 && i == 19) || (g == 2 && i == 13) || (g == 4 && i == 18) || (g == 5 && (i == 10 || i == 36));
}

std::uint8_t item_name_colour(const items::Item& item, std::size_t option_groups) {
  const bool options = option_groups != 0;
  if (in_cash_shop_catalogue(item.group, item.index)) return 12;
  if (is_divine_weapon(item.group, item.index)) return 6;
  if (const auto fixed = kind_colour(item, options)) return *fixed;

  std::uint8_t c = 0;
  if (ancient_byte(item) != 0) c = 10;
  else if (options) c = item.excellent != 0 ? 4 : item.level > 6 ? 3 : 1;
  else c = item.level > 6 ? 3 : 0;

  const u16 i = item.index;
  // These kinds override the class chosen above, even ancient 10 or excellent 4, so this step has
  // to come last.
  if (item.group == 13) {
    if (i == 14 || i == 15 || i == 19 || i == 20 || i == 38) c = 3;
    else if (i == 37) c = 1;
    else if (between(i, 32, 36)) c = 0;
  } else if (item.group == 14) {
    if (i == 21 || between(i, 23, 26) || i == 28) c = 3;
  }
  return c;
}

}  // namespace orv::item_info
