#pragma once
// Whether the pointer is over the interface this frame, kept in PointerOverUi so that player
// control, the touch controls and the map do not take a click that lands on a panel.
#include "engine/core/world.hpp"

namespace orv::windows {

// Over the interface: the bottom bar, a docked window's column, an open menu panel, an open
// pane, the chat lines while typing; else, wherever the pointer is, an item held on it, a queued
// question box (or the press that answered one), a hovered or pressed node that does not let the
// pointer through, or a node that blocks the pointer. A press that began over the interface stays the interface's while held.
void pointer_filter(engine::World& world);

}  // namespace orv::windows
