#pragma once
// The guild window ("guild", key G): our guild's mark, name and score, and its member list.
#include "engine/core/world.hpp"

namespace orv::guild {

void guild_key(engine::World& world);
void draw_guild_window(engine::World& world);

}  // namespace orv::guild
