#pragma once
// The automatic helper's plugin: its records, the start/stop message, the settings window's
// plugin and the helper's ten systems in their fixed chain, before the hero's click handling.
#include "engine/core/app.hpp"

namespace orv::helper {

struct HelperPlugin {
  void build(engine::App& app);
};

}  // namespace orv::helper
