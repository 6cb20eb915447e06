#pragma once
// The Night Raven's command icon: beside the raven's frame in the corner panel, the picture cell of
// the command in force, and on hover a one-line tip with the command's name.
#include "engine/core/app.hpp"

#include <cstdint>

namespace orv::hud {

// The command index shown: the raven's order byte, at most 3.
std::uint8_t raven_command_cell(std::uint8_t order);

void raven_command_icon(engine::World& world);
void add_raven_icon_systems(engine::App& app);

}  // namespace orv::hud
