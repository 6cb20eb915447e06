#pragma once
// The ambient loops of the hero's place, the forest birds and the heartbeat of low life; and the
// ship-reached map's area mix: beds by zone, gulls by the shore, ducking under its music.
#include "engine/core/world.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orv::audio {

std::vector<std::string_view> wanted_loops(std::uint16_t map, std::uint8_t ground, bool rain,
                                           std::optional<std::string_view> event_loop);
void ambient_loops(engine::World& world);

// The pan of a sound at ground offset (dx, dy) tiles from the hero, heard along the camera's right
// axis (x, y on the ground): -0.7 .. 0.7, 0 within half a tile.
float ground_pan(float dx, float dy, glm::vec3 right);
void area_mix(engine::World& world);
// Leaving the world empties the beds.
void reset_beds(engine::World& world);

}  // namespace orv::audio
