#include "inventory/inventory.hpp"

#include "item_info/game_text.hpp"
#include "items/item_names.hpp"

#include <fmt/format.h>

namespace orv::inventory {

LevelFigures item_level_figures(std::uint8_t g, std::uint16_t i, const items::ItemDef& def, std::uint8_t level) {
  using u16 = std::uint16_t;
  const u16 L = level;
  const u16 t = static_cast<u16>(3 * L);
  const u16 h = static_cast<u16>(t + def.level);
  const u16 v = L >= 10 ? static_cast<u16>((L - 9) * (L - 8) / 2) : 0;
  auto req = [&](u16 base) -> u16 { return base ? static_cast<u16>(static_cast<u16>(h * base * 3) / 100 + 20) : 0; };
  LevelFigures f;
  f.min_damage = def.damage_min ? static_cast<u16>(t + def.damage_min + v) : 0;
  f.max_damage = def.damage_max ? static_cast<u16>(t + def.damage_max + v) : 0;
  f.strength = req(def.req_strength);
  f.agility = req(def.req_agility);
  f.vitality = req(def.req_vitality);
  f.command = req(def.req_command);
  if (def.req_energy) {
    const u16 e = g == 15 && def.req_level != 0 ? static_cast<u16>(def.req_energy * def.req_level)
                                                : static_cast<u16>(h * def.req_energy);
    f.energy = static_cast<u16>(static_cast<u16>(e * 4) / 100 + 20);
  }
  const bool no_level_req =
      g == 15 || (g == 12 && ((i >= 7 && i <= 14) || (i >= 16 && i <= 19) || (i >= 21 && i <= 24) || i == 35 ||
                              (i >= 44 && i <= 48)));
  f.level_req = no_level_req ? 0 : def.req_level;
  if (def.magic_power) {
    const bool plain_staff = g == 2 && ((i >= 8 && i <= 15) || i == 17 || i == 18);
    f.magic_power = static_cast<u16>(static_cast<u16>(t + def.magic_power + v) / 2 + (plain_staff ? 0 : 2 * L));
  }
  if (def.defense) {
    if (g == 6) {
      f.defence = static_cast<u16>(def.defense + L);
    } else {
      const u16 m = def.wing_tier == 2 ? 2 : def.wing_tier == 3 ? 4 : 3;
      u16 d = static_cast<u16>(def.defense + L * m);
      if (L >= 10) d = static_cast<u16>(d + v + (def.wing_tier == 3 ? L - 9 : 0));
      f.defence = d;
    }
  }
  f.defence_rate = def.defense_rate ? static_cast<u16>(t + def.defense_rate + v) : 0;
  return f;
}

std::vector<item_info::DescLine> item_description_tooltip(const items::Item& item, const items::ItemSets* sets) {
  std::vector<item_info::DescLine> lines;
  lines.push_back({items::item_display_name(item).text, 1, 0});
  const items::ItemSet* set = sets ? items::ancient_set_of(item, *sets) : nullptr;
  if (!set) return lines;
  lines.push_back({item_info::game_text(1089) + " " + item_info::game_text(159), 0, 3});
  // Placeholder wording: the option names come with the full description builder.
  auto option_line = [&](const items::SetOption& o) {
    lines.push_back({fmt::format("Set option {} +{}", o.number, o.value), 0, 1});
  };
  for (const auto& tier : set->tiers)
    for (const items::SetOption& o : tier) option_line(o);
  for (const items::SetOption& o : set->full) option_line(o);
  return lines;
}

}  // namespace orv::inventory
