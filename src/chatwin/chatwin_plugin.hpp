#pragma once
// The chat window's plugin (place 30 of the start-up order): its resources, its start-up read of
// the placement, its systems in the world screen in five groups, the keyboard grants in the
// toolkit's Grant set, and the reset on leaving the world.
#include "engine/core/app.hpp"

namespace orv::chatwin {

struct ChatWinPlugin {
  void build(engine::App& app);
};

}  // namespace orv::chatwin
