/*
 * Adjusts the render pipeline for four material extensions and registers three fragment programs.
 * The shadow pair depends on draw order: marks lower the stored alpha under the min blend, then
 * the apply pass multiplies the colour by that alpha and overwrites it. Pipelines without a depth
 * state or a colour-writing fragment stage skip the matching edits.
 */
#include "assets/shading/material_extensions.hpp"

#include "engine/asset/assets.hpp"
#include "engine/asset/shader_asset.hpp"
#include "engine/core/world.hpp"

#include <span>
#include <string>
#include <vector>

namespace orv::assets {
namespace {

const std::uint32_t kAlphaTestWords[] = {
#include "shaders/alpha_test.frag.spv.inc"
};
const std::uint32_t kOnceDarkWords[] = {
#include "shaders/once_dark.frag.spv.inc"
};
const std::uint32_t kShadowApplyWords[] = {
#include "shaders/shadow_apply.frag.spv.inc"
};

using engine::gpu::BlendFactor;
using engine::gpu::BlendOp;

void depth_write(engine::gpu::PipelineDesc& desc, bool write, bool drop_bias) {
  if (!desc.depth) return;
  desc.depth->write = write;
  // The material's depth bias also orders the transparent pass; clearing the pipeline constant
  // keeps values such as -300000 from shifting the depth test.
  if (drop_bias) desc.depth->bias_constant = 0.0f;
}

// The first colour target, when the pipeline has a fragment stage that writes one.
engine::gpu::ColorTarget* first_target(engine::gpu::PipelineDesc& desc) {
  if (!desc.fragment.handle || desc.color_targets.empty()) return nullptr;
  return &desc.color_targets[0];
}

void insert_fragment(engine::Assets<engine::Shader>& shaders, engine::AssetId id, std::string_view path,
                     std::span<const std::uint32_t> words) {
  // The empty list is the vertex stage: these programs supply a fragment stage alone.
  shaders.insert(id, engine::Shader{std::string(path), {}, std::vector<std::uint32_t>(words.begin(), words.end())});
}

}  // namespace

void AlphaTest::specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey&) {
  depth_write(desc, true, true);
}

void DepthWritten::specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey&) {
  depth_write(desc, true, false);
}

void OnceDark::specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey&) {
  depth_write(desc, false, true);
  if (engine::gpu::ColorTarget* t = first_target(desc)) {
    t->blend = true;
    t->color = {BlendFactor::one, BlendFactor::one, BlendOp::min};
    // Min ignores the factors and keeps the smaller value: marks of 0.6, 0.4 and 0.7 over a stored
    // 1 leave 0.4.
    t->alpha = {BlendFactor::one, BlendFactor::one, BlendOp::min};
    // Writing alpha alone leaves the scene's colour untouched until the apply pass.
    t->write_mask = engine::gpu::color_mask::a;
  }
}

void ApplyDark::specialize(engine::gpu::PipelineDesc& desc, const engine::MaterialKey&) {
  depth_write(desc, false, true);
  if (engine::gpu::ColorTarget* t = first_target(desc)) {
    t->blend = true;
    // The fragment's own colour counts for nothing: a pixel of 0.5 under a stored alpha of 0.4
    // becomes 0.2.
    t->color = {BlendFactor::zero, BlendFactor::dst_alpha, BlendOp::add};
    // Replacing the alpha uses up the mark, so where the mesh overlaps itself a second fragment
    // multiplies by the 1 just written.
    t->alpha = {BlendFactor::one, BlendFactor::zero, BlendOp::add};
    t->write_mask = engine::gpu::color_mask::all;
  }
}

void add_material_shaders(engine::World& world) {
  auto* store = world.get_resource_mut<engine::Assets<engine::Shader>>();
  if (!store) return;
  auto& shaders = *store;
  insert_fragment(shaders, kAlphaTestShader, kAlphaTestShaderPath, kAlphaTestWords);
  insert_fragment(shaders, kOnceDarkShader, kOnceDarkShaderPath, kOnceDarkWords);
  insert_fragment(shaders, kShadowApplyShader, kShadowApplyShaderPath, kShadowApplyWords);
}

}  // namespace orv::assets
