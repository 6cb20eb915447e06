#pragma once
// What the actors and NPCs say, and the mark of a speech balloon over a speaker: the actors write
// the speech, the chat shows it in balloons, and the name boxes step aside while a balloon shows.
#include "engine/core/entity.hpp"

#include <string>

namespace orv::actors {

// Message: a speech line to show in a balloon over `speaker`.
struct NpcSay {
  std::string text;
  engine::Entity speaker = engine::Entity::null();
};

// On the root of a speech balloon: the entity it speaks for.
struct BalloonOver {
  engine::Entity speaker = engine::Entity::null();
};

}  // namespace orv::actors
