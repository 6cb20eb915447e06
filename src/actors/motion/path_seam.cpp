// The other actors walk on the hero's walk-grid search under its bare rules: the window and the
// attribute byte only.
#include "actors/actor_seams.hpp"
#include "player_core/path_search.hpp"

namespace orv::actors {

std::deque<Tile> path_between_tiles(std::span<const std::uint8_t> attributes, Tile from, Tile to) {
  return player::path_between_tiles(from.first, from.second, to.first, to.second, attributes);
}

}  // namespace orv::actors
