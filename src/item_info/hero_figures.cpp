/*
 * Computes the hero's combat figures from stats, worn items and lookup tables, without keeping
 * state between calls. hero_combat_figures first sums the set and ancient bonuses into the stats,
 * because the later formulas divide the raised stats. It then works out physical damage, attack
 * rate, defence, staff rise and magic damage, and applies the pet last. The order of steps is part
 * of the result: whole-number divisions and cuts to integers happen between them, so moving a
 * bonus earlier or later changes the figures.
 */
#include "item_info/hero_figures.hpp"

#include "item_info/item_figures.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace orv::item_info {
namespace {

using items::Item;

// Set option kinds.
enum : std::uint8_t {
  kStrength = 0, kAgility = 1, kEnergy = 2, kVitality = 3, kCommand = 4, kMinDamage = 5, kMaxDamage = 6,
  kMagicPercent = 7, kAttackRate = 9, kDefence = 10, kShieldDefencePercent = 22,
};

// Converting a negative float to an unsigned integer is undefined, so negative values, and NaN
// through the failed comparison, become 0.
std::uint32_t cut(float v) { return v > 0.0f ? static_cast<std::uint32_t>(v) : 0; }

// base^n in single precision, by repeated multiplication.
float power(float base, std::uint32_t n) {
  float f = 1.0f;
  for (std::uint32_t k = 0; k < n; ++k) f *= base;
  return f;
}

bool in(std::uint16_t v, std::initializer_list<std::uint16_t> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// The slot is not range-checked, so it must be below worn.size(). The pointer refers into `worn`
// and lasts no longer than it.
const Item* worn_at(const Equipment& worn, std::size_t s) { return worn[s] ? &*worn[s] : nullptr; }

std::optional<items::ItemDef> def_of(const FigureTables& t, const Item& item) {
  return t.def_of ? t.def_of(item.group, item.index) : std::nullopt;
}

// Looks at the low six bits; an item with just the top two set is not excellent here.
bool excellent(const Item& item) { return (item.excellent & 0x3F) != 0; }

// The harmony value of an item whose harmony kind is one of `kinds`, once its level has reached
// its harmony level.
std::uint32_t harm(const Item& item, std::size_t section, std::initializer_list<std::uint8_t> kinds,
                   const FigureTables& t) {
  if (!t.harmony) return 0;
  const std::uint8_t h = item.harmony_kind;
  if (h == 0 || std::find(kinds.begin(), kinds.end(), h) == kinds.end()) return 0;
  if (item.level < item.harmony_level) return 0;
  // Kinds count from 1 within their section: section 20 with kind 1 reads entry 20. An entry past
  // the table or left empty gives 0.
  const std::size_t entry = section + h - 1;
  if (entry >= t.harmony->size() || !(*t.harmony)[entry]) return 0;
  // Harmony levels above 13 read the value for 13, and a negative table value counts as 0.
  const std::int32_t v = (*t.harmony)[entry]->values[std::min<std::size_t>(item.harmony_level, 13)];
  return static_cast<std::uint32_t>(std::max(0, v));
}

// Flat extra for three kinds. weapon_damage passes it on to item_damage_range, and
// staff_magic_rise uses it in place of the percentage gain of an excellent copy that is not
// ancient.
std::uint32_t special_bonus(const Item& item) {
  if (item.group == 5 && item.index == 7) return 25;
  if (item.group == 4 && item.index == 6) return 30;
  if (item.group == 2 && item.index == 6) return 15;
  return 0;
}

// Whether the kind may carry the excellent defence gain.
bool excellent_kind(const Item& item) {
  // In group 12 this refuses indexes 3 to 6, 36 to 43, 49 and 50; their excellent bits then leave
  // the defence value alone.
  const std::uint16_t i = item.index;
  if (item.group == 12) return i > 50 || i <= 2 || (i >= 7 && i <= 35) || (i >= 44 && i <= 48);
  if (item.group == 13) return i != 30 && i != 37;
  return true;
}

// The set option sums by kind.
std::array<std::uint32_t, 256> set_option_sums(const Equipment& worn, const FigureTables& t) {
  // Indexed by option kind. Options of the same kind add up, and without a set table each sum
  // stays 0, so callers can add the entries unconditionally.
  std::array<std::uint32_t, 256> k{};
  if (!t.sets) return k;
  const auto pieces = count_worn_set_pieces(worn, *t.sets);
  for (const items::SetOption& o : active_set_options(pieces, *t.sets)) k[o.number] += o.value;
  return k;
}

struct DamagePair {
  std::uint32_t min = 0, max = 0;
};

// Damage from the stats alone, plus the wings' damage option. Expects stats that already include
// their bonuses. Each quotient is cut on its own: with a bow, agility 140 and strength 56 give
// 140/7 + 56/14 = 24 and 140/4 + 56/8 = 42.
DamagePair base_damage(const HeroStats& st, std::uint32_t s, std::uint32_t a, std::uint32_t e, const Equipment& worn,
                       const FigureTables& t) {
  // Indexes 7 and 15 are the ammunition of group 4, so holding them alone does not select the bow
  // formula.
  auto is_bow = [&](std::size_t slot) {
    const Item* it = worn_at(worn, slot);
    return it && it->group == 4 && it->index != 7 && it->index != 15 && def_of(t, *it);
  };
  auto worn_out = [&](std::size_t slot) {
    const Item* it = worn_at(worn, slot);
    return it && it->durability == 0;
  };
  DamagePair b;
  // An item at durability 0 in either hand, ammunition included, falls back to the class formula.
  // An empty hand does not count as worn out.
  if ((is_bow(slot::kRightHand) || is_bow(slot::kLeftHand)) && !worn_out(slot::kRightHand) && !worn_out(slot::kLeftHand)) {
    b = {a / 7 + s / 14, a / 4 + s / 8};
  } else {
    switch (st.class_kind) {
      case 2: b = {s / 6, s / 4}; break;
      case 3: b = {(s + a) / 7, (s + a) / 4}; break;
      case 4: b = {s / 6 + e / 12, s / 4 + e / 8}; break;
      case 5: b = {s / 7 + e / 14, s / 5 + e / 10}; break;
      default: b = {s / 8, s / 4}; break;
    }
  }
  if (const Item* wings = worn_at(worn, slot::kWings); wings && def_of(t, *wings)) {
    const std::uint32_t extra = cut(static_cast<float>(option_value_for(*wings, 88)) * durability_factor(*wings, def_of(t, *wings)));
    b.min += extra;
    b.max += extra;
  }
  return b;
}

}  // namespace

// The result borrows pointers to shared tables and owns nothing. `sets` is null while no set table
// is available, which turns the set options off.
FigureTables installed_figure_tables() {
  const auto& sets = items::item_sets();
  return {sets ? &*sets : nullptr, &harmony_option_table(), &items::item_def};
}

// A weapon at durability 0 still yields a value: its factor is 0, so what remains is the harmony
// part. Callers that test whether a hand has a weapon therefore still see one.
std::optional<WeaponDamage> weapon_damage(const Equipment& worn, std::size_t hand, const FigureTables& t) {
  const Item* item = worn_at(worn, hand);
  if (!item || item->group > 5) return std::nullopt;
  const auto def = def_of(t, *item);
  if (!def || def->damage_max == 0) return std::nullopt;
  const DamageRange m = item_damage_range(def->damage_min, def->damage_max, def->level,
                                          static_cast<std::uint16_t>(special_bonus(*item)), item->level, excellent(*item),
                                          item->ancient_set != 0);
  const float f = durability_factor(*item, def);
  const std::uint32_t opt = option_value_for(*item, 88);
  const auto section = *harmony_section(item->group);
  // Staves are left out because hero_combat_figures adds their harmony value to magic damage. For
  // the other groups it is added after the wear factor, so wear does not reduce it; kind 1 raises
  // the minimum, 2 the maximum and 5 both.
  const bool harmony = item->group <= 4;
  return WeaponDamage{cut(static_cast<float>(opt + m.min) * f) + (harmony ? harm(*item, section, {1, 5}, t) : 0),
                      item->group,
                      cut(static_cast<float>(opt + m.max) * f) + (harmony ? harm(*item, section, {2, 5}, t) : 0)};
}

// Adds the level shares first and multiplies afterwards. With base 100, hero level 45 and one
// option of each sort: 45/20 = 2, then 102 x 1.02 = 104.04, cut to 104.
std::uint32_t physical_damage_total(const Equipment& worn, std::size_t hand, std::uint32_t base, std::uint16_t hero_level) {
  std::uint32_t e = 0, d = 0;
  for (std::size_t s : {hand, slot::kPendant}) {
    const Item* it = worn_at(worn, s);
    if (!it || it->durability == 0) continue;
    // Takes weapons other than staves and three kinds of group 13. The magic part of
    // hero_combat_figures reads the same two bits from staves and a separate list of group 13
    // kinds, so an item feeds one side or the other.
    if (!(it->group <= 4 || (it->group == 13 && in(it->index, {13, 26, 28})))) continue;
    if (it->excellent & 0x10) ++e;
    if (it->excellent & 0x08) ++d;
  }
  return cut(static_cast<float>(base + e * (hero_level / 20u)) * power(1.02f, d));
}

// Raises the magic power by the copy's quality, then by its level, then applies wear. Power 20 at
// definition level 50 becomes 20 + 25 x 20/50 + 5 = 35 when excellent, and 35 + 1 + 2 = 38 when
// also ancient.
std::uint32_t staff_magic_rise(const Item& item, const std::optional<items::ItemDef>& def) {
  if (!def || def->magic_power == 0) return 0;
  std::uint32_t p = def->magic_power;
  const std::uint32_t k = def->level, l = item.level;
  const std::uint32_t f30 = (k + 30) / 60;
  const std::uint32_t sb = special_bonus(item);
  const bool ancient = item.ancient_set != 0;
  if (excellent(item)) {
    if (!ancient && sb != 0) {
      p += sb;
    } else {
      // The check on k avoids dividing by a definition level of 0.
      if (k != 0) p += 25 * p / k + 5;
      if (ancient) p = p + f30 + 2;
    }
  } else if (ancient) {
    // Same sum as for an excellent ancient copy, since 5 + f30 + 2 equals f30 + 7: an ancient copy
    // gets the excellent gain with or without excellent bits.
    if (k != 0) p += 25 * p / k + f30 + 7;
    else p = p + f30 + 2;
  }
  const std::uint32_t r = (3 * l + p + high_level_bonus(l)) / 2 + 2 * l;
  return cut(static_cast<float>(r) * durability_factor(item, def));
}

// Empty slots and undefined kinds are skipped, so `start` comes back when nothing in the range
// counts.
std::uint8_t min_worn_level(const Equipment& worn, std::size_t first, std::size_t last, std::uint8_t start,
                            const FigureTables& t) {
  std::uint8_t m = start;
  for (std::size_t s = first; s <= last && s < worn.size(); ++s)
    if (const Item* it = worn_at(worn, s); it && def_of(t, *it)) m = std::min(m, it->level);
  return m;
}

HeroFigures hero_combat_figures(const HeroStats& st, const Equipment& worn, const FigureTables& t) {
  HeroFigures out;
  const auto k = set_option_sums(worn, t);

  // Stat bonuses: the sets' options, then 5 per bonus level of each ancient copy.
  std::uint32_t bonus_str = k[kStrength], bonus_agi = k[kAgility], bonus_vit = k[kVitality], bonus_ene = k[kEnergy];
  std::uint32_t bonus_cmd = k[kCommand];
  for (const auto& item : worn) {
    // Worn-out ancient pieces give no stat bonus.
    if (!item || item->durability == 0 || item->ancient_bonus == 0) continue;
    const auto def = def_of(t, *item);
    if (!def) continue;
    // A bonus level of 1 gives 5 points and 2 gives 10.
    const std::uint32_t v = 5u * item->ancient_bonus;
    // The codes put energy before vitality, while stat_bonus stores vitality before energy, so a
    // code cannot be used as an index there.
    switch (def->bonus_stat) {
      case 1: bonus_str += v; break;
      case 2: bonus_agi += v; break;
      case 3: bonus_ene += v; break;
      case 4: bonus_vit += v; break;
      default: break;
    }
  }
  out.stat_bonus = {bonus_str, bonus_agi, bonus_vit, bonus_ene};
  out.command_bonus = bonus_cmd;
  const std::uint32_t s = st.strength + bonus_str, a = st.agility + bonus_agi, e = st.energy + bonus_ene,
                      c = st.command + bonus_cmd;

  const DamagePair base = base_damage(st, s, a, e, worn, t);

  // The ring of group 13 index 20 at level 0 adds a tenth.
  bool ring = false;
  // A flag rather than a count: two such rings still add a single tenth.
  for (std::size_t r : {slot::kRing1, slot::kRing2})
    if (const Item* it = worn_at(worn, r); it && it->group == 13 && it->index == 20 && it->level == 0 && it->durability > 0)
      ring = true;
  // The tenth is cut to a whole number, so 57 becomes 62.
  auto with_ring = [ring](std::uint32_t x) { return x + (ring ? x / 10 : 0); };

  const auto right = weapon_damage(worn, slot::kRightHand, t);
  const auto left = weapon_damage(worn, slot::kLeftHand, t);
  // Order matters: weapon and base damage, the ring's tenth, the set option's flat damage, then
  // the excellent options. With 50 from weapon and base and 10 from sets, the ring makes 55 + 10 =
  // 65, not 66.
  auto hand_total = [&](std::size_t hand, const std::optional<WeaponDamage>& w) {
    const std::uint32_t x = (w ? w->min : 0) + base.min, y = (w ? w->max : 0) + base.max;
    return DamagePair{physical_damage_total(worn, hand, with_ring(x) + k[kMinDamage], st.level),
                      physical_damage_total(worn, hand, with_ring(y) + k[kMaxDamage], st.level)};
  };
  const DamagePair r = hand_total(slot::kRightHand, right);
  const DamagePair l = hand_total(slot::kLeftHand, left);
  // Kept apart from out.paired, which ammunition also sets; the staff rise below must be reduced
  // for two weapons but not for ammunition.
  bool paired_weapons = false;
  if ((st.class_kind == 2 || st.class_kind == 4) && right && left) {
    // Both totals include the base damage, and each share is cut before adding: 101 and 51 give 55
    // + 28 = 83.
    out.damage_min = r.min * 55 / 100 + l.min * 55 / 100;
    out.damage_max = r.max * 55 / 100 + l.max * 55 / 100;
    out.paired = 1;
    paired_weapons = true;
  } else {
    // With no right-hand weapon the left total is used. If that hand has none either, it holds the
    // bare base damage with its bonuses.
    const DamagePair& hand = right ? r : l;
    out.damage_min = hand.min;
    out.damage_max = hand.max;
  }

  // Arrows or bolts of level 1 to 3 with a bow or crossbow: a one-time +(2n + 1) % and 1.
  const Item* r_item = worn_at(worn, slot::kRightHand);
  const Item* l_item = worn_at(worn, slot::kLeftHand);
  if (r_item && l_item && r_item->group == 4 && l_item->group == 4 && def_of(t, *r_item) && def_of(t, *l_item)) {
    std::uint32_t n = 0;
    // Ammunition of index 7 counts in the left hand and index 15 in the right; level 0 leaves n at
    // 0 and adds nothing.
    if (l_item->index == 7 && l_item->level > 0) n = l_item->level;
    else if (r_item->index == 15) n = r_item->level;
    if (n >= 1 && n <= 3) {
      // At level 2 the share is 5 %, so 110 becomes 110 + 5 + 1 = 116.
      const float p = static_cast<float>(2 * n + 1) / 100.0f;
      out.damage_min += cut(static_cast<float>(out.damage_min) * p) + 1;
      out.damage_max += cut(static_cast<float>(out.damage_max) * p) + 1;
      out.paired = 1;
    }
  }

  out.attack_rate = k[kAttackRate] + 5u * st.level +
                    (st.class_kind == 5 ? 5 * a / 2 + s / 6 + c / 10 : 3 * a / 2 + s / 4);

  // Defence and defence rate, fractions kept until the end.
  const float af = static_cast<float>(a);
  float defence = 0.0f, rate = 0.0f;
  switch (st.class_kind) {
    case 5: defence = af / 7.0f, rate = af / 7.0f; break;
    case 2: defence = af / 3.0f, rate = af / 3.0f; break;
    case 3: defence = af / 10.0f, rate = af / 4.0f; break;
    default: defence = af / 4.0f, rate = af / 3.0f; break;
  }
  // Relies on the slot numbers running without a gap from the left hand through the armour pieces
  // to the wings. The left hand counts only when it holds a shield.
  for (std::size_t slot_no = slot::kLeftHand; slot_no <= slot::kWings; ++slot_no) {
    const Item* it = worn_at(worn, slot_no);
    if (!it || (slot_no == slot::kLeftHand && it->group != 6)) continue;
    const auto def = def_of(t, *it);
    if (!def) continue;
    const float f = durability_factor(*it, def);
    const bool exc = excellent(*it) && excellent_kind(*it);
    const std::uint32_t dv = item_stat_by_level(*def, it->level, exc, it->ancient_set != 0, it->group == 6);
    const std::uint32_t harmony = it->group >= 6 && it->group <= 11 ? harm(*it, 20, {1}, t) : 0;
    // Harmony defence stands outside the wear factor; the option and the piece's own defence are
    // scaled by it and cut.
    defence += static_cast<float>(harmony + cut(static_cast<float>(option_value_for(*it, 91) + dv) * f));
    const std::uint32_t q = def->defense_rate, kl = def->level, lv = it->level;
    std::uint32_t q2 = 0;
    // A piece with no base defence rate gains none from its level, though its option 90 still
    // counts. With rate 20 at definition level 50, an ancient or excellent copy starts from 20 +
    // 10 + 5 = 35 before the level terms.
    if (q != 0) {
      const bool grows = kl != 0 && (it->ancient_set != 0 || excellent(*it));
      q2 = q + (grows ? 25 * q / kl + 5 : 0) + 3 * lv + high_level_bonus(lv);
    }
    rate += static_cast<float>(cut(static_cast<float>(q2 + option_value_for(*it, 90)) * f));
  }
  std::uint32_t rate_items = 0;
  for (const auto& it : worn) {
    if (!it || it->durability == 0 || !(it->excellent & 0x02)) continue;
    if ((it->group >= 6 && it->group <= 11) || (it->group == 13 && in(it->index, {8, 9, 21, 22, 23, 24}))) ++rate_items;
  }
  // Multiplies the whole rate, the agility part included: two such items give a factor of about
  // 1.21.
  rate *= power(1.1f, rate_items);

  // A full armour set: every piece of the range shares the boots' index.
  const Item* reference = worn_at(worn, slot::kBoots);
  const std::size_t first = st.class_kind == 4 ? slot::kArmour : slot::kHelm;
  bool full = reference != nullptr;
  // For class 4 the set starts at the armour, without a helm. If a helm of group 7 exists with the
  // same index, the set has a helm piece and does not count as full for this class.
  if (full && st.class_kind == 4 && t.def_of && t.def_of(7, reference->index)) full = false;
  for (std::size_t sl = first; full && sl <= slot::kBoots; ++sl) {
    const Item* it = worn_at(worn, sl);
    full = it && it->index == reference->index && def_of(t, *it) && it->durability > 0;
  }
  if (full) {
    std::size_t first_worn = first;
    while (first_worn < slot::kBoots && !worn[first_worn]) ++first_worn;
    const std::uint8_t set_level = min_worn_level(worn, first_worn, slot::kBoots, worn[first_worn]->level, t);
    // Level 10 adds 5 %, level 12 adds 15 % and level 15 adds 30 %. The lowest piece decides, and
    // the set options' flat defence is added later and so is not raised.
    if (set_level >= 10 && set_level <= 15) defence += defence * static_cast<float>(5 * set_level - 45) / 100.0f;
    out.full_set = 1;
  }
  out.defence_rate = cut(rate);
  // The full set's extra tenth is reported separately and is not part of defence_rate. Subtracting
  // two cut values keeps their sum equal to the cut of the raised rate.
  out.full_set_rate_bonus = full ? cut(1.1f * rate) - cut(rate) : 0;
  out.defence = k[kDefence] + cut(defence);
  // Applied to the total, so the percentage also raises the set options' flat defence.
  if (l_item && l_item->group == 6 && def_of(t, *l_item)) out.defence += out.defence * k[kShieldDefencePercent] / 100;

  // The staves' magic rise.
  auto hand_rise = [&](const Item* it) -> std::uint32_t {
    if (!it || (it->group != 5 && it->group != 0)) return 0;
    return staff_magic_rise(*it, def_of(t, *it));
  };
  const std::uint32_t rise0 = hand_rise(r_item), rise1 = hand_rise(l_item);
  // For paired weapons the two rises are added before the cut, unlike the damage above, where each
  // hand is cut by itself.
  out.staff_rise = paired_weapons ? (rise0 + rise1) * 55 / 100 : rise0 + rise1;

  // Magic damage.
  std::uint32_t magic_add = 0;
  if (const Item* wings = worn_at(worn, slot::kWings)) {
    const auto def = def_of(t, *wings);
    magic_add += cut(static_cast<float>(option_value_for(*wings, 89)) * durability_factor(*wings, def));
  }
  if (r_item && r_item->group <= 5) {
    if (const auto def = def_of(t, *r_item)) {
      if (r_item->group == 5) magic_add += harm(*r_item, 10, {1}, t);
      const bool magic_sword = r_item->group == 0 && in(r_item->index, {21, 23, 25, 28, 31});
      const std::uint32_t x = magic_sword ? option_value_for(*r_item, 88) : 0;
      magic_add += cut(static_cast<float>(option_value_for(*r_item, 89) + x) * durability_factor(*r_item, def));
    }
  }
  std::uint32_t md = 0, ms = 0;
  for (std::size_t sl = 0; sl < worn.size(); ++sl) {
    const Item* it = worn_at(worn, sl);
    if (sl == slot::kWings || !it || it->durability == 0) continue;
    if (!(it->group == 5 || (it->group == 13 && in(it->index, {12, 25, 27})))) continue;
    if (it->excellent & 0x10) ++md;
    if (it->excellent & 0x08) ++ms;
  }
  // Magic options come first, then the ring's tenth, the level shares, the 2 % steps and the set
  // percentage. Stat part 100 with 20 from options becomes 132 with the ring, and a 10 % set
  // option makes 145.
  auto magic_total = [&](std::uint32_t b) {
    const std::uint32_t x = b + magic_add;
    const std::uint32_t inner = cut(static_cast<float>(with_ring(x) + md * (st.level / 20u)) * power(1.02f, ms));
    return (100 + k[kMagicPercent]) * inner / 100;
  };
  out.magic_min = magic_total(e / 9);
  out.magic_max = magic_total(e / 4);
  // Taken before the pet's bonus, so staff_extra does not include that 30 %.
  out.staff_extra = out.magic_max * out.staff_rise / 100;

  // A pet of group 13 index 1 adds 30 %.
  if (const Item* pet = worn_at(worn, slot::kPet);
      pet && pet->group == 13 && pet->index == 1 && pet->durability > 0 && def_of(t, *pet)) {
    // The added part is cut: 99 gains 29 and becomes 128.
    for (std::uint32_t* v : {&out.damage_min, &out.damage_max, &out.magic_min, &out.magic_max}) *v += 3 * *v / 10;
  }
  return out;
}

HeroFigures hero_combat_figures(const HeroStats& stats, const Equipment& worn) {
  return hero_combat_figures(stats, worn, installed_figure_tables());
}

}  // namespace orv::item_info
