#pragma once
// The command window's plugin (place 39 of the start-up order): the window on key D with its
// pages of commands and tools, the commands aimed at players, and following a player.
#include "engine/core/app.hpp"

namespace orv::cmdwin {

// On leaving the world: nothing armed, no follow or walk, the first page, and the command cursor
// gone (another module's cursor stays).
void reset_commands_on_exit(engine::World& world);

struct CommandPlugin {
  void build(engine::App& app);
};

}  // namespace orv::cmdwin
