/*
 * Drives the hero along a route by writing its place every frame instead of giving walk orders.
 * glide_hero parses the route anew on each call, while the index, position and remaining hold live
 * in a local that lasts between frames. A call either uses up hold time or moves towards the next
 * point, then hands the position to place_hero.
 */
#include "dev/glide.hpp"

#include "dev/hero_place.hpp"
#include "dev/log_target.hpp"
#include "dev_core/acts_here.hpp"
#include "dev_core/switches.hpp"
#include "dev_core/tile_spec.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "shell/text.hpp"

#include <glm/geometric.hpp>

#include <algorithm>

namespace orv::dev {

std::vector<GlidePoint> parse_glide(std::string_view route, std::uint16_t map) {
  std::vector<GlidePoint> points;
  for (std::string_view raw : split_at(route, ';')) {
    std::string_view piece = shell::trim(raw);
    float hold = 0.0f;
    if (const auto plus = piece.find('+'); plus != std::string_view::npos) {
      hold = parse_f32(piece.substr(plus + 1)).value_or(0.0f);
      piece = piece.substr(0, plus);
    }
    // The half puts the point on the tile's centre: tile 10,20 becomes 10.5,20.5.
    if (const auto spot = parse_tile_spec(piece, map))
      points.push_back({{static_cast<float>(spot->first) + 0.5f, static_cast<float>(spot->second) + 0.5f}, hold});
  }
  return points;
}

void glide_hero(engine::World& world) {
  struct Glide {
    bool started = false;
    std::size_t index = 0;
    glm::vec2 position{0.0f};
    float hold = 0.0f;
  };
  const auto route = switch_text("ORV_GLIDE");
  if (!route) return;
  Glide& g = world.local<Glide>();
  if (!acts_here(world, "ORV_GLIDE")) return;
  const HeroRef hero = find_hero(world);
  if (!hero.hero) return;
  const std::vector<GlidePoint> points = parse_glide(*route, current_map(world));
  if (points.empty()) return;
  const float speed = env_f32("ORV_GLIDE_SPEED").value_or(5.0f);
  const auto& time = world.resource<engine::Time>();
  if (!g.started) {
    ORV_LOG(info, kLog, "dev: glide from ({:.0f},{:.0f}) over {} points at {} tiles/s", points[0].at.x, points[0].at.y,
            points.size(), speed);
    g = {true, 0, points[0].at, points[0].hold};
  }
  // A long frame counts as 0.2 s at most, so at 5 tiles/s the hero moves no more than one tile per
  // call.
  const float dt = std::min(time.delta_secs, 0.2f);
  if (g.hold > 0.0f) {
    g.hold -= dt;
  } else if (g.index + 1 < points.size()) {
    const GlidePoint& next = points[g.index + 1];
    const float step = dt * speed;
    const glm::vec2 to = next.at - g.position;
    const float distance = glm::length(to);
    // With a speed of zero or more, this also catches a distance of zero before the division
    // below.
    if (distance <= step) {
      g.position = next.at;
      ++g.index;
      g.hold = next.hold;
      ORV_LOG(info, kLog, "dev: glide reached ({:.0f},{:.0f}) t={:.1f}", next.at.x, next.at.y, time.elapsed_secs);
    } else {
      g.position += to / distance * step;
    }
  }
  // This runs during holds and after the last point too, so the hero stays pinned there.
  place_hero(world, hero, g.position);
}

}  // namespace orv::dev
