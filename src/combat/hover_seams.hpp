#pragma once
// What the cursor choice asks of the target rules and of the hero's operable spots. Each sits
// behind one function in a *_seam.cpp file with a plain behaviour until its owner is connected.
#include "actors/actor.hpp"
#include "combat_core/pk_states.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace engine {
class World;
}

namespace orv::combat {

// Whether the hero may attack the actor (attack_rule_seam.cpp).
bool may_attack_actor(const actors::Actor& actor, bool control_held, const PkStates& pk, std::uint16_t map_number,
                      std::pair<std::int32_t, std::int32_t> hero_tile);

// The cursor file of the seat or lean spot under the pointer, if any (operate_cursor_seam.cpp).
std::optional<std::string> operate_cursor_file(engine::World& world);

}  // namespace orv::combat
