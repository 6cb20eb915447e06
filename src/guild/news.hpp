#pragma once
// The server's guild packets turned into the guild state, notices, chat lines and questions,
// and the guild numbers seen but not yet known asked for (again every 5 s, at most 5 times).
#include "engine/core/world.hpp"

namespace orv::guild {

void guild_news(engine::World& world);

}  // namespace orv::guild
