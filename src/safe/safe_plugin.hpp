#pragma once
#include "engine/core/app.hpp"

namespace orv::safe {

// Reads ORV_KEYBOARD and ORV_SAFE into the safe-area state once, at build; registers nothing.
struct SafePlugin {
  void build(engine::App& app);
};

}  // namespace orv::safe
