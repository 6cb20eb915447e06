#pragma once
// The sprite list's per-tick update: moves, grows, fades and finally removes every sprite
// particle of the scene, once per effect tick. A finished sprite is removed only once the batch
// draw has shown it.
#include "effects/machinery/scene.hpp"

#include <span>
#include <vector>

namespace engine {
class World;
}

namespace orv::effects {

// System: runs one tick over the sprite list Clock::ticks_due times (nothing with none due).
void update_sprites(engine::World& world);

// One tick over the list: every record updated in order, then the finished and drawn ones
// removed, the rest kept in order. `heights` is the map's 256 x 256 height grid (empty without a
// map: bouncing sprites then meet ground at height 0).
void step_sprites(std::vector<Sprite>& sprites, std::span<const float> heights);

// The ground height under a world point: the terrain's one bilinear height rule
// (terrain::grid_height_bilinear; 0 when the grid is not a full 256 x 256 one).
float ground_height_at(std::span<const float> heights, float x, float y);

}  // namespace orv::effects
