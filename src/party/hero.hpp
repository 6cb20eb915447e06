/*
 * Gives the party's systems the hero's name and the elapsed seconds, falling back to an empty name
 * or 0 when the resource is absent.
 */
#pragma once
// Small look-ups the party's systems share.
#include "canvas/canvas.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

#include <string>

namespace orv::party {

inline std::string hero_name(const engine::World& world) {
  const auto* stats = world.get_resource<canvas::Stats>();
  return stats ? stats->name : std::string();
}

inline float now_secs(const engine::World& world) {
  const auto* time = world.get_resource<engine::Time>();
  return time ? time->elapsed_secs : 0.0f;
}

}  // namespace orv::party
