#pragma once
// Present under ORV_HOVER (any value, read once at start-up): the hovered actor is the one drawn
// nearest the window's centre, so test runs need not aim a pointer at a moving actor.

namespace orv::dev {

struct HoverAtCentre {};

}  // namespace orv::dev
