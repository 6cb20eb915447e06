#pragma once
// Calls into features built elsewhere, each behind one small function.
#include "engine/core/world.hpp"

#include <cstddef>
#include <cstdint>

namespace orv::founder_pet {

// Builds the Rudav's body ("Item/RudavPet.bmd", the item model of group 13 index 80, at scale
// 0.8) and its Ring and Sprite glow quads of the given look under `rudav`; the model's number of
// bones, 0 when it cannot be read.
std::size_t spawn_rudav_body(engine::World& world, engine::Entity rudav, std::uint8_t look);

}  // namespace orv::founder_pet
