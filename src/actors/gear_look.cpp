/*
 * Turns an actor's look into a GearLook slot by slot, with kNoLook stored as state 2.
 */
#include "actors/gear_look.hpp"

namespace orv::actors {

GearLook gear_of(const ActorLook& look) {
  GearLook gear;
  for (std::size_t k = 0; k < look.size(); ++k) {
    const LookSlot& s = look[k];
    gear[k] = GearSlot{s.index, s.group, s.level, 0, s.state == kNoLook ? std::uint8_t{2} : s.state};
  }
  return gear;
}

}  // namespace orv::actors
