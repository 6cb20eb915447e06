#pragma once
// EventsPlugin: the timed events' packet handler, boxes, entry requests, castle floor, scenery,
// gate labels and the camera's shake.
#include "engine/core/app.hpp"

namespace orv::events {

struct EventsPlugin {
  void build(engine::App& app);
};

}  // namespace orv::events
