#pragma once
// The player card's plugin: the card and its answer channel, its systems in the world screen
// and the reset on leaving it.
#include "engine/core/app.hpp"

namespace orv::player_info {

struct PlayerInfoPlugin {
  void build(engine::App& app);
};

}  // namespace orv::player_info
