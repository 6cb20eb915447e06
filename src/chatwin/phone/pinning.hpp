#pragma once
// While the upright layout is on, the chat view's nodes carry the HUD's top pin (and a mark that
// this module put it), taken away again when it is off.
#include "engine/core/world.hpp"

namespace orv::chatwin {

void pin_chat_view_upright(engine::World& world);

}  // namespace orv::chatwin
