#pragma once
// The developer and test switches' plugin: every hook is off unless its switch is set, so a
// normal run pays only for reading a few switches.
#include "engine/core/app.hpp"

namespace orv::dev {

struct DevPlugin {
  void build(engine::App& app);
};

}  // namespace orv::dev
