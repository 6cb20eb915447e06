#pragma once
// Zaldrin Castle's floor as the rings fall: the pieces drawn for the stages down, the smoke over
// the ring about to fall, the sinking pieces; and the camera's shake after a fall.
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>

namespace orv::events {

// Whether a floor piece of the type is drawn with the stages-down bits; none for types the floor
// leaves alone.
std::optional<bool> floor_piece_drawn(std::uint16_t type, std::uint8_t stages_down);
// The ring the castle counter warns of while its stage stands: 0 at 41..46, 1 at 31..36, 2 at
// 21..26.
std::optional<std::size_t> warned_ring(std::uint16_t counter, std::uint8_t stages_down);

void show_floor_stage(engine::World& world);
void warn_castle_ring(engine::World& world);
void sink_floor_pieces(engine::World& world);
// After the world camera is placed: the camera moves by up to 8 units each way while shaking.
void shake_camera(engine::World& world);

}  // namespace orv::events
