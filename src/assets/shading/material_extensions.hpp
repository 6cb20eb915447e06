#pragma once
// The four extensions of the standard material that legacy models need: a hard alpha cut that
// still blends and writes depth (map objects), blending that keeps writing depth (fading models),
// and the two halves of the ground shadow that darkens each pixel once however many shadows
// overlap: OnceDark marks the darkest wanted alpha, ApplyDark multiplies the colour by it.
//
// Each holds one 4-byte value, bound at binding 100; no shader reads it and builders leave it 0.
#include "engine/asset/asset_id.hpp"
#include "engine/render/gpu/pipeline.hpp"
#include "engine/render/scene/material.hpp"
#include "engine/render/scene/standard_material.hpp"

#include <cstdint>
#include <string_view>

namespace engine {
class World;
}

namespace orv::assets {

// The fragment programs, inserted at start-up under fixed ids.
inline constexpr std::string_view kAlphaTestShaderPath = "orv_client/alpha_test.wgsl";
inline constexpr std::string_view kOnceDarkShaderPath = "orv_client/once_dark.wgsl";
inline constexpr std::string_view kShadowApplyShaderPath = "orv_client/shadow_apply.wgsl";
inline constexpr engine::AssetId kAlphaTestShader = engine::AssetId::from_name(kAlphaTestShaderPath);
inline constexpr engine::AssetId kOnceDarkShader = engine::AssetId::from_name(kOnceDarkShaderPath);
inline constexpr engine::AssetId kShadowApplyShader = engine::AssetId::from_name(kShadowApplyShaderPath);

// Discards at alpha 0.25 or less; blended, writes depth, no constant depth offset.
struct AlphaTest {
  std::uint32_t value = 0;
  static engine::ShaderRef fragment_shader() { return engine::ShaderRef::from_asset(kAlphaTestShader); }
  static void specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey& key);
};

// The standard program, blended, writing depth; keeps the base's depth bias.
struct DepthWritten {
  std::uint32_t value = 0;
  static void specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey& key);
};

// Writes 1 - darkness into alpha only, with a min blend: the darkest shadow over a pixel wins.
struct OnceDark {
  std::uint32_t value = 0;
  static engine::ShaderRef fragment_shader() { return engine::ShaderRef::from_asset(kOnceDarkShader); }
  static void specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey& key);
};

// Colour times the stored alpha, alpha back to 1: drawn once over the marks.
struct ApplyDark {
  std::uint32_t value = 0;
  static engine::ShaderRef fragment_shader() { return engine::ShaderRef::from_asset(kShadowApplyShader); }
  static void specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey& key);
};

template <class E>
using Extended = engine::ExtendedMaterial<engine::StandardMaterial, E>;
using AlphaTestMaterial = Extended<AlphaTest>;
using DepthWrittenMaterial = Extended<DepthWritten>;
using OnceDarkMaterial = Extended<OnceDark>;
// (The resource holding the shared ApplyDark material is ApplyDarkMaterial; its type is
// Extended<ApplyDark>.)

// Draw order of the transparent pass, by depth bias: shadow marks first, then the shadow's
// apply mesh, then alpha-tested map objects, then everything else.
inline constexpr float kShadowMarkBias = -300000.0f;
inline constexpr float kShadowApplyBias = -200000.0f;
inline constexpr float kAlphaTestedBias = -100000.0f;

// Start-up: inserts the three fragment programs (alpha_test, once_dark, shadow_apply), each
// replacing what its id held.
void add_material_shaders(engine::World& world);

}  // namespace orv::assets
