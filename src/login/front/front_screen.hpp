#pragma once
// The screen builder: the login front (server list, login box with the account form, the corner
// button, the status and version lines) and the selection overlay, rebuilt whole from FrontState
// only when something changed.
#include "engine/core/world.hpp"

namespace orv::login {

void draw_front(engine::World& world);
// Moves every Slide node to its place for this frame's progress.
void slide_nodes(engine::World& world);
// After the frame's systems, before the UI layout: canvas rectangles and text sizes into window
// pixels.
void place_front_nodes(engine::World& world);
// The frame a sprite button shows: normal, hovered or pressed (or its fixed one).
void sprite_frames(engine::World& world);

}  // namespace orv::login
