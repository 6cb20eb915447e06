#pragma once
// What the actor and hero systems do around a character's look and walk: rebuild a player-like
// actor's parts and motion set after a look change, end a walk at once, the directions of a
// Trine Shot's arrows, and game-data paths.
#include "actors/actor.hpp"
#include "actors/looks/gear_look.hpp"
#include "assets/asset_context.hpp"
#include "assets/models/animated.hpp"
#include "engine/core/commands.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/transform.hpp"
#include "orv/terrain/terrain.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orv::actors {

// The game-data folder joined with a relative path, as text.
std::string data_path(std::string_view relative);

// Bit 0 of the walk grid byte at a tile: a safe tile; false off the grid.
bool safe_tile(const terrain::Terrain& terrain, Tile tile);

// Rebuilds the parts (player characters) and the motion set of an actor drawn as a player after a
// look change, on map `map`: the safe and weapons-on-back flags, the castle costume, the model
// rebuilt under `entity` keeping its action, speed and frame. Nothing for an actor drawn as a
// monster. A player drawn as its ring's monster (`ring_skin`: its skin is drawn beside it) keeps
// its bare body: only the flags and the motion set change, or it would be drawn twice.
void rebuild_player_parts(assets::AssetContext& ctx, engine::Commands& commands, const terrain::Terrain& terrain,
                          std::uint16_t map, engine::Entity entity, Actor& actor, assets::Animated& model,
                          bool ring_skin);

// Ends the actor's walk at once at its end tile: snaps or glides there. Returns whether it moved
// and the distance in tiles (in units when it did not move).
std::pair<bool, float> stop_walk_here(Actor& actor, engine::Transform& transform, const terrain::Terrain& terrain,
                                      bool siege_war_on);

// The flight directions of a Trine Shot's arrows from `from` toward `to` (ground plane), in the
// order they are loosed: four for the bows that shoot four, else three.
std::vector<glm::vec2> volley_directions(const GearLook& gear, glm::vec3 from, glm::vec3 to);

}  // namespace orv::actors
