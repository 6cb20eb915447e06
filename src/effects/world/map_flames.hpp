#pragma once
// The flame and tanker-shot messages: one effect entity each, animated by their kinds.
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {
class World;
}

namespace orv::effects {

// The heading of a map flame turned `angle` degrees about the vertical: 0 points along -y, 90
// along +x.
glm::vec3 map_flame_aim(float angle);

// Where a tanker shot starts: 800 units up and 800 units aside from the tile's centre (toward -x
// for side 62, +x for 183, +y for any other side), `ground` being the height at the centre.
glm::vec3 tanker_shot_start(std::uint8_t x, std::uint8_t y, std::uint8_t side, float ground);

// A kind-10 flame of 40 ticks for every MapFlame read.
void spawn_map_flames(engine::World& world);
// A kind-17 shot of 60 ticks for every TankerShot read, falling onto its tile's centre.
void fire_tanker_shots(engine::World& world);

}  // namespace orv::effects
