#pragma once
// What a camera sees of the drawable entities: render layers (a camera draws an entity when they
// share a layer; both default to layer 0), visibility with inheritance through the hierarchy, and
// frustum culling of each mesh's bounds unless the entity carries NoFrustumCulling.
//
// PostUpdate (VisibilitySystems::Propagate, after transform propagation) resolves each drawable's
// InheritedVisibility from its own Visibility and its ancestors'. The renderer culls per camera
// when it draws and writes ViewVisibility: visible to at least one camera this frame.
#include "engine/core/visibility.hpp"
#include "engine/core/world.hpp"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>

namespace engine {

// Layers 0..63. An entity without the component is on layer 0; so is a camera.
struct RenderLayers {
  std::uint64_t mask = 1;

  static constexpr RenderLayers layer(std::uint32_t n) { return {n < 64 ? std::uint64_t{1} << n : 0}; }
  static constexpr RenderLayers none() { return {0}; }
  static constexpr RenderLayers from_layers(std::initializer_list<std::uint32_t> layers) {
    RenderLayers r{0};
    for (std::uint32_t n : layers) r.mask |= n < 64 ? std::uint64_t{1} << n : 0;
    return r;
  }
  constexpr RenderLayers with(std::uint32_t n) const { return {mask | layer(n).mask}; }
  constexpr bool intersects(RenderLayers other) const { return (mask & other.mask) != 0; }
  friend bool operator==(const RenderLayers&, const RenderLayers&) = default;
};

// The entity's visibility after its ancestors (written by the propagation).
struct InheritedVisibility {
  bool visible = true;
  friend bool operator==(const InheritedVisibility&, const InheritedVisibility&) = default;
};

// Drawn by at least one camera in the last frame (written by the renderer).
struct ViewVisibility {
  bool visible = false;
  friend bool operator==(const ViewVisibility&, const ViewVisibility&) = default;
};

// Marker: never culled against camera frustums (meshes whose vertices move far from their
// transform, shadows, lights).
struct NoFrustumCulling {};

// An axis-aligned box in an entity's local space.
struct Aabb {
  glm::vec3 center{0.0f};
  glm::vec3 half_extents{0.0f};
  static Aabb from_min_max(glm::vec3 min, glm::vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
  friend bool operator==(const Aabb&, const Aabb&) = default;
};

// Six planes (x, y, z: inward normal, w: distance) : left, right, bottom, top, near, far.
struct Frustum {
  std::array<glm::vec4, 6> planes{};
  // From a clip_from_world matrix with reversed depth; `far_distance` bounds the far side (the
  // projection itself may have none).
  static Frustum from_clip_from_world(const glm::mat4& clip_from_world, glm::vec3 view_position,
                                      glm::vec3 view_forward, float far_distance);
  // Whether a box (local space, placed by world_from_local) may be inside.
  bool intersects_obb(const Aabb& box, const glm::mat4& world_from_local) const;
};

enum class VisibilitySystems : std::uint8_t { Propagate };

// Resolves InheritedVisibility on every entity that has it. Cheap when nothing changed: it walks
// the trees only when a Visibility, a parent link or an InheritedVisibility came or went.
void propagate_visibility(World& world);

}  // namespace engine
