#pragma once
// Helpers the events share: a rotation from three angles and the marking of a rectangle of the
// map's tile attributes.
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"

#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace orv::terrain {
struct Terrain;
}

namespace orv::events {

// The rotation about x, then y, then z (fixed axes: Qz Qy Qx), normalised.
glm::quat quat_from_euler(float x, float y, float z);

// Sets (or clears) `bits` on every tile of the inclusive rectangle, clamped to the grid; with bit
// 0x08 the second copy changes too and is marked changed. An empty rectangle changes nothing.
void mark_tile_rect(terrain::Terrain& grids, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint8_t bits,
                    bool set);

// Whether tile (x, y) can be walked on: its attribute byte is below 2 (false without a grid).
bool tile_walkable(const terrain::Terrain& grids, std::int32_t x, std::int32_t y);

// Writes the visibility only when it differs (an entity without one counts as inherited).
void set_visibility(engine::World& world, engine::Entity e, engine::Visibility v);

}  // namespace orv::events
