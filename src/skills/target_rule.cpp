/*
 * Decides whether the hero may attack an actor through a chain of early returns, where the first
 * rule that applies settles the answer. The duel comes before the party, then the monster bar and
 * the foes map, and last the free-fight ground, Ctrl and the PK level. Moving a test therefore
 * changes the outcome.
 */
#include "skills/target_rule.hpp"

#include "player_core/move_rules.hpp"

#include <algorithm>

namespace orv::skills {
namespace {

bool castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

bool safe_bit(std::span<const std::uint8_t> attributes, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x > 255 || y > 255) return false;
  const auto i = static_cast<std::size_t>(x) + 256u * static_cast<std::size_t>(y);
  return i < attributes.size() && (attributes[i] & 1) != 0;
}

}  // namespace

bool can_attack_target(const TargetFacts& a, bool ctrl, const combat::PkStates& pk, std::uint16_t map,
                       std::span<const std::uint8_t> attributes, std::int32_t hero_x, std::int32_t hero_y) {
  // Until the hero's name is known nothing counts as the hero.
  const bool self = !pk.hero_name.empty() && a.name == pk.hero_name;
  // Kept out of other_player even when has_owner is set, so the party rule passes these two types
  // by.
  const bool owned_monster = a.kind == 1 && (a.monster_type == 700 || a.monster_type == 701);
  const bool other_player = a.has_owner && !owned_monster && !self;
  const bool player_character = a.class_byte != 255;
  const bool monster = a.kind == 1;

  if (!castle_map(map) && pk.duel != 0 && (player_character || other_player)) {
    if (other_player) return pk.duel_opponent_name && *pk.duel_opponent_name == a.name;
    return a.index == pk.duel_opponent_index;
  }
  if (other_player && std::find(pk.party_names.begin(), pk.party_names.end(), a.name) != pk.party_names.end()) {
    return false;
  }
  if (monster && pk.monster_bar != 0) return false;
  // An entry is final either way: false refuses the attack even with Ctrl held.
  if (auto it = pk.foes.find(a.index); it != pk.foes.end()) return it->second;
  if (!player_character) {
    if (self) return false;
    if (!other_player) return a.monster_flag;
  } else if (self || (monster && !other_player)) {
    return !self;
  }
  const bool free_fight = castle_map(map) || player::arena_pen_rule(map, hero_x, hero_y, a.tile_x, a.tile_y,
                                                                    safe_bit(attributes, a.tile_x, a.tile_y));
  if (free_fight || ctrl) return true;
  if (other_player) return false;
  // An actor without a recorded level is refused; a recorded one needs at least 6.
  auto level = pk.levels.find(a.index);
  return level != pk.levels.end() && level->second >= 6;
}

}  // namespace orv::skills
