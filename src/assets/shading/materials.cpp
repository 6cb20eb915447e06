/*
 * Builds standard materials from textures and names, and derives altered copies from them. Texture
 * materials are cached by a text key, where a prefix tells the kinds apart; coverage, biased and
 * faded copies are cached by the source's id, and the shared source is never edited. Rule and pass
 * selection route into these builders. Dark, mark and alpha-tested materials are not cached, so
 * repeated calls add new assets.
 */
#include "assets/shading/materials.hpp"

#include "assets/log_target.hpp"
#include "assets/shading/shine_passes.hpp"
#include "assets/shading/texture_names.hpp"
#include "assets/shading/textures.hpp"
#include "engine/log/log.hpp"
#include "paths/folders.hpp"
#include "shell/text.hpp"

#include <atomic>
#include <cstdlib>
#include <string>

namespace orv::assets {
namespace {

std::optional<engine::Handle<engine::Image>> image_of(const std::optional<LoadedTexture>& t) {
  if (!t) return std::nullopt;
  return t->image;
}

// The cached material under a text key, or the one `make` builds (added and cached).
template <class Make>
StandardMaterialHandle cached(AssetContext& ctx, std::string key, Make&& make) {
  // The key has to cover whatever changes the result, since a hit returns the old material without
  // running make.
  if (auto it = ctx.cache.materials.find(key); it != ctx.cache.materials.end()) return it->second;
  StandardMaterialHandle handle = ctx.materials.add(make());
  ctx.cache.materials.emplace(std::move(key), handle);
  return handle;
}

// A copy of the source per source id, made by `edit` (which returns false when the source is
// to be used as it is).
template <class Edit>
StandardMaterialHandle copy_of(AssetContext& ctx, std::unordered_map<engine::AssetId, StandardMaterialHandle>& copies,
                               const StandardMaterialHandle& source, Edit&& edit) {
  if (auto it = copies.find(source.id()); it != copies.end()) return it->second;
  // A source no longer in the store, or one the edit declines, comes back itself and is not
  // recorded, so a later call tries again.
  const engine::StandardMaterial* own = ctx.materials.get(source);
  if (!own) return source;
  engine::StandardMaterial copy = *own;
  if (!edit(copy)) return source;
  StandardMaterialHandle handle = ctx.materials.add(std::move(copy));
  copies.emplace(source.id(), handle);
  return handle;
}

bool untextured(const std::filesystem::path& path) { return path == std::filesystem::path(kUntexturedPath); }

}  // namespace

engine::StandardMaterial unlit_material(std::optional<engine::Handle<engine::Image>> texture, engine::AlphaMode mode) {
  engine::StandardMaterial m;
  m.base_color_texture = std::move(texture);
  m.unlit = true;
  m.double_sided = true;
  m.cull_mode = std::nullopt;
  m.alpha_mode = mode;
  if (mode == kCoverageMode) m.alpha_cutoff = kCoverageCut;
  return m;
}

bool additive_texture_name(const std::filesystem::path& path) {
  const std::string name = shell::ascii_lower(path.filename().string());
  // A word counts anywhere in the lowercased file name: Campfire02.OZJ matches through "fire",
  // while a folder named fire does not.
  for (std::string_view word : {"fire", "flame", "flare", "spark", "glow", "light_0", "streetlight_brightness", "fairy2"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

StandardMaterialHandle texture_material(AssetContext& ctx, const std::filesystem::path& path, TextureSampling sampling) {
  // The sampling is part of the key, so one path drawn with two samplings gives two materials.
  std::string key = "glow:" + std::string(sampling_name(sampling)) + ":" + path.string();
  return cached(ctx, std::move(key), [&] {
    std::optional<LoadedTexture> texture;
    if (untextured(path)) {
      // drawn without texture
    } else if (sampling == TextureSampling::Own) {
      texture = load_model_texture(ctx, path);
      // Additive drawing ignores alpha: transparent texels must add nothing.
      if (texture && texture->alpha) {
        // A failed bake keeps the plain texture instead of dropping it.
        if (auto baked = baked_alpha_texture(ctx, path, AlphaBake::Add)) texture = baked;
      }
    } else {
      texture = sampled_texture(ctx, path, sampling);
    }
    return unlit_material(image_of(texture), engine::AlphaMode::Add);
  });
}

StandardMaterialHandle opaque_texture_material(AssetContext& ctx, const std::filesystem::path& path) {
  return cached(ctx, "opaque:" + path.string(), [&] {
    std::optional<LoadedTexture> texture;
    if (!untextured(path)) texture = sampled_texture(ctx, path, TextureSampling::LinearClamp);
    return unlit_material(image_of(texture), engine::AlphaMode::Opaque);
  });
}

StandardMaterialHandle mask_texture_material(AssetContext& ctx, const std::filesystem::path& path) {
  return cached(ctx, "mask:" + path.string(), [&] {
    // If the bake yields nothing, the additive material is still made and cached, without a
    // texture.
    return unlit_material(image_of(baked_alpha_texture(ctx, path, AlphaBake::Mask)), engine::AlphaMode::Add);
  });
}

StandardMaterialHandle model_texture_material(AssetContext& ctx, const std::filesystem::path& path) {
  // The bare path is the key here; the other builders prefix theirs, so one file can have an entry
  // of each kind.
  return cached(ctx, path.string(), [&] {
    std::optional<LoadedTexture> texture;
    if (!untextured(path)) texture = load_model_texture(ctx, path);
    // The material is cached even when the load fails, so the warning does not repeat on every
    // call for the path.
    if (!texture && !untextured(path)) ORV_LOG(warn, kLog, "missing texture {}", path.string());
    engine::AlphaMode mode = engine::AlphaMode::Opaque;
    // The name is tested before the alpha: a flare texture with an alpha channel is added, not
    // cut.
    if (additive_texture_name(path)) {
      mode = engine::AlphaMode::Add;
    } else if (texture && texture->alpha) {
      mode = kCoverageMode;
      log_alpha_coverage_rule();
    }
    return unlit_material(image_of(texture), mode);
  });
}

StandardMaterialHandle coverage_material(AssetContext& ctx, const StandardMaterialHandle& material) {
  return copy_of(ctx, ctx.cache.coverage_copies, material, [](engine::StandardMaterial& m) {
    // Blended and additive materials are handed back as they are; opaque ones alone gain the cut.
    if (m.alpha_mode != engine::AlphaMode::Opaque) return false;
    m.alpha_mode = kCoverageMode;
    m.alpha_cutoff = kCoverageCut;
    return true;
  });
}

StandardMaterialHandle depth_biased_material(AssetContext& ctx, const StandardMaterialHandle& material) {
  return copy_of(ctx, ctx.cache.depth_biased_copies, material, [](engine::StandardMaterial& m) {
    m.depth_bias = -64.0f;
    return true;
  });
}

StandardMaterialHandle faded_material(AssetContext& ctx, const StandardMaterialHandle& material) {
  return copy_of(ctx, ctx.cache.faded_copies, material, [](engine::StandardMaterial& m) {
    // Modes that already count as transparent are kept, since turning an additive material into a
    // blended one would change its look.
    if (engine::is_transparent(m.alpha_mode)) return false;
    m.alpha_mode = engine::AlphaMode::Blend;
    return true;
  });
}

StandardMaterialHandle rule_material(AssetContext& ctx, TextureRule rule, const std::filesystem::path& path) {
  switch (rule) {
    case TextureRule::Glow: return texture_material(ctx, path, TextureSampling::Own);
    // The given path is ignored: shiny parts share one material of this texture.
    case TextureRule::Shiny: return opaque_texture_material(ctx, effect_texture_path("Shiny01.OZJ"));
    default: return model_texture_material(ctx, path);
  }
}

StandardMaterialHandle pass_material(AssetContext& ctx, const UvMode& pass, const std::filesystem::path& folder,
                                     std::string_view texture_name, bool masked) {
  StandardMaterialHandle material;
  if (masked) {
    material = mask_texture_material(ctx, texture_path_for_model(folder, texture_name));
  } else {
    const std::filesystem::path path = pass_texture(pass, folder, texture_name);
    const TextureSampling sampling = pass_texture_class(pass);
    // The style is read only for kinds that carry it; other kinds take the additive branch below
    // whatever the layer holds.
    if (carries_style(pass.kind) && pass.layer.style == ShineStyle::Color) {
      material = opaque_texture_material(ctx, path);
    } else if (carries_style(pass.kind) && pass.layer.style == ShineStyle::Opaque) {
      material = model_texture_material(ctx, path);
    } else {
      material = texture_material(ctx, path, sampling);
    }
  }
  // Applied last, so it works on whichever material was chosen, through a copy that leaves the
  // cached one unbiased for other passes.
  if (is_step_pass(pass.kind) && pass.depth_biased) material = depth_biased_material(ctx, material);
  return material;
}

engine::StandardMaterial dark_standard(std::optional<engine::Handle<engine::Image>> texture, float alpha) {
  engine::StandardMaterial m = unlit_material(std::move(texture), engine::AlphaMode::Blend);
  // Black times the texture stays black, so the texture matters through its alpha alone: alpha 0.5
  // on an opaque texel halves what lies behind it.
  m.base_color = engine::Color{0.0f, 0.0f, 0.0f, alpha};
  return m;
}

StandardMaterialHandle dark_material(engine::Assets<engine::StandardMaterial>& materials,
                                     std::optional<engine::Handle<engine::Image>> texture, float alpha) {
  return materials.add(dark_standard(std::move(texture), alpha));
}

engine::Handle<OnceDarkMaterial> shadow_mark_material(engine::Assets<OnceDarkMaterial>& marks,
                                                      std::optional<engine::Handle<engine::Image>> texture) {
  engine::StandardMaterial base = dark_standard(std::move(texture), 1.0f);
  // Every mark must be drawn before the apply mesh that reads it.
  base.depth_bias = kShadowMarkBias;
  return marks.add(OnceDarkMaterial{std::move(base), OnceDark{}});
}

MaterialVariant material_variant(AssetContext& ctx, const StandardMaterialHandle& material, bool convert) {
  // Read once, on the first call, so setting the variable later has no effect. Its presence
  // decides; the value is not looked at.
  static const bool alpha_cut = std::getenv("ORV_ALPHA_CUT") != nullptr;
  return material_variant(ctx, material, convert, alpha_cut);
}

MaterialVariant material_variant(AssetContext& ctx, const StandardMaterialHandle& material, bool convert,
                                 bool alpha_cut) {
  if (!convert) return material;
  const engine::StandardMaterial* own = ctx.materials.get(material);
  if (!own || alpha_cut || !is_coverage(*own)) return material;
  log_alpha_blend_rule();
  engine::StandardMaterial copy = *own;
  // Blending replaces the coverage cut because the AlphaTest program does its own discard; the
  // bias sorts these after the shadow passes and before other transparent meshes.
  copy.alpha_mode = engine::AlphaMode::Blend;
  copy.depth_bias = kAlphaTestedBias;
  return ctx.alpha_tested.add(AlphaTestMaterial{std::move(copy), AlphaTest{}});
}

void log_alpha_blend_rule() {
  static std::atomic<bool> done{false};
  // The exchange returns the old value in one atomic step, so a single caller logs even when
  // several threads arrive together.
  if (done.exchange(true)) return;
  ORV_LOG(info, kLog, "assets: map objects' alpha textures are alpha-tested at 0.25 and blended, with depth written");
}

void log_alpha_coverage_rule() {
  static std::atomic<bool> done{false};
  if (done.exchange(true)) return;
  ORV_LOG(info, kLog,
          "assets: alpha-tested textures as coverage, a hard cut at 0.5 (all but the map's objects, map-object alpha)");
}

}  // namespace orv::assets
