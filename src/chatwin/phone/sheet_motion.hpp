#pragma once
// The phone sheet's motion without a redraw: it rises when it shows, falls when it closes,
// follows the pull, hides while it waits for the screen to turn, slides sideways on a view
// change, and its input row rides the keyboard; and the head of the message at the top of the
// lines stays pinned while its own head has scrolled away.
#include "engine/core/world.hpp"

namespace orv::chatwin {

void move_chat_sheet(engine::World& world);
void pin_chat_head(engine::World& world);

}  // namespace orv::chatwin
