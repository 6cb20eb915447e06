#pragma once
// The inventory's plugin (place 8 of the start-up order): the inventory and drink state, the
// server's item messages in every screen, the potion keys in the world, and the reset on leaving
// the world.
#include "engine/core/app.hpp"

namespace orv::inventory {

struct InventoryPlugin {
  void build(engine::App& app);
};

}  // namespace orv::inventory
