#pragma once
// Small lookups the hero's systems share: the map's walk grid and heights, the hero's model
// state, and the main camera.
#include "assets/models/animated.hpp"
#include "engine/core/world.hpp"
#include "player_core/path_search.hpp"

#include <cstdint>
#include <optional>

namespace orv::player {

inline constexpr std::uint16_t kHeroIndex = 512;

// The current map's walk grid (empty attributes while no map is loaded).
WalkGrid walk_grid(engine::World& world);
// Ground height at a map point; 0 without a map.
float ground_height(engine::World& world, float x, float y);
// Attribute byte of a tile; none off the grid or without a map.
std::optional<std::uint8_t> tile_attribute(const WalkGrid& grid, Tile tile);
bool tile_is_safe(const WalkGrid& grid, Tile tile);

// The tile's centre in map units.
inline float tile_centre(std::int32_t t) { return (static_cast<float>(t) + 0.5f) * 100.0f; }

// An attack or skill action (38..156, 230) that has not reached its last key frame (a model held
// still never has); looping actions never count.
bool attack_playing(const assets::Animated* model);
// Whether the action reached its last key frame (one key less for an action the data marks as
// looping), and its key count so counted: the actors' rule.
bool at_last_frame(const assets::Animated& model);
float key_count(const assets::Animated& model);

// Direction code 0..7 of a one-tile offset; none for anything else.
std::optional<std::uint8_t> direction_of(Tile from, Tile to);

// The main 3D camera: the active one drawn first.
std::optional<engine::Entity> main_camera(engine::World& world);

}  // namespace orv::player
