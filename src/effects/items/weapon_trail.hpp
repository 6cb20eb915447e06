#pragma once
// The motion-blur trail an actor's weapon leaves right now: by its gear look, or for a monster by
// its held items, its class and its swing.
#include "effects/items/bone_points.hpp"

#include <cstdint>
#include <optional>

namespace orv::actors {
struct Actor;
}

namespace orv::effects {

// A weapon's motion-blur trail: texture, the two bones, the offsets along them, the pairs of
// points per step and the colour.
using WeaponTrail = TrailChoice;

// The trail an actor's weapon leaves now, by its action, animation frame and animation speed.
std::optional<WeaponTrail> weapon_trail_for(const actors::Actor& actor, std::uint64_t action, float frame, float speed);

}  // namespace orv::effects
