#pragma once
// What the actors' per-frame systems share: tile centres and the safe bit under a tile, the
// ground height, the mount rule, the key span of the current action and the two ways of
// starting an action.
#include "actors/actor.hpp"
#include "assets/models/animated.hpp"

#include <glm/vec2.hpp>

#include <cstdint>

namespace orv::world {
struct TerrainMap;
}

namespace orv::actors {

inline constexpr float kTileUnits = 100.0f;

inline glm::vec2 tile_centre(Tile tile) {
  return {(static_cast<float>(tile.first) + 0.5f) * kTileUnits, (static_cast<float>(tile.second) + 0.5f) * kTileUnits};
}

// Bit 0 of the walk grid under the tile; false off the 256 x 256 grid or without a map.
bool safe_tile(const world::TerrainMap* map, Tile tile);
// The terrain height at a ground point; 0 without a map.
float ground_height(const world::TerrainMap* map, float x, float y);
// The current map's number; 0 without a map.
std::uint16_t map_number(const world::TerrainMap* map);

// Slot 8 holds the mount: a Pothrak is group 13 index 3; a flying mount is index 2 or 3.
bool rides_pothrak(const Actor& actor);
bool rides_flying_mount(const Actor& actor);

// An actor is drawn as a player while its look is present.
inline bool drawn_as_player(const Actor& actor) { return look_present(actor.look); }

// The current action's key count, one less for an action the model marks one-short, at least 1;
// 1 for an action outside the model's list.
std::uint64_t key_span(const assets::Animated& model);

// Starts an action: a different one begins at frame 0 (the old one kept for blending); the speed
// and the hold flag are set in every case, the hold frame cleared. Holding repeats it; otherwise
// it plays once.
void start_action(assets::Animated& model, std::uint64_t action, float speed, bool hold);
// The same, from frame 0 even when the action is already playing.
void restart_action(assets::Animated& model, std::uint64_t action, float speed, bool hold);

// A cast's pose once its action has started: skill 52's bow pose goes back to frame 3.2 and is
// held there until the next action; every other cast plays once.
inline void set_cast_loop_back(assets::Animated& model, std::uint16_t skill) {
  model.looping = skill == 52;
  model.hold_frame = 3.2f;
}

}  // namespace orv::actors
