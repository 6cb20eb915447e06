#pragma once
// Arrows at the edge of the play area toward visible marks out of view, in the owner's colour,
// with the owner and the distance beside them. None while the full map is open.
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::pings {

// Named by the mark's owner, time and kind: one owner's ping and pin may arrive in one frame.
struct MarkPointer {
  std::string owner;
  std::int32_t placed_ms = 0;
  std::uint8_t kind = 0;
  engine::Entity arrow;
  engine::Entity label;
};

// The 48 x 48 arrowhead pointing to +x: white inside a 2.5-pixel dark rim, soft one-pixel edge.
std::vector<std::uint8_t> arrow_pixels();

// Where the ray from `from` along `dir` leaves the rectangle (x0, y0)-(x1, y1); none for a zero
// direction.
std::optional<glm::vec2> ray_exit(glm::vec2 from, glm::vec2 dir, float x0, float y0, float x1, float y1);

void draw_mark_pointers(engine::World& world);

}  // namespace orv::pings
