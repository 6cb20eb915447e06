#pragma once
// What the hero's model, gates, operate spots and head look take from the hero's walking, camera,
// worn items and map rules (hero_seam.cpp).
#include "player_core/hero_control.hpp"
#include "player_core/hero_look.hpp"
#include "player_core/screen_geometry.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace orv::player {

// A ray in map space (x, y on the ground, z up).
struct MapRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// The tile the hero stands on, as its walking keeps it.
std::optional<Tile> hero_tile_now(engine::World& world);

// The camera ray through the cursor in map space, when the cursor lies in the window.
std::optional<MapRay> cursor_map_ray(engine::World& world);

// The cursor's offset from the canvas point (320, 180) turned into the ground plane, and its
// canvas y (at most 480).
struct CursorHeading {
  glm::vec2 offset{0.0f};
  float canvas_y = 0.0f;
};
std::optional<CursorHeading> cursor_heading_now(engine::World& world);

// The canvas the cursor headings are read on: placed in the window as the bottom bar places it
// (in a window taller than 4:3 it sits at the bottom, not in the middle).
CanvasPlacement heading_canvas(const engine::Window& window);

// The developer override of the worn items (ORV_WEAR, read once per run).
void apply_wear_override(Worn& worn);
// The same for a given value of the switch (none: unset or not valid text).
void apply_wear_override(Worn& worn, std::optional<std::string_view> value);

// The game-text number that refuses the equipment entry to map 7 or 10, if any.
std::optional<std::uint32_t> map_entry_refusal_now(engine::World& world, std::uint16_t map);

// Walks the hero to an operate spot (empties the walk, plans the path to the spot's tile, keeps
// the spot as the walk's end).
void walk_to_operate_now(engine::World& world, const OperateSpot& spot);

// The click handling's press record: (ready, taken).
std::pair<bool, bool> press_state_now(engine::World& world);

// The hero's class, step and place from the server's entry and respawn messages.
void take_hero_entry(engine::World& world);

// The server's transformation of the hero (a monster number), which would win over the ring's.
// Always none: no message the client reads transforms the hero, so the ring (and a game
// master's skin) alone change its look.
std::optional<std::uint16_t> server_transformation(engine::World& world);

}  // namespace orv::player
