#pragma once
// Which game windows are open: the window keys and Esc, the window, close and repair buttons, the
// closing rule (refused while the combination machine holds items; it ends the NPC talk), walking
// away from a trade, the right column's two side windows, the panes that stand alone in it, and
// the carried item whose cell emptied.
#include "engine/core/world.hpp"
#include "net/server.hpp"
#include "windows_core/open.hpp"

namespace orv::windows {

// "repair: all": the repair-clicked flag, and C1 05 34 FF 00 while online.
void send_repair_all(Open& open, const net::Server* server);

// The window keys, Esc and the closing rule, after the server's side-window events of the frame.
void manage_windows(engine::World& world);

void press_window_buttons(engine::World& world);
void press_exit_buttons(engine::World& world);
void press_repair_buttons(engine::World& world);

// Post-update: at most two side windows in the right column.
void close_side_windows(engine::World& world);
// The wide NPC and event panes stand alone in the right column; Typing's column flag follows.
void dock_standalone_panes(engine::World& world);
// Pre-update: the hand empties when the cell its item came from is empty.
void empty_lost_held_item(engine::World& world);

}  // namespace orv::windows
