#pragma once
// What the actor system asks of the sounds and the walk-grid search. Each call
// sits behind one function in a *_seam.cpp file that hands it to the module
// that owns it (the audio messages, the hero's path search).
#include "actors/actor.hpp"
#include "actors/looks/gear_look.hpp"

#include <glm/vec3.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace orv::actors {

// ---- sounds (sound_seam.cpp)

// A sound file played at a map-frame point.
void sound_at(engine::World& world, std::string_view path, glm::vec3 at);
std::optional<std::string> skill_sound_path(std::uint16_t skill);

// ---- walk-grid search (path_seam.cpp)

// Tiles from `from` toward `to` on the walk grid (start excluded); leads to the reachable tile
// closest to the goal when the goal cannot be reached. A tile past the grid's end is closed.
std::deque<Tile> path_between_tiles(std::span<const std::uint8_t> attributes, Tile from, Tile to);

}  // namespace orv::actors
