#pragma once
// Sprites for 2D cameras, and batched quads for 3D ones.
//
// A Sprite is a textured, tinted rectangle drawn by Camera2d cameras at the entity's transform,
// in the transparent order (by z, then spawn order), alpha-blended. Consecutive sprites with the
// same image share one draw.
//
// A QuadBatch is a list of quads rewritten freely every frame (effect sprites, particles), drawn
// by Camera3d cameras as one draw with the entity's MeshMaterial3d<M> (any material type: the
// quads become a mesh with positions, +Z-facing normals, colours and uv0). Camera-facing quads
// turn to each camera that draws them; the others lie in the entity's XY plane.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/color.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/visibility.hpp"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {

struct Sprite {
  Handle<Image> image;                       // default: the white pixel
  Color color = colors::white;
  std::optional<glm::vec2> custom_size;      // world units; none: the image's (or rect's) size in pixels
  std::optional<glm::vec4> rect;             // texels: min x, min y, max x, max y
  bool flip_x = false;
  bool flip_y = false;
  glm::vec2 anchor{0.0f};                    // -0.5..0.5 from the centre (x right, y up)
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

struct BatchQuad {
  glm::vec3 center{0.0f};                    // in the entity's space
  glm::vec2 size{1.0f};                      // width, height in world units
  float rotation = 0.0f;                     // radians, counter-clockwise about the facing axis
  glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};      // u0, v0 (top-left), u1, v1 (bottom-right)
  glm::vec4 color{1.0f};                     // linear vertex colour
};

struct QuadBatch {
  std::vector<BatchQuad> quads;
  bool face_camera = true;
};

template <>
struct RequiredComponents<Sprite> {
  static void add(World& world, Entity e) {
    if (!world.has<Transform>(e)) world.insert(e, Transform{});
    if (!world.has<Visibility>(e)) world.insert(e, Visibility::Inherited);
    if (!world.has<InheritedVisibility>(e)) world.insert(e, InheritedVisibility{});
    if (!world.has<ViewVisibility>(e)) world.insert(e, ViewVisibility{});
  }
};
template <>
struct RequiredComponents<QuadBatch> {
  static void add(World& world, Entity e) {
    if (!world.has<Transform>(e)) world.insert(e, Transform{});
    if (!world.has<Visibility>(e)) world.insert(e, Visibility::Inherited);
    if (!world.has<InheritedVisibility>(e)) world.insert(e, InheritedVisibility{});
    if (!world.has<ViewVisibility>(e)) world.insert(e, ViewVisibility{});
  }
};

}  // namespace engine
