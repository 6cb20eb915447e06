#pragma once
// The hero as the developer hooks move it: found, and put on a ground point without steps.
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "player_core/hero_control.hpp"

#include <glm/vec2.hpp>

namespace orv::dev {

struct HeroRef {
  player::Player* hero = nullptr;
  engine::Transform* transform = nullptr;
};
// The one hero; nothing when there is none or more than one.
HeroRef find_hero(engine::World& world);

// The current map's number, 0 without a map.
std::uint16_t current_map(engine::World& world);

// Puts the hero on ground point `tiles` (tile units): its tile, an empty path and its place on the
// terrain. Nothing is sent to the server.
void place_hero(engine::World& world, HeroRef hero, glm::vec2 tiles);

// Chebyshev distance between tiles.
std::int64_t tile_distance(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by);

}  // namespace orv::dev
