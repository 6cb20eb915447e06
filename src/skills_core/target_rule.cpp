#include "skills_core/target_rule.hpp"

#include "combat_core/targeting.hpp"

#include <algorithm>

namespace orv::skills {
namespace {

bool castle_map(std::uint16_t map) { return (map >= 18 && map <= 23) || map == 53; }

// On the Arena the fighting ground outside its pens is free for both tiles, unless the target's
// tile is safe; nowhere else.
bool free_fight(const TargetFacts& actor, TargetGround ground, std::int32_t hero_x, std::int32_t hero_y) {
  if (castle_map(ground.map)) return true;
  return combat::arena_pen_rule(ground.map, hero_x, hero_y, actor.x, actor.y,
                                combat::safe_tile_at(ground.attributes, actor.x, actor.y));
}

}  // namespace

bool can_attack_target(const TargetFacts& actor, bool ctrl_held, const combat::PkStates& pk, TargetGround ground,
                       std::int32_t hero_x, std::int32_t hero_y) {
  if (pk.players_only && actor.monster_flag) return false;
  // Before the hero's name is known nobody is the hero: a nameless monster is not "self".
  const bool self = !pk.hero_name.empty() && actor.name == pk.hero_name;
  const bool winged_monster = actor.kind == 1 && (actor.monster_type == 700 || actor.monster_type == 701);
  const bool other_player = actor.owner_marker && !winged_monster && !self;
  const bool player_character = actor.class_byte != 255;

  if (!castle_map(ground.map) && pk.duel != 0 && (player_character || other_player)) {
    if (other_player) return pk.duel_opponent_name && *pk.duel_opponent_name == actor.name;
    return actor.index == pk.duel_opponent_index;
  }
  if (other_player && std::find(pk.party_names.begin(), pk.party_names.end(), actor.name) != pk.party_names.end())
    return false;
  if (actor.kind == 1 && pk.monster_bar != 0) return false;
  if (const auto set = pk.foes.find(actor.index); set != pk.foes.end()) return set->second;
  if (!player_character) {
    if (self) return false;
    if (!other_player) return actor.monster_flag;
  } else if (self || (actor.kind == 1 && !other_player)) {
    return !self;
  }
  if (free_fight(actor, ground, hero_x, hero_y) || ctrl_held) return true;
  if (other_player) return false;
  const auto level = pk.levels.find(actor.index);
  return level != pk.levels.end() && level->second >= 6;
}

}  // namespace orv::skills
