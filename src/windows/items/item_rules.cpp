/*
 * Decides what may be done with an item: where it can be worn or dropped, which jewels it takes,
 * whether a right click uses it and whether dropping it asks first. The functions change nothing;
 * they answer from the item, the hero's stats, the looked-up definitions and fixed lists of kinds.
 * The two placement tests check for room first and then hand over to can_wear_in_slot, which
 * combines wear_slot_of, class_check_passes and the stat needs.
 */
#include "windows/items/item_rules.hpp"

#include "shell/content.hpp"
#include "windows_core/grid_geometry.hpp"

namespace orv::windows {
namespace {

bool rule_in(std::uint16_t v, std::uint16_t lo, std::uint16_t hi) { return v >= lo && v <= hi; }

bool index_in_list(std::uint16_t i, std::initializer_list<std::uint16_t> list) {
  for (std::uint16_t v : list)
    if (v == i) return true;
  return false;
}

// A group-14 consumable's content tier: 3 for the later kinds, else 0.
std::uint8_t consumable_tier(std::uint16_t index, const std::optional<items::ItemDef>& def) {
  if (rule_in(index, 35, 40)) return 3;
  if (def) {
    bool first_five = false;
    // A kind that none of the first five classes can use, but class 5 or 6 can, also gets tier 3.
    // Without a definition the answer falls back to 0.
    for (std::size_t c = 0; c < 5; ++c) first_five = first_five || def->classes[c] != 0;
    if (!first_five && (def->classes[5] != 0 || def->classes[6] != 0)) return 3;
  }
  return 0;
}

}  // namespace

// Gives a kind's main slot, or nothing if it is not worn. Groups 7 to 11 map straight to slots 2
// to 6; groups 12 and 13 mix many uses and go by index. The alternative slots 1 and 11 are added
// in can_wear_in_slot.
std::optional<std::uint8_t> wear_slot_of(std::uint8_t g, std::uint16_t i) {
  if (g <= 3) return 0;
  if (g == 4) return rule_in(i, 8, 16) || i == 18 || i == 19 ? 0 : 1;
  if (g == 5) return rule_in(i, 0, 20) || rule_in(i, 24, 39) ? 0 : 1;
  if (g == 6) return 1;
  if (g <= 11) return static_cast<std::uint8_t>(g - 5);
  if (g == 12) {
    if (rule_in(i, 118, 129)) return 0;
    if (rule_in(i, 0, 6) || rule_in(i, 36, 43) || i == 49 || i == 50 || rule_in(i, 130, 135)) return 7;
    return std::nullopt;
  }
  if (g == 13) {
    if (rule_in(i, 0, 4) || index_in_list(i, {37, 64, 65, 67, 80, 106, 123}) || rule_in(i, 71, 75)) return 8;
    if (i == 5) return 1;
    if (rule_in(i, 8, 10) || rule_in(i, 20, 24) || rule_in(i, 38, 45) || index_in_list(i, {68, 76, 107, 116, 122}) ||
        rule_in(i, 109, 112) || rule_in(i, 128, 134))
      return 10;
    if (i == 12 || i == 13 || rule_in(i, 25, 28) || rule_in(i, 113, 115)) return 9;
    if (i == 30) return 7;
    if (i == 99) return 0;
  }
  return std::nullopt;
}

// The class is code / 4, and code % 4 sets the highest classes entry it satisfies; an entry of 0
// refuses the class. Code 5 gives class 1 with limit 1, code 13 gives class 3 with limit 3. Codes
// past 27 pass unchecked, which also keeps the index within 0 to 6.
bool class_check_passes(const items::ItemDef& def, std::uint8_t code, std::uint32_t class_number) {
  if (code > 27 || class_number == 0) return true;
  const std::uint8_t base = code / 4;
  std::uint8_t limit = 1;
  switch (code % 4) {
    case 0: limit = 1; break;
    case 1: limit = base == 3 || base == 4 ? 3 : 1; break;
    case 2: limit = 2; break;
    default: limit = 3; break;
  }
  const std::uint8_t needed = def.classes[base];
  return needed != 0 && needed <= limit;
}

namespace {

bool mount_refused_on_map(const items::Item& t, std::uint16_t map) {
  if (t.group != 13) return false;
  const bool castle = (map >= 18 && map <= 23) || map == 53;
  if (t.index == 2) return castle || map == 7 || map == 10;
  if (t.index == 3) return castle || map == 7;
  if (t.index == 4 || t.index == 5 || t.index == 37 || t.index == 80) return castle;
  return false;
}

bool stats_meet(const canvas::Stats& stats, const WearNeeds& needs) {
  return needs.strength <= stats.strength && needs.agility <= stats.agility && needs.vitality <= stats.vitality &&
         needs.energy <= stats.energy && needs.command <= stats.command && needs.level <= stats.level;
}

}  // namespace

bool can_wear_in_slot(const items::Item& t, std::uint8_t slot, const canvas::Stats& stats, std::uint8_t class_code,
                      std::uint16_t map, std::optional<WearNeeds> needs, item_info::ItemDefLookup defs) {
  // The map test precedes the early pass, so it holds at level 0 too. Slots 12 to 203 pass without
  // a class or stat test, which lets the placement tests call here for bag targets as well.
  if (slot == 8 && mount_refused_on_map(t, map)) return false;
  if ((slot >= 12 && slot <= 203) || stats.level == 0) return true;
  const std::optional<std::uint8_t> kind_slot = wear_slot_of(t.group, t.index);
  if (!kind_slot) return false;
  const std::optional<items::ItemDef> def = defs(t.group, t.index);
  if (!def) return true;
  const std::uint8_t base = class_code / 4;
  // Besides its main slot, a slot 0 item that is not two-handed may go to slot 1 for class bases 1
  // and 3, and a slot 10 item may go to 11.
  const bool fits = slot == *kind_slot || (slot == 1 && *kind_slot == 0 && (base == 1 || base == 3) && !def->two_handed) ||
                    (*kind_slot == 10 && slot == 11);
  if (!fits || !class_check_passes(*def, class_code, stats.class_code)) return false;
  return stats_meet(stats, needs ? *needs : item_info::item_requirements(t, defs));
}

bool meets_item_requirements(const items::Item& t, const canvas::Stats& stats, std::uint8_t class_code,
                             std::optional<WearNeeds> needs, item_info::ItemDefLookup defs) {
  const std::optional<items::ItemDef> def = defs(t.group, t.index);
  if (!def) return true;
  return class_check_passes(*def, class_code, stats.class_code) &&
         stats_meet(stats, needs ? *needs : item_info::item_requirements(t, defs));
}

namespace {

bool placement_fits(std::uint8_t target, const CarryContext& c, std::optional<std::uint8_t> skip) {
  // Each block holds 32 slots: with one block open, offset 31 is in block 0 and passes this test,
  // while offset 32 is in block 1 and is refused.
  if (is_expansion_slot(target) && (target - kExpansionFirst) / 32 >= c.open_blocks) return false;
  const CellSize size = item_cell_size(c.item);
  return c.inventory && item_fits_at(*c.inventory, target, size.w, size.h, skip);
}

bool equipment_target(std::uint8_t target) { return target < kBagFirst || target >= kStoreFirst; }

}  // namespace

bool may_place_carried_bag_item(bool found, std::uint8_t target, const CarryContext& c) {
  if (!found || target == c.source) return false;
  // Targets outside the bag range must be empty, whatever the item's size; bag targets need room
  // for its whole cell size. The source is passed as skip because the item still occupies its own
  // cells while it moves.
  if (equipment_target(target)) {
    if (c.inventory && c.inventory->contains(target)) return false;
  } else if (!placement_fits(target, c, c.source)) {
    return false;
  }
  return can_wear_in_slot(c.item, target, c.stats, c.class_code, c.map, c.needs, c.defs);
}

bool may_place_panel_item(bool found, std::uint8_t target, const CarryContext& c) {
  if (!found) return false;
  if (equipment_target(target)) {
    // Worn slots accept items straight from the vault, the expanded vault or a mix box; other
    // grids are refused. The item comes from outside the inventory, so the fit test below has no
    // slot to skip.
    const bool storage = c.source == kVaultGrid || is_mix_box(c.source) || c.source == kExpandedVaultGrid;
    if (!storage || (c.inventory && c.inventory->contains(target))) return false;
  } else if (!placement_fits(target, c, std::nullopt)) {
    return false;
  }
  return can_wear_in_slot(c.item, target, c.stats, c.class_code, c.map, c.needs, c.defs);
}

bool jewel_applies_to(std::uint16_t jewel, const items::Item& t) {
  const std::uint8_t g = t.group;
  const std::uint16_t i = t.index;
  const bool weapon_or_armour = g <= 11 && !(g == 4 && (i == 7 || i == 15));
  const bool wings = (g == 12 && (rule_in(i, 0, 6) || rule_in(i, 36, 43) || i == 49 || i == 50)) || (g == 13 && i == 30);
  if (!weapon_or_armour && !wings) return false;
  // The limits are exclusive: 13 works up to level 5 and 14 up to level 8. 42 needs a weapon or
  // armour piece without harmony, 43 and 44 an item that has it.
  switch (jewel) {
    case 13: return t.level < 6;
    case 14: return t.level < 9;
    case 16: return t.option < 4;
    case 42: return weapon_or_armour && t.harmony_kind == 0;
    case 43: case 44: return t.harmony_kind != 0;
    default: return false;
  }
}

bool is_high_value_item(const items::Item& t) {
  // Just the low six bits of excellent count, so a value of 0x40 alone does not qualify.
  if (t.ancient_set != 0 || (t.excellent & 0x3F) != 0) return true;
  const std::uint8_t g = t.group;
  const std::uint16_t i = t.index;
  if (g <= 11 && t.level >= 5) return true;
  if ((g == 0 && i == 19) || (g == 2 && i == 13) || (g == 4 && i == 18) || (g == 5 && (i == 10 || i == 36))) return true;
  if (g == 12) return i < 7 || index_in_list(i, {15, 30, 31, 49, 50}) || rule_in(i, 36, 43) || rule_in(i, 130, 143);
  if (g == 13) {
    if (rule_in(i, 3, 5) || rule_in(i, 14, 19) || i == 30 || i == 31 || rule_in(i, 34, 37) || index_in_list(i, {52, 53, 64, 65, 76, 80}) ||
        rule_in(i, 109, 115) || i == 122 || i == 123)
      return true;
    if ((index_in_list(i, {8, 9, 12, 13}) || rule_in(i, 21, 28)) && t.level >= 5) return true;
    return i == 20 && t.level == 0 && t.durability != 0;
  }
  if (g == 14)
    return index_in_list(i, {13, 14, 16, 17, 18, 19, 22, 28, 29, 31, 112, 113, 121, 122}) || rule_in(i, 41, 44);
  return false;
}

bool right_click_usable(const items::Item& t, item_info::ItemDefLookup defs) {
  const std::uint8_t g = t.group;
  const std::uint16_t i = t.index;
  // A kind listed here whose tier is disabled falls through, and as the later lists do not repeat
  // it, the answer is false.
  if (g == 14 && (rule_in(i, 0, 10) || i == 20 || rule_in(i, 35, 40) || rule_in(i, 46, 50)) &&
      shell::content_enabled(consumable_tier(i, defs(g, i))))
    return true;
  if (g == 15) return true;
  if (g == 14 && (index_in_list(i, {11, 19, 28, 32, 33, 34, 45, 51}) || rule_in(i, 72, 77) || rule_in(i, 170, 172))) return true;
  if (g == 13 && (index_in_list(i, {15, 18, 29, 44, 125, 145}) || (i == 20 && (t.level == 1 || t.level == 2)))) return true;
  if (g == 12) {
    const std::optional<items::ItemDef> def = defs(g, i);
    // The name decides: "Orb" may stand anywhere in it, "Scroll of" must open it, and case
    // matters.
    return def && (def->name.find("Orb") != std::string_view::npos || def->name.starts_with("Scroll of"));
  }
  return false;
}

std::optional<std::string_view> drop_question(const items::Item& t, bool hero_dead) {
  if (hero_dead) return "dead";
  if (t.harmony_kind != 0) return "harmony";
  if (!is_high_value_item(t)) return std::nullopt;
  // These kinds are on the high-value list yet drop without a question, unless the hero is dead or
  // the item has harmony, which were answered above.
  const bool boxes = (t.group == 13 && (t.index == 16 || t.index == 17)) ||
                     (t.group == 14 && index_in_list(t.index, {17, 18, 28, 29}));
  if (boxes) return std::nullopt;
  return "expensive";
}

const Open* storage_window_open(const Open* open) {
  if (!open || !open->side || open->side->grids.empty()) return nullptr;
  for (const WindowGrid& g : open->side->grids) {
    // A vault or mix box grid counts under any window name, a trade box grid just in the window
    // named trade. The result is the caller's own pointer, or null when no grid matches.
    if (g.kind == kVaultGrid || is_mix_box(g.kind)) return open;
    if (g.kind == kTradeBoxGrid && open->side->name == "trade") return open;
  }
  return nullptr;
}

}  // namespace orv::windows
