#pragma once
// The standard material: base colour × vertex colour × texture, emissive, lit by the world's
// ambient, directional and point lights unless unlit, with distance fog (when the camera has a
// DistanceFog and the material allows it) and the camera's tone mapping.
//
// Bind group (set 1): binding 0 the uniform block below, binding 1 the base colour texture (the
// white default image when there is none). Custom fragment shaders rebuild the same input and
// post-lighting step through shaders/standard.glsl.
#include "engine/asset/handle.hpp"
#include "engine/asset/image_asset.hpp"
#include "engine/core/color.hpp"
#include "engine/render/scene/material.hpp"

#include <glm/glm.hpp>

#include <optional>

namespace engine {

// A 2D affine map of texture coordinates: uv' = matrix × uv + translation.
struct UvTransform {
  glm::mat2 matrix{1.0f};
  glm::vec2 translation{0.0f};
  static UvTransform from_scale_translation(glm::vec2 scale, glm::vec2 t) {
    return {glm::mat2(scale.x, 0.0f, 0.0f, scale.y), t};
  }
  friend bool operator==(const UvTransform&, const UvTransform&) = default;
};

struct StandardMaterial {
  Color base_color = colors::white;
  std::optional<Handle<Image>> base_color_texture;
  Color emissive = colors::black;  // added after lighting (alpha ignored)
  bool unlit = false;
  bool double_sided = false;       // back faces are lit with the flipped normal
  std::optional<Face> cull_mode = Face::Back;
  AlphaMode alpha_mode = AlphaMode::Opaque;
  float alpha_cutoff = 0.5f;       // AlphaMode::Mask and AlphaMode::AlphaToCoverage
  float depth_bias = 0.0f;
  bool fog_enabled = true;
  UvTransform uv_transform;

  static MaterialShaders shaders();
  static MaterialLayout layout();
  void prepare(MaterialOutput& out) const;
  // The pipeline's fragment constants: 0 the material's key (standard_pipeline_key), 1 the
  // camera's fog and tone mapping (MaterialKey::view).
  static void specialize(gpu::PipelineDesc& desc, const MaterialKey& key);
};

// The uniform block at binding 0 (std140), as shaders/standard.glsl declares it.
struct StandardMaterialUniform {
  glm::vec4 base_color;
  glm::vec4 emissive;
  glm::vec4 uv_row0;  // (m00, m01, tx, 0): u' = dot(row0.xy, uv) + row0.z
  glm::vec4 uv_row1;
  float alpha_cutoff;
  std::uint32_t flags;
  std::uint32_t alpha_mode;
  float reserved;
};
static_assert(sizeof(StandardMaterialUniform) == 80);

namespace standard_flags {
inline constexpr std::uint32_t unlit = 1u << 0;
inline constexpr std::uint32_t fog = 1u << 1;
inline constexpr std::uint32_t double_sided = 1u << 2;
inline constexpr std::uint32_t base_color_texture = 1u << 3;
}  // namespace standard_flags

StandardMaterialUniform standard_material_uniform(const StandardMaterial& material);

// The pipeline bits of a standard material: its flags (bits 0-7), its alpha mode (bits 8-15)
// and bit 31, which tells standard.frag they are known, so it compiles out the other paths.
inline constexpr std::uint32_t kStandardKeyKnown = 1u << 31;
std::uint32_t standard_pipeline_key(const StandardMaterialUniform& uniform);

}  // namespace engine
