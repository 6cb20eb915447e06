#pragma once
// Interface labels that belong to something in the 3D world (name boxes, balloons, store titles,
// ground-item names): the HUD places every node that carries one over its anchor each frame. It
// lives with the canvas so that the modules spawning labels need not include the HUD.
#include "engine/core/entity.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <variant>

namespace orv::canvas {

// The anchor entity's world position raised by `height` along the up axis.
struct EntityAnchor {
  engine::Entity entity = engine::Entity::null();
  float height = 0.0f;
  friend bool operator==(const EntityAnchor&, const EntityAnchor&) = default;
};
// A fixed point in the engine's world frame.
struct WorldPoint {
  glm::vec3 at{0.0f};
  friend bool operator==(const WorldPoint&, const WorldPoint&) = default;
};
// A fixed point in logical window pixels, used without projection.
struct ScreenPoint {
  glm::vec2 at{0.0f};
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};
using TextAnchor = std::variant<EntityAnchor, WorldPoint, ScreenPoint>;

struct WorldText {
  TextAnchor anchor = WorldPoint{};
  glm::vec2 offset{0.0f};        // canvas units, times the canvas scale, added to the projected point
  std::optional<float> size;     // font size in canvas units for a text node; none: left alone
  std::optional<float> life;     // timed labels fade out over it and go when their age reaches it
  float rise = 0.0f;             // world units per second the anchor climbs while the label ages
  float age = 0.0f;              // seconds since spawned; the HUD advances it
  friend bool operator==(const WorldText&, const WorldText&) = default;
};

}  // namespace orv::canvas

#include <unordered_map>

namespace orv::canvas {

// For every anchor entity with a label placed this frame: the highest (smallest) top edge of its
// labels on screen, logical pixels. Rebuilt by the HUD every frame.
struct Overhead {
  std::unordered_map<engine::Entity, float> top_by_anchor;
};

}  // namespace orv::canvas
