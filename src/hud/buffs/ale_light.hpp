#pragma once
// The ale's light: ale raises the hero's attack and magic speed by 20 for 80 s. The server does
// not name it, so the HUD infers it from the speeds (and the server's seconds-left packet), keeps
// its end on the buff clocks as buff 11, and lights the hero reddish while it lasts.
#include "engine/core/world.hpp"
#include "net/events.hpp"

#include <cstdint>
#include <utility>
#include <vector>

namespace orv::hud {

inline constexpr float kAleSecs = 80.0f;
inline constexpr std::uint8_t kAleBuff = 11;

// The ale's state between frames; emptied on leaving the world.
struct Ale {
  float until = 0.0f;  // engine seconds at which the ale ends; 0 none
  bool speeds_seen = false;
  std::uint16_t attack = 0, magic = 0;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> slots;  // (bag slot, count) holding ale
};

// One session event: the speeds rising or falling by exactly 20, an ale drunk again from a bag
// slot (its count falling, or the item going), the server's seconds left.
void note_ale_event(Ale& ale, const net::NetEvent& event, float now);

// Each frame in the world screen.
void light_ale(engine::World& world);
// Leaving the world: the ale starts over, and the ability lights come off their carriers (the
// carriers themselves stay).
void reset_ale(engine::World& world);
void clear_ability_lights(engine::World& world);

}  // namespace orv::hud
