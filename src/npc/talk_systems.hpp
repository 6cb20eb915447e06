#pragma once
// The systems every NPC talk runs through: who the partner is when a talk starts, the window kinds
// the server answers with, and the ends by walking off or by a server move.
#include "engine/core/world.hpp"

namespace orv::npc {

// On a clickable area of an NPC window: lit half-transparent green while the pointer is over it.
struct Hilite {};

// A new partner in the windows' talk record: its class from the actors in view, the quest-state
// request C1 03 A0, the NPC's line of class 705 and the Brennisk box of classes 407 and 408.
void talk_begins(engine::World& world);
// The server's window kinds: Dannoch's menus for kind 9, the talk's end for kinds no module
// handles; the Sollith answer (C1 94) and the soldier's dialog (C3 F9 01).
void npc_window_opened(engine::World& world);
// A new walk destination with tiles to walk ends the talk (an open machine window never).
void walk_away_closes(engine::World& world);
// A server move of 4 tiles or more, or to another map, ends the talk.
void server_jump_closes(engine::World& world);
void hilite_hover(engine::World& world);

// What walking off and a server move do: the pane list's guard mark 4, the talk's end, no menu,
// Talk back to its start value.
void close_talk_after_move(engine::World& world);

}  // namespace orv::npc
