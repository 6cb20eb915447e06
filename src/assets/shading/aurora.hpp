#pragma once
// The aurora curtains' material: the ambience module hangs long strip meshes in the sky and draws
// them with AuroraMat, whose vertex and fragment stages are the program "orv_client/aurora.wgsl"
// (inserted at start-up by add_aurora_shader, which the ambience plugin registers, together with
// MaterialPlugin<AuroraMat>).
//
// Curtain mesh inputs: position x, y the curtain's line and z the height; normal x, y the
// direction across the curtain (the fold direction); uv0 = (distance along the curtain, height
// above its lower fringe) in world units; uv1 = (0..1 from one end to the other, 0..1 from bottom
// to top). Drawn additively, both sides.
#include "engine/asset/asset_id.hpp"
#include "engine/render/scene/material.hpp"

#include <glm/vec4.hpp>

#include <string_view>

namespace engine {
class World;
}

namespace orv::assets {

inline constexpr std::string_view kAuroraShaderPath = "orv_client/aurora.wgsl";
inline constexpr engine::AssetId kAuroraShader = engine::AssetId::from_name(kAuroraShaderPath);

// The camera distance at which the curtains have their full brightness.
inline constexpr float kAuroraDefaultZoom = 1736.0f;

struct AuroraMat {
  // x: hue offset of the colour ramp; y: time scale of all motion; z: share of grid cells
  // holding a drifting mote (0..1); w: overall brightness.
  glm::vec4 p{0.0f, 1.0f, 0.0f, 1.0f};
  // x: the camera's distance to the hero, in world units.
  glm::vec4 q{kAuroraDefaultZoom, 0.0f, 0.0f, 0.0f};

  static engine::MaterialShaders shaders();
  static engine::MaterialLayout layout();
  void prepare(engine::MaterialOutput& out) const;
};

// Start-up: inserts the aurora program under its fixed id.
void add_aurora_shader(engine::World& world);

}  // namespace orv::assets
