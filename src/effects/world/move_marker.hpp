#pragma once
// The click-to-move marker: where the player clicked to walk, an animated marker model on the
// ground, the marker's three effect pieces and four yellow flares circling above the tile. A new
// target replaces the old marker at once; otherwise its parts run out by themselves.
#include "effects/machinery/context.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {
class App;
class World;
}  // namespace engine

namespace orv::effects {

// The target the marker shows now (the system's own memory).
struct ShownMoveTarget {
  bool shown = false;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Builds the marker on tile (x, y) of the loaded map, facing like `facing` (the hero's rotation):
// the previous marker's parts go first. False (and nothing built) when the tile is off the map or
// not walkable ground (attribute above 1).
bool build_move_marker(FxContext& ctx, std::int32_t x, std::int32_t y, const glm::quat& facing);

// System: shows the player module's walk target while it is set, once per new target tile.
void mark_move_target(engine::World& world);

void add_move_marker_systems(engine::App& app);

}  // namespace orv::effects
