#pragma once
// What the cursor choice asks of the hero's operable spots, behind one function in a *_seam.cpp
// file with a plain behaviour until its owner is connected.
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

// The cursor file of the seat or lean spot under the pointer, if any (operate_cursor_seam.cpp).
std::optional<std::string> operate_cursor_file(engine::World& world);

}  // namespace orv::combat
