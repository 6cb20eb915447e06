#pragma once
// The full map's node tree, rebuilt whole only when what it shows changes (picture, marks, party,
// pings and pins, legend), and each frame's placement of what moves: the picture for the view,
// the markers at their places, the pings' pulse and fade, the distance texts.
#include "canvas/canvas.hpp"
#include "engine/core/world.hpp"
#include "mapview/map_state.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace orv::mapview {

// A ping's square side and alpha at age a: three pulses from 6 to 32 in the first second, then a
// fade out by 4 s.
struct PingPulse {
  float side = 0.0f, alpha = 0.0f;
};
PingPulse ping_pulse(float age);

// A game master's listed player: tinted (linear bytes) by the flags (bit 0 run by the helper,
// bit 1, bit 2), and named beside the icon by `ListedName`.
struct ListedLook {
  std::uint8_t r, g, b;
  friend bool operator==(const ListedLook&, const ListedLook&) = default;
};
ListedLook listed_look(std::uint8_t flags);
struct ListedName {
  std::string name;
};

// The small-screen close button's square hit box (a touch device under 460 logical units high);
// nothing in the normal layout. A press in the close area closes the map instead of touching it.
std::optional<canvas::Virt> small_close_box(engine::World& world);
canvas::Virt map_close_area(engine::World& world);

void draw_map_view(engine::World& world);
void place_map_markers(engine::World& world);

}  // namespace orv::mapview
