/*
 * Turns two sources of worn items, an actor's look and a character record, into the same nine-slot
 * form.
 */
#include "actors/looks/gear_look.hpp"

namespace orv::actors {

GearLook gear_of(const ActorLook& look) {
  GearLook gear;
  for (std::size_t k = 0; k < look.size(); ++k) {
    const LookSlot& s = look[k];
    gear[k] = GearSlot{s.index, s.group, s.level, 0, s.state == kNoLook ? std::uint8_t{2} : s.state};
  }
  return gear;
}

GearLook gear_of(const net::Gear& pieces) {
  GearLook gear;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const net::GearPiece& p = pieces[k];
    if (p.flag > 1) continue;
    // Integer halving undoes the glow: level 9 arrives as 19, and 19 / 2 gives 9.
    gear[k] = GearSlot{p.index, p.group, static_cast<std::uint8_t>(p.glow / 2), p.extra, p.flag};
  }
  return gear;
}

}  // namespace orv::actors
