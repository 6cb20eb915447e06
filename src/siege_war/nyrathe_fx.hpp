#pragma once
// What the tower event's boss, Nyrathe, does, as the effects meet it: one message per act.
// Least form: the tower event joins this module and writes it from the fight's packets.
#include <cstdint>

namespace orv::siege_war {

enum class NyratheFx : std::uint8_t {
  Storm = 0,      // a storm column beside the boss and stones falling around the hero
  StoneRain = 1,  // four waves of burning stones
  Explode = 2,    // the boss bursts apart
};

}  // namespace orv::siege_war
