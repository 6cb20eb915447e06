#pragma once
// The phone platform's typing board and app hooks live here on phones; on the desktop the plugin
// only takes its place in the start-up order.
#include "engine/core/app.hpp"

namespace orv::phone {

// Marks the text-input boxes the interface spawns, for the phone's typing board.
struct Entry {};

struct PhonePlugin {
  void build(engine::App&) {}
};

}  // namespace orv::phone
