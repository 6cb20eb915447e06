#pragma once
// Whether the hero may attack an actor: by duel, party, PK state, the free-fight maps and Ctrl.
// Pure; the click handling, the hover cursor, the attacks and the skills ask it.
#include "combat_core/pk_states.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace orv::skills {

// What the rule reads of the actor.
struct TargetFacts {
  std::uint16_t index = 0;
  std::string name;
  bool has_owner = false;         // player characters and what belongs to them
  std::uint16_t kind = 0;         // 1: monster
  std::uint16_t monster_type = 0;
  std::uint8_t class_byte = 255;  // 255: not a player character
  bool monster_flag = false;
  std::int32_t tile_x = 0, tile_y = 0;
};

// `attributes`: the walk grid (x + 256 * y; bit 0 the safe zone), empty when there is no map.
bool can_attack_target(const TargetFacts& actor, bool ctrl, const combat::PkStates& pk, std::uint16_t map,
                       std::span<const std::uint8_t> attributes, std::int32_t hero_x, std::int32_t hero_y);

}  // namespace orv::skills
