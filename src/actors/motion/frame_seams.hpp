#pragma once
// The hero's walking rule the per-frame actor systems call, read from an actor's look.
#include "actors/actor.hpp"

#include <cstdint>

namespace orv::actors {

// A character's walking speed in units a second (300 on a safe tile).
float move_speed_for(std::int32_t class_code, const ActorLook& look, bool safe, bool map7, float walk_time);

}  // namespace orv::actors
