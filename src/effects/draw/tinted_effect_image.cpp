/*
 * Loads an effect image with a warm tint, then narrows the material's texture window to a single
 * frame of the strip.
 */
#include "effects/draw/tinted_effect_image.hpp"

#include "assets/shading/effect_textures.hpp"
#include "engine/asset/assets.hpp"
#include "engine/render/scene/standard_material.hpp"

namespace orv::effects {

std::optional<assets::StandardMaterialHandle> load_tinted_effect_image(assets::AssetContext& ctx,
                                                                       const std::filesystem::path& path, float v,
                                                                       std::uint32_t a) {
  auto material = assets::load_effect_image(ctx, path, Rgb{v, 0.6f * v, 0.4f * v});
  if (!material) return std::nullopt;
  if (engine::StandardMaterial* m = ctx.materials.get_mut(*material)) {  // marks it modified
    // Each frame is a quarter of the width: a = 2 shows u from 0.5 to 0.75. Nothing here limits a
    // to 0..3.
    m->uv_transform = engine::UvTransform::from_scale_translation({0.25f, 1.0f}, {0.25f * static_cast<float>(a), 0.0f});
  }
  return material;
}

}  // namespace orv::effects
