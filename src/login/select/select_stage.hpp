#pragma once
// The forest clearing behind the character selection: flat textured cards, low stones, light
// shafts and motes under one login::Stage root far below every map (z = -40000). The login
// front's ship scene hangs from the same untransformed scene anchor.
#include "assets/asset_context.hpp"
#include "engine/core/color.hpp"
#include "engine/core/entity.hpp"
#include "engine/core/world.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/mesh.hpp"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <string_view>

namespace orv::login {

// The root of the select scene.
struct Stage {};

// The persistent, untransformed parent of the login scenes.
struct SceneAnchor {
  engine::Entity entity;
};
// The anchor, spawned and kept as SceneAnchor on first use.
engine::Entity scene_anchor(engine::World& world);

// The stage's numbers the select camera and the character slots follow.
inline constexpr float kStageDepth = -40000.0f;
inline constexpr float kStageCameraAhead = 1619.0908f;
inline constexpr float kStageCameraUp = 465.9091f;
inline constexpr float kSlotSpacing = 140.0f;
inline constexpr float kStageCentreX = 176.0f;

// One key of a vertical strip: height, shade (vertex grey) and texture v.
struct StripKey {
  float z = 0.0f;
  float shade = 1.0f;
  float v = 0.0f;
};
// A band of width w in the x-z plane, centred on x = 0, facing -y; two triangles per pair of
// consecutive keys, non-indexed, greyed by the keys' shades.
engine::Mesh gradient_strip_mesh(float width, std::span<const StripKey> keys);

// The 8 x 8 ground disc over 1700 x 1700 units: full bright to 510 units from its centre, black
// from 850.
engine::Mesh ground_disc_mesh();

// A stage card's material: "Logo/<file>" as texture (an hd copy wins), the colour, the alpha mode
// (a cut-off for masks), the UV scale; unlit, both sides, no culling, no fog.
engine::Handle<engine::StandardMaterial> logo_material(assets::AssetContext& ctx, std::string_view file, glm::vec3 rgb,
                                                       engine::AlphaMode mode, float cutoff, glm::vec2 uv_scale);

// Tilt of fern card m (0..3) of a fern drawn at `angle` degrees: 40, 45, 50 or 55 degrees.
float fern_tilt_degrees(float angle, int card);

// On entering the select screen: builds the clearing.
void build_select_stage(engine::World& world);
// On leaving it: despawns every Stage root with its children.
void clear_select_stage(engine::World& world);

}  // namespace orv::login
