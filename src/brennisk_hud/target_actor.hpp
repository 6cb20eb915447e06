#pragma once
// The actor test the sidebar's target information shares with the fortress: an actor counts as a
// target while it is shown and is no player figure, or is one of the fortress's player-looking
// monsters (classes 700 and 701).
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"

#include <cstdint>
#include <optional>

namespace orv::brennisk_hud {

bool is_target_actor(engine::World& world, engine::Entity e);

// The object id when it names a live actor in view that passes the target test; none otherwise.
std::optional<std::uint16_t> actor_state_by_id(engine::World& world, std::uint16_t id);

}  // namespace orv::brennisk_hud
