#pragma once
// Calls of the per-frame actor systems into rules that other parts of the client own (animation
// rules, chat, the hero's walking rules). Each is one function in a *_seam.cpp
// file with a least behaviour that works alone until the owner's version is connected.
#include "actors/actor.hpp"
#include "assets/animated.hpp"
#include "engine/core/entity.hpp"

#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace orv::actors {

// An NPC's speech line, shown as a balloon over the speaker.
void npc_say(engine::World& world, engine::Entity speaker, std::string text);

// A character's walking speed in units a second (300 on a safe tile).
float move_speed_for(std::int32_t class_code, const ActorLook& look, bool safe, bool map7, float walk_time);

}  // namespace orv::actors
