#pragma once
// What the look-up finds in the 3D world under the pointer: the ground tile the pointer's ray
// meets, the actor on it or whose body the ray passes through, else the nearest actor or ground
// item of the 3x3 tiles around it, else a gate there; and which wiki page each of them has.
//
// NPCs: the server's monster view carries monsters and NPCs alike, so `Actor.kind` is Monster for
// both (0 player, 1 monster or NPC); an NPC is a Monster-kind actor the name-box rule shows with a
// name (`player::actor_is_npc`). NPCs have no page of their own.
#include "actors/actor.hpp"
#include "engine/core/world.hpp"
#include "mapview/map_state.hpp"
#include "orv/terrain/terrain.hpp"
#include "web/under.hpp"
#include "wiki/wiki_target.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::wiki {

// What lies under the pointer for the look-up.
struct WikiPick {
  std::string label;                 // the thing's name ("" for bare ground)
  std::optional<WikiTarget> target;  // none: the thing has no page
  glm::ivec2 offset{0};              // the thing's tile minus the pointer's ground tile
  bool in_world = false;             // found in the 3D world, not the interface
  glm::ivec2 tile{0};                // world picks: the thing's tile
  web::SpotRect rect;                // interface picks: the canvas rectangle
  bool has_page = false;
  bool named_elsewhere = false;  // its own highlight already names it
};

// The guide page of a summoned creature's class, if it has one.
std::optional<std::string_view> summon_page(std::uint16_t monster_class);
std::optional<WikiTarget> actor_wiki_target(const actors::Actor& actor);
bool actor_has_page(const actors::Actor& actor);

// The destination of the first gate mark within 2.5 tiles of the tile's centre.
std::optional<std::uint16_t> gate_at(std::span<const mapview::MapMark> marks, glm::ivec2 tile);

// A ray in game coordinates (x, y on the ground, z the height).
struct GameRay {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};
// The camera's ray through the cursor, in the map's frame; none without a cursor or a camera.
std::optional<GameRay> pointer_ray(engine::World& world);

// The first point of the ray (steps of 20 units, at most 1,000) at or below the ground.
std::optional<glm::vec3> ground_point(const orv::terrain::Terrain& terrain, const GameRay& ray);

// The world's answer under a ray.
struct WorldHit {
  glm::ivec2 tile{0};                  // the pointer's ground tile
  std::optional<engine::Entity> actor;
  std::optional<engine::Entity> drop;  // a ground item (drops::Drop)
};
std::optional<WorldHit> world_under_ray(engine::World& world, const GameRay& ray);

// The whole pick of a world hit.
WikiPick world_pick_of(engine::World& world, const WorldHit& hit);
// An item's pick at a place: its name, its page with gating off, whether that page is there.
WikiPick item_pick(const items::Item& item);

// While the look-up is armed and the pointer is over no window, the thing a click would pick is
// the hovered actor or ground item, so its own highlight outlines it.
void feed_look_up_hover(engine::World& world);

}  // namespace orv::wiki
