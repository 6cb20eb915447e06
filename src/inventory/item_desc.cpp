// The item description builder: the rows of an item box in their order.
#include "inventory/item_desc.hpp"

#include "inventory/desc_colours.hpp"
#include "item_info/game_text.hpp"
#include "item_info/item_figures.hpp"
#include "item_info/item_rules.hpp"
#include "items/item.hpp"
#include "orv/tables/data_statics.hpp"
#include "shell/content.hpp"

#include <algorithm>

namespace orv::inventory {
namespace {

using namespace colour;
using item_info::game_text;
using item_info::game_text_fmt;

// Turns an item into the rows of its description box. item_description sends pets to their own
// builder and gives items without a definition a short box; for the rest it works out the
// excellent, ancient and harmony facts once and hands them to the block functions. These append to
// one shared list, so the order of the calls is the order of the rows. Most wording comes from
// numbered game texts, filled with figures computed from the definition and the item's level. The
// plain and tooltip variants run the same builder with less context.
constexpr bool spans(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

void push_row(DescRows& rows, std::string text, std::uint8_t colour = kWhite, std::uint8_t font = 0) {
  rows.push_back({std::move(text), font, colour});
}
void push_gap(DescRows& rows) { rows.push_back({}); }

// The item's harmony option: its table entry and the value at its harmony level.
struct Harmony {
  std::uint8_t kind = 0;
  // Null when the item has no usable option. Otherwise it points into the table given to
  // harmony_of, which must outlive this value.
  const item_info::HarmonyOption* entry = nullptr;
  // adds() raises a negative value to 0 before the cast, which would otherwise turn it into a huge
  // unsigned number.
  std::int32_t value = 0;
  // While the item's level is below its harmony level, the option is still listed, in grey, but
  // adds nothing to the figures.
  bool in_force = false;
  // The value where it adds to a figure or a reduction, for the groups and kinds that take it.
  std::uint32_t adds(bool applies) const { return applies && in_force ? static_cast<std::uint32_t>(std::max(value, 0)) : 0; }
};

Harmony harmony_of(const items::Item& item, const DescTables& tables) {
  Harmony h;
  const std::optional<std::size_t> base = item_info::harmony_section(item.group);
  if (item.harmony_kind == 0 || !base || !tables.harmony) return h;
  // Kinds count from 1 inside the group's section: kind 3 of a section that starts at 10 is entry
  // 12.
  const std::size_t at = *base + item.harmony_kind - 1;
  // A kind past the table's end, an empty entry or one without a name leaves the defaults, so it
  // gives neither a row nor a bonus.
  if (at >= tables.harmony->size() || !(*tables.harmony)[at] || (*tables.harmony)[at]->name.empty()) return h;
  h.kind = item.harmony_kind;
  h.entry = &*(*tables.harmony)[at];
  // A harmony level above 13 reads the value of level 13.
  h.value = h.entry->values[std::min<std::size_t>(item.harmony_level, 13)];
  h.in_force = item.level >= item.harmony_level;
  return h;
}

// An extra figure for three single items, passed on to item_damage_range. class_block uses the
// same 25 for (5, 7) in the magic figure.
std::uint16_t fixed_bonus_of(std::uint8_t g, std::uint16_t i) {
  if (g == 2 && i == 6) return 15;
  if (g == 4 && i == 6) return 30;
  if (g == 5 && i == 7) return 25;
  return 0;
}

void damage_row(DescRows& rows, const items::Item& item, const items::ItemDef& def, const Harmony& harmony,
                bool excellent, bool ancient) {
  if (def.damage_min == 0) return;
  const std::uint8_t g = item.group;
  if (g == 15) {
    if (item.index == 5 || item.index == 14 || item.index == 15) return;
    // Group 15 shows the definition's own range: neither the item's level nor its options change
    // it.
    push_row(rows, game_text(42) + ": " + std::to_string(def.damage_min) + " ~ " + std::to_string(def.damage_max));
    return;
  }
  const bool weapon = g <= 4;
  // Harmony kind 1 raises the minimum, kind 2 the maximum and kind 5 both, for groups 0 to 4 only.
  const std::uint32_t low_bonus = harmony.adds(weapon && (harmony.kind == 1 || harmony.kind == 5));
  const std::uint32_t high_bonus = harmony.adds(weapon && (harmony.kind == 2 || harmony.kind == 5));
  const item_info::DamageRange base = item_info::item_damage_range(def.damage_min, def.damage_max, def.level,
                                                                   fixed_bonus_of(g, item.index), item.level, excellent, ancient);
  const auto high = static_cast<std::uint16_t>(base.max + high_bonus);
  // A bonus on the minimum alone may pass the maximum: 20 ~ 22 with 5 more on the minimum would
  // start at 25, so the row shows 22 ~ 22.
  const auto low = std::min(static_cast<std::uint16_t>(base.min + low_bonus), high);
  // Gold for a harmony bonus takes precedence over the light blue of an excellent item.
  const std::uint8_t colour = low_bonus + high_bonus != 0 ? kGold : item.excellent != 0 ? kLightBlue : kWhite;
  push_row(rows, game_text(def.two_handed ? 41 : 40) + ": " + std::to_string(low) + " ~ " + std::to_string(high), colour);
}

void defence_rows(DescRows& rows, const items::Item& item, const items::ItemDef& def, const Harmony& harmony,
                  bool excellent, bool ancient) {
  const std::uint8_t g = item.group;
  const std::uint8_t l = item.level;
  const std::uint32_t bonus = harmony.adds(harmony.kind == 1 && g >= 6 && g <= 11);
  const std::uint32_t defence = item_info::item_stat_by_level(def, l, excellent, ancient, g == 6) + bonus;
  if (defence != 0) {
    const std::uint8_t colour = bonus != 0 ? kGold : g >= 7 && g <= 11 && item.excellent != 0 ? kLightBlue : kWhite;
    push_row(rows, game_text_fmt(65, {defence}), colour);
  }
  if (const std::uint32_t r = def.defense_rate; r != 0) {
    const std::uint32_t d = def.level;
    // A rate of 40 on a definition of level 50 gains 40 * 25 / 50 + 5 = 25, once even if the item
    // is both excellent and ancient. Level 0 gives no gain, which also avoids dividing by zero.
    const std::uint32_t gain = (excellent || ancient) && d != 0 ? r * 25 / d + 5 : 0;
    push_row(rows, game_text_fmt(67, {r + 3u * l + item_info::high_level_bonus(l) + gain}),
             item.excellent != 0 ? kLightBlue : kWhite);
  }
  if (def.attack_speed != 0) push_row(rows, game_text_fmt(64, {def.attack_speed}));
  if (def.moving_speed != 0) push_row(rows, game_text_fmt(68, {def.moving_speed}));
}

// Decides whether durability_rows may show the row with current and maximum durability. Group 12
// goes by index alone; groups 0 to 11 and 13 need a durability figure in the definition.
bool has_durability(const items::Item& item, const items::ItemDef& def) {
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  const bool base = def.durability != 0 || def.magic_durability != 0;
  if (g <= 11) return base;
  if (g == 12) return i <= 6 || spans(i, 36, 43) || i == 49 || i == 50;
  if (g == 13) return base && i != 80;
  return false;
}

void durability_rows(DescRows& rows, const items::Item& item, const items::ItemDef& def) {
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  const std::uint8_t l = item.level;
  const std::uint8_t d = item.durability;
  if ((g == 13 && (spans(i, 14, 19) || (i == 20 && (l == 1 || l == 2)))) || (g == 14 && i == 7)) return;
  const bool durable = has_durability(item, def);
  auto durability_row = [&] {
    if (durable) push_row(rows, game_text_fmt(71, {d, item_info::item_max_durability(item, def)}));
  };
  // These kinds end the chain here without a row. The place matters: index 7 could otherwise reach
  // the `i <= 7` test further down and get one.
  if (g == 13 && (i == 7 || i == 11 || i == 29 || i == 35 || i == 80)) {
  } else if (d == 0 && !durable) {
    // At durability 0 an item without the durability row shows nothing, except (13, 10), which
    // shows its 0.
    if (g == 13 && i == 10) push_row(rows, game_text_fmt(95, {d}));
  } else if (items::durability_is_count(item)) {
    push_row(rows, game_text_fmt(69, {d}));
  } else if (g == 13) {
    if (i == 10) push_row(rows, game_text_fmt(95, {d}));
    else if (i == 32 || i == 33) push_row(rows, game_text_fmt(1181, {d, 20}));
    else if (i == 34) push_row(rows, game_text_fmt(1181, {d, 10}));
    else if (i == 37 || i <= 7) push_row(rows, game_text_fmt(70, {d}));
    else if (spans(i, 46, 48)) push_row(rows, game_text_fmt(2260, {d}));
    else durability_row();
  } else if (g == 14) {
    // The other jewels and potions show no durability.
  } else {
    durability_row();
  }
  if (g == 4 && (i == 7 || i == 15) && l >= 1 && l <= 3) {
    // Levels 1, 2 and 3 show 3, 5 and 7.
    push_row(rows, game_text_fmt(577, {2 * l + 1}), kLightBlue);
    push_row(rows, game_text_fmt(88, {1}), kLightBlue);
  }
}

void resistance_rows(DescRows& rows, const items::Item& item, const items::ItemDef& def) {
  // (13, 9) shows its level as it is; other items show one more, so level 0 reads 1.
  const unsigned number = item.group == 13 && item.index == 9 ? item.level : item.level + 1u;
  // Text 48 + k names resistance k, so the texts and def.resistances must keep the same order.
  for (std::uint32_t k = 0; k < def.resistances.size(); ++k)
    if (def.resistances[k] != 0) push_row(rows, game_text_fmt(72, {game_text(48 + k), number}));
}

void requirement_block(DescRows& rows, const items::Item& item, const canvas::Stats& hero, const Harmony& h,
                       const DescTables& tables) {
  const std::uint8_t g = item.group;
  const item_info::ItemRequirements need = item_info::item_requirements(item, tables.def_of);
  auto cut = [](std::uint32_t v) { return static_cast<std::uint16_t>(v); };
  if (!(g == 13 && (item.index == 14 || item.index == 80))) requirement_rows(rows, 76, need.level, 0, hero.level);
  const bool weapon = g <= 4, staff = g == 5;
  // The need is passed uncut, with the harmony reduction beside it. A harmony kind means different
  // things by group: 3 eases strength for groups 0 to 4 but agility for group 5. An item is in one
  // of the two at most, so only one term of each sum can be non-zero.
  requirement_rows(rows, 73, need.strength, cut(h.adds(weapon && h.kind == 3) + h.adds(staff && h.kind == 2)),
                   hero.strength);
  requirement_rows(rows, 75, need.agility, cut(h.adds(staff && h.kind == 3) + h.adds(weapon && h.kind == 4)),
                   hero.agility);
  requirement_rows(rows, 1930, need.vitality, 0, hero.vitality);
  requirement_rows(rows, 77, need.energy, 0, hero.energy);
  requirement_rows(rows, 698, need.command, 0, hero.command);
}

// Only some kinds of groups 12 and 13 go without the class list; class_block then adds nothing for
// them, not even its gap.
bool shows_classes(std::uint8_t g, std::uint16_t i) {
  if (g == 12) return !(i == 15 || i == 26 || spans(i, 30, 34));
  if (g == 13) return !(i == 10 || i == 19 || i == 29 || i == 37 || spans(i, 39, 48));
  return true;
}

// The magic figure a weapon adds; `bonus` is the fixed bonus of (5, 7).
std::uint32_t magic_value(const items::Item& item, const items::ItemDef& def, std::uint32_t bonus, bool excellent,
                          bool ancient) {
  const std::uint32_t m = def.magic_power, d = def.level, l = item.level;
  std::uint32_t v = m;
  // An excellent item with a fixed bonus takes that bonus instead of the formula; if it is ancient
  // as well, the formula applies.
  if (excellent && bonus != 0 && !ancient) {
    v = m + bonus;
  } else {
    // With a magic power of 50 and a definition level of 50, an excellent item gets 50 + 50 * 25 /
    // 50 + 5 = 80. An ancient one gets (50 + 30) / 60 + 2 = 3 more, so 83, before the level
    // bonuses.
    if ((excellent || ancient) && d != 0) v += m * 25 / d + 5;
    if (ancient) v += (d + 30) / 60 + 2;
  }
  return v + 3 * l + item_info::high_level_bonus(l);
}

void class_block(DescRows& rows, const items::Item& item, const items::ItemDef& def, const canvas::Stats& hero,
                 std::uint8_t stage, bool excellent, bool ancient) {
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  if (!shows_classes(g, i)) return;
  push_gap(rows);
  // The class code counts from 1. For code 0 the first member is false and the subtraction wraps
  // to 255.
  const item_info::HeroClass hero_class{hero.class_code != 0, static_cast<std::uint8_t>(hero.class_code - 1), stage};
  for (DescRow& r : item_info::item_class_lines(def, hero_class)) rows.push_back(std::move(r));
  const std::uint32_t l = item.level;
  auto bold_row = [&](std::string text) {
    push_gap(rows);
    push_row(rows, std::move(text), kLightBlue, 1);
  };
  if (g == 11 && l >= 5) {
    bold_row(game_text_fmt(78, {}));
  } else if (g == 10 && l >= 5) {
    bold_row(game_text_fmt(93, {}));
  } else if (g == 0) {
    // A magic figure of 80 at item level 4 shows 80 / 2 + 2 * 4 = 48.
    if (def.magic_power != 0) bold_row(game_text_fmt(79, {magic_value(item, def, 0, excellent, ancient) / 2 + 2 * l}));
  } else if (g == 2) {
    // Unlike groups 0 and 5, these kinds add no 2 * l to the halved figure. A magic power of 0
    // shows 0, as magic_value would still return the level bonuses.
    if (spans(i, 8, 15) || i == 17 || i == 18)
      bold_row(game_text_fmt(1234, {def.magic_power == 0 ? 0u : magic_value(item, def, 0, excellent, ancient) / 2}));
  } else if (g == 5) {
    const std::uint32_t bonus = i == 7 ? 25 : 0;
    bold_row(game_text_fmt(spans(i, 21, 29) ? 1691 : 79, {magic_value(item, def, bonus, excellent, ancient) / 2 + 2 * l}));
  }
}

void option_block(DescRows& rows, const items::Item& item, const items::ItemDef& def, const Harmony& harmony,
                  const std::vector<DescRows>& groups, const DescTables& tables) {
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  if (!groups.empty()) push_gap(rows);
  if (item.add_option) {
    push_gap(rows);
    const AddOption add = item_add_option(tables.add_options, g, i);
    // An add option has up to two parts. Kinds 1 to 8 take the texts 2184 to 2191; other kinds
    // give no row.
    for (const auto& [kind, value] : {std::pair{add.kind1, add.value1}, std::pair{add.kind2, add.value2}})
      if (kind >= 1 && kind <= 8) push_row(rows, game_text_fmt(2183u + kind, {value}), kViolet, 1);
    push_gap(rows);
  }
  if (harmony.entry && g <= 11) {
    push_gap(rows);
    const bool percent = g >= 6 && harmony.kind == 7;
    push_row(rows, harmony.entry->name + " +" + std::to_string(harmony.value) + (percent ? "%" : ""),
             harmony.in_force ? kGold : kGrey, 1);
    push_gap(rows);
  }
  if (def.bonus_stat >= 1 && def.bonus_stat <= 4 && item.ancient_bonus != 0) {
    // Stats 3 and 4 take the texts 988 and 987, out of numeric order, so an offset from 985 would
    // swap them. An ancient bonus of 2 shows 10.
    constexpr std::array<std::uint32_t, 4> kTexts = {985, 986, 988, 987};
    push_row(rows, game_text_fmt(kTexts[def.bonus_stat - 1], {5 * item.ancient_bonus}), kLightBlue);
    if (g == 13 && (i == 8 || i == 9 || i == 12 || i == 13 || spans(i, 21, 27))) push_row(rows, game_text_fmt(1165, {}), kLightBlue);
  }
  for (const DescRows& group : groups) rows.insert(rows.end(), group.begin(), group.end());
  push_gap(rows);
}

}  // namespace

DescTables installed_desc_tables() {
  const auto& sets = items::item_sets();
  // Holds pointers to the installed tables, not copies; the set pointer is null when there is no
  // set table.
  return {&items::item_def, sets ? &*sets : nullptr, &item_info::harmony_option_table(), orv::tables::item_add_option_bytes()};
}

DescRows item_description(const items::Item& item, const canvas::Stats& hero, const DescContext& context,
                          std::span<const item_info::ItemSlot> worn, bool lit, const SkillValue& skill_value,
                          const DescTables& tables) {
  const std::uint8_t g = item.group;
  const std::uint16_t i = item.index;
  // Leaves before the definition is looked up, so a pet's box needs no entry in the tables.
  if (g == 13 && (i == 4 || i == 5)) return pet_description(item, hero, context.pet, context.price, skill_value);

  DescRows rows;
  // An empty def_of counts as an unknown item, so the caller still gets the heading and the
  // special rows.
  const std::optional<items::ItemDef> def = tables.def_of ? tables.def_of(g, i) : std::nullopt;
  if (!def) {
    push_gap(rows);
    rows.push_back(item_heading(item, tables));
    push_gap(rows);
    for (DescRow& r : special_item_rows(g, i)) rows.push_back(std::move(r));
    return rows;
  }

  // Built before the first row because the name's colour depends on the number of groups;
  // option_block adds the rows themselves much later.
  const std::vector<DescRows> groups = item_option_rows(item, def->skill, skill_value);
  const std::uint8_t name_colour = item_info::item_name_colour(item, groups.size());
  push_gap(rows);
  if (context.price.kind != -1)
    for (DescRow& r : price_rows(item, context.price, name_colour)) rows.push_back(std::move(r));
  push_row(rows, item_title(item), name_colour, 1);
  push_gap(rows);

  // Only the low six bits count: a byte of 0x40 alone is not excellent here. excellent_counts can
  // still rule the kind out.
  const bool excellent = (item.excellent & 0x3F) != 0 && item_info::excellent_counts(g, i);
  const bool ancient = item_info::ancient_byte(item) != 0;
  const Harmony harmony = harmony_of(item, tables);

  if (g != 12) head_rows(rows, item, skill_value);
  damage_row(rows, item, *def, harmony, excellent, ancient);
  defence_rows(rows, item, *def, harmony, excellent, ancient);
  middle_rows(rows, item, tables);
  body_rows(rows, item, hero);
  durability_rows(rows, item, *def);
  resistance_rows(rows, item, *def);
  requirement_block(rows, item, hero, harmony, tables);
  class_block(rows, item, *def, hero, context.class_stage, excellent, ancient);
  option_block(rows, item, *def, harmony, groups, tables);
  tail_rows(rows, item, hero, skill_value);
  for (DescRow& r : set_option_rows(item, worn, lit, tables)) rows.push_back(std::move(r));
  return rows;
}

// Passes no worn slots and no skill value, so nothing the hero wears changes the rows.
DescRows item_description_plain(const items::Item& item, const canvas::Stats& hero, const DescTables& tables) {
  return item_description(item, hero, DescContext{}, {}, false, {}, tables);
}

std::optional<std::string> item_desc_extra_line(const canvas::Stats& hero, std::span<const std::string> base_texts,
                                                const items::Item& item, const DescTables& tables) {
  const DescRows rows = item_description_plain(item, hero, tables);
  // Searched from the end, so of several rows that the base texts lack, the last one is returned.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (std::find(base_texts.begin(), base_texts.end(), it->text) == base_texts.end()) return it->text;
  return std::nullopt;
}

// Differs from the plain variant only in the worn slots and `lit`, both of which item_description
// hands to set_option_rows alone.
DescRows item_description_tooltip(const items::Item& item, const canvas::Stats& hero,
                                  std::span<const item_info::ItemSlot> worn, const DescTables& tables) {
  return item_description(item, hero, DescContext{}, worn, true, {}, tables);
}

}  // namespace orv::inventory
