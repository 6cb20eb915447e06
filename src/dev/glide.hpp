#pragma once
// ORV_GLIDE: the hero glides along "SPOT[+HOLD];..." at ORV_GLIDE_SPEED tiles a second (5), placed
// every frame without a step, so the following camera flies over the map at a steady pace.
#include "engine/core/world.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace orv::dev {

struct GlidePoint {
  glm::vec2 at{0.0f};  // tile units, the tile's centre
  float hold = 0.0f;   // seconds to wait there
};

// The route's points on the current map; spots of other maps and pieces that do not parse drop.
std::vector<GlidePoint> parse_glide(std::string_view route, std::uint16_t map);

void glide_hero(engine::World& world);

}  // namespace orv::dev
