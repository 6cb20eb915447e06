#pragma once
// The two Brennisk fortress NPCs (classes 407 and 408): talking to one shows its box with OK and
// Cancel; OK asks the server (C1 04 D0 07 or 08, class 407 only with 3,000,000 pelk), Cancel
// ends the talk.
#include "engine/core/world.hpp"

#include <cstdint>

namespace orv::npc {

// Queues the class's question box "brennisk" unless it already showed in this talk.
void open_brennisk_box(engine::World& world, std::uint16_t npc_class);
// System: the answers to "brennisk".
void brennisk_box_answered(engine::World& world);

}  // namespace orv::npc
