#pragma once
// The built-in look of each monster and NPC class.
#include "monsters/model_look.hpp"

#include <cstdint>

namespace orv::monsters {

// The class's look; an unlisted class gets the default look. Builds nothing: the look's lists
// are views of constant tables.
ModelLook monster_look(std::uint16_t class_number);

}  // namespace orv::monsters
