#pragma once
// The full map's node tree, rebuilt whole only when what it shows changes (picture, marks, party,
// pings and pins, legend), and each frame's placement of what moves: the picture for the view,
// the markers at their places, the pings' pulse and fade, the distance texts.
#include "engine/core/world.hpp"
#include "mapview/map_state.hpp"

namespace orv::mapview {

// A ping's square side and alpha at age a: three pulses from 6 to 32 in the first second, then a
// fade out by 4 s.
struct PingPulse {
  float side = 0.0f, alpha = 0.0f;
};
PingPulse ping_pulse(float age);

void draw_map_view(engine::World& world);
void place_map_markers(engine::World& world);

}  // namespace orv::mapview
