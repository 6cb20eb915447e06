#pragma once
// How the chat window comes onto the screen and how the keyboard reaches it: opening the pane at
// its remembered or default rectangle, the Y key that toggles it, Enter and the one-shot request
// that give its input line the keyboard, and the search field mirrored into the window state.
#include "chatwin/chat_win.hpp"
#include "chatwin/desktop/placement.hpp"
#include "engine/core/world.hpp"
#include "ui/panes.hpp"

namespace orv::chatwin {

// Opens (or moves) "chat_win": the saved rectangle when known, else (8, 50, 480, 340) on the
// desktop and (6, 34, 330, 200) in the phone layout.
void open_chat_window(ui::Panes& panes, const Place& place);

// The Y key (physical): one Social Chat, unless something is being typed.
void chat_hotkey(engine::World& world);
// In the toolkit's keyboard-grant set: Enter gives the window's line the keyboard; focus_line
// does the same once.
void grant_line_on_enter(engine::World& world);
void grant_line_on_request(engine::World& world);
// The search field's text into ChatWin::find; a change shows the result from its newest line.
void mirror_find_field(engine::World& world);

}  // namespace orv::chatwin
