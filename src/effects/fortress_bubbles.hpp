#pragma once
// Two map-bound effects: the Brennisk fortress monsters' strikes (map 34) and the bubbles rising
// from the heads of the characters on the underwater map Oshkara (map 7).
#include "effects/scene.hpp"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {
class World;
}

namespace orv::effects {

// System (main effect set): bubbles from every character's head for 25 ticks of every 250.
void bubble_oshkara_heads(engine::World& world);
// One bubble rising from `origin` (two draws, also when the sprite list is full).
void push_oshkara_bubble(Scene& scene, glm::vec3 origin);

}  // namespace orv::effects
