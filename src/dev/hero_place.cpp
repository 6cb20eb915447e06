/*
 * Finds the single hero and sets it down at a point, keeping its tile, path and transform in
 * agreement.
 */
#include "dev/hero_place.hpp"

#include "player/hero_access.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orv::dev {
namespace {

// Casting NaN or a value outside the int32 range is undefined, so both are handled first. The
// upper literal rounds to 2147483648 as a float.
std::int32_t saturating(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace

HeroRef find_hero(engine::World& world) {
  HeroRef found;
  int count = 0;
  for (auto [e, hero, tf] : world.query<player::Player, engine::Transform>()) {
    ++count;
    found = {&hero, &tf};
  }
  return count == 1 ? found : HeroRef{};
}

std::uint16_t current_map(engine::World& world) { return player::walk_grid(world).map; }

void place_hero(engine::World& world, HeroRef hero, glm::vec2 tiles) {
  // Flooring first sends -0.5 to tile -1, where a plain cast would give 0.
  hero.hero->tile = {saturating(std::floor(tiles.x)), saturating(std::floor(tiles.y))};
  hero.hero->path.clear();
  // A tile is 100 world units wide, so 10.5 becomes 1050.
  const glm::vec2 at = tiles * 100.0f;
  hero.transform->translation = glm::vec3(at, player::ground_height(world, at.x, at.y));
}

std::int64_t tile_distance(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
  return std::max(std::llabs(ax - bx), std::llabs(ay - by));
}

}  // namespace orv::dev
