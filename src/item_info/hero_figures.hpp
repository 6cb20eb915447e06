#pragma once
// The hero's combat figures from the stats and the worn equipment: the damage and magic damage
// ranges, attack rate, defence and defence rate, stat bonuses of worn sets and ancient copies,
// and the magic rise of held staves. Whole-number arithmetic; fractional factors are applied in
// single precision and cut toward zero.
#include "item_info/equipment.hpp"
#include "item_info/set_options.hpp"
#include "items/item_sets.hpp"

#include <array>
#include <cstdint>
#include <optional>

namespace orv::item_info {

struct HeroStats {
  std::uint32_t class_kind = 0;  // 1 Kaelith, 2 Sterrick, 3 Lunethe, 4 Halvander, 5 Ostrane; 0 unset
  std::uint16_t level = 0;
  std::uint16_t strength = 0;
  std::uint16_t agility = 0;
  std::uint16_t vitality = 0;
  std::uint16_t energy = 0;
  std::uint16_t command = 0;
};

struct HeroFigures {
  std::uint32_t damage_min = 0, damage_max = 0;
  std::uint32_t magic_min = 0, magic_max = 0;
  std::uint32_t attack_rate = 0;
  std::uint32_t defence = 0;
  std::uint32_t defence_rate = 0;
  std::uint32_t full_set_rate_bonus = 0;
  std::array<std::uint32_t, 4> stat_bonus{};  // strength, agility, vitality, energy
  std::uint32_t command_bonus = 0;
  std::uint32_t staff_rise = 0;   // percent
  std::uint32_t staff_extra = 0;
  std::uint8_t paired = 0;        // two weapons combined or an ammunition bonus applied
  std::uint8_t full_set = 0;
  friend bool operator==(const HeroFigures&, const HeroFigures&) = default;
};

// The tables the figures read; null tables grant nothing.
struct FigureTables {
  const items::ItemSets* sets = nullptr;
  const HarmonyTable* harmony = nullptr;
  ItemDefLookup def_of = &items::item_def;
};
// The process-wide set and harmony tables with the built-in definitions.
FigureTables installed_figure_tables();

HeroFigures hero_combat_figures(const HeroStats& stats, const Equipment& worn, const FigureTables& tables);
HeroFigures hero_combat_figures(const HeroStats& stats, const Equipment& worn);

// One hand's weapon: (minimum, group, maximum), nothing unless the slot holds a weapon (groups
// 0..5) with a maximum damage.
struct WeaponDamage {
  std::uint32_t min = 0;
  std::uint8_t group = 0;
  std::uint32_t max = 0;
  friend bool operator==(const WeaponDamage&, const WeaponDamage&) = default;
};
std::optional<WeaponDamage> weapon_damage(const Equipment& worn, std::size_t hand, const FigureTables& tables);

// A hand's damage with the excellent "level / 20" and "+2 %" options of that hand's weapon and
// of the pendant.
std::uint32_t physical_damage_total(const Equipment& worn, std::size_t hand, std::uint32_t base, std::uint16_t hero_level);

// The magic rise of a staff (or a sword with magic power), in percent.
std::uint32_t staff_magic_rise(const items::Item& item, const std::optional<items::ItemDef>& def);

// The smallest of `start` and the levels of the defined pieces in slots first..last.
std::uint8_t min_worn_level(const Equipment& worn, std::size_t first, std::size_t last, std::uint8_t start,
                            const FigureTables& tables);

}  // namespace orv::item_info
