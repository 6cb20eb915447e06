/*
 * Tells trap actors from others by kind and class number.
 */
#include "actors/actor.hpp"

namespace orv::actors {

bool is_trap_class(const Actor& actor, bool siege_war_on) {
  // A player's class number means nothing, so kind is tested first.
  if (!actor.is_monster()) return false;
  const std::uint16_t c = actor.class_number;
  return (c >= 100 && c <= 110) || c == 204 || (c == 216 && !siege_war_on);
}

}  // namespace orv::actors
