// Least form until the walk-grid search is connected: a straight tile-by-tile line toward the
// goal that stops before the first closed tile.
#include "actors/actor_seams.hpp"

namespace orv::actors {

namespace {

bool open(std::span<const std::uint8_t> attributes, Tile t) {
  if (t.first < 0 || t.first > 255 || t.second < 0 || t.second > 255) return false;
  const std::size_t at = static_cast<std::size_t>(t.first) + 256u * static_cast<std::size_t>(t.second);
  // A map without its walk grid lets every tile be walked.
  return at >= attributes.size() || attributes[at] < 2;
}

int sign(std::int32_t v) { return (v > 0) - (v < 0); }

}  // namespace

std::deque<Tile> path_between_tiles(std::span<const std::uint8_t> attributes, Tile from, Tile to) {
  std::deque<Tile> path;
  Tile at = from;
  while (at != to) {
    const Tile next{at.first + sign(to.first - at.first), at.second + sign(to.second - at.second)};
    if (!open(attributes, next)) break;
    path.push_back(next);
    at = next;
  }
  return path;
}

}  // namespace orv::actors
