#pragma once
// What the tower event's boss, Nyrathe, does, as the effects meet it: one message per act, written
// by the tower event while the hero is on the tower map.
#include <cstdint>

namespace orv::siege_war {

enum class NyratheFx : std::uint8_t {
  Storm = 0,      // a storm column beside the boss and stones falling around the hero
  StoneRain = 1,  // four waves of burning stones
  BattleEnd = 2,  // the battle ended: the boss bursts apart
};

}  // namespace orv::siege_war
