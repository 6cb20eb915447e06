#pragma once
// The interface's and the hero's own sounds: clicks and windows, pick-ups, eating and drinking,
// footsteps by ground.
#include "engine/core/world.hpp"

#include <cstdint>
#include <string_view>

namespace orv::audio {

// The step sound of map m on ground texture g with the tile flag t.
std::string_view footstep_sound(std::uint16_t map, std::uint8_t ground, bool flag);

void footsteps(engine::World& world);
void click_sounds(engine::World& world);
void pickup_sounds(engine::World& world);
void use_item_sounds(engine::World& world);

}  // namespace orv::audio
