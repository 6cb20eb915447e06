#pragma once
// Whether the hero may attack an actor: the one decision the click handling, the combat module's
// cursor and attack, and the skills share. Pure: the actor comes in as the few facts it reads.
#include "combat_core/pk_states.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace orv::skills {

struct TargetFacts {
  std::uint16_t index = 0;
  std::string name;
  bool owner_marker = false;  // player characters and what belongs to them
  std::uint16_t kind = 1;     // 1: monster
  std::uint16_t monster_type = 0;
  std::uint8_t class_byte = 255;  // 255: not a player character
  bool monster_flag = false;
  std::int32_t x = 0, y = 0;  // the actor's tile
};

// The map's number and attribute grid (x + 256 y; bit 0 a safe tile).
struct TargetGround {
  std::uint16_t map = 0;
  std::span<const std::uint8_t> attributes;
};

bool can_attack_target(const TargetFacts& actor, bool ctrl_held, const combat::PkStates& pk, TargetGround ground,
                       std::int32_t hero_x, std::int32_t hero_y);

}  // namespace orv::skills
