#pragma once
// The pings' plugin: the Place message, the Marks store, and in the world screen the Alt+click,
// ORV_PINGS, placing, receiving and expiring, and the drawing on the ground and at the screen's
// edge; everything is let go on leaving the world.
#include "engine/core/app.hpp"

namespace orv::pings {

void clear_marks_on_leave(engine::World& world);

struct PingsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::pings
