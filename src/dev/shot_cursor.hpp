#pragma once
// Off-screen runs have no system pointer over the picture: the scripted pointer stands in for it.
#include "engine/core/world.hpp"

namespace orv::dev {

// Pre-update, after the engine's picking: Interaction for the node under FakeCursor's pos, as the
// engine computes it for a real pointer. Does nothing unless pos is set and the off-screen image
// exists.
void focus_under_shot_cursor(engine::World& world);

// The one node that shows the window's cursor picture in off-screen pictures.
struct ShotCursor {};

// Last stage: keeps a ShotCursor node on the window's custom cursor picture at FakeCursor's pos,
// its hot spot on the point, above everything. A system cursor draws nothing: the node is hidden
// until a custom picture comes back.
void draw_shot_cursor(engine::World& world);

}  // namespace orv::dev
