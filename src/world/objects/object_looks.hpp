#pragma once
// The per-frame numbers of the map's looks: roofs fading over the hero, shared animated sets
// stepping at 25 Hz, near and far meshes, pulsing and sliding materials, and the relighting of
// objects under the frame lights.
#include "world/objects/object_entities.hpp"

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <span>

namespace orv::world {

// The roof's target opacity on the hero's tile: 0 where layer 1 holds 4 on folder 1, or 3 or a
// value above 9 on folder 3; else 1.
float roof_target(std::uint32_t folder, std::uint8_t layer1_value);
// Opacity moved towards the target by 1.25 x dt without passing it.
float roof_step(float opacity, float target, float dt);

// A shared set's step of dt seconds with the current action's key count (one less when its last
// key repeats, at least 1): whole 0.04-s steps advance the frame by step x speed, the rest is
// kept (frames per second x the whole steps' time); the frame wraps and counts a loop. True when the set moved.
bool advance_shared_frame(SharedAnim& set, float dt, std::uint32_t key_count);
// The sled dog's next action after a loop: 1 with a chance of 1 in 32, else 0.
std::size_t sled_dog_action(std::uint32_t loops);

// Whether a Wake object takes its near mesh: within 2,400 units of the hero (horizontal).
bool wake_near(glm::vec2 object, glm::vec2 hero);

// The seed of a 25 Hz tick (shared with the flickering lights) and an entry's draw.
float look_draw(std::uint32_t entry_seed, std::uint32_t tick_seed);
// A moving look's pulse level for a draw r at t milliseconds.
float look_level(const MovingLook& look, float r, float t_ms);
// A slide's texture offset at t milliseconds: whole periods are taken out before the speed is
// applied, then wrapped to 0..1.
glm::vec2 slide_offset(const MovingLook& look, float t_ms);
// A stretching curtain's v scale at t milliseconds.
float curtain_stretch(float phase_degrees, float t_ms);

// Per-type light multipliers of the relighting (the object tint table).
glm::vec3 relight_multiplier(std::uint16_t type);
// The light a relit object gains: max((L + e) x multiplier + boost - baked, 0) per channel.
glm::vec3 relight_add(glm::vec3 ground, float light_add, glm::vec3 multiplier, float boost, glm::vec3 baked);
// The overlay colour of a vertex: min((baked + add) x shade, 1) - min(baked x shade, 1).
glm::vec3 relight_vertex_colour(glm::vec3 baked, glm::vec3 add, float shade);

}  // namespace orv::world
