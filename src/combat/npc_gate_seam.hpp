#pragma once
// What the talk asks of the NPC module: whether a talk is turned away before it is sent.
#include "actors/actor.hpp"

#include <cstdint>

namespace orv::chat {
struct ChatLog;
}

namespace orv::combat {

// The Zaldrin Goblin (class 238) talks to heroes of level 10 and up; below, it shows its refusal
// and answers true.
bool zaldrin_goblin_gate(const actors::Actor& npc, std::uint16_t hero_level, chat::ChatLog* chat);

}  // namespace orv::combat
