#pragma once
// The guild's plugin: its resources, its systems in the world screen and the reset on leaving it.
#include "engine/core/app.hpp"
#include "engine/core/world.hpp"

namespace orv::guild {

void reset_guild(engine::World& world);

struct GuildPlugin {
  void build(engine::App& app);
};

}  // namespace orv::guild
