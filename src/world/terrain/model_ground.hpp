#pragma once
// The loaded map as the model systems of the assets module read it (heights for shadows, the
// ground light for model lighting, the map root).
#include "assets/models/model_inputs.hpp"

namespace engine {
class World;
}

namespace orv::world {

// The current map, or nothing while none is loaded.
std::optional<assets::ModelGround> read_model_ground(engine::World& world);

}  // namespace orv::world
