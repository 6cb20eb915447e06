#pragma once
// The few NPC and monster numbers drawn as dressed characters instead of their own model: the
// actors dress them when they come into view, the monster viewer shows the same figures.
#include "actors/looks/gear_look.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::actors {

struct NpcLook {
  float scale = 0.9f;
  GearLook gear{};
  bool always_armed = false;  // never drawn in the peaceful (safe-zone) pose
};

// The look of `number`, if it has one.
std::optional<NpcLook> npc_player_look(std::uint16_t number);

// A look's worn pieces as "group/index+level" joined by spaces, absent pieces left out.
std::string gear_text(const GearLook& gear);

}  // namespace orv::actors
