#pragma once
// The castle siege's talk state. Nothing of a talk with the siege NPCs may survive into the next
// visit to the world, so leaving the world screen resets it.
#include "engine/core/app.hpp"

#include <cstdint>

namespace orv::siege {

// The state of a talk with the siege NPCs. Its default is the state of no talk: every list
// empty, every optional value absent, every number 0. The NPC windows add their fields here.
struct SiegeTalk {};

// The process-wide siege flag byte written by the siege NPC talk.
std::uint8_t siege_flag();
void set_siege_flag(std::uint8_t value);

// The castle's current tax rate on shop prices, as the server's castle information gave it
// (least form: nothing stores it until the castle information is read; 0 until then).
std::uint8_t shop_rate();
void set_shop_rate(std::uint8_t rate);

struct SiegePlugin {
  void build(engine::App& app);
};

// On leaving the world screen: SiegeTalk back to its default, the flag to 0.
void reset_siege(engine::World& world);

}  // namespace orv::siege
