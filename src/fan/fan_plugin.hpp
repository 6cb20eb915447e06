#pragma once
// The fan quick menu's plugin (place 62 of the start-up order): its messages and resources always,
// its systems only in the phone layout (ORV_PHONE), where the fan of six keys and the chat rows
// open from two on-screen keys.
#include "engine/core/app.hpp"

namespace orv::fan {

struct FanPlugin {
  void build(engine::App& app);
};

}  // namespace orv::fan
