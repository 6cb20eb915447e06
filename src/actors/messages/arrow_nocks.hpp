#pragma once
// The actors' shots: each is queued as a pending shot (combat::Nock) on an entity of its own,
// which the combat module's arrow systems loose when the shooter's draw is done.
#include "actors/looks/gear_look.hpp"
#include "combat_core/nock.hpp"
#include "engine/core/entity.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>

namespace engine {
class World;
}

namespace orv::actors {

// The gear as the shot carries it.
combat::ShotGear shot_gear(const GearLook& gear);

// A shot from `shooter` at `target` with a copy of the gear it is shot with.
void shoot_arrow(engine::World& world, engine::Entity shooter, engine::Entity target, const GearLook& gear,
                 std::uint16_t skill);
// Arrows along headings (radians about the vertical axis) from the shooter, passing through
// everyone; `skill` is the cast that looses them.
void loose_arrows(engine::World& world, engine::Entity shooter, const GearLook& gear, std::span<const float> headings,
                  std::uint16_t skill);
// The Trine Shot volley of a monster dressed as a player from `from` toward a point, its arrows
// along the headings the gear's bow gives.
void spawn_arrow_volley(engine::World& world, engine::Entity shooter, const GearLook& gear, glm::vec3 from,
                        glm::vec3 toward);

}  // namespace orv::actors
