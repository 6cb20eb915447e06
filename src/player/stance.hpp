#pragma once
// The hero's stance: when an action has run its course and which looping stance (stand, walk,
// run) takes over, and the actions the hero's own server messages start.
#include "assets/models/animated.hpp"
#include "player_core/hero_control.hpp"

#include <cstdint>

namespace orv::player {

struct StancePair {
  std::uint64_t action = 0;
  float speed = 0.0f;
};
struct Stances {
  StancePair stand, walk, run;
};

// The hero's stand, walk and run pairs on the map.
Stances hero_stances(const Player& hero, std::uint16_t map);

// Each frame after the hero's position is final.
void choose_stance(assets::Animated& model, const Player& hero, std::uint16_t map, bool moved, bool run,
                   bool idle_turn_allowed);
// Sets the pair at once, with the blend from the current action.
void set_stance(assets::Animated& model, StancePair pair);
// The castle's gate opens: the rush action.
void start_castle_rush(assets::Animated& model);
// A map change: an action still playing ends and the stand stance is set.
void end_action_at_map_change(assets::Animated& model, const Player& hero, std::uint16_t map);

}  // namespace orv::player
