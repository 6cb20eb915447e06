#pragma once
// The item systems of the windows' main group: the cells' models and stand-ins, their placement,
// the placement preview and the item hover.
#include "engine/core/app.hpp"
#include "engine/core/schedule.hpp"

namespace orv::windows {

void add_item_systems(engine::App& app, const engine::Condition& world_screen);

}  // namespace orv::windows
