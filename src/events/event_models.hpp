#pragma once
// The animated game models of the events' visuals.
#include "engine/core/commands.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "orv/models/look_spec.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

namespace orv::events {

// Spawns the model at the data-folder-relative `path` with `placement` as a child of `parent`
// (none: the map's root), playing `action` (action 0 when the model has no such action) at `speed`
// frames a second, in `look` (the model's own by default); nothing when the model cannot be read.
std::optional<engine::Entity> spawn_event_model(engine::World& world, engine::Commands& commands, std::string_view path,
                                                const engine::Transform& placement, float speed, std::size_t action,
                                                std::optional<engine::Entity> parent, const LookSpec& look = LookSpec{});

}  // namespace orv::events
