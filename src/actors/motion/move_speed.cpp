// Other characters walk by the hero's own speed rule, read from their look.
#include "actors/motion/frame_seams.hpp"
#include "player_core/move_rules.hpp"

namespace orv::actors {

float move_speed_for(std::int32_t class_code, const ActorLook& look, bool safe, bool map7, float walk_time) {
  player::GearSlots gear{};
  for (std::size_t i = 0; i < gear.size(); ++i) {
    // The look keeps no spare byte; the state byte alone picks the quicker pace of mount 13/37.
    gear[i] = player::WornSlot{look[i].index, look[i].group, look[i].level, 0, look[i].state};
  }
  return player::move_speed_for(static_cast<std::uint8_t>(class_code), gear, safe, map7, walk_time);
}

}  // namespace orv::actors
