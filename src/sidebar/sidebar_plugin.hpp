#pragma once
// The sidebar (place 67 of the start-up order): the Hunting Tracker and Target Info panels beside
// the game view, the strip of two tabs that opens them, and their layout file.
#include "engine/core/app.hpp"

namespace orv::sidebar {

struct SidebarPlugin {
  void build(engine::App& app);
};

}  // namespace orv::sidebar
