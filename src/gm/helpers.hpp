#pragma once
// Small readers the console's systems share.
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace orv::gm {

// The engine clock's elapsed seconds.
inline float console_now(engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

}  // namespace orv::gm
