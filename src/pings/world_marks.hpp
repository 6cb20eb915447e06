#pragma once
// Pings and pins on the ground: per visible mark a stack of seven glowing layers in the owner's
// party colour (four terrain-hugging rings, two crossed light shafts, a sparkle facing the camera)
// rebuilt each frame from the mark's age, and a floating name label. Meshes are in the map root's
// frame (x, y on the ground, z up).
#include "engine/asset/handle.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/mesh.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "pings/marks.hpp"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <string>

namespace orv::pings {

struct MarkLayer {
  engine::Entity entity;
  engine::Handle<engine::Mesh> mesh;
  engine::Handle<engine::StandardMaterial> material;
};

// Named by the mark's owner, time, tile and kind: one owner's ping and pin may arrive in one
// frame, and each keeps its own layers and label.
struct WorldMark {
  std::string owner;
  std::int32_t placed_ms = 0;
  std::int32_t x = 0, y = 0;
  std::uint8_t kind = 0;
  std::array<MarkLayer, 7> layers;
  engine::Entity label;
};

using GroundHeight = std::function<float(float, float)>;

// A ground square of half-width h about the centre, turned by r, following the ground 6 units
// above it; the texture covers it and turns with it. Nothing below a half-width of 1.
engine::Mesh ground_square(glm::vec2 centre, float h, float r, const GroundHeight& height);
// Two crossed vertical quads of half-width h from the ground height g up to `top`.
engine::Mesh light_shaft(glm::vec2 centre, float h, float g, float top);

// The mark's brightness at age t: pins steady at 0.85 and fading over their last 5 s, pings
// flickering for a second then fading out by 4 s; with a pop-in over the first 0.12 s.
float mark_intensity(bool pin, float t);

void draw_world_marks(engine::World& world);

// The distance in whole tiles between two tiles.
std::int32_t tile_distance(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by);

}  // namespace orv::pings
