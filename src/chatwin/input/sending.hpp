#pragma once
// Sending from the window's own input line: on Enter (or Send) the typed text becomes the line
// the shown view stands for and leaves as a Said for the chat line's interpreter; a global post
// still waiting stays in the line with a notice.
#include "engine/core/world.hpp"

namespace orv::chatwin {

void send_window_line(engine::World& world);

}  // namespace orv::chatwin
