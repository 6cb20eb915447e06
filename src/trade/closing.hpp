#pragma once
// What keeps the server in step when a trade, a store view, a duel challenge or the number box
// ends without its own button: accept off when our box is pressed, Esc on the number box, and the
// closed windows noticed each frame.
#include "engine/core/world.hpp"

namespace orv::trade {

// PreUpdate, after the input systems.
void trade_accept_off_on_move(engine::World& world);
void trade_prompt_escape(engine::World& world);
void trade_window_closed(engine::World& world);

}  // namespace orv::trade
