#pragma once
// The shared materials of model textures and shine passes. Every recipe is made once per key and
// kept in Cache for the run, so any number of meshes share one material:
//
//   texture_material         "glow:" + sampling + ":" + path   additive, unlit, two-sided
//   opaque_texture_material  "opaque:" + path                  clamped texture, unlit, opaque
//   mask_texture_material    "mask:" + path                    grey alpha mask, additive
//   model_texture_material   path                              additive by name, coverage for
//                                                              textures with alpha, else opaque
//   coverage / depth-biased / faded copies                     per source material
//
// Alpha to coverage cuts at 0.5, its edge smoothed by the camera's multisampling (kCoverageMode).
#include "assets/asset_context.hpp"
#include "engine/render/scene/standard_material.hpp"
#include "orv/models/look_spec.hpp"

#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

namespace orv::assets {

inline constexpr engine::AlphaMode kCoverageMode = engine::AlphaMode::AlphaToCoverage;
inline constexpr float kCoverageCut = 0.5f;
constexpr bool is_coverage(const engine::StandardMaterial& m) { return m.alpha_mode == kCoverageMode; }

// The standard material that legacy models draw with: white, the texture, unlit, both sides, no
// culling, in the given alpha mode.
engine::StandardMaterial unlit_material(std::optional<engine::Handle<engine::Image>> texture, engine::AlphaMode mode);

// Whether a texture's file name asks for additive drawing ("fire", "glow", "flame", "flare",
// "spark", "light_0", "streetlight_brightness", "fairy2"; any letter case).
bool additive_texture_name(const std::filesystem::path& path);

StandardMaterialHandle texture_material(AssetContext& ctx, const std::filesystem::path& path, TextureSampling sampling);
StandardMaterialHandle opaque_texture_material(AssetContext& ctx, const std::filesystem::path& path);
StandardMaterialHandle mask_texture_material(AssetContext& ctx, const std::filesystem::path& path);

// The ordinary material of a model texture, found as load_model_texture finds it. A texture found
// nowhere gives a material without texture and the warning "missing texture {}" (once: the
// material is cached).
StandardMaterialHandle model_texture_material(AssetContext& ctx, const std::filesystem::path& path);
inline StandardMaterialHandle material_kind_for_texture(AssetContext& ctx, const std::filesystem::path& path) {
  return model_texture_material(ctx, path);
}

// Copies per source material. Each returns the given handle itself when the source is not in
// the store, and where noted when the copy would change nothing.
// Alpha to coverage; only for opaque sources.
StandardMaterialHandle coverage_material(AssetContext& ctx, const StandardMaterialHandle& material);
// Depth bias -64, whatever the alpha mode.
StandardMaterialHandle depth_biased_material(AssetContext& ctx, const StandardMaterialHandle& material);
// Blended by alpha, for meshes drawn with an alpha below 1; sources that already blend (blend,
// premultiplied, additive, multiply) are returned as they are.
StandardMaterialHandle faded_material(AssetContext& ctx, const StandardMaterialHandle& material);

// The material of a model mesh: Glow the glow material of its texture; Shiny the opaque shiny
// effect material (the game data's Effect/Shiny01.OZJ, whatever the mesh's texture); any other
// rule model_texture_material.
StandardMaterialHandle rule_material(AssetContext& ctx, TextureRule rule, const std::filesystem::path& path);
inline StandardMaterialHandle mesh_kind_material(AssetContext& ctx, MeshKind kind, const std::filesystem::path& path) {
  return rule_material(ctx, kind, path);
}

// The material of one shine pass over one mesh. `masked`: the mesh's own texture has alpha, and
// the pass draws through its grey mask instead.
StandardMaterialHandle pass_material(AssetContext& ctx, const UvMode& pass, const std::filesystem::path& folder,
                                     std::string_view texture_name, bool masked);

// The plain black see-through material of blob shadows and darkening (alpha 0.55 for shadows,
// 1.0 for full darkness); a new material on every call.
engine::StandardMaterial dark_standard(std::optional<engine::Handle<engine::Image>> texture, float alpha);
StandardMaterialHandle dark_material(engine::Assets<engine::StandardMaterial>& materials,
                                     std::optional<engine::Handle<engine::Image>> texture, float alpha);
// The ground-shadow mark: the dark material (alpha 1) as OnceDark, drawn before the shadow's
// apply mesh (depth bias -300000), cut by the texture when there is one.
engine::Handle<OnceDarkMaterial> shadow_mark_material(engine::Assets<OnceDarkMaterial>& marks,
                                                      std::optional<engine::Handle<engine::Image>> texture);

// Map objects whose textures cut their alpha: a coverage material becomes an alpha-tested,
// blended copy that writes depth (depth bias -100000), unless the conversion is not asked for or
// ORV_ALPHA_CUT is set. Every conversion makes a new material.
using MaterialVariant = std::variant<StandardMaterialHandle, engine::Handle<AlphaTestMaterial>>;
MaterialVariant material_variant(AssetContext& ctx, const StandardMaterialHandle& material, bool convert);
// The same with the switch given (ORV_ALPHA_CUT present: no conversion).
MaterialVariant material_variant(AssetContext& ctx, const StandardMaterialHandle& material, bool convert,
                                 bool alpha_cut);

// Once-per-run lines marking the first use of each alpha rule.
void log_alpha_blend_rule();
void log_alpha_coverage_rule();

}  // namespace orv::assets
