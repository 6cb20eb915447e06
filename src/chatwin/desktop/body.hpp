#pragma once
// The window body: everything inside the frame, rebuilt at once when something it shows changed
// (dirty, the window's rectangle, the friend list, the name colours), nothing in between. The
// desktop draws the view column and the line list, the phone layout its line view.
#include "engine/core/world.hpp"

namespace orv::chatwin {

void draw_chat_body(engine::World& world);

}  // namespace orv::chatwin
